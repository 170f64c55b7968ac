// Base of the drive-monitor pages' holders. A holder keeps the station its
// page talks to and the flags that let a page command and the poll share it:
// the event (a manual-reset event, signalled from the start), the busy flag
// (set while an access that honours Pause runs) and the abort flag. Each
// page's holder adds a plain copyable Data struct and
//     static short Read(int station, Data& inOut, const std::atomic<bool>* stop);
// which runs on the poll worker over a copy of the page's data: it opens the
// station, reads, and closes exactly the handle it opened (no close when the
// open failed). GUI-free.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

class CGetInverterData {
public:
    CGetInverterData() = default;
    virtual ~CGetInverterData();
    CGetInverterData(const CGetInverterData&) = delete;
    CGetInverterData& operator=(const CGetInverterData&) = delete;

    // The station of the window's current entry, stored at each refresh and
    // when the page is set up; 0 when none. Page commands talk to it.
    void SetStation(int station) { m_station = station; }
    int Station() const { return m_station; }

    // true: resets the event, then waits until no access runs; false: sets
    // the event. Returns 0.
    short Pause(bool pause);
    // Clears the abort flag, sets the event, then waits until no access
    // runs. Returns 0.
    short Release();

    // Accesses that honour Pause wait here while the event is reset.
    void WaitUntilResumed();
    bool IsPaused() const;
    bool IsBusy() const { return m_busy.load() != 0; }
    void RequestAbort() { m_abort = 1; }
    bool IsAbortRequested() const { return m_abort.load() != 0; }

    // Marks an access as running for its lifetime (the busy flag).
    class BusyScope {
    public:
        explicit BusyScope(CGetInverterData& data) : m_data(data) { m_data.m_busy = 1; }
        ~BusyScope() { m_data.m_busy = 0; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CGetInverterData& m_data;
    };

protected:
    // The abort request, cleared as it is taken.
    bool TakeAbort() { return m_abort.exchange(0) != 0; }
    void ClearBusyAndAbort() {
        m_busy = 0;
        m_abort = 0;
    }

private:
    void WaitUntilIdle() const;

    mutable std::mutex m_eventMutex;
    std::condition_variable m_eventChanged;
    bool m_eventSet = true;
    std::atomic<int> m_busy{0};
    std::atomic<int> m_abort{0};
    std::atomic<int> m_station{0};
};
