// The drive's position table: 15 points, read and written one 24-byte block
// at a time (area 7 of the servo access). Points are numbered in packed
// decimal on the link: 0x01..0x09, 0x10..0x15.
//
// Block layout: 0 flags (bit 0 incremental, bits 1-2 mode 1, bit 4 mode 2
// is 1 or 2, bit 5 mode 2 is 2, bit 7 the point is being executed);
// 1 bit 0 negative, bits 4-7 decimals of the position; 2..6 position
// magnitude (5 BCD bytes); 7 decimals of the speed (0x20); 8..10 speed in
// hundredths (3 BCD); 11 decimals of value 5 (0x20 or 0x30); 12..14 value 5
// (3 BCD); 15 code; 16 decimals of value 6 (0x10); 17..19 value 6 (3 BCD,
// tenths); 20 decimals of value 7 (0x10); 21..23 value 7.
#pragma once

#include "DriveTypes.h"

#include <array>
#include <cstdint>

namespace sim {

class DrivePositionTable {
public:
    static constexpr int kPoints = 15;
    static constexpr int kBlockSize = 24;

    struct Point {
        bool incremental = true;
        int mode1 = 0; // 0..3
        int mode2 = 0; // 0..2
        std::uint8_t code = 0xFF;
        std::int64_t position = 0;
        std::int32_t speed = 1; // hundredths of rpm, 1..600000
        std::int32_t value5 = 0;
        std::int32_t value6 = 0;
        std::int32_t value7 = 0;
    };

    // Point number 1..15 of a packed-decimal point code, or 0 when it names no point.
    static int PointOfCode(int code);
    static std::uint8_t CodeOfPoint(int point) {
        return static_cast<std::uint8_t>((point / 10) << 4 | (point % 10));
    }

    const Point& At(int point) const { return m_points[static_cast<std::size_t>(point - 1)]; }

    // The block of `point`; `executing` sets the status bit, `decimals` and
    // `value5Milli` (P2.01, P2.42) fill the decimals bytes.
    Bytes Block(int point, bool executing, int decimals, bool value5Milli) const;
    // The same block with the present position in place of the point's own,
    // for the positioning status.
    static Bytes EncodeBlock(const Point& p, bool executing, int decimals, bool value5Milli);
    // Mode 1 of `point` as a drive may report it (0..3; a block write takes 0..3 too).
    void SetMode1(int point, int mode1) { m_points[static_cast<std::size_t>(point - 1)].mode1 = mode1 & 3; }
    // Stores a written block; returns the status word (a malformed block is refused and nothing changes).
    std::uint16_t Write(int point, const Bytes& block);

private:
    std::array<Point, kPoints> m_points{};
};

} // namespace sim
