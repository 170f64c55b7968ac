/*
 * Implements the gate between page commands and drive accesses: a mutex-guarded event flag holds
 * waiters while paused, and Pause and Release wait for the atomic busy flag to clear.
 */
#include "GetInverterData.h"

#include <thread>

CGetInverterData::~CGetInverterData() = default;

short CGetInverterData::Pause(bool pause) {
    {
        std::lock_guard lock(m_eventMutex);
        m_eventSet = !pause;
    }
    if (pause)
        WaitUntilIdle();
    else
        m_eventChanged.notify_all();
    return 0;
}

short CGetInverterData::Release() {
    m_abort = 0;
    {
        std::lock_guard lock(m_eventMutex);
        m_eventSet = true;
    }
    m_eventChanged.notify_all();
    WaitUntilIdle();
    return 0;
}

void CGetInverterData::WaitUntilResumed() {
    std::unique_lock lock(m_eventMutex);
    m_eventChanged.wait(lock, [this] { return m_eventSet; });
}

bool CGetInverterData::IsPaused() const {
    std::lock_guard lock(m_eventMutex);
    return !m_eventSet;
}

void CGetInverterData::WaitUntilIdle() const {
    // Spins without a timeout, so a thread that calls Pause(true) or Release inside its own
    // BusyScope never returns.
    while (m_busy.load() != 0)
        std::this_thread::yield();
}
