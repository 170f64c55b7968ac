// One refresh of the multi-drive monitor, GUI-free so it runs on the poll
// worker: every connection entry in turn, each drive read in one open, and
// the texts of its column handed back for the GUI thread to write.
#pragma once

#include "ConnectedSetData.h"
#include "MultiMonitorItems.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

inline constexpr int kMultiMonitorEntries = 32;

// What one read of a drive brought back.
struct MultiMonitorReading {
    int modelCode = 0;   // P3.99
    int modelNumber = 0; // composed from P3.91 (ModelNumber.h); read only while the model item is shown
    std::uint8_t alarm[8] = {};
    std::uint8_t all[131] = {};
};

// The model series of each station, learnt from the drive once (the kind
// term of the model number); kept across refreshes by the window.
using StationSeries = std::map<int, int>;

// Reads `station` in one open: P3.99, P3.91 (and the series, once) while
// `items` shows the model item (2), the current alarm while it shows item 3,
// then the all-monitor block, each only after the previous call succeeded,
// then one close. 0, or the first failing call's code (-14 when the open
// fails, which is not followed by a close). `stop` is checked between calls.
short ReadMonitorStation(int station, const std::vector<MultiMonitorItemEntry>& items, StationSeries& series,
                         MultiMonitorReading& reading, const std::atomic<bool>* stop = nullptr);

// The value item k takes from a reading (items 2 and above).
int MonitorItemValue(int item, const MultiMonitorReading& reading);

// The texts of one connection column, one per shown item in row order.
struct MultiMonitorColumn {
    bool keep = true; // the station is outside 1..256: the column stays as it is
    // nullopt: the cell keeps its text (a value item with mode bit 0 set, on
    // a station that could not be read).
    std::vector<std::optional<QString>> cells;
};

// The column of a record: empty cells when not in use, the values of
// `reading`, or (reading null) the failure display: name, station text, and
// "" for the value items that do not keep their text.
MultiMonitorColumn BuildMonitorColumn(const stConnectedSet& record,
                                      const std::vector<MultiMonitorItemEntry>& items,
                                      const MultiMonitorReading* reading);

// Entry 1..32 of `table`: its record, and the drive read when the entry is
// in use with state 2.
MultiMonitorColumn UpdateConnectionColumn(const CConnectedSetData& table, int entry,
                                          const std::vector<MultiMonitorItemEntry>& items,
                                          StationSeries& series, const std::atomic<bool>* stop = nullptr);

// The servo type whose items the monitor shows: the type of the table's
// current entry, 0 when there is none or its drive has not told its type.
int ServoTypeOfCurrentEntry(const CConnectedSetData& table);

struct MultiMonitorRefresh {
    std::array<MultiMonitorColumn, kMultiMonitorEntries> columns; // entries 1..32; untouched ones keep
    bool stopped = false;                                         // the stop came before the last entry
};

// Every entry in turn; `stop` is checked between entries and between calls.
MultiMonitorRefresh RefreshConnections(const CConnectedSetData& table,
                                       const std::vector<MultiMonitorItemEntry>& items, StationSeries& series,
                                       const std::atomic<bool>* stop = nullptr);
