/*
 * Turns the numbered keys of one ini section into item entries and writes the check keys back.
 * GetNumOfItem bounds the indexes used by the other methods, which build each key from a stem and
 * the item's place.
 */
#include "MultiMonitorItems.h"

#include "ConfigFiles.h"

#include <algorithm>

namespace {
const char* const kSection = "MultiMonitorItem";

std::string Key(const char* stem, int index) {
    return stem + std::to_string(index);
}
} // namespace

int CMultiMonitorItemSection::GetNumOfItem() const {
    // Clamped after the read, so -5 in the file gives 0 and 100 gives 32.
    return std::clamp(ReadModelIniInt(kSection, "NumOfItem", m_servoType, kMultiMonitorDefaultItems), 0,
                      kMultiMonitorMaxItems);
}

bool CMultiMonitorItemSection::GetItem(int index, MultiMonitorItemEntry* entry) const {
    if (index < 0 || index >= GetNumOfItem())
        return false;
    // A null entry makes the call a plain range test.
    if (!entry)
        return true;
    std::string name;
    ReadModelIniString(name, kSection, Key("Item", index), m_servoType);
    entry->name = CutToChars(name, kMultiMonitorNameChars);
    entry->mode = static_cast<std::uint16_t>(ReadModelIniInt(kSection, Key("Mode", index), m_servoType, 6));
    entry->dataType =
        static_cast<std::uint16_t>(ReadModelIniInt(kSection, Key("DataType", index), m_servoType, 8));
    // Needs the mode set above. The default mode 6 has bit 1 set, so an item without a Mode key is
    // fixed and shown whatever its Check says.
    entry->shown = entry->IsFixed() || ReadModelIniInt(kSection, Key("Check", index), m_servoType, 1) == 1;
    return true;
}

std::vector<MultiMonitorItemEntry> CMultiMonitorItemSection::Items() const {
    std::vector<MultiMonitorItemEntry> items(static_cast<std::size_t>(GetNumOfItem()));
    for (std::size_t i = 0; i < items.size(); ++i)
        GetItem(static_cast<int>(i), &items[i]);
    return items;
}

void CMultiMonitorItemSection::WriteChecks(const std::vector<bool>& ticks) const {
    std::size_t next = 0;
    const int count = GetNumOfItem();
    for (int i = 0; i < count; ++i) {
        const int mode = ReadModelIniInt(kSection, Key("Mode", i), m_servoType, 6);
        if ((mode & 2) != 0)
            continue;
        // Ticks count only the items that are not fixed: modes 2, 0, 0 with ticks {true, false}
        // write Check1 = 1 and Check2 = 0 and leave Check0 alone.
        const bool ticked = next < ticks.size() && ticks[next];
        ++next;
        WriteModelIniInt(kSection, Key("Check", i), ticked ? 1 : 0, m_servoType);
    }
}
