// Trace set-up on the drives: the parameter record, start and stop, the
// multi-drive command block, and the values the library only keeps.
#include "RealTimeStore.h"
#include "TraceParamFields.h"
#include "TrgAcs.h"

#include "ByteOrder.h"
#include "Cindral.h"
#include "Drivecall.h"
#include "Log.h"

#include <algorithm>
#include <array>
#include <string>

namespace wavetap {
namespace {

constexpr const char* kTraceIniName = "TRIG1.INI";
constexpr std::size_t kReplyBytes = 256;
using ReplyBuffer = std::array<u8, kReplyBytes>;

// Drivecall sees the station as the one byte the drive protocol carries.
int StationByte(int station) {
    return static_cast<u8>(station);
}

// The station itself, or the current connection's for one below 0; false
// when there is none.
bool ResolveStation(int& station) {
    if (station >= 0)
        return true;
    int current = 0;
    if (getCurrentStation(&current) != 0)
        return false;
    station = current;
    return true;
}

// A set-up or a start needs one drive: 0 and 256 address every drive of the
// line, and a triggered capture can be read back from one drive only. The
// station is resolved first; anything else fails with 101 before a byte is
// sent or kept.
bool ResolveSingleDrive(int& station) {
    if (ResolveStation(station) && station >= 1 && station <= 255)
        return true;
    TheTrgAcs().SetError(WAVETAP_ERROR_BAD_ARGUMENT);
    return false;
}

// Hands the drive's status word (sent high byte first) to the caller, with
// 0x8000 for no reply and 0x4000 for a refusal.
void ReportStatus(const ReplyBuffer& buffer, short result, int16_t* reply) {
    if (!reply)
        return;
    auto word = drivecall::GetU16BE(buffer, 0);
    if (result == kDcNoReply)
        word |= 0x8000;
    else if (result == kDcRefused)
        word |= 0x4000;
    *reply = static_cast<int16_t>(word);
}

// The record to send becomes the parameter copy, and its folder's TRIG1.INI
// the file PutTrsData writes.
void KeepParameters(const char* folder, const STraceParam& record) {
    CTrgAcs& acs = TheTrgAcs();
    acs.Param = record;
    if (folder)
        acs.IniPath = std::string(folder) + kTraceIniName;
}

// Sends the parameter copy; needs an open connection.
int SendParameters(int station) {
    if (g_nNetOpen.load(std::memory_order_acquire) == 0 || !ResolveStation(station))
        return 0;
    ReplyBuffer buffer{};
    const STraceParam record = TheTrgAcs().Param;
    return Onc_Ploter_Para_Wt(StationByte(station), record.bytes, sizeof record.bytes, buffer.data()) == kDcOk
               ? 1
               : 0;
}

int StopDrive(int station) {
    if (!ResolveStation(station))
        return 0;
    ReplyBuffer buffer{};
    return Onc_Ploter_Stop(station, buffer.data()) == kDcOk ? 1 : 0;
}

int StartOrStop(int station, bool start, int kind, int16_t* reply) {
    ReplyBuffer buffer{};
    if (start) {
        if (!ResolveSingleDrive(station))
            return WAVETAP_ERROR_BAD_ARGUMENT;
        const int target = StationByte(station);
        // A new real-time capture: the thread of the last one must not carry
        // on into it.
        if (kind == kKindRealTime)
            TheTrgAcs().Acquisition().EndAndJoin();
        short result = Onc_Ploter_Type_Wt(target, kind == kKindRealTime ? 1 : 0, buffer.data());
        ReportStatus(buffer, result, reply);
        if (result != kDcOk)
            return result;
        buffer.fill(0);
        result = Onc_Ploter_Start(target, buffer.data());
        ReportStatus(buffer, result, reply);
        if (result != kDcOk)
            return result;
        SetTraceState(kind, 0);
        return 0;
    }
    if (kind != 0 && kind != kKindRealTime)
        return 0;
    SetTraceState(kind, 2);
    // A stop may go to every drive (0 or 256): stopping drives that trace
    // nothing is harmless.
    if (!ResolveStation(station)) {
        TheTrgAcs().SetError(WAVETAP_ERROR_BAD_ARGUMENT);
        return WAVETAP_ERROR_BAD_ARGUMENT;
    }
    const short result = Onc_Ploter_Stop(StationByte(station), buffer.data());
    ReportStatus(buffer, result, reply);
    return result;
}

} // namespace
} // namespace wavetap

using namespace wavetap;

extern "C" int WriteTraceParameter(int /*net*/, int station, int /*ignored*/, const char* folder,
                                   STraceParam* param) {
    LogEntry("WriteTraceParameter");
    if (!param || !ResolveSingleDrive(station))
        return 0;
    KeepParameters(folder, *param);
    return SendParameters(station);
}

extern "C" int TrgTraceCtrl(int /*net*/, int station, int start, int kind, int16_t* reply) {
    LogEntry("TrgTraceCtrl");
    return StartOrStop(station, start != 0, kind, reply);
}

extern "C" int TraceStop(int /*net*/, int station) {
    LogEntry("TraceStop");
    return StopDrive(station);
}

extern "C" int MultiInvTraceCommand(STrgCommand* command) {
    if (!command)
        return 0;
    const SStoreLayout layout = SStoreLayout::From(*command);
    if (!layout.SlotsNameDrives()) {
        TheTrgAcs().SetError(WAVETAP_ERROR_BAD_ARGUMENT);
        return 0;
    }
    if (command->Type == 1 && !command->Param)
        return 0;
    if (command->Type == 1)
        KeepParameters(command->Folder, *command->Param);
    else if (command->Param)
        TheTrgAcs().Param = *command->Param;
    const int kind = static_cast<int16_t>(command->Kind);
    for (const int station : layout.DistinctStations()) {
        switch (command->Type) {
        case 0:
            LogEntry("TraceStop");
            if (!StopDrive(station))
                return 0;
            break;
        case 1:
            LogEntry("WriteTraceParameter");
            if (!SendParameters(station))
                return 0;
            break;
        case 3:
            LogEntry("TrgTraceCtrl(START)");
            if (StartOrStop(station, true, kind, &command->Reply) != 0)
                return 0;
            break;
        case 4:
            LogEntry("TrgTraceCtrl(STOP)");
            if (StartOrStop(station, false, kind, &command->Reply) != 0)
                return 0;
            break;
        default:
            return 1;
        }
    }
    return 1;
}

extern "C" int WriteSourceInf(int16_t triggerChannel, int16_t rawFullScale, int16_t sign,
                              int16_t levelPercent, float level, int16_t edge, int16_t preTriggerCount,
                              int16_t postTriggerCount, int16_t digitalFlag, const int16_t* digitalFlags,
                              const int16_t* digitalCodes) {
    LogEntry("WriteSourceInf");
    SSourceDescription& source = TheTrgAcs().Source;
    source.TriggerChannel = triggerChannel;
    source.RawFullScale = rawFullScale;
    source.Sign = sign;
    source.LevelPercent = levelPercent;
    source.Level = level;
    source.Edge = edge;
    source.PreTriggerCount = preTriggerCount;
    source.PostTriggerCount = postTriggerCount;
    source.DigitalFlag = digitalFlag;
    for (int k = 0; k < kSlots; ++k) {
        source.DigitalFlags[k] = digitalFlags ? digitalFlags[k] : 0;
        source.DigitalCodes[k] = digitalCodes ? digitalCodes[k] : 0;
    }
    source.TriggerPosition = preTriggerCount - 1;
    g_nTrgChannel.store(0, std::memory_order_release);
    g_wTrgFlags.store(0, std::memory_order_release);
    g_nTrgPosition.store(0, std::memory_order_release);
    return 0;
}

extern "C" int setTraceStopFlg(int16_t kind) {
    SetTraceState(kind, 2);
    return 2;
}

extern "C" int16_t setMonitorKind(int16_t kind) {
    g_nMonitorKind.store(kind, std::memory_order_release);
    return kind;
}

extern "C" void SetMonitor(int* selection, int16_t kind) {
    LogEntry("SetMonitor");
    SRealTimeContext& context = TheTrgAcs().RealContext;
    context.MonitorSelection = selection ? *selection : 0;
    context.MonitorKind = kind;
}
