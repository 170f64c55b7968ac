/*
 * Queues pointers to Waiter objects on the waiting threads' own stacks, with one mutex guarding
 * list, flags and m_held; only an Acquire that returned true must be paired with Release.
 */
#include "PortQueue.h"

#include <algorithm>

namespace drivecall {

bool PortQueue::Acquire(int station) {
    std::unique_lock lock(m_mutex);
    Waiter self{station};
    m_waiting.push_back(&self);
    // A failed waiter leaves even while the turn is held; the others need a free turn and the
    // front place.
    m_changed.wait(lock, [&] { return self.failed || (!m_held && m_waiting.front() == &self); });
    m_waiting.remove(&self);
    if (self.failed) {
        // The one behind may now be at the front.
        m_changed.notify_all();
        return false;
    }
    m_held = true;
    return true;
}

void PortQueue::Release() {
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}

void PortQueue::FailWaiting(int station) {
    {
        std::lock_guard lock(m_mutex);
        for (Waiter* waiter : m_waiting)
            if (waiter->station == station)
                waiter->failed = true;
    }
    m_changed.notify_all();
}

int PortQueue::Waiting() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_waiting.size());
}

} // namespace drivecall
