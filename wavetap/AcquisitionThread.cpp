/*
 * Runs one body at a time on a joinable thread whose timed waits can be cut short. Start and
 * EndAndJoin take turns on m_startMutex; to end a thread they set the end flag, notify and then
 * join. The waits test their condition under waitMutex, so a change has to be stored before
 * WakeWaiters is called.
 */
#include "AcquisitionThread.h"

#include <condition_variable>
#include <system_error>

namespace wavetap {
namespace {

// One mutex and condition variable for every interruptible wait: a change of
// a trace state or an end request notifies them all.
std::mutex waitMutex;
std::condition_variable waitChanged;

} // namespace

void WakeWaiters() {
    // Holding the mutex closes the gap between a waiter's test and its falling asleep; a
    // notification in that gap would be lost and the wait would run its full time.
    std::lock_guard lock(waitMutex);
    waitChanged.notify_all();
}

bool WaitUntil(std::chrono::milliseconds duration, const std::function<bool()>& done) {
    std::unique_lock lock(waitMutex);
    return waitChanged.wait_for(lock, duration, done);
}

CAcquisitionThread::~CAcquisitionThread() {
    EndAndJoin();
}

bool CAcquisitionThread::Start(std::function<void()> body) {
    std::lock_guard guard(m_startMutex);
    // A thread whose body has returned is still joinable, and assigning over a joinable
    // std::thread terminates the program, so it is joined first.
    if (m_thread.joinable()) {
        m_endRequested.store(true, std::memory_order_release);
        WakeWaiters();
        m_thread.join();
    }
    // Cleared only after the join, or the old body could miss its end request.
    m_endRequested.store(false, std::memory_order_release);
    m_running.store(true, std::memory_order_release);
    try {
        m_thread = std::thread([this, body = std::move(body)] {
            body();
            m_running.store(false, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        m_running.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void CAcquisitionThread::EndAndJoin() {
    std::lock_guard guard(m_startMutex);
    if (!m_thread.joinable())
        return;
    m_endRequested.store(true, std::memory_order_release);
    WakeWaiters();
    m_thread.join();
}

bool CAcquisitionThread::EndRequested() const {
    return m_endRequested.load(std::memory_order_acquire);
}

bool CAcquisitionThread::WaitFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(waitMutex);
    // wait_for returns the predicate's value, true for a requested end, hence the negation.
    return !waitChanged.wait_for(lock, duration, [this] { return EndRequested(); });
}

bool CAcquisitionThread::Running() const {
    return m_running.load(std::memory_order_acquire);
}

} // namespace wavetap
