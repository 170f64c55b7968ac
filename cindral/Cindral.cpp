/*
 * Carries parameter, station and identity requests from the windows to the link and turns each
 * outcome into one 16-bit code. A request has its arguments checked first, then the link is
 * configured, then the drivecall function runs, and results reach the caller only on success.
 * Parameter calls also leave a status word from which checkReply recovers a failure's code. The
 * calls about connection entries exchange nothing with a drive: they read the connection list file
 * anew each time. Identity reads also update the drive type kept in DriveStates.
 */
#include "Cindral.h"

#include "ByteOrder.h"
#include "CommSetting.h"
#include "ConnectionList.h"
#include "DriveStates.h"
#include "Link.h"
#include "StatusWord.h"
#include "TextUtil.h"

#include <cstdint>

// writePara hands the caller's int array straight to the link, and readPara copies 32-bit values
// into the caller's ints.
static_assert(sizeof(int) == sizeof(std::int32_t), "raw parameter values are 32-bit");

namespace cindral {
namespace {

// The upper bound is the broadcast number itself, so 256 passes here; a call that needs an answer
// has to refuse it separately, as readPara does.
bool ValidStation(int station) {
    return station >= 1 && station <= kBroadcastStation;
}

// readPara and writePara get the station as one byte, so station 256 (every
// drive) arrives as its low byte 0.
int ParamStation(int station) {
    return station == 0 ? static_cast<int>(kBroadcastStation) : station;
}

// Checks the arguments common to readPara and writePara.
short CheckParamRequest(int station, int group, int number, int count, const void* values) {
    if (!ValidStation(station))
        return kStationOutOfRange;
    // The last parameter must also stay within the group: number 95 with count 5 ends at 99 and
    // passes, count 6 would reach 100 and is refused.
    if (group < 1 || group > 4 || number < 1 || number > 99 || count < 1 || count > kMaxParamsPerCall ||
        number + count - 1 > 99 || !values)
        return kInvalidRequest;
    return kOk;
}

// The reply's status word: the drive's own, or for a failure without one the
// refusal that checkReply turns back into the same code.
void PutReply(void* reply, short code, std::uint16_t status) {
    // A refusal sent by the drive is kept as it is. Otherwise the code is packed in: −13 becomes
    // 0x8000 | 13 = 0x800D, which checkReply reads as −13 again.
    if (code != kOk && !IsRefusal(status))
        status = static_cast<std::uint16_t>(0x8000 | (-code & 0x3FFF));
    PutStatusWord(reply, status);
}

// The entry the list file makes current, read afresh so that the latest
// writeData of any window counts.
short CurrentEntry(int& entry, ConnectionList& list) {
    const std::string path = DefaultConnectionListPath();
    if (path.empty())
        return kNoConfigFolder;
    switch (ReadConnectionListFile(path, list, nullptr)) {
    case ListReadResult::Unreadable:
        return kListFileUnreadable;
    case ListReadResult::Damaged:
        return kListFileDamaged;
    default:
        break;
    }
    // `entry` is set before it is checked, so it can be out of range when this fails. Callers may
    // use it only after kOk.
    entry = list.current;
    if (entry < 1 || entry > kConnectionEntries)
        return kNoCurrentConnection;
    // The range check above has to come first, as it guards this index; entry 1 is element 0.
    const ConnectionEntry& e = list.entries[entry - 1];
    return e.inUse && ValidStation(e.station) ? kOk : kNoCurrentConnection;
}

// Every call asks the drive again; nothing is answered from an earlier read. The type is recorded
// only after a successful read, so a silent drive does not overwrite the one already known.
short ReadIdentity(int station, drivecall::DriveIdentity& identity) {
    if (!ValidStation(station))
        return kStationOutOfRange;
    EnsureLinkConfigured();
    const short code = CodeOfLinkResult(drivecall::ReadIdentity(station, identity), 0);
    if (code == kOk)
        DriveStates::SetType(station, identity.type);
    return code;
}

} // namespace
} // namespace cindral

using namespace cindral;

short openStation(int station, int* handle) {
    if (!handle)
        return kInvalidRequest;
    if (!ValidStation(station))
        return kStationOutOfRange;
    EnsureLinkConfigured();
    // The link hands out the handle that Onc_Net_Close takes back; it holds nothing.
    const short result = drivecall::OpenStation(station, handle);
    // Any link failure other than an invalid argument is reported as an unavailable port.
    if (result == kDcInvalid)
        return kStationOutOfRange;
    return result == kDcOk ? static_cast<short>(kOk) : static_cast<short>(kPortUnavailable);
}

short readPara(int station, int group, int number, int count, const void* /*dataTypes*/, void* reply,
               int* values) {
    // Must come before the check, which would refuse station 0.
    station = ParamStation(station);
    short code = CheckParamRequest(station, group, number, count, values);
    if (code == kOk && station == kBroadcastStation)
        code = kInvalidRequest; // nobody answers a broadcast
    if (code != kOk) {
        // Requests refused here never reach the drive, but the reply is still filled, so a caller
        // that looks only at checkReply sees the same code.
        PutReply(reply, code, 0);
        return code;
    }
    EnsureLinkConfigured();
    // The link reads into a local array, so the caller's `values` stay untouched when the read
    // fails.
    std::int32_t read[kMaxParamsPerCall] = {};
    std::uint16_t status = 0;
    // The call has its own statement because the order in which arguments are evaluated is
    // unspecified: nested in the next line, `status` could be taken before it is filled.
    const short result = drivecall::ReadParams(station, group, number, count, read, &status);
    code = CodeOfLinkResult(result, status); // `status` is filled by the call above
    if (code == kOk) {
        for (int i = 0; i < count; ++i)
            values[i] = read[i];
    }
    PutReply(reply, code, status);
    return code;
}

// Works as readPara does, except that the broadcast station is allowed, since a write needs no
// answer.
short writePara(int station, int group, int number, int count, const void* /*dataTypes*/, void* reply,
                const int* values) {
    station = ParamStation(station);
    short code = CheckParamRequest(station, group, number, count, values);
    if (code != kOk) {
        PutReply(reply, code, 0);
        return code;
    }
    EnsureLinkConfigured();
    std::uint16_t status = 0;
    const short result = drivecall::WriteParams(station, group, number, count, values, &status);
    code = CodeOfLinkResult(result, status); // `status` is filled by the call above
    PutReply(reply, code, status);
    return code;
}

short checkReply(const void* reply) {
    if (!reply)
        return kInvalidRequest;
    // `reply` must hold at least two bytes. The bytes 0x80 0x0D form 0x800D and give −13.
    return CodeOfStatusWord(drivecall::GetU16BE(std::span(static_cast<const std::uint8_t*>(reply), 2), 0));
}

// A null `value` is refused by readPara's own argument check.
short readParaValue(int station, int group, int number, int* value, void* reply) {
    return readPara(station, group, number, 1, nullptr, reply, value);
}

short checkStation(int station, u8* state) {
    if (!state)
        return kInvalidRequest;
    if (!ValidStation(station))
        return kStationOutOfRange;
    EnsureLinkConfigured();
    // Read into a local so that `*state` changes only on success.
    u8 read = 0;
    const short code = CodeOfLinkResult(drivecall::CheckStation(station, &read), 0);
    if (code == kOk)
        *state = read;
    return code;
}

short getCurrentStation(int* station) {
    if (!station)
        return kInvalidRequest;
    int entry = 0;
    ConnectionList list;
    const short code = CurrentEntry(entry, list);
    if (code == kOk)
        *station = list.entries[entry - 1].station;
    return code;
}

// Gives the entry's number, where getCurrentStation gives the station stored in it. Both fail
// alike when the current entry is unused.
short getTargetStation(short* entry) {
    if (!entry)
        return kInvalidRequest;
    int current = 0;
    ConnectionList list;
    const short code = CurrentEntry(current, list);
    if (code == kOk)
        *entry = static_cast<short>(current);
    return code;
}

short resolveStation(int entry, int, int, int* station, int, int) {
    if (!station || entry < 1 || entry > kConnectionEntries)
        return kInvalidRequest;
    const std::string path = DefaultConnectionListPath();
    if (path.empty())
        return kNoConfigFolder;
    ConnectionList list;
    switch (ReadConnectionListFile(path, list, nullptr)) {
    case ListReadResult::Unreadable:
        return kListFileUnreadable;
    case ListReadResult::Damaged:
        return kListFileDamaged;
    default:
        break;
    }
    const ConnectionEntry& e = list.entries[entry - 1];
    // An unused entry counts as a bad argument here, because the caller chose it; CurrentEntry
    // reports the same condition as kNoCurrentConnection.
    if (!e.inUse || !ValidStation(e.station))
        return kInvalidRequest;
    *station = e.station;
    return kOk;
}

short getDriveKind(int station, int* kind) {
    if (!kind)
        return kInvalidRequest;
    drivecall::DriveIdentity identity;
    // The qualification matters: DriveIdentity belongs to drivecall, so an unqualified call would
    // also consider drivecall::ReadIdentity, which neither checks the station nor records the
    // type.
    const short code = cindral::ReadIdentity(station, identity);
    if (code == kOk)
        *kind = identity.kind;
    return code;
}

short getDriveName(short station, char* text) {
    if (!text)
        return kInvalidRequest;
    drivecall::DriveIdentity identity;
    const short code = cindral::ReadIdentity(station, identity);
    // Cuts the name to 16 bytes to leave room for the NUL: a 20-byte name loses its last four.
    if (code == kOk)
        CopyToBuffer(identity.name.substr(0, kDriveNameBytes - 1), text, kDriveNameBytes);
    return code;
}

short getSysCondition(int station, int condition) {
    if (condition == 0) {
        u8 state = 0;
        const short code = checkStation(station, &state);
        // The state byte is widened to 0..255, so it cannot be mistaken for a negative code: alarm
        // and servo on together give 0x81, returned as 129.
        return code == kOk ? static_cast<short>(state) : code;
    }
    if (condition == 1 || condition == 2) {
        drivecall::DriveIdentity identity;
        const short code = cindral::ReadIdentity(station, identity);
        if (code != kOk)
            return code;
        return static_cast<short>(condition == 1 ? identity.kind : identity.type);
    }
    return kInvalidRequest;
}
