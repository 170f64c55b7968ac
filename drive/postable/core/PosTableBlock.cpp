/*
 * Translates a table point to and from the drive's block: flags, sign and code in bytes of their
 * own, the five magnitudes as unsigned packed decimal. Encoder and decoder use the same offsets
 * and bits, so a change to one needs the same change in the other.
 */
#include "PosTableBlock.h"

#include "ParaSet.h"
#include "ResultCodes.h"

#include <cstdlib>

using namespace cindral;

std::uint8_t PosTablePointCode(int index) {
    // An index of 0..14 becomes 1..15, which fits one packed byte, so the result code can be
    // dropped; index 11 gives 0x12.
    std::uint8_t code = 0;
    (void)encodeBcd(index + 1, &code, 1);
    return code;
}

namespace {

// The byte before each magnitude carries its decimals in the high nibble.
constexpr std::uint8_t kSpeedDecimals = 0x20;
constexpr std::uint8_t kValue5Hundredths = 0x20;
constexpr std::uint8_t kValue5Thousandths = 0x30;
constexpr std::uint8_t kTenths = 0x10;

} // namespace

short EncodePosTableBlock(const SPosTablePoint& point, int decimals, int value5Milli, PosTableBlock& block) {
    block.fill(0);
    std::uint8_t flags = point.bEnabled ? 0x01 : 0x00;
    flags |= static_cast<std::uint8_t>((point.byMode1 & 0x03) << 1);
    // Mode 2 takes two bits: 0 sets neither, 1 sets 0x10 and 2 sets 0x30. An enabled point with
    // both modes at 2 gives 0x01 + 0x04 + 0x30 = 0x35. Bit 7, the status the decoder reads, is
    // left clear.
    if (point.byMode2 == 1 || point.byMode2 == 2)
        flags |= 0x10;
    if (point.byMode2 == 2)
        flags |= 0x20;
    block[0] = flags;
    // The sign travels here because the magnitude is packed without one: 3 decimals and a negative
    // position give 0x31.
    block[1] = static_cast<std::uint8_t>((decimals & 0x0F) << 4 | (point.lPosition < 0 ? 1 : 0));
    // |INT32_MIN| does not fit 32 bits.
    const long long magnitude = std::llabs(static_cast<long long>(point.lPosition));
    block[7] = kSpeedDecimals;
    block[11] = value5Milli ? kValue5Thousandths : kValue5Hundredths;
    block[15] = point.byCode;
    block[16] = kTenths;
    block[20] = kTenths;
    // The whole list is evaluated before the first code is tested, so after a failure the block is
    // partly filled and must not be used.
    for (const short code : {encodeBcd(magnitude, &block[2], 5), encodeBcd(point.lSpeed, &block[8], 3),
                             encodeBcd(point.lValue5, &block[12], 3), encodeBcd(point.lValue6, &block[17], 3),
                             encodeBcd(point.lValue7, &block[21], 3)})
        if (code != kOk)
            return code;
    return kOk;
}

short DecodePosTableBlock(const PosTableBlock& block, SPosTablePoint& point) {
    const long long position = decodeBcd(&block[2], 5);
    const long long speed = decodeBcd(&block[8], 3);
    const long long value5 = decodeBcd(&block[12], 3);
    const long long value6 = decodeBcd(&block[17], 3);
    const long long value7 = decodeBcd(&block[21], 3);
    // This and the next check come before the first assignment to the point, which is what leaves
    // it untouched on a corrupted block.
    if (position < 0 || speed < 0 || value5 < 0 || value6 < 0 || value7 < 0)
        return kCorruptedReply;
    // Ten digits exceed 32 bits: a magnitude no table can hold.
    if (position > 2147483647LL)
        return kCorruptedReply;
    const std::uint8_t flags = block[0];
    point.bEnabled = flags & 0x01;
    point.byMode1 = static_cast<std::uint8_t>(flags >> 1 & 0x03);
    // With 0x10 clear the mode is 0 whatever bit 5 holds; 0x30 gives 1 + 1 = 2.
    point.byMode2 = static_cast<std::uint8_t>((flags & 0x10) ? 1 + (flags >> 5 & 1) : 0);
    point.bStatus = flags >> 7 & 1;
    point.byCode = block[15];
    point.lPosition = static_cast<std::int32_t>(block[1] & 0x01 ? -position : position);
    point.lSpeed = static_cast<std::int32_t>(speed);
    point.lValue5 = static_cast<std::int32_t>(value5);
    point.lValue6 = static_cast<std::int32_t>(value6);
    point.lValue7 = static_cast<std::int32_t>(value7);
    return kOk;
}
