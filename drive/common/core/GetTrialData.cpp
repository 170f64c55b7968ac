/*
 * Wraps the drive calls of the trial run with shared busy and abort handling. The reads and
 * parameter writes mark the holder busy, take a pending abort before touching the drive, and pass
 * on the first nonzero result; they expect the station to be open already. SendTrialCommandTo
 * stands apart: it opens and closes the station itself and knows neither flag.
 */
#include "GetTrialData.h"

#include "ByteOrder.h"
#include "Cindral.h"
#include "ConnectedSetData.h"

#include <algorithm>
#include <cstring>

namespace {

// Room for the status word readPara/writePara put into their reply.
constexpr int kParameterReplyBytes = 8;

} // namespace

CGetTrialData::CGetTrialData() = default;
CGetTrialData::~CGetTrialData() = default;

short CGetTrialData::OpenStation(int station, int* net) {
    int handle = 0;
    if (openStation(station, &handle) != 0)
        return kTrialOpenFailed;
    if (net)
        *net = handle;
    return 0;
}

short CGetTrialData::CloseStation(int net) {
    return Onc_Net_Close(net);
}

short CGetTrialData::ReadMonitorData(int station, const u8 items[kTrialMonitorItems], int count,
                                     std::int32_t* out) {
    // Checked before the abort is taken, so a call refused for its count leaves a pending abort
    // request for the next operation.
    if (count < 0 || count > kTrialMonitorItems)
        return kTrialTooManyItems;
    BusyScope busy(*this);
    // Taking the request clears it, so one request stops one operation. The early return still
    // clears busy through the scope's destructor.
    if (TakeAbort())
        return kTrialAborted;
    u16 scratch = 0;
    u8 reply[kTrialMonitorReplyBytes] = {};
    const short result = Onc_Monitor_Data_Rd(station, items, &scratch, reply);
    if (result == 0) {
        // Value i starts at byte 4 + 4 * i; for i = 3 that is bytes 16..19, the end of the 20-byte
        // reply.
        for (int i = 0; i < count; ++i)
            out[i] = drivecall::GetI32LE(reply, static_cast<std::size_t>(4 + 4 * i));
    }
    return result;
}

short CGetTrialData::ReadCommandSeqMode(int station, u8* state, u8* mode) {
    BusyScope busy(*this);
    if (TakeAbort())
        return kTrialAborted;
    u8 reply[kTrialCommandSeqReplyBytes] = {};
    short result = Onc_CommandSeqMode_Rd(station, reply);
    // The status word is looked at only when the exchange itself succeeded, so a failed call keeps
    // its own code.
    if (result == 0)
        result = checkReply(reply);
    if (result == 0) {
        *state = reply[2];
        *mode = reply[3];
    }
    return result;
}

short CGetTrialData::ReadCurrentAlarm(int station, u8 reply[kTrialAlarmReplyBytes], u16* scratch) {
    BusyScope busy(*this);
    if (TakeAbort())
        return kTrialAborted;
    // Stands in for the caller's scratch word when none is passed.
    u16 own = 0;
    return Onc_Current_Alarm_Rd(station, scratch ? scratch : &own, reply);
}

short CGetTrialData::ReadTuningStatus(int station, u8 out[kTrialTuningStatusBytes]) {
    BusyScope busy(*this);
    if (TakeAbort())
        return kTrialAborted;
    // Read into a local buffer first, so the caller's bytes change only after both the call and
    // the status check have succeeded.
    u8 reply[kTrialTuningStatusBytes] = {};
    short result = Onc_Servo_Acs(station, 0x50, 1, 0, 0, 0x40, 0, nullptr, kTrialTuningStatusBytes, reply);
    if (result == 0)
        result = checkReply(reply);
    if (result == 0)
        std::memcpy(out, reply, sizeof reply);
    return result;
}

short CGetTrialData::ReadPositioningStatus(int station, u8 reply[kTrialPositioningStatusBytes],
                                           u16* scratch) {
    BusyScope busy(*this);
    if (TakeAbort())
        return kTrialAborted;
    u16 own = 0;
    return Onc_Positioning_Status_Rd(station, scratch ? scratch : &own, reply);
}

short CGetTrialData::ReadParameters(int station, int group, int number, int count, int* values) {
    if (count < 1 || count > kTrialMaxParameters)
        return cindral::kInvalidRequest;
    // Must come before the busy scope: waiting here with busy set would deadlock with Pause, which
    // waits for busy to clear before its caller can go on to resume.
    WaitUntilResumed();
    BusyScope busy(*this);
    if (TakeAbort())
        return kTrialAborted;
    const u8 dataTypes[kTrialMaxParameters] = {};
    u8 reply[kParameterReplyBytes] = {};
    short result = readPara(station, group, number, count, dataTypes, reply, values);
    if (result == 0)
        result = checkReply(reply);
    return result;
}

short CGetTrialData::WriteParameters(int station, int group, int number, int count, const int* values) {
    if (count < 1 || count > kTrialMaxParameters)
        return cindral::kInvalidRequest;
    // Unlike ReadParameters there is no wait for the event, so a write goes through while the
    // holder is paused.
    BusyScope busy(*this);
    if (TakeAbort())
        return kTrialAborted;
    const u8 dataTypes[kTrialMaxParameters] = {};
    u8 reply[kParameterReplyBytes] = {};
    short result = writePara(station, group, number, count, dataTypes, reply, values);
    if (result == 0)
        result = checkReply(reply);
    return result;
}

short SendTrialCommandTo(int station, int code, int value) {
    int net = 0;
    if (openStation(station, &net) != 0)
        return kTrialOpenFailed;
    u8 reply[4] = {};
    const short result = Onc_Trial_Run(station, static_cast<u16>(code), value, reply);
    // Closed before the result is judged, so the handle is released whether the command succeeded
    // or not.
    Onc_Net_Close(net);
    return result != 0 ? result : checkReply(reply);
}

short CGetTrialData::GetCurrentStation(int* station) {
    CConnectedSetData table;
    stConnectedSet record{};
    // The tests run left to right: the list is read before its current entry is asked for, and the
    // output is written only when both worked.
    if (!station || table.readData(nullptr) != 0 ||
        table.getInformation(table.getConnectionNo(), &record) != 0)
        return -1;
    *station = record.station;
    return 0;
}
