// Waits of the benchmarks that drive windows: the GUI thread runs its event
// loop and sleeps between events, as the program's does, so that a wait
// neither burns a core of its own nor takes the time of the threads measured.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace benchwaits {

// Runs the event loop for `ms`.
inline void RunLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds, checked every `checkMs`; false
// after `limitMs`.
inline bool RunLoopUntil(const std::function<bool()>& done, int limitMs, int checkMs) {
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > limitMs)
            loop.quit();
    });
    check.start(checkMs);
    loop.exec();
    return done();
}

} // namespace benchwaits
