// The connection table as each window holds it: a copy of the connection
// list (ConnectionList.h) with its own current entry, read from and written
// to the list file Tandel.CST of the configuration folder. Windows embed it
// by value and copy it. The drives' connection states are not part of the
// copy: they live in the process-wide DriveStates, so they survive any
// window's readData and writeData.
#pragma once

#include "AtomicSave.h"
#include "ConnectionList.h"

#include <cstdint>
#include <string>

#pragma pack(push, 1)
// One entry as the windows see it (85 bytes).
struct stConnectedSet {
    int inUse;       // 1 in use; 0 in an empty or deleted entry
    int station;     // 1..256 (256: every drive, shown "BRD"); -1 deletes; <= 0 none
    int reserved[2]; // zero in records the program builds; not read
    int state;       // 2 ready for drive access, 1 no answer, 0 not checked
    char name[65];   // UTF-8, NUL-terminated, at most 64 bytes
};
#pragma pack(pop)
static_assert(sizeof(stConnectedSet) == 85);

class CConnectedSetData {
public:
    CConnectedSetData();
    CConnectedSetData(const CConnectedSetData&);
    CConnectedSetData& operator=(const CConnectedSetData&);
    virtual ~CConnectedSetData();

    // Reads the list file: `path` null means getPath() + "Tandel.CST". A
    // missing file gives the default list (entry 1: station 1 "Drive 1") and
    // counts as read. Returns 0; kListFileUnreadable or kListFileDamaged
    // leave the object as it was; kNoConfigFolder without a folder.
    [[nodiscard]] short readData(const char* path = nullptr);
    // Saves the table with its current entry, atomically: 0, or
    // kListFileNotWritten (the old file stays whole).
    [[nodiscard]] short writeData(const char* path = nullptr);
    // The configuration folder, ending in '/' (empty when none is known).
    std::string getPath() const;

    // Entry 1..32 into `record` (state: the drive's live state). 0, or
    // kInvalidRequest for another entry or a null record.
    [[nodiscard]] short getInformation(int entry, stConnectedSet* record) const;
    // The current entry 1..32, 0 for none; after readData the file's.
    int getConnectionNo() const;
    // The station of the current entry, 0 when there is none.
    int getConnectionKNo() const;
    // Makes `entry` (0..32) current in this object; writeData keeps it.
    short setConnectionNo(int entry);
    // flag 0: stores `record` (station 1..256, name cut to 64 bytes) as
    // entry `entry`; flag 1 with station -1: deletes the entry. The record's
    // state is not taken (states are the drives' own). 0 or kInvalidRequest.
    [[nodiscard]] short setConntectionInf(int entry, const stConnectedSet* record, int flag);

    // Nonzero while an exchange or a transfer with the station is under way
    // on any thread, leaving out those tagged with `exceptOwner` (a window's
    // own poll; see drivecall::SetThreadExchangeOwner).
    int IsProcessing(int station, const void* exceptOwner = nullptr) const;
    // Nonzero when the list file was changed by another object or process
    // since this object's last readData (or writeData).
    int IsChange();
    // Asks every station in use whether it answers: states 2 (answered; its
    // drive type is learnt too) or 1 (silent). Broadcast entries are not
    // asked. 0, or kPortUnavailable when the port cannot be opened.
    [[nodiscard]] short readStateFromAmp();
    // Nonzero when this object's last readData is the process's first look
    // at the table: the first object to ask after a readData gets 1, and
    // keeps that answer (so do its copies) until its next readData; every
    // other asker gets 0. Reading alone does not spend the first look.
    int IsReadingFirstTime() const;
    // The drive type (servo-type index) of each entry, index entry − 1; -1
    // where the entry is empty or its drive has not told its type yet.
    short getInvType(short types[32]) const;
    // The drive type of the station, asked from the drive when not known
    // yet; negative (a code) on failure.
    [[nodiscard]] short getInvInf(int station);
    // The station's text: "BRD" for 256, else the number (text: 4 bytes).
    short getStringOfIDNumber(int station, char* text) const;
    // Forgets the drives' connection states (and types) for every window.
    void setnState();

private:
    std::string DefaultPath() const;

    cindral::ConnectionList m_list;
    std::string m_path;          // the file last read or written
    platform::FileStamp m_stamp; // its stamp then
    bool m_known = false;        // m_path / m_stamp / token describe a read or write
    enum class FirstTime : std::uint8_t { NotAsked, Yes, No };
    bool m_read = false;                                 // a readData succeeded
    mutable FirstTime m_firstTime = FirstTime::NotAsked; // answer of IsReadingFirstTime
};
