/*
 * Translates points between their struct form and the 24-byte block of the link. Write decodes
 * into local values and replaces the stored point only after the last check, so a refused block
 * changes nothing. The decimals fields and the executing bit are filled on output and ignored on
 * input.
 */
#include "DrivePositionTable.h"

#include "DriveProtocol.h"

#include <cstdlib>

namespace sim {

// 0x15 gives 1 * 10 + 5 = 15, while 0x0A fails the digit test and 0x16 names 16, past the last
// point; both give 0.
int DrivePositionTable::PointOfCode(int code) {
    const int high = code >> 4, low = code & 0x0F;
    if (code < 0 || code > 0xFF || high > 9 || low > 9)
        return 0;
    const int point = high * 10 + low;
    return point >= 1 && point <= kPoints ? point : 0;
}

Bytes DrivePositionTable::EncodeBlock(const Point& p, bool executing, int decimals, bool value5Milli) {
    Bytes b(kBlockSize, 0);
    // Mode 2 spreads over two bits: 1 sets 0x10, 2 sets 0x10 and 0x20, and 0 sets neither.
    b[0] = static_cast<std::uint8_t>((p.incremental ? 0x01 : 0) | (p.mode1 & 3) << 1 |
                                     (p.mode2 == 1 || p.mode2 == 2 ? 0x10 : 0) | (p.mode2 == 2 ? 0x20 : 0) |
                                     (executing ? 0x80 : 0));
    b[1] = static_cast<std::uint8_t>((decimals & 0x0F) << 4 | (p.position < 0 ? 1 : 0));
    PutBcd(b, 2, 5, static_cast<std::uint64_t>(std::llabs(p.position)));
    b[7] = 0x20;
    PutBcd(b, 8, 3, static_cast<std::uint64_t>(p.speed));
    b[11] = value5Milli ? 0x30 : 0x20;
    PutBcd(b, 12, 3, static_cast<std::uint64_t>(p.value5));
    b[15] = p.code;
    b[16] = 0x10;
    PutBcd(b, 17, 3, static_cast<std::uint64_t>(p.value6));
    b[20] = 0x10;
    PutBcd(b, 21, 3, static_cast<std::uint64_t>(p.value7));
    return b;
}

Bytes DrivePositionTable::Block(int point, bool executing, int decimals, bool value5Milli) const {
    return EncodeBlock(At(point), executing, decimals, value5Milli);
}

std::uint16_t DrivePositionTable::Write(int point, const Bytes& b) {
    if (point < 1 || point > kPoints || b.size() != kBlockSize)
        return kStatusOutOfRange;
    std::uint64_t position = 0, speed = 0, value5 = 0, value6 = 0, value7 = 0;
    if (!GetBcd(b, 2, 5, position) || !GetBcd(b, 8, 3, speed) || !GetBcd(b, 12, 3, value5) ||
        !GetBcd(b, 17, 3, value6) || !GetBcd(b, 21, 3, value7))
        return kStatusOutOfRange;
    const bool mode2Set = b[0] & 0x10;
    // Five BCD bytes can carry ten digits, so the position needs its own 32-bit limit. Values 6
    // and 7 have three bytes, at most 999999, and fit without one.
    if (speed < 1 || speed > 600000 || value5 > 65535 || position > 2147483647ULL)
        return kStatusOutOfRange;
    Point p;
    p.incremental = b[0] & 0x01;
    p.mode1 = (b[0] >> 1) & 3;
    // Bit 5 counts only together with bit 4: 0x30 gives 2, 0x10 gives 1, and 0x20 alone gives 0.
    p.mode2 = mode2Set ? 1 + ((b[0] >> 5) & 1) : 0;
    p.code = b[15];
    p.position = (b[1] & 0x01) ? -static_cast<std::int64_t>(position) : static_cast<std::int64_t>(position);
    p.speed = static_cast<std::int32_t>(speed);
    p.value5 = static_cast<std::int32_t>(value5);
    p.value6 = static_cast<std::int32_t>(value6);
    p.value7 = static_cast<std::int32_t>(value7);
    m_points[static_cast<std::size_t>(point - 1)] = p;
    return kStatusOk;
}

} // namespace sim
