// The servo access command (Onc_Servo_Acs): arguments access, area,
// sub-area, index, item, reply length L, data length D, D data bytes; the
// reply is L bytes, status word first, zero-filled where the drive has no
// data.
#include "DriveProtocol.h"
#include "DriveState.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr std::uint8_t kRead = 0x50;
constexpr std::uint8_t kWrite = 0x51;
constexpr std::uint8_t kTerminalRead = 0x52;

constexpr std::uint8_t kAreaTuning = 1;
constexpr std::uint8_t kAreaTerminals = 2;
constexpr std::uint8_t kAreaPositionTable = 7;
constexpr std::uint8_t kAreaScript = 0xC0;

constexpr std::uint8_t kItemTuningStatus = 0x40;
constexpr std::uint8_t kItemTerminals = 0x12;
constexpr std::uint8_t kItemPointRead = 6;
constexpr std::uint8_t kItemPointWrite = 7;

} // namespace

// A status set by hand goes out exactly as given and hides the motion's own. Otherwise the reply
// is built from the motion and the parameters, and bytes not set below stay as StatusReply made
// them.
Bytes DriveState::TuningStatusReply() const {
    // 34 bytes: 2 end flags of mode 1 (bit 0 done, bit 7 broken off);
    // 3 bit 6 tuning runs; 4 rigidity reached; 5 inertia ratio estimate
    // (10 %); 6..7 position loop gain × 64 (BE); 12..13 peak speed × 4096 / 600 (BE).
    if (!tuningStatus.empty())
        return tuningStatus;
    Bytes reply = StatusReply(kStatusOk, 34);
    const double progress = motion.TuningProgress();
    reply[2] = motion.TuningEndFlags();
    reply[3] = motion.TuningRunning() ? 0x40 : 0x00;
    // The estimates grow with progress. A rigidity of 12 at progress 0.5 gives 4 + 8 × 0.5 = 8,
    // and an inertia ratio of 250 gives 25 × 0.5 = 12.5, rounded to 13.
    if (progress > 0) {
        const int rigidity = params.Value(1, 4, 12);
        reply[4] = static_cast<std::uint8_t>(std::lround(4 + (rigidity - 4) * progress));
        reply[5] = static_cast<std::uint8_t>(std::lround(params.Value(1, 3, 250) / 10.0 * progress));
        // At full progress a gain of 480 gives 48.0 × 64 = 3072, sent as 0C 00.
        PutU16BE(reply, 6,
                 static_cast<std::uint16_t>(std::lround(params.Value(1, 10, 480) / 10.0 * 64.0 * progress)));
        // The field has no sign, so the direction is dropped: 3000 rpm either way gives 20480.
        PutU16BE(reply, 12,
                 static_cast<std::uint16_t>(std::lround(std::abs(motion.SpeedRpm()) * 4096.0 / 600.0)));
    }
    return reply;
}

Bytes DriveState::ServoAccess(const Bytes& args) {
    // Without the seven leading bytes there is no reply length to fit to, so this refusal goes out
    // unfitted.
    if (args.size() < 7)
        return StatusReply(kStatusOutOfRange);
    const std::uint8_t access = args[0], area = args[1], subArea = args[2], index = args[3], item = args[4];
    // At least 2, so that fitting never cuts off the status word, even when the request asks for 0
    // bytes.
    const std::size_t replyLength = std::max<std::size_t>(2, args[5]);
    const std::size_t dataLength = args[6];
    const auto fit = [replyLength](Bytes reply) {
        reply.resize(replyLength, 0);
        return reply;
    };
    // The data must be exactly as long as announced: D = 4 needs 11 argument bytes in all.
    if (args.size() != 7 + dataLength)
        return fit(StatusReply(kStatusOutOfRange));
    const Bytes data(args.begin() + 7, args.end());
    // A refusal for this very access wins over one stored under -1, which covers any access. Both
    // are looked up before the areas are told apart, so a refusal also covers areas that would be
    // answered below.
    for (const int refusedAccess : {static_cast<int>(access), -1})
        if (const auto refused = refusedServoAreas.find({area, refusedAccess});
            refused != refusedServoAreas.end())
            return fit(StatusReply(refused->second));

    if (area == kAreaTuning && access == kRead && item == kItemTuningStatus)
        return fit(TuningStatusReply());
    if (area == kAreaTerminals && access == kTerminalRead && item == kItemTerminals)
        return fit(terminals.Reply(params, OutputSignals()));
    // The index is checked before access and item, so a bad point code is out of range whatever
    // was asked of it. A good point with an unmatched access or item falls through to the unknown
    // command at the end.
    if (area == kAreaPositionTable && subArea == 1) {
        const int point = DrivePositionTable::PointOfCode(index);
        if (point == 0)
            return fit(StatusReply(kStatusOutOfRange));
        if (access == kRead && item == kItemPointRead) {
            Bytes reply = StatusReply(kStatusOk);
            const Bytes block =
                table.Block(point, PointExecuting(point), params.Value(2, 1, 0), params.Value(2, 42, 0) > 0);
            reply.insert(reply.end(), block.begin(), block.end());
            return fit(reply);
        }
        if (access == kWrite && item == kItemPointWrite)
            return fit(StatusReply(table.Write(point, data)));
    }
    if (area == kAreaScript && (access == kRead || access == kWrite)) {
        if (Kind() != 1)
            return fit(StatusReply(kStatusUnknownCommand)); // no script engine in this series
        if (!ScriptMode())
            return fit(StatusReply(kStatusWrongState));
        // The series and the mode are checked first, so the script engine sees requests only in
        // script mode. The time is dereferenced here, so it must have been set before this call.
        return fit(script.Request(*now, access == kWrite, item, data, params.Value(4, 2, 10)));
    }
    return fit(StatusReply(kStatusUnknownCommand));
}

} // namespace sim
