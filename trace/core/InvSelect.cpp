#include "InvSelect.h"

#include "ConnectionEntryText.h"
#include "TraceSources.h"

namespace {

// The entry's record when the entry is one of the table's and in use.
bool EntryInUse(const CConnectedSetData& table, int entry, stConnectedSet& record) {
    return table.getInformation(entry, &record) == 0 && record.inUse != 0;
}

} // namespace

int StationOfConnectionEntry(const CConnectedSetData& table, int entry) {
    stConnectedSet record{};
    if (!EntryInUse(table, entry, record) || record.station < 1)
        return 0;
    return record.station;
}

bool ConnectionEntryTextOf(const CConnectedSetData& table, int entry, std::string& text) {
    text.clear();
    stConnectedSet record{};
    if (!EntryInUse(table, entry, record))
        return false;
    text = ConnectionEntryText(table, entry, record).toStdString();
    return true;
}

CInvSelect::CInvSelect() {
    ReadScopeEnableFlags(m_enabled);
    // An unreadable table leaves the object as it was: every entry unknown.
    static_cast<void>(m_table.readData());
}

bool CInvSelect::EntryText(int entry, std::string& text) {
    static_cast<void>(m_table.readData());
    return ConnectionEntryTextOf(m_table, entry, text);
}

int CInvSelect::StationOfEntry(int entry) {
    static_cast<void>(m_table.readData());
    return StationOfConnectionEntry(m_table, entry);
}
