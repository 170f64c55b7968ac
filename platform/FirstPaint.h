// A window's first paint: what the user waits for at start. Work that can
// wait (a dialog offered at start) runs once it has happened, and with
// QUILLMARK_REPORT_FIRST_PAINT set in the environment the program writes the
// line "first paint" to its standard output then, so a harness that started
// it knows when a user would first see it. Header only, so a bare comparison
// window reports the same way without linking the program's libraries.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <utility>

namespace platform {

inline constexpr char kReportFirstPaintVariable[] = "QUILLMARK_REPORT_FIRST_PAINT";
inline constexpr char kFirstPaintLine[] = "first paint";

// Runs an action once, after the first paint pass of a window has reached
// the screen. Belongs to the window: gone with it, the action never runs.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget& window, std::function<void()> then)
        : QObject(&window), m_window(&window), m_then(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != m_window)
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        // The pass that delivers this paint flushes it to the screen before
        // control returns to the event loop.
        QMetaObject::invokeMethod(
            this,
            [this] {
                deleteLater();
                m_then();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_then;
};

// Runs `then` once `window` has painted for the first time. Call it before
// the window shows.
inline void AfterFirstPaint(QWidget& window, std::function<void()> then) {
    new FirstPaintWatcher(window, std::move(then));
}

// Writes the first-paint line for `window` when the environment asks for it.
inline void ReportFirstPaintWhenAsked(QWidget& window) {
    if (qEnvironmentVariableIsEmpty(kReportFirstPaintVariable))
        return;
    AfterFirstPaint(window, [] {
        std::printf("%s\n", kFirstPaintLine);
        std::fflush(stdout);
    });
}

} // namespace platform
