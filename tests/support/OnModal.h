// Acting on a modal dialog as soon as it opens, as a person would answer it.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace testsupport {

// Runs `action` once on the first modal dialog of class T that shows while
// the object lives (checked every few milliseconds by the event loop).
template <class T> class OnModal {
public:
    explicit OnModal(std::function<void(T&)> action) : m_action(std::move(action)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
                dialog && dialog->isVisible()) {
                m_timer.stop();
                m_done = true;
                m_action(*dialog);
            }
        });
        m_timer.start(2);
    }
    bool Done() const { return m_done; }

private:
    std::function<void(T&)> m_action;
    QTimer m_timer;
    bool m_done = false;
};

} // namespace testsupport
