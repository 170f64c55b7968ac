/*
 * Checks a drive command before it reaches the port, exchanges it under the port's turn and judges
 * the reply's length before callers index into it. RunCommand fills the reply vector, ReplyStatus
 * reads its head, and CopyReply moves a range of it into a plain buffer. Both length checks let a
 * refusal pass once its two status bytes are there.
 */
#include "CommandRunner.h"

#include "ByteOrder.h"
#include "LinkContext.h"
#include "Mailbox.h"
#include "Station.h"

#include <cstring>

namespace drivecall {

namespace {

bool Refused(const std::vector<std::uint8_t>& reply) {
    return reply.size() >= 2 && IsRefusal(ReplyStatus(reply));
}

} // namespace

short RunCommand(int station, std::uint8_t command, const std::vector<std::uint8_t>& args, int expectedLength,
                 bool readsData, std::vector<std::uint8_t>& reply, int least) {
    reply.clear();
    const int normalized = NormalizeStation(station);
    if (normalized < 0 || (normalized == kBroadcastStation && readsData))
        return kDcInvalid;
    if (args.size() > kMaxArgumentLength || expectedLength < 0 || expectedLength > kMaxReplyLength ||
        least > expectedLength)
        return kDcInvalid;

    BusyMark busy(normalized);
    PortTurn turn(normalized);
    if (turn.Result() != kDcOk)
        return turn.Result();
    LinkContext& link = LinkContext::Get();
    // A broadcast leaves here, ahead of Report and the length check, because there is no reply to
    // judge.
    if (normalized == kBroadcastStation)
        return MailboxBroadcast(turn.Port(), link.NextSequence(0), command, args);
    const short result = MailboxExchange(turn.Port(), StationAddress(normalized), turn.Answered(),
                                         link.NextSequence(normalized), command, args, expectedLength, reply);
    turn.Report(result);
    if (result != kDcOk)
        return result;
    // With expectedLength 84 and least 32, a 40-byte reply passes and a 20-byte one is short; with
    // least -1 all 84 bytes are needed.
    const std::size_t needed = static_cast<std::size_t>(least < 0 ? expectedLength : least);
    if (reply.size() < needed && !Refused(reply)) {
        reply.clear();
        return kDcShortReply;
    }
    return kDcOk;
}

std::uint16_t ReplyStatus(const std::vector<std::uint8_t>& reply) {
    return reply.size() < 2 ? 0 : GetU16BE(reply, 0);
}

short CopyReply(const std::vector<std::uint8_t>& reply, std::size_t offset, std::uint8_t* out,
                std::size_t length) {
    if (Refused(reply)) {
        std::memset(out, 0, length);
        // Only reply bytes 0 and 1 are copied: offset 0 with length 4 gives the status word and
        // two zeros, offset 2 gives zeros alone.
        for (std::size_t i = offset; i < 2 && i < offset + length; ++i)
            out[i - offset] = reply[i];
        return kDcOk;
    }
    if (reply.size() < offset + length)
        return kDcShortReply;
    if (length)
        std::memcpy(out, reply.data() + offset, length);
    return kDcOk;
}

} // namespace drivecall
