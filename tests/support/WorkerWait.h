// Waiting on a worker thread, such as a drive command's, for something the
// GUI thread does meanwhile.
#pragma once

#include "WaitBound.h"

#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Waits until `condition` holds; false only for a hung test.
inline bool WorkerWaitsFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > kHungTestMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport
