// The drive's mailbox (docs/link-protocol.md, section 5): a command written
// to the request buffer and its reply read back from the reply buffer.
#pragma once

#include "ModbusPort.h"

#include <cstdint>
#include <vector>

namespace drivecall {

inline constexpr int kRequestBuffer = 0x8000;
inline constexpr int kReplyBuffer = 0x8800;
inline constexpr int kMaxArgumentLength = 238; // one 0x17 write of 121 registers
inline constexpr int kReplyBufferBytes = 1024;
inline constexpr int kMaxReplyLength = kReplyBufferBytes - 4;

// One exchange with a drive, the port's turn held: 0x17 with the request,
// then 0x03 for the rest of a long reply, each transaction under the
// repetition rule (WithRepetition; `answered` is the station's mark). A
// reply of another command or sequence number is a corrupted reply, and its
// repetition keeps the sequence number; a reply length below 2 (no status
// word) is kDcShortReply. `reply` receives the reply's first
// min(M, expectedLength) bytes, status word first: whether that is enough
// for the command is the caller's to judge (RunCommand).
[[nodiscard]] short MailboxExchange(ModbusPort& port, int address, bool& answered, std::uint8_t sequence,
                                    std::uint8_t command, const std::vector<std::uint8_t>& args,
                                    int expectedLength, std::vector<std::uint8_t>& reply);

// How many registers the 0x17 of an exchange reads for a reply of
// `expectedLength` bytes (head not counted): all of it when it fits one
// read; otherwise what the following whole 125-register 0x03 reads leave
// over, so the reply takes the fewest transactions and the first is as
// short as that allows (at least the head and the status word).
int FirstReadRegisters(int expectedLength);

// A command for every drive (0x10 to the broadcast address): no reply.
[[nodiscard]] short MailboxBroadcast(ModbusPort& port, std::uint8_t sequence, std::uint8_t command,
                                     const std::vector<std::uint8_t>& args);

// The repetition rule (docs/link-protocol.md, 7.3): noise is absorbed,
// silence is not. A transaction is sent again, once, when its reply was
// corrupted, or when it got no reply from a station that answered its
// previous exchange; a station that was silent on its last exchange fails at
// once, so a dead drive costs one time-out per call. The repetition is the
// same request again: the same registers, the same values, the same mailbox
// sequence number (the drive answers it from its kept reply). `answered`,
// the station's mark, is updated with the outcome: a reply of any kind sets
// it, a time-out clears it.
template <typename Transaction> Transfer WithRepetition(bool& answered, Transaction&& transaction) {
    Transfer transfer = transaction();
    if (transfer.result == kDcCorrupted || (transfer.result == kDcNoReply && answered))
        transfer = transaction();
    if (transfer.result == kDcNoReply)
        answered = false;
    else if (transfer.result == kDcOk || transfer.result == kDcCorrupted || transfer.result == kDcException ||
             transfer.result == kDcShortReply)
        answered = true;
    return transfer;
}

} // namespace drivecall
