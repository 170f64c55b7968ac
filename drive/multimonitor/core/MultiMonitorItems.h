// The items of the multi-drive monitor: section [MultiMonitorItem] of a
// servo-type file. Item k's place in the section says where its value comes
// from (MultiMonitorRefresh.h); its mode and check say whether it is shown.
// GUI-free, read anew at every call, so a file edited by hand is seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MultiMonitorItemEntry {
    std::string name;       // the row title, at most kMultiMonitorNameChars characters
    bool shown = false;     // a fixed item, or one whose Check%d is 1
    std::uint16_t mode = 6; // bit 0 keeps the cell's text when the station cannot be read; bit 1 fixed
    std::uint16_t dataType = 8;

    bool KeepsTextOnFailure() const { return (mode & 1u) != 0; }
    bool IsFixed() const { return (mode & 2u) != 0; }
};

inline constexpr int kMultiMonitorDefaultItems = 27;
// The grid has 32 rows below its header at most; a larger NumOfItem, or a
// negative one, is held to 0..32.
inline constexpr int kMultiMonitorMaxItems = 32;
inline constexpr std::size_t kMultiMonitorNameChars = 39;

class CMultiMonitorItemSection {
public:
    // The servo type whose file is read (0 until set).
    void SetServoType(int type) { m_servoType = type; }
    int ServoType() const { return m_servoType; }

    // NumOfItem (default 27), held to 0..32.
    int GetNumOfItem() const;
    // Item `index`; false (and `entry` untouched) when index is outside
    // 0..NumOfItem - 1.
    bool GetItem(int index, MultiMonitorItemEntry* entry) const;
    // Every item, in section order.
    std::vector<MultiMonitorItemEntry> Items() const;
    // Writes Check%d of the items that are not fixed, in order: the next
    // value of `ticks` each, 0 past its end.
    void WriteChecks(const std::vector<bool>& ticks) const;

private:
    int m_servoType = 0;
};
