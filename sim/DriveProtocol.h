// Command codes, status words and byte packing of the drive's mailbox
// replies (docs/link-protocol.md, sections 5.4 and 6).
#pragma once

#include "CommandCodes.h"
#include "DriveTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

// The mailbox command codes are the link's own (drivecall/CommandCodes.h):
// the drive and the PC speak one protocol.

// Status words: 0 done, 0x4000 + n done with note -n, 0x8000 + n refused with code -n.
inline constexpr std::uint16_t kStatusOk = 0;
constexpr std::uint16_t Refusal(int code) {
    return static_cast<std::uint16_t>(0x8000 + code);
}
constexpr std::uint16_t Note(int code) {
    return static_cast<std::uint16_t>(0x4000 + code);
}

inline constexpr std::uint16_t kStatusOutOfRange = Refusal(43);
inline constexpr std::uint16_t kStatusNoSuchParam = Refusal(44);
inline constexpr std::uint16_t kStatusWrongState = Refusal(45);
inline constexpr std::uint16_t kStatusUnknownCommand = Refusal(46);
inline constexpr std::uint16_t kStatusPassword = Refusal(47);
inline constexpr std::uint16_t kStatusNoData = Refusal(48);
inline constexpr std::uint16_t kStatusWriteProtected = Refusal(72);
inline constexpr std::uint16_t kStatusEditPermitOff = Refusal(75);
inline constexpr std::uint16_t kStatusReadOnly = Refusal(79);
inline constexpr std::uint16_t kStatusInitialised = Note(29);

inline bool IsRefusal(std::uint16_t status) {
    return (status & 0x8000) != 0;
}

// Little helpers that write into and read from byte buffers.
inline void PutU16BE(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
inline void PutU16LE(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32LE(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutS32LE(Bytes& b, std::size_t at, std::int32_t v) {
    PutU32LE(b, at, static_cast<std::uint32_t>(v));
}
inline std::uint16_t GetU16BE(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}
inline std::uint16_t GetU16LE(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t GetU32LE(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
inline std::uint32_t GetU32BE(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}

// A reply of `size` bytes that starts with `status` (big-endian) and is zero elsewhere.
inline Bytes StatusReply(std::uint16_t status, std::size_t size = 2) {
    Bytes reply(size < 2 ? 2 : size, 0);
    PutU16BE(reply, 0, status);
    return reply;
}

// Packed decimal, most significant digit first: 1234 in 3 bytes is 00 12 34.
// Digits beyond the field are dropped.
inline void PutBcd(Bytes& b, std::size_t at, int bytes, std::uint64_t value) {
    for (int i = bytes - 1; i >= 0; --i) {
        const auto low = value % 10;
        value /= 10;
        const auto high = value % 10;
        value /= 10;
        b[at + i] = static_cast<std::uint8_t>(high << 4 | low);
    }
}
// Reads packed decimal; false when a nibble is not a decimal digit.
inline bool GetBcd(const Bytes& b, std::size_t at, int bytes, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int high = b[at + i] >> 4, low = b[at + i] & 0x0F;
        if (high > 9 || low > 9)
            return false;
        value = value * 100 + static_cast<std::uint64_t>(high * 10 + low);
    }
    return true;
}

} // namespace sim
