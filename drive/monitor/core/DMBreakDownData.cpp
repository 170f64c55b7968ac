/*
 * Reads the alarm page's data from a drive in one session: open, model code, current alarm,
 * history in pairs, close. The stop flag is polled before each history pair, and every exit after
 * a successful open passes the close at the end.
 */
#include "DMBreakDownData.h"

#include "Cindral.h"

namespace {

constexpr short kOpenFailed = -14;
constexpr int kModelCodeGroup = 3;
constexpr int kModelCodeNumber = 99;
constexpr int kRecordsPerRead = 2;
constexpr int kParameterReplyBytes = 8;

bool Stopped(const std::atomic<bool>* stop) {
    return stop && stop->load();
}

} // namespace

short CDMBreakDownData::Read(int station, Data& inOut, const std::atomic<bool>* stop) {
    int net = 0;
    if (openStation(station, &net) != 0)
        return kOpenFailed;
    inOut.station = station;

    const u8 dataType[1] = {};
    u8 parameterReply[kParameterReplyBytes] = {};
    int modelCode = 0;
    short result =
        readPara(station, kModelCodeGroup, kModelCodeNumber, 1, dataType, parameterReply, &modelCode);
    if (result == 0)
        result = checkReply(parameterReply);
    if (result == 0)
        inOut.modelCode = modelCode;

    // Read into a local first, so that a failed call cannot overwrite the alarm already held.
    std::array<u8, kCurrentAlarmReplyBytes> alarm{};
    result = Onc_Current_Alarm_Rd(station, &inOut.status, alarm.data());
    if (result == 0) {
        inOut.currentAlarm = alarm;
        // `first` runs 1, 3, .. 19, ten reads in all; the last fills indices 18 and 19. After a
        // stop or failure, the pairs already stored stay new beside older ones.
        for (int first = 1; first < kAlarmHistoryRecords; first += kRecordsPerRead) {
            if (Stopped(stop)) {
                result = kBreakDownReadStopped;
                break;
            }
            u8 bytes[kRecordsPerRead * kAlarmHistoryRecordBytes] = {};
            result =
                Onc_Alarm_History_Rd(station, static_cast<u8>(first), kRecordsPerRead, &inOut.status, bytes);
            if (result != 0)
                break;
            for (int k = 0; k < kRecordsPerRead; ++k)
                inOut.records[static_cast<std::size_t>(first - 1 + k)] =
                    SAlarmHistoryRec::FromBytes(bytes + k * kAlarmHistoryRecordBytes);
        }
    }
    Onc_Net_Close(net);
    return result;
}
