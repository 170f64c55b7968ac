// The position table (area 7) of the simulated drive.
#include "DriveTestFixture.h"

using namespace simtest;

namespace {

// Reads and writes points of the table as 24-byte blocks through ServoAccess. Point codes are BCD,
// so 0x10 is point 10 and 0x15 is point 15. Numbers in a block are BCD too, two digits per byte,
// high digits first.
struct SimDrivePositionTable : DriveFixture {
    // The 26 bytes asked for are the status word and the 24-byte block, so byte n of a block is
    // byte n + 2 of the reply.
    sim::Bytes ReadPoint(std::uint8_t code) { return ServoAccess(0x50, 7, 1, code, 6, 26); }
    std::uint16_t WritePoint(std::uint8_t code, const sim::Bytes& block) {
        return Status(ServoAccess(0x51, 7, 1, code, 7, 2, block));
    }
};

TEST_F(SimDrivePositionTable, PointsStartAsTheDefaultPoint) {
    // Covers both sides of the step from 0x09 to 0x10, where BCD skips six codes, and the last
    // point.
    for (std::uint8_t code : {0x01, 0x09, 0x10, 0x15}) {
        const sim::Bytes reply = ReadPoint(code);
        ASSERT_EQ(reply.size(), 26u);
        EXPECT_EQ(Status(reply), 0);
        EXPECT_EQ(reply[2], 0x01); // enabled flag, modes 0, not running
        EXPECT_EQ(reply[3], 0x20); // P2.01 = 2 decimals, positive
        EXPECT_EQ(sim::Bytes(reply.begin() + 4, reply.begin() + 9), sim::Bytes(5, 0));        // position 0
        EXPECT_EQ(sim::Bytes(reply.begin() + 10, reply.begin() + 13), (sim::Bytes{0, 0, 1})); // speed 1
        EXPECT_EQ(reply[17], 0xFF);                                                           // code
    }
}

TEST_F(SimDrivePositionTable, WrittenBlocksReadBackAndBadOnesAreRefused) {
    // Flags: mode 1 = 2, mode 2 = 2; position -1234567890; speed 600000;
    // value 5 65535; code 0x3C; value 6 999999; value 7 12.
    const sim::Bytes block{0x35, 0x21, 0x12, 0x34, 0x56, 0x78, 0x90, 0x20, 0x60, 0x00, 0x00, 0x20,
                           0x06, 0x55, 0x35, 0x3C, 0x10, 0x99, 0x99, 0x99, 0x10, 0x00, 0x00, 0x12};
    ASSERT_EQ(WritePoint(0x14, block), 0);
    sim::Bytes back = ReadPoint(0x14);
    EXPECT_EQ(sim::Bytes(back.begin() + 2, back.end()), block);
    ASSERT_EQ(Write(2, 42, {1}), sim::kAccessOk); // value 5 in thousandths
    // The high digit of byte 11 was written as 2 and now reads 3: the decimals follow P2.42 at the
    // time of reading, not the block that was written.
    EXPECT_EQ(ReadPoint(0x14)[2 + 11], 0x30);

    struct Case {
        const char* what;
        std::uint8_t code;
        std::size_t at;
        std::uint8_t value;
    };
    // Each row replaces one byte of the good block. With 0x07 at byte 12, value 5 becomes 75535;
    // 0x3A has a low digit above 9. The last two rows keep a sound block and name a bad point.
    const Case bad[] = {{"speed 0", 0x14, 8, 0x00},
                        {"value 5 above 65535", 0x14, 12, 0x07},
                        {"not BCD", 0x14, 4, 0x3A},
                        {"point 16", 0x16, 0, 0x01},
                        {"point 0x0A", 0x0A, 0, 0x01}};
    for (const Case& c : bad) {
        sim::Bytes b = block;
        // The speed fills bytes 8 to 10, and it is zero only if all three are.
        if (c.what == std::string("speed 0"))
            b[9] = b[10] = 0;
        b[c.at] = c.value;
        EXPECT_EQ(WritePoint(c.code, b), 0x802B) << c.what;
    }
    // One byte short of a full block.
    EXPECT_EQ(WritePoint(0x05, sim::Bytes(23, 0)), 0x802B);
    back = ReadPoint(0x14);
    // Point 14 still holds the position from before the refusals, so none of them was carried out
    // in part.
    EXPECT_EQ(sim::Bytes(back.begin() + 4, back.begin() + 9), (sim::Bytes{0x12, 0x34, 0x56, 0x78, 0x90}));
}

TEST_F(SimDrivePositionTable, PointCommandSelectsThePointTheStatusShows) {
    EXPECT_EQ(Run(0x06)[2], 0x01);
    EXPECT_EQ(Trial(56, 0x11), 0);
    const sim::Bytes status = Run(0x06);
    EXPECT_EQ(status[2], 0x11);
    EXPECT_EQ(status[3] & 0x80, 0); // not running
    // The low digit F is not a decimal digit, so this is no point code.
    EXPECT_EQ(Trial(56, 0x1F), 0x802B);
    EXPECT_EQ(Trial(34, 1), 0);
}

} // namespace
