// The trace's drive selection: which connection entry stands for which
// station, how an entry is named in a slot's text, and which drive types the
// main file lets take part in tracing. The connection table is read afresh
// for every question, so a change made in another window counts at once.
#pragma once

#include "ConnectedSetData.h"

#include <array>
#include <string>

// Drive types whose enable flags are kept, whatever ScopeEnableNum says.
inline constexpr int kScopeEnableFlags = 10;

// The station of connection entry `entry` in `table`: 0 when the entry lies
// outside 1..32, is not in use or has no station.
int StationOfConnectionEntry(const CConnectedSetData& table, int entry);

// "No.%2d[%3s] %s" of entry `entry` in `table` (UTF-8); false, with `text`
// empty, when the entry lies outside 1..32 or is not in use.
bool ConnectionEntryTextOf(const CConnectedSetData& table, int entry, std::string& text);

class CInvSelect {
public:
    // Reads the enable flags of the main file's [Oscilloscope] section and
    // the connection table.
    CInvSelect();

    // Type t (0..9) takes part unless its ScopeEnable_Inverter<t> is 0; the
    // types from ScopeEnableNum on do not.
    const std::array<bool, kScopeEnableFlags>& EnabledTypes() const { return m_enabled; }
    // Every drive type may be traced; the enable flags only filter lists.
    static bool IsTypePermitted(int /*type*/) { return true; }

    // The entry's text as ConnectionEntryTextOf gives it, from the table as
    // it stands now.
    bool EntryText(int entry, std::string& text);
    // The entry's station as StationOfConnectionEntry gives it, from the
    // table as it stands now.
    int StationOfEntry(int entry);

    CConnectedSetData& ConnectionTable() { return m_table; }

private:
    std::array<bool, kScopeEnableFlags> m_enabled{};
    CConnectedSetData m_table;
};
