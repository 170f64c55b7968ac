/*
 * Keeps one window's copy of the connection list: readData and writeData load or save it as a
 * whole and remember the path and stamp, which IsChange later compares with the disk. Edits
 * through setConntectionInf and setConnectionNo stay in memory until writeData. Connection states
 * and drive types come from the shared DriveStates, which readStateFromAmp and getInvInf fill
 * after making sure that the link is configured.
 */
#include "ConnectedSetData.h"

#include "CommSetting.h"
#include "DriveStates.h"
#include "Link.h"
#include "ProgramFolder.h"
#include "ResultCodes.h"
#include "StatusWord.h"
#include "TextUtil.h"

#include <atomic>
#include <cstring>
#include <set>

using namespace cindral;

namespace {

// Spent by the first object of the process that asks IsReadingFirstTime
// after reading the list: readers that never ask (the connection check, the
// status pane) leave the first look to the table's dialog.
std::atomic<bool> g_firstTimeSpent{false};

// Accepts the broadcast station 256 too; callers that need a single real drive exclude it
// themselves.
bool ValidStation(int station) {
    return station >= 1 && station <= kBroadcastStation;
}

} // namespace

CConnectedSetData::CConnectedSetData() = default;
CConnectedSetData::CConnectedSetData(const CConnectedSetData&) = default;
CConnectedSetData& CConnectedSetData::operator=(const CConnectedSetData&) = default;
CConnectedSetData::~CConnectedSetData() = default;

std::string CConnectedSetData::getPath() const {
    return platform::programFolder();
}

std::string CConnectedSetData::DefaultPath() const {
    return DefaultConnectionListPath();
}

short CConnectedSetData::readData(const char* path) {
    const std::string file = path ? std::string(path) : DefaultPath();
    if (file.empty())
        return kNoConfigFolder;
    // Read into a local list, so that an unreadable or damaged file returns before any member
    // changes.
    ConnectionList list;
    platform::FileStamp stamp;
    switch (ReadConnectionListFile(file, list, &stamp)) {
    case ListReadResult::Unreadable:
        return kListFileUnreadable;
    case ListReadResult::Damaged:
        return kListFileDamaged;
    case ListReadResult::Read:
    case ListReadResult::Missing:
        break;
    }
    m_list = std::move(list);
    m_path = file;
    m_stamp = stamp;
    m_known = true;
    m_read = true;
    // A new read reopens the question; the next call of IsReadingFirstTime settles it.
    m_firstTime = FirstTime::NotAsked;
    return kOk;
}

short CConnectedSetData::writeData(const char* path) {
    const std::string file = path ? std::string(path) : DefaultPath();
    if (file.empty())
        return kNoConfigFolder;
    // The write puts a fresh token into this copy, and m_list takes it over only on success. A
    // failed save thus leaves m_list.writeToken and m_stamp describing the same earlier file.
    ConnectionList list = m_list;
    platform::FileStamp stamp;
    if (!WriteConnectionListFile(file, list, &stamp))
        return kListFileNotWritten;
    m_list = std::move(list);
    m_path = file;
    m_stamp = stamp;
    m_known = true;
    return kOk;
}

short CConnectedSetData::getInformation(int entry, stConnectedSet* record) const {
    if (!record || entry < 1 || entry > kConnectionEntries)
        return kInvalidRequest;
    const ConnectionEntry& e = m_list.entries[entry - 1];
    std::memset(record, 0, sizeof *record);
    record->inUse = e.inUse ? 1 : 0;
    record->station = e.station;
    // An entry not in use reports kStateNotChecked even if its station has a known state.
    record->state = e.inUse && ValidStation(e.station) ? DriveStates::State(e.station) : kStateNotChecked;
    CopyToBuffer(e.name, record->name, sizeof record->name);
    return kOk;
}

int CConnectedSetData::getConnectionNo() const {
    return m_list.current;
}

int CConnectedSetData::getConnectionKNo() const {
    if (m_list.current < 1 || m_list.current > kConnectionEntries)
        return 0;
    const ConnectionEntry& e = m_list.entries[m_list.current - 1];
    return ValidStation(e.station) ? e.station : 0;
}

short CConnectedSetData::setConnectionNo(int entry) {
    if (entry < 0 || entry > kConnectionEntries)
        return kInvalidRequest;
    m_list.current = entry;
    return kOk;
}

short CConnectedSetData::setConntectionInf(int entry, const stConnectedSet* record, int flag) {
    if (!record || entry < 1 || entry > kConnectionEntries)
        return kInvalidRequest;
    ConnectionEntry& e = m_list.entries[entry - 1];
    if (flag == 0) {
        if (!ValidStation(record->station))
            return kInvalidRequest;
        // The name need not be terminated: memchr stays inside the 65 bytes, and without a NUL the
        // whole field is taken, which CleanEntryName then cuts to at most 64.
        const char* end = static_cast<const char*>(std::memchr(record->name, '\0', sizeof record->name));
        const std::size_t length = end ? static_cast<std::size_t>(end - record->name) : sizeof record->name;
        e = ConnectionEntry{record->inUse != 0, record->station,
                            CleanEntryName(std::string_view(record->name, length))};
        return kOk;
    }
    if (flag == 1 && record->station == -1) {
        e = ConnectionEntry{};
        // Without this, the current entry would go on pointing at the emptied one.
        if (m_list.current == entry)
            m_list.current = 0;
        return kOk;
    }
    return kInvalidRequest;
}

int CConnectedSetData::IsProcessing(int station, const void* exceptOwner) const {
    return ValidStation(station) && drivecall::StationBusyCountExcept(station, exceptOwner) > 0 ? 1 : 0;
}

int CConnectedSetData::IsChange() {
    if (!m_known)
        return 1;
    const platform::FileStamp now = platform::StampOf(m_path);
    if (now == m_stamp)
        return 0;
    if (!now.exists)
        return 1;
    // The file was replaced or touched: it changed unless it is still the
    // save this object read or wrote.
    ConnectionList list;
    platform::FileStamp stamp;
    // The token identifies the save, so a file that was only touched still matches m_list. If the
    // last read found no file, one that exists now is a change and is not even opened.
    if (m_stamp.exists && ReadConnectionListFile(m_path, list, &stamp) == ListReadResult::Read &&
        list.writeToken == m_list.writeToken) {
        // With the new stamp, the next call can answer without reading the file again.
        m_stamp = stamp;
        return 0;
    }
    return 1;
}

short CConnectedSetData::readStateFromAmp() {
    // A set, so a station named by several entries is asked once: entries 1 and 5 both on station
    // 3 cost one check.
    std::set<int> stations;
    for (const ConnectionEntry& e : m_list.entries)
        if (e.inUse && e.station >= 1 && e.station < kBroadcastStation)
            stations.insert(e.station);
    EnsureLinkConfigured();
    if (drivecall::OpenPort() != kDcOk) {
        // Nothing can be asked without a port, so states left from an earlier check are replaced
        // rather than kept as ready.
        for (int station : stations)
            DriveStates::SetState(station, kStateSilent);
        return kPortUnavailable;
    }
    bool portGone = false;
    for (int station : stations) {
        u8 state = 0;
        const short result = drivecall::CheckStation(station, &state);
        if (result != kDcOk) {
            // A lost port is remembered for the return code, but the loop goes on so that every
            // remaining station also gets a new state.
            portGone = portGone || result == kDcPortGone;
            DriveStates::SetState(station, kStateSilent);
            continue;
        }
        DriveStates::SetState(station, kStateReady);
        drivecall::DriveIdentity identity;
        // A drive that answers but fails to give its identity stays ready, and its recorded type
        // is left as it was.
        if (drivecall::ReadIdentity(station, identity) == kDcOk)
            DriveStates::SetType(station, identity.type);
    }
    return portGone ? kPortUnavailable : kOk;
}

int CConnectedSetData::IsReadingFirstTime() const {
    if (!m_read)
        return 0;
    // exchange reads and sets the flag in one step, so two objects asking at the same time cannot
    // both get Yes. The answer is cached in the object, hence the mutable member in a const
    // method.
    if (m_firstTime == FirstTime::NotAsked)
        m_firstTime = g_firstTimeSpent.exchange(true) ? FirstTime::No : FirstTime::Yes;
    return m_firstTime == FirstTime::Yes ? 1 : 0;
}

short CConnectedSetData::getInvType(short types[32]) const {
    if (!types)
        return kInvalidRequest;
    for (int n = 0; n < kConnectionEntries; ++n) {
        const ConnectionEntry& e = m_list.entries[n];
        types[n] = static_cast<short>(e.inUse && ValidStation(e.station) ? DriveStates::Type(e.station) : -1);
    }
    return kOk;
}

short CConnectedSetData::getInvInf(int station) {
    if (!ValidStation(station))
        return kStationOutOfRange;
    if (station == kBroadcastStation)
        return kInvalidRequest; // no single drive to ask
    // Type 0 counts as known, so only a negative value leads to a request to the drive.
    if (const int known = DriveStates::Type(station); known >= 0)
        return static_cast<short>(known);
    EnsureLinkConfigured();
    drivecall::DriveIdentity identity;
    const short code = CodeOfLinkResult(drivecall::ReadIdentity(station, identity), 0);
    if (code != kOk)
        return code;
    DriveStates::SetType(station, identity.type);
    return static_cast<short>(identity.type);
}

short CConnectedSetData::getStringOfIDNumber(int station, char* text) const {
    if (!text)
        return kInvalidRequest;
    if (!ValidStation(station)) {
        text[0] = '\0';
        return kStationOutOfRange;
    }
    // Four bytes hold three characters and the NUL, enough for "BRD" and for "255", the highest
    // single station.
    CopyToBuffer(station == kBroadcastStation ? std::string("BRD") : std::to_string(station), text, 4);
    return kOk;
}

void CConnectedSetData::setnState() {
    DriveStates::Clear();
}
