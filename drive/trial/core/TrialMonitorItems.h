// The trial window's monitor items: the 20 items of section [TrialRunItem] of
// servo type 0's file, the four slots that show them, and the poll period.
#pragma once

#include "Drivecall.h"

#include <array>
#include <cstdint>
#include <string>

struct TrialMonitorItem {
    std::string name;
    u8 address = 0; // the drive's monitor item number; a missing key gives 255
    u8 format = 0;  // the data type of FormatMonitorValue
    std::string unit;
};

struct TrialMonitorSlot {
    int index = 0; // the item shown, 0..19
    std::int32_t value = 0;
};

struct TrialMonitorTable {
    static constexpr int kItems = 20;
    static constexpr int kSlots = 4;
    int periodMs = 500;
    std::array<TrialMonitorItem, kItems> items;
    std::array<TrialMonitorSlot, kSlots> shown; // the four slots
    // The indexes the file holds as far as this table knows (what it read or
    // last wrote), so only a changed choice is written.
    std::array<int, kSlots> stored{};
};

// Reads the period, the items and the slots' item indexes. The period is at
// least 300 ms; an index outside the table shows item 0.
TrialMonitorTable LoadTrialMonitorItems();
// Writes back the slots' item indexes ("Monitor_Index1".."Monitor_Index4")
// that differ from what the file holds. Each write is a synced save of the
// file, and the window stores at every poll: unchanged choices cost nothing.
void StoreTrialMonitorIndexes(TrialMonitorTable& table);
