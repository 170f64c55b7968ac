#include "CommandRunner.h"

#include "LinkContext.h"
#include "Mailbox.h"
#include "Station.h"

#include <algorithm>
#include <cstring>

namespace drivecall {

short RunCommand(int station, std::uint8_t command, const std::vector<std::uint8_t>& args, int expectedLength,
                 bool readsData, std::vector<std::uint8_t>& reply) {
    reply.clear();
    const int normalized = NormalizeStation(station);
    if (normalized < 0 || (normalized == kBroadcastStation && readsData))
        return kDcInvalid;
    if (args.size() > kMaxArgumentLength || expectedLength < 0 || expectedLength > kMaxReplyLength)
        return kDcInvalid;

    BusyMark busy(normalized);
    PortTurn turn(normalized);
    if (turn.Result() != kDcOk)
        return turn.Result();
    LinkContext& link = LinkContext::Get();
    if (normalized == kBroadcastStation)
        return MailboxBroadcast(turn.Port(), link.NextSequence(0), command, args);
    const short result = MailboxExchange(turn.Port(), StationAddress(normalized),
                                         link.NextSequence(normalized), command, args, expectedLength, reply);
    turn.Report(result);
    return result;
}

std::uint16_t ReplyStatus(const std::vector<std::uint8_t>& reply) {
    return reply.size() < 2 ? 0 : static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
}

void CopyReply(const std::vector<std::uint8_t>& reply, std::size_t offset, std::uint8_t* out,
               std::size_t length) {
    const std::size_t available = reply.size() > offset ? std::min(length, reply.size() - offset) : 0;
    if (available)
        std::memcpy(out, reply.data() + offset, available);
    std::memset(out + available, 0, length - available);
}

} // namespace drivecall
