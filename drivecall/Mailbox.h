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
// then 0x03 for the rest of a long reply. A corrupted reply (also one of
// another command or sequence number) is repeated once, with the same
// sequence number. `reply` receives the reply's first min(M, expectedLength)
// bytes, status word first.
short MailboxExchange(ModbusPort& port, int address, std::uint8_t sequence, std::uint8_t command,
                      const std::vector<std::uint8_t>& args, int expectedLength,
                      std::vector<std::uint8_t>& reply);

// A command for every drive (0x10 to the broadcast address): no reply.
short MailboxBroadcast(ModbusPort& port, std::uint8_t sequence, std::uint8_t command,
                       const std::vector<std::uint8_t>& args);

// Repeats a transaction once when its reply was corrupted.
template <typename Transaction> Transfer WithRepetition(Transaction&& transaction) {
    Transfer transfer = transaction();
    if (transfer.result == kDcCorrupted)
        transfer = transaction();
    return transfer;
}

} // namespace drivecall
