// While alive, closes every modal dialog shortly after it opens (as Cancel
// would) and records its class, so that a test never blocks on a dialog that
// a command opens with exec().
#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

namespace testsupport {

class ModalDialogCloser {
public:
    ModalDialogCloser() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_closed << QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        m_timer.start();
    }
    ModalDialogCloser(const ModalDialogCloser&) = delete;
    ModalDialogCloser& operator=(const ModalDialogCloser&) = delete;

    // The classes of the dialogs closed so far, in order.
    const QStringList& Closed() const { return m_closed; }

private:
    QTimer m_timer;
    QStringList m_closed;
};

} // namespace testsupport
