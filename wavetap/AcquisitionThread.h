// The library's one acquisition thread: owned, never detached and never
// cancelled. Whoever frees or replaces what it writes ends it and joins it
// first; every wait inside it wakes at once when the end is requested.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace wavetap {

class CAcquisitionThread {
public:
    CAcquisitionThread() = default;
    CAcquisitionThread(const CAcquisitionThread&) = delete;
    CAcquisitionThread& operator=(const CAcquisitionThread&) = delete;
    ~CAcquisitionThread();

    // Joins any previous thread first; false when the thread cannot start.
    bool Start(std::function<void()> body);
    // Requests the end, wakes every wait and joins; nothing when none runs.
    // Never called from the thread itself.
    void EndAndJoin();
    // The thread checks this at every step.
    bool EndRequested() const;
    // Waits `duration`: true when it elapsed, false as soon as the end is
    // requested.
    bool WaitFor(std::chrono::milliseconds duration);
    // True while the thread's body has not returned.
    bool Running() const;

private:
    std::thread m_thread;
    std::atomic<bool> m_endRequested{false};
    std::atomic<bool> m_running{false};
    std::mutex m_startMutex; // one Start or EndAndJoin at a time
};

// Wakes every interruptible wait of the library (after a trace state or an
// end request changed).
void WakeWaiters();

// Waits `duration` or until `done` holds (checked at each wake); true when it
// held. Whoever changes what `done` reads calls WakeWaiters.
bool WaitUntil(std::chrono::milliseconds duration, const std::function<bool()>& done);

} // namespace wavetap
