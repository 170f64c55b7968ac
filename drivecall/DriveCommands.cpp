// The Onc_* drive commands: each one mailbox exchange, its reply laid out as
// the callers read it (docs/link-protocol.md, 5.4 and 7.1).
#include "Drivecall.h"

#include "ByteOrder.h"
#include "CommandCodes.h"
#include "CommandRunner.h"
#include "LinkContext.h"
#include "Station.h"

#include <algorithm>
#include <vector>

using namespace drivecall;

namespace {

using Bytes = std::vector<u8>;

constexpr u8 kAccessWrite = 0x51;
constexpr int kAlarmRecordBytes = 32;
constexpr int kAlarmRecords = 20;
constexpr int kMaxCaptureSamples = 10;
constexpr int kSampleBytes = 8;
constexpr int kRealTimeBlock = 402;
// The real-time reply: st and the block number (BE), then the block: its
// two flag bytes, and its 400 bytes of samples unless the second flag byte
// says "no block".
constexpr int kRealTimeHead = 4;
constexpr u8 kNoBlock = 0x20;
constexpr int kEthercatReply = 84;

// The caller's part of a reply: `length` bytes from `offset` on, taken as
// CopyReply takes them (never padded). A broadcast has no reply: the caller
// gets a zero status word and zeros, as the protocol says (7.1).
short TakeReply(int station, const Bytes& reply, std::size_t offset, u8* out, std::size_t length) {
    if (NormalizeStation(station) == kBroadcastStation) {
        std::fill(out, out + length, u8{0});
        return kDcOk;
    }
    return CopyReply(reply, offset, out, length);
}

// The commands whose callers never judge the status word: it goes into the
// scratch word, only the data into the caller's buffer, and a refusal is the
// result.
short ScratchRead(int station, u8 command, const Bytes& args, int dataLength, u16* scratch, u8* data) {
    if (!data)
        return kDcInvalid;
    Bytes reply;
    const short result = RunCommand(station, command, args, 2 + dataLength, true, reply);
    if (result != kDcOk)
        return result;
    const u16 status = ReplyStatus(reply);
    if (scratch)
        *scratch = status;
    if (const short copied = CopyReply(reply, 2, data, static_cast<std::size_t>(dataLength)); copied != kDcOk)
        return copied;
    return IsRefusal(status) ? kDcRefused : kDcOk;
}

// Commands whose reply (status word first) the caller takes as it stands.
short PlainCommand(int station, u8 command, const Bytes& args, int replyLength, bool readsData, u8* out) {
    Bytes reply;
    const short result = RunCommand(station, command, args, replyLength, readsData, reply);
    if (result != kDcOk || !out)
        return result;
    return TakeReply(station, reply, 0, out, static_cast<std::size_t>(replyLength));
}

// Trace commands: the drive's refusal is the result (3).
short TraceCommand(int station, u8 command, const Bytes& args, u8* out) {
    Bytes reply;
    const short result = RunCommand(station, command, args, 2, false, reply);
    if (result != kDcOk)
        return result;
    if (out)
        if (const short copied = TakeReply(station, reply, 0, out, 2); copied != kDcOk)
            return copied;
    return IsRefusal(ReplyStatus(reply)) ? kDcRefused : kDcOk;
}

// The length of the EtherCAT reply to request code `code` (5.5): the state
// block 32, a PDO mapping 84, an object read 6, an object write the status
// word alone.
int EthercatReplyLength(u8 code) {
    if (code == 0)
        return 32;
    if (code >= 1 && code <= 8)
        return kEthercatReply;
    if (code == 10)
        return 6;
    return 2;
}

} // namespace

short Onc_Net_Close(int handle) {
    // Handles carry their station and hold nothing: closing frees nothing.
    return handle > 0 && NormalizeStation(handle & 0x1FF) > 0 ? kDcOk : kDcInvalid;
}

short Onc_Trial_Run(int station, u16 code, int value, u8* reply) {
    Bytes args;
    AppendU16BE(args, code);
    AppendU16BE(args, HighWord(static_cast<std::uint32_t>(value)));
    AppendU16BE(args, LowWord(static_cast<std::uint32_t>(value)));
    return PlainCommand(station, kTrialRun, args, 4, false, reply);
}

short Onc_Servo_Acs(int station, u8 access, u8 area, u8 subArea, u8 index, u8 item, u8 dataLength,
                    const u8* data, u8 replyLength, u8* reply) {
    if ((dataLength && !data) || (replyLength && !reply))
        return kDcInvalid;
    Bytes args(7u + dataLength);
    const u8 head[7] = {access, area, subArea, index, item, replyLength, dataLength};
    std::copy(head, head + 7, args.begin());
    if (dataLength)
        std::copy(data, data + dataLength, args.begin() + 7);
    return PlainCommand(station, kServoAccess, args, replyLength, access != kAccessWrite, reply);
}

short Onc_Current_Alarm_Rd(int station, u16* scratch, u8* reply) {
    return ScratchRead(station, kCurrentAlarm, {}, 8, scratch, reply);
}

short Onc_Alarm_History_Rd(int station, u8 firstRecord, u8 count, u16* scratch, u8* records) {
    if (firstRecord < 1 || count < 1 || firstRecord + count - 1 > kAlarmRecords)
        return kDcInvalid;
    return ScratchRead(station, kAlarmHistory, {firstRecord, count}, count * kAlarmRecordBytes, scratch,
                       records);
}

short Onc_All_Mon_Rd(int station, u16* scratch, u8* reply) {
    return ScratchRead(station, kAllMonitor, {}, 131, scratch, reply);
}

short Onc_Positioning_Status_Rd(int station, u16* scratch, u8* reply) {
    return ScratchRead(station, kPositioningStatus, {}, 49, scratch, reply);
}

short Onc_Monitor_Data_Rd(int station, const u8* items, u16* scratch, u8* reply) {
    if (!items || !reply)
        return kDcInvalid;
    Bytes answer;
    const short result = RunCommand(station, kMonitorData, Bytes(items, items + 4), 18, true, answer);
    if (result != kDcOk)
        return result;
    // The caller reads the four values from byte 4 on: the status word
    // stands before them, then two zero bytes.
    const u16 status = ReplyStatus(answer);
    if (const short copied = CopyReply(answer, 2, reply + 4, 16); copied != kDcOk)
        return copied;
    if (scratch)
        *scratch = status;
    PutU16BE(std::span(reply, 4), 0, status);
    reply[2] = reply[3] = 0;
    return IsRefusal(status) ? kDcRefused : kDcOk;
}

short Onc_CommandSeqMode_Rd(int station, u8* reply) {
    if (!reply)
        return kDcInvalid;
    return PlainCommand(station, kCommandSequenceMode, {}, 8, true, reply);
}

short Onc_DampingStatus_Rd(int station, u8* reply) {
    if (!reply)
        return kDcInvalid;
    return PlainCommand(station, kDampingStatus, {}, 18, true, reply);
}

short Onc_Ecat_Mon_Rd(int station, u8 code, const u8* request, u8 requestLength, u8* reply) {
    if (!reply || (requestLength && (!request || request[0] != code)))
        return kDcInvalid;
    const Bytes args = requestLength ? Bytes(request, request + requestLength) : Bytes{code};
    const int length = EthercatReplyLength(code);
    Bytes answer;
    const short result = RunCommand(station, kEthercatMonitor, args, kEthercatReply, true, answer, length);
    if (result != kDcOk)
        return result;
    // The buffer has room for the longest reply; past this code's it is cleared.
    std::fill(reply + length, reply + kEthercatReply, u8{0});
    return CopyReply(answer, 0, reply, static_cast<std::size_t>(length));
}

short Onc_Protocol_Change(int station) {
    Bytes reply;
    const short result = RunCommand(station, kProtocolChange, {}, 2, false, reply);
    if (result != kDcOk)
        return result;
    // The caller has no reply to look at: a refusal must show in the result.
    return IsRefusal(ReplyStatus(reply)) ? kDcRefused : kDcOk;
}

short Onc_Ploter_Type_Wt(int station, u8 mode, u8* reply) {
    return TraceCommand(station, kTraceType, {mode}, reply);
}

short Onc_Ploter_Start(int station, u8* reply) {
    const short result = TraceCommand(station, kTraceStart, {}, reply);
    // The drive numbers its blocks afresh from a start.
    if (result == kDcOk)
        LinkContext::Get().ResetWantedBlock(NormalizeStation(station));
    return result;
}

short Onc_Ploter_Stop(int station, u8* reply) {
    return TraceCommand(station, kTraceStop, {}, reply);
}

short Onc_Ploter_Para_Wt(int station, const u8* record, u8 length, u8* reply) {
    if (!record || length == 0)
        return kDcInvalid;
    return TraceCommand(station, kTraceParameters, Bytes(record, record + length), reply);
}

short Onc_RealPlotDat_Rd(int station, u8* buffer, int /*reserved*/) {
    const int normalized = NormalizeStation(station);
    if (!buffer || normalized < 0 || normalized == kBroadcastStation)
        return kDcInvalid;
    // The request names the block wanted: the drive sends the one it sent
    // last again when its reply was lost, so no block is dropped (5.4).
    LinkContext& link = LinkContext::Get();
    Bytes args;
    AppendU16BE(args, link.WantedBlock(normalized));
    Bytes reply;
    // A reply that reports done brings at least the two flag bytes.
    const short result = RunCommand(station, kTraceRealTime, args, kRealTimeHead + kRealTimeBlock, true,
                                    reply, kRealTimeHead + 2);
    if (result != kDcOk)
        return result;
    if (IsRefusal(ReplyStatus(reply)))
        return kDcRefused;
    const u16 number = GetU16BE(reply, 2);
    if (reply[5] & kNoBlock) {
        std::fill(buffer, buffer + kRealTimeBlock, u8{0});
        buffer[0] = reply[4];
        buffer[1] = reply[5];
        link.SetWantedBlock(normalized, number);
        return kDcOk;
    }
    if (const short copied = CopyReply(reply, kRealTimeHead, buffer, kRealTimeBlock); copied != kDcOk)
        return copied;
    link.SetWantedBlock(normalized, static_cast<u16>(number + 1));
    return kDcOk;
}

short Onc_HisPlotDat_Rd(int station, u8 count, u16 firstSample, u8* buffer, int /*reserved*/, u16* returned) {
    if (!buffer || count < 1 || count > kMaxCaptureSamples || firstSample < 1)
        return kDcInvalid;
    if (returned)
        *returned = 0;
    Bytes args{count};
    AppendU16BE(args, firstSample);
    // st, samples returned, 0, flag word: 6 bytes at least, then the samples.
    Bytes reply;
    const short result = RunCommand(station, kTraceCapture, args, 6 + count * kSampleBytes, true, reply, 6);
    if (result != kDcOk)
        return result;
    const u16 status = ReplyStatus(reply);
    if (status == kStatusNoData)
        return kDcNoCapture;
    if (IsRefusal(status))
        return kDcRefused;
    // More samples than asked for is no reply to this request; fewer than
    // the reply names is a short reply.
    const int samples = reply[2];
    if (samples > count)
        return kDcCorrupted;
    if (const short copied =
            CopyReply(reply, 4, buffer, static_cast<std::size_t>(2 + samples * kSampleBytes));
        copied != kDcOk)
        return copied;
    if (returned)
        *returned = static_cast<u16>(samples);
    return kDcOk;
}
