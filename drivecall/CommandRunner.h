// One drive command for a station, as the Onc_* functions and the station
// calls of Link.h send it: it waits for the port's turn, marks the station
// busy and runs the mailbox exchange, or the broadcast for station 256.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drivecall {

// `readsData` commands cannot go to the broadcast station (kDcInvalid). For a
// broadcast the result is kDcOk once the frame is sent and `reply` stays empty.
short RunCommand(int station, std::uint8_t command, const std::vector<std::uint8_t>& args, int expectedLength,
                 bool readsData, std::vector<std::uint8_t>& reply);

// The status word at the head of a reply (0 for an empty one: a broadcast).
std::uint16_t ReplyStatus(const std::vector<std::uint8_t>& reply);
inline bool IsRefusal(std::uint16_t status) {
    return (status & 0x8000) != 0;
}

// Copies `length` bytes of `reply` from `offset` on into `out`, zero-filled
// where the reply is shorter.
void CopyReply(const std::vector<std::uint8_t>& reply, std::size_t offset, std::uint8_t* out,
               std::size_t length);

} // namespace drivecall
