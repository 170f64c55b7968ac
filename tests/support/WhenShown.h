// Actions queued on modal dialogs that the code under test opens with exec,
// each run once as soon as its dialog shows, as a person answers it.
#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

namespace testsupport {

class ModalActionQueue {
public:
    // Runs `action` on the next modal dialog of class Dialog once it shows.
    template <class Dialog> void WhenShown(std::function<void(Dialog&)> action) {
        auto* timer = new QTimer(&m_timers);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                action(*dialog);
            }
        });
        timer->start();
    }

private:
    // Owns the timers still waiting, so none outlives the test.
    QObject m_timers;
};

} // namespace testsupport
