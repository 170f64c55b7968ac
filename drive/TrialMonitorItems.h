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
};

// Reads the period, the items and the slots' item indexes. The period is at
// least 300 ms; an index outside the table shows item 0.
TrialMonitorTable LoadTrialMonitorItems();
// Writes the slots' item indexes back ("Monitor_Index1".."Monitor_Index4").
void StoreTrialMonitorIndexes(const TrialMonitorTable& table);
