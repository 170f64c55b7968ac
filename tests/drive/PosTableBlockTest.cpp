// The drive block of one position-table point, both ways.
#include "PosTableBlock.h"

#include "ResultCodes.h"

#include <gtest/gtest.h>

namespace {

// The expected array spells out the 24 bytes. Each number is packed decimal, two digits to a byte
// with the highest pair first, so the magnitude 12345 becomes 00 00 01 23 45 in bytes 2 to 6.
TEST(PosTableBlock, EncodesEveryFieldWhereTheDriveReadsIt) {
    const SPosTablePoint point{1, 1, 1, 3, 2, 0xAB, -12345, 600000, 65535, 999999, 12};
    PosTableBlock block{};
    ASSERT_EQ(EncodePosTableBlock(point, 4, 1, block), 0);
    // Bit 0 is the enable flag, mode 1 of 3 shifts up to 0x06 and mode 2 of 2 sets both bits of
    // 0x30. In byte 1 the high digit 4 is the decimals argument and the low 1 marks a negative
    // position.
    const PosTableBlock expected = {0x01 | 0x06 | 0x30,
                                    0x41,
                                    0x00,
                                    0x00,
                                    0x01,
                                    0x23,
                                    0x45,
                                    0x20,
                                    0x60,
                                    0x00,
                                    0x00,
                                    0x30,
                                    0x06,
                                    0x55,
                                    0x35,
                                    0xAB,
                                    0x10,
                                    0x99,
                                    0x99,
                                    0x99,
                                    0x10,
                                    0x00,
                                    0x00,
                                    0x12};
    EXPECT_EQ(block, expected);
    // Mode 2 of 1 sets bit 4 only; hundredths give 0x20; the status bit is never sent.
    SPosTablePoint other = point;
    other.byMode2 = 1;
    other.bEnabled = 0;
    other.byMode1 = 0;
    // The smallest 32-bit value has no positive counterpart in that type, so the encoder must form
    // its magnitude without negating in 32 bits. 2147483648 then starts with 0x21 and ends with
    // 0x48.
    other.lPosition = -2147483647 - 1;
    ASSERT_EQ(EncodePosTableBlock(other, 0, 0, block), 0);
    EXPECT_EQ(block[0], 0x10);
    EXPECT_EQ(block[1], 0x01);
    EXPECT_EQ(block[2], 0x21);
    EXPECT_EQ(block[6], 0x48);
    EXPECT_EQ(block[11], 0x20);
}

TEST(PosTableBlock, RefusesValuesItCannotCarry) {
    SPosTablePoint point = PosTableDefaultPoint();
    PosTableBlock block{};
    point.lSpeed = -1;
    EXPECT_EQ(EncodePosTableBlock(point, 0, 0, block), cindral::kInvalidRequest);
    // A valid speed again, so the second refusal comes from lValue6: 1000000 has seven digits and
    // its three bytes hold six.
    point.lSpeed = 1;
    point.lValue6 = 1000000;
    EXPECT_EQ(EncodePosTableBlock(point, 0, 0, block), cindral::kInvalidRequest);
}

TEST(PosTableBlock, DecodesWhatItEncodesAndIgnoresTheDecimalsBytes) {
    const SPosTablePoint points[] = {
        {0, 0, 1, 2, 2, 0x00, 2147483647, 1, 0, 0, 999999},
        {0, 0, 0, 0, 1, 0xFF, -1, 600000, 65535, 5, 0},
        {0, 0, 1, 1, 0, 0x7F, 0, 12345, 42, 999999, 1},
    };
    for (const SPosTablePoint& point : points) {
        PosTableBlock block{};
        ASSERT_EQ(EncodePosTableBlock(point, 5, 1, block), 0);
        // Only the high digit is overwritten, because the low digit of byte 1 carries the sign
        // that decoding needs.
        block[1] |= 0xF0;
        block[7] = block[11] = block[16] = block[20] = 0x99;
        SPosTablePoint read{};
        // Set beforehand to show that decoding leaves this flag alone, as the block has no bit for
        // it.
        read.bModified = 1;
        ASSERT_EQ(DecodePosTableBlock(block, read), 0);
        EXPECT_EQ(read.bModified, 1);
        EXPECT_EQ(read.bEnabled, point.bEnabled);
        EXPECT_EQ(read.byMode1, point.byMode1);
        EXPECT_EQ(read.byMode2, point.byMode2);
        EXPECT_EQ(read.byCode, point.byCode);
        EXPECT_EQ(read.lPosition, point.lPosition);
        EXPECT_EQ(read.lSpeed, point.lSpeed);
        EXPECT_EQ(read.lValue5, point.lValue5);
        EXPECT_EQ(read.lValue6, point.lValue6);
        EXPECT_EQ(read.lValue7, point.lValue7);
        EXPECT_EQ(read.bStatus, 0);
    }
}

TEST(PosTableBlock, ReadsModeThreeStatusAndMode2Bits) {
    PosTableBlock block{};
    block[0] = 0x80 | 0x20 | 0x06; // status, bit 5 without bit 4, mode 1 = 3
    // The speed fills bytes 8 to 10, so 01 in the middle pair reads as 00 01 00, which is 100.
    block[9] = 0x01;
    SPosTablePoint read{};
    ASSERT_EQ(DecodePosTableBlock(block, read), 0);
    EXPECT_EQ(read.bStatus, 1);
    EXPECT_EQ(read.byMode1, 3);
    EXPECT_EQ(read.byMode2, 0);
    EXPECT_EQ(read.lSpeed, 100);
}

TEST(PosTableBlock, BadDigitLeavesThePoint) {
    // These offsets touch all five packed numbers, including the first and last bytes of the
    // position and the very last byte of the block.
    const int fields[] = {2, 6, 8, 12, 17, 23};
    for (int offset : fields) {
        PosTableBlock block{};
        block[offset] = 0x0A;
        SPosTablePoint read = PosTableDefaultPoint();
        // A bad digit in byte 23 comes after a readable position, so 77 survives only if no field
        // is stored until every number has been checked.
        read.lPosition = 77;
        EXPECT_EQ(DecodePosTableBlock(block, read), cindral::kCorruptedReply) << offset;
        EXPECT_EQ(read.lPosition, 77);
    }
    PosTableBlock tooLarge{};
    tooLarge[2] = 0x99; // 9,9xx,xxx,xxx exceeds 32 bits
    SPosTablePoint read{};
    EXPECT_EQ(DecodePosTableBlock(tooLarge, read), cindral::kCorruptedReply);
}

// The code is the zero-based index plus one, in packed decimal: index 9 becomes 10 and is written
// 0x10, not 0x0A.
TEST(PosTableBlock, PointCodesArePackedDecimal) {
    EXPECT_EQ(PosTablePointCode(0), 0x01);
    EXPECT_EQ(PosTablePointCode(8), 0x09);
    EXPECT_EQ(PosTablePointCode(9), 0x10);
    EXPECT_EQ(PosTablePointCode(14), 0x15);
}

} // namespace
