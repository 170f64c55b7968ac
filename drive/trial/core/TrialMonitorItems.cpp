/*
 * Fills the monitor table from the configuration file and writes changed slot choices back to it.
 * Loading keeps each slot's index twice, as read in `stored` and range-checked in `shown`. Storing
 * compares the two, so a table must come from the load before it is stored, and a new choice
 * belongs in `shown` alone.
 */
#include "TrialMonitorItems.h"

#include "ConfigFiles.h"

#include <string>

namespace {
// Every access to the section uses servo type 0's file.
constexpr int kServoType = 0;
const std::string kSection = "TrialRunItem";
constexpr int kDefaultPeriodMs = 500;
constexpr int kMinPeriodMs = 300;
// The texts the table held in fixed fields.
constexpr std::size_t kNameChars = 79;
constexpr std::size_t kUnitChars = 9;

std::string ItemKey(int item, const char* suffix) {
    return "Mon_Item" + std::to_string(item) + suffix;
}
std::string IndexKey(int slot) {
    // Slots count from 0 and the file's keys from 1, so slot 0 is kept under "Monitor_Index1".
    return "Monitor_Index" + std::to_string(slot + 1);
}
} // namespace

TrialMonitorTable LoadTrialMonitorItems() {
    TrialMonitorTable table;
    table.periodMs = ReadModelIniInt(kSection, "Mon_Interval", kServoType, kDefaultPeriodMs);
    // Only the lower end is bounded: 100 becomes 300, while a long period is taken as it stands.
    if (table.periodMs < kMinPeriodMs)
        table.periodMs = kMinPeriodMs;
    for (int i = 0; i < TrialMonitorTable::kItems; ++i) {
        TrialMonitorItem& item = table.items[static_cast<std::size_t>(i)];
        // Stored as bytes: a missing address (-1) asks for item 255.
        item.address = static_cast<u8>(ReadModelIniInt(kSection, ItemKey(i + 1, "_Addr"), kServoType, -1));
        item.format = static_cast<u8>(ReadModelIniInt(kSection, ItemKey(i + 1, "_Format"), kServoType, 5));
        std::string text;
        item.name =
            CutToChars(ReadModelIniString(text, kSection, ItemKey(i + 1, "_Name"), kServoType), kNameChars);
        item.unit =
            CutToChars(ReadModelIniString(text, kSection, ItemKey(i + 1, "_Unit"), kServoType), kUnitChars);
    }
    for (int k = 0; k < TrialMonitorTable::kSlots; ++k) {
        int index = ReadModelIniInt(kSection, IndexKey(k), kServoType, 0);
        // The unchecked number is kept on purpose: 25 in the file gives stored 25 and shown 0, so
        // the next store sees a difference and writes 0 over it.
        table.stored[static_cast<std::size_t>(k)] = index;
        // A hand-edited index outside the table falls back to the key's default.
        if (index < 0 || index >= TrialMonitorTable::kItems)
            index = 0;
        table.shown[static_cast<std::size_t>(k)].index = index;
    }
    return table;
}

void StoreTrialMonitorIndexes(TrialMonitorTable& table) {
    for (int k = 0; k < TrialMonitorTable::kSlots; ++k) {
        const int index = table.shown[static_cast<std::size_t>(k)].index;
        int& stored = table.stored[static_cast<std::size_t>(k)];
        // The comparison comes first, so an equal index causes no write. A write that returns
        // false leaves `stored` alone, and the next call tries again.
        if (index != stored && WriteModelIniInt(kSection, IndexKey(k), index, kServoType))
            stored = index;
    }
}
