#include "DriveCommand.h"
#include "Link.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>

#include <thread>

namespace {

int g_runningCommands = 0; // GUI thread only

// Drops the user's input to every window while a command waits. Input that
// Qt would merely defer would run after the result, as a second command the
// user never meant to start. A release goes through: alone it starts
// nothing, and a control held down when the command began (a jog button)
// must learn that it was let go.
class InputRefusal : public QObject {
public:
    InputRefusal() { qApp->installEventFilter(this); }
    ~InputRefusal() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        case QEvent::Close:
            // The window manager's close button is input too; a close the
            // program asks for itself goes through.
            if (event->spontaneous()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

bool IsDriveCommandRunning() {
    return g_runningCommands > 0;
}

void RunDriveCommandVoid(const std::function<void()>& call) {
    CUieWaitCursor wait;
    InputRefusal refusal;
    ++g_runningCommands;

    QEventLoop loop;
    std::exception_ptr failure;
    const void* owner = drivecall::ThreadExchangeOwner();
    std::thread worker([&] {
        drivecall::SetThreadExchangeOwner(owner);
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: the loop quits once it runs, even when the call ended
        // before exec() began.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();

    --g_runningCommands;
    if (failure)
        std::rethrow_exception(failure);
}
