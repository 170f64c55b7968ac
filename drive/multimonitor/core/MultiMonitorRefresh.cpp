/*
 * Reads the drives of the connection table one after another and turns each reading into the texts
 * of a grid column. RefreshConnections walks the entries, UpdateConnectionColumn decides whether
 * an entry's drive is asked at all, ReadMonitorStation makes the calls, and BuildMonitorColumn
 * formats what came back. The series map is the one thing carried from refresh to refresh, and it
 * grows as stations answer. A stop shows up as an aborted read or as entries not reached, and
 * either way those columns keep their old texts.
 */
#include "MultiMonitorRefresh.h"

#include "ByteOrder.h"
#include "Cindral.h"
#include "DriveStates.h"
#include "GetTrialData.h"
#include "ModelNumber.h"
#include "MonitorValueFormat.h"

#include <algorithm>
#include <cstring>

namespace {
// Places in the item section with a source of their own. The numbers are positions, so reordering
// the section's items changes what each row shows.
constexpr int kNameItem = 0;
constexpr int kStationItem = 1;
constexpr int kModelItem = 2;
constexpr int kAlarmItem = 3;

// False past the end of a short list as well, so its drive calls are left out.
bool Shown(const std::vector<MultiMonitorItemEntry>& items, int item) {
    return item < static_cast<int>(items.size()) && items[static_cast<std::size_t>(item)].shown;
}

bool Stopped(const std::atomic<bool>* stop) {
    return stop && stop->load();
}

QString StationText(int station) {
    char text[4] = {};
    CConnectedSetData().getStringOfIDNumber(station, text);
    return QString::fromUtf8(text);
}
} // namespace

// The first failure stays in r and switches off the steps after it. Once the open has succeeded
// there is no early return, so the close at the end runs on each path.
short ReadMonitorStation(int station, const std::vector<MultiMonitorItemEntry>& items, StationSeries& series,
                         MultiMonitorReading& reading, const std::atomic<bool>* stop) {
    int handle = 0;
    if (openStation(station, &handle) != 0)
        return kTrialOpenFailed;
    const bool modelShown = Shown(items, kModelItem);
    const bool alarmShown = Shown(items, kAlarmItem);
    // Each call only after the one before succeeded: a silent drive costs
    // the first call's time-out and nothing more.
    short r = readPara(station, 3, 99, 1, nullptr, nullptr, &reading.modelCode);
    if (r == 0 && modelShown) {
        int p391 = 0;
        r = Stopped(stop) ? kTrialAborted : readPara(station, 3, 91, 1, nullptr, nullptr, &p391);
        // The series is the kind term of the model number; a drive does not
        // change it, so it is asked once per station.
        if (r == 0 && !series.count(station)) {
            int kind = 0;
            r = Stopped(stop) ? kTrialAborted : getDriveKind(station, &kind);
            // Stored only on success; a station that failed here is asked again at the next
            // refresh.
            if (r == 0)
                series[station] = kind;
        }
        // With r still 0 the series is in the map, either from before or from just above, so the
        // index operator cannot insert a false 0. P3.91 is taken as a signed 16-bit number: 65535
        // counts as -1.
        if (r == 0)
            reading.modelNumber =
                cindral::ModelNumberOf(series[station], static_cast<std::int16_t>(p391), reading.modelCode);
    }
    u16 scratch = 0;
    if (r == 0 && alarmShown)
        r = Stopped(stop) ? kTrialAborted : Onc_Current_Alarm_Rd(station, &scratch, reading.alarm);
    if (r == 0)
        r = Stopped(stop) ? kTrialAborted : Onc_All_Mon_Rd(station, &scratch, reading.all);
    Onc_Net_Close(handle);
    return r;
}

// Items from 6 up are 32-bit values lying four bytes apart from offset 3: item 6 at 3, item 7 at
// 7, item 23 at 71. Items 24 and 25 leave this pattern and come from 99 and 103. The last byte
// used is 106, inside the 131 of the block. Any other item gives 0.
int MonitorItemValue(int item, const MultiMonitorReading& reading) {
    switch (item) {
    case kModelItem:
        return reading.modelNumber;
    case kAlarmItem:
        return reading.alarm[0];
    case 4:
        return reading.all[0];
    case 5:
        return reading.all[1];
    case 24:
        return drivecall::GetI32LE(reading.all, 99);
    case 25:
        return drivecall::GetI32LE(reading.all, 103);
    default:
        return item >= 6 && item < kMultiMonitorMaxItems
                   ? drivecall::GetI32LE(reading.all, static_cast<std::size_t>(3 + 4 * (item - 6)))
                   : 0;
    }
}

// A hidden item adds no cell at all, while a shown one adds exactly one, even if empty; this keeps
// the cells level with the rows. The name and station come from the record and so appear without a
// reading. The name's length is bounded by its array, in case it fills it without a terminator.
MultiMonitorColumn BuildMonitorColumn(const stConnectedSet& record,
                                      const std::vector<MultiMonitorItemEntry>& items,
                                      const MultiMonitorReading* reading) {
    MultiMonitorColumn column;
    column.keep = false;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const MultiMonitorItemEntry& item = items[k];
        if (!item.shown)
            continue;
        const int itemNumber = static_cast<int>(k);
        if (record.inUse != 1)
            column.cells.emplace_back(QString());
        else if (itemNumber == kNameItem)
            column.cells.emplace_back(
                QString::fromUtf8(record.name, static_cast<int>(strnlen(record.name, sizeof record.name))));
        else if (itemNumber == kStationItem)
            column.cells.emplace_back(StationText(record.station));
        else if (reading)
            column.cells.emplace_back(FormatMonitorValue(
                item.dataType, MonitorItemValue(itemNumber, *reading), reading->modelCode));
        else if (item.KeepsTextOnFailure())
            column.cells.emplace_back(std::nullopt);
        else
            column.cells.emplace_back(QString());
    }
    return column;
}

MultiMonitorColumn UpdateConnectionColumn(const CConnectedSetData& table, int entry,
                                          const std::vector<MultiMonitorItemEntry>& items,
                                          StationSeries& series, const std::atomic<bool>* stop) {
    stConnectedSet record{};
    // A default column has keep set, so returning one leaves the grid's column untouched.
    if (table.getInformation(entry, &record) != 0 || record.station < 1 || record.station > 256)
        return {};
    // A drive not in use or not ready is never opened, which saves its time-out.
    if (record.inUse != 1 || record.state != cindral::kStateReady)
        return BuildMonitorColumn(record, items, nullptr);
    MultiMonitorReading reading;
    const short r = ReadMonitorStation(record.station, items, series, reading, stop);
    // An aborted read is no failure of the drive: building a column from it would blank values
    // that are still on screen.
    if (r == kTrialAborted)
        return {};
    return BuildMonitorColumn(record, items, r == 0 ? &reading : nullptr);
}

int ServoTypeOfCurrentEntry(const CConnectedSetData& table) {
    short types[kMultiMonitorEntries];
    table.getInvType(types);
    const int current = table.getConnectionNo();
    if (current < 1 || current > kMultiMonitorEntries)
        return 0;
    // Entries count from 1 and the array from 0, so entry 3 reads types[2]. A negative type
    // becomes 0.
    return std::max<int>(types[current - 1], 0);
}

MultiMonitorRefresh RefreshConnections(const CConnectedSetData& table,
                                       const std::vector<MultiMonitorItemEntry>& items, StationSeries& series,
                                       const std::atomic<bool>* stop) {
    MultiMonitorRefresh refresh;
    for (int entry = 1; entry <= kMultiMonitorEntries; ++entry) {
        // A stop seen before entry 5 leaves columns 5 to 32 at their default, which keeps their
        // texts.
        if (Stopped(stop)) {
            refresh.stopped = true;
            break;
        }
        refresh.columns[static_cast<std::size_t>(entry - 1)] =
            UpdateConnectionColumn(table, entry, items, series, stop);
    }
    return refresh;
}
