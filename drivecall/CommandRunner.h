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
//
// `expectedLength` bytes of reply (status word included) are asked for, the
// length the protocol gives the command's reply (docs/link-protocol.md,
// 5.4). A reply that reports the command done (status word without bit 15)
// must bring at least `least` of them (-1: all of them), else the result is
// kDcShortReply: a reply is never padded. A refusal needs to bring only its
// status word, since the data of a refused command mean nothing.
[[nodiscard]] short RunCommand(int station, std::uint8_t command, const std::vector<std::uint8_t>& args,
                               int expectedLength, bool readsData, std::vector<std::uint8_t>& reply,
                               int least = -1);

// The status word at the head of a reply (0 for an empty one: a broadcast).
std::uint16_t ReplyStatus(const std::vector<std::uint8_t>& reply);
inline bool IsRefusal(std::uint16_t status) {
    return (status & 0x8000) != 0;
}

// Copies `length` bytes of `reply` from `offset` on into `out`. A reply that
// reports done must hold them: kDcShortReply when it does not, with `out`
// untouched (RunCommand has checked the length already; this keeps a
// caller's own layout from reading past the reply). A refusal carries no
// data: `out` gets the part of its status word that falls within the range
// and zeros for the rest, whatever else the drive sent.
[[nodiscard]] short CopyReply(const std::vector<std::uint8_t>& reply, std::size_t offset, std::uint8_t* out,
                              std::size_t length);

} // namespace drivecall
