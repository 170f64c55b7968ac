// A mutex whose holder inherits the priority of the threads it blocks. The
// raised acquisition thread shares the store lock with the trace view's
// digital split on the GUI thread: on a busy machine, the GUI thread would
// otherwise be preempted while it holds the lock, and the acquisition thread
// would wait behind every ordinary thread of the machine.
#pragma once

#include <pthread.h>

namespace wavetap {

class CInheritingMutex {
public:
    CInheritingMutex() {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        // Where the protocol is refused the mutex stays an ordinary one.
        (void)pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        if (pthread_mutex_init(&m_mutex, &attributes) != 0)
            pthread_mutex_init(&m_mutex, nullptr);
        pthread_mutexattr_destroy(&attributes);
    }
    ~CInheritingMutex() { pthread_mutex_destroy(&m_mutex); }
    CInheritingMutex(const CInheritingMutex&) = delete;
    CInheritingMutex& operator=(const CInheritingMutex&) = delete;

    void lock() { pthread_mutex_lock(&m_mutex); }
    bool try_lock() { return pthread_mutex_trylock(&m_mutex) == 0; }
    void unlock() { pthread_mutex_unlock(&m_mutex); }

private:
    pthread_mutex_t m_mutex;
};

} // namespace wavetap
