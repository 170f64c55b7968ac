// Turn-taking at the port: one exchange at a time, in order of arrival,
// whatever thread asks. A request whose station has just timed out fails
// instead of waiting its own time-out (docs/link-protocol.md, 7.3).
#pragma once

#include <condition_variable>
#include <list>
#include <mutex>

namespace drivecall {

class PortQueue {
public:
    // Stands for turns that belong to no station (opening and closing the port).
    static constexpr int kNoStation = -1;

    // Waits for the caller's turn. False when, while it waited, a request to
    // the same station timed out: the caller then fails with "no reply".
    [[nodiscard]] bool Acquire(int station);
    void Release();

    // Fails every request to `station` that is waiting now; later requests wait as usual.
    void FailWaiting(int station);

    // Requests waiting for their turn (not counting the one that holds it).
    int Waiting() const;

private:
    struct Waiter {
        int station;
        bool failed = false;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<Waiter*> m_waiting; // in order of arrival
    bool m_held = false;
};

} // namespace drivecall
