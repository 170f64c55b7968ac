// What the online poll reads for the variable monitor. The poll takes a
// snapshot of the watched entries when it starts (the worker never reads the
// monitor's table) and hands back one value per entry; the monitor applies a
// value only to an entry that still holds the same variable.
#pragma once

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <vector>

// One watched entry as the poll found it at its start.
struct SMonitorWatch {
    int row = -1;          // monitor entry 0..49
    std::uint8_t code = 0; // type code 0..6
    int address = -1;      // 0..127 for codes 0..3
    QByteArray name;       // codes 4..6: the global's name
};

// The read of one watched entry. `raw`: the bit (0 or 1) for code 0, the
// register for codes 1..3, the global's value for codes 4..6 (a float's bits
// for 3 and 6). `result`: 0 when `raw` was read in this poll; for a global
// the code of its read (-1 a bad name, -2 a failed request, else the reply's
// status), which the monitor keeps as the entry's result; for an M or D entry
// the failure of its read (also for registers after a failed one), and the
// monitor then keeps the value it had.
struct SMonitorValue {
    int row = -1;
    std::uint8_t code = 0;
    int address = -1;
    QByteArray name;
    std::int32_t raw = 0;
    int result = -1;
};

// The monitor's read step (on the poll's worker, the station open): globals
// one by one by name (the float flag for code 6), then the M bits when an M
// entry is watched, then each watched D register once (whether or not the M
// read failed), stopping at the first failure. Entries with an address outside
// 0..127 (codes 0..3) are skipped; a global whose name is not a valid name is
// not asked for (result -1). `stop` is checked between requests; entries not
// reached keep result -1.
std::vector<SMonitorValue> ReadMonitorValues(std::uint8_t station, const std::vector<SMonitorWatch>& watches,
                                             const std::atomic<bool>& stop);

// The monitor as the page's poll sees it, all on the GUI thread. The monitor
// window is registered with the page's poll (CScriptOnlinePoll::SetMonitor)
// while it exists; without one the poll reads no variables.
class IScriptPollMonitor {
public:
    virtual ~IScriptPollMonitor() = default;
    // Open and watching.
    virtual bool IsWatching() const = 0;
    // The snapshot a poll takes at its start.
    virtual std::vector<SMonitorWatch> WatchedEntries() const = 0;
    // After a good poll that read the monitor.
    virtual void ShowMonitorValues(const std::vector<SMonitorValue>& values) = 0;
    // When the page goes offline.
    virtual void ShowMonitoringOff() = 0;
};
