// The EtherCAT monitor of a family-1 drive.
#include "DriveTestFixture.h"

using namespace simtest;

namespace {

// Talks to a QE600 drive through command 0x0A, whose first argument byte picks the service: 0 the
// status block, 1, 2 and 5 the PDO mappings, 9 an object write and 10 an object read. The tests
// bring the servo or jog into a state with the inherited trial commands, then compare the block
// with what the object dictionary says.
struct SimDriveEthercat : DriveFixture {
    SimDriveEthercat() : DriveFixture(LoadShippedModel("QE600")) {}
    // The index goes out high byte first, while the value comes back low byte first from offset 2,
    // behind the status word.
    sim::Bytes ReadObject(std::uint16_t index, std::uint8_t sub) {
        return Run(0x0A, {10, static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index), sub});
    }
    std::uint16_t WriteObject(std::uint16_t index, std::uint8_t sub, std::int32_t value) {
        // Going through unsigned keeps the shifts well defined for negative values: -1234 is
        // 0xFFFFFB2E and is sent as 2E FB FF FF.
        const auto v = static_cast<std::uint32_t>(value);
        return Status(Run(0x0A, {9, static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index),
                                 sub, static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                 static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)}));
    }
};

TEST_F(SimDriveEthercat, StatusBlockFollowsTheServo) {
    struct Case {
        const char* what;
        std::uint8_t servoState;
        std::uint16_t ciaBits;
        std::uint16_t statusword;
    };
    // The rows share one drive and must stay in this order: the servo goes on from the off state,
    // and the alarm then strikes a running servo. In CiA 402 terms 0x0237 is operation enabled,
    // 0x0250 has the switch-on-disabled bit and 0x0218 the fault bit.
    const Case cases[] = {
        {"off", 0, 1u << 1, 0x0250}, {"on", 5, 1u << 4, 0x0237}, {"alarm", 7, 1u << 7, 0x0218}};
    for (const Case& c : cases) {
        if (std::string(c.what) == "on") {
            ASSERT_TRUE(ServoOnSequence());
        }
        if (std::string(c.what) == "alarm")
            drive.RaiseAlarm(now, 3);
        const sim::Bytes block = Run(0x0A, {0});
        ASSERT_EQ(block.size(), 32u) << c.what;
        EXPECT_EQ(Status(block), 0) << c.what;
        EXPECT_EQ(block[2], 8) << c.what;         // OP
        EXPECT_EQ(U16LE(block, 3), 16) << c.what; // 1 ms cycle
        EXPECT_EQ(block[7], 5) << c.what;         // cyclic synchronous position
        EXPECT_EQ(block[8], c.servoState) << c.what;
        EXPECT_EQ(U16LE(block, 10), c.ciaBits) << c.what;
        EXPECT_EQ(I32(ReadObject(0x6041, 0), 2), c.statusword) << c.what;
    }
}

TEST_F(SimDriveEthercat, PdoAssignmentAndMappingsAreConsistent) {
    const sim::Bytes block = Run(0x0A, {0});
    ASSERT_EQ(U16LE(block, 12), 1);
    ASSERT_EQ(U16LE(block, 14), 0x1600);
    ASSERT_EQ(U16LE(block, 22), 1);
    ASSERT_EQ(U16LE(block, 24), 0x1A00);
    // The page asks mapping k with code low byte + 1 (receive) or + 5 (transmit).
    const sim::Bytes rx = Run(0x0A, {1});
    const sim::Bytes tx = Run(0x0A, {5});
    ASSERT_EQ(rx.size(), 84u);
    EXPECT_EQ(U16LE(rx, 2), 2);
    // A mapping entry packs index, sub-index and bit length: 0x60400010 is object 0x6040, sub 0,
    // 16 bits wide, and 0x607A0020 is 32 bits wide.
    EXPECT_EQ(static_cast<std::uint32_t>(I32(rx, 4)), 0x60400010u);
    EXPECT_EQ(static_cast<std::uint32_t>(I32(rx, 8)), 0x607A0020u);
    EXPECT_EQ(static_cast<std::uint32_t>(I32(tx, 4)), 0x60410010u);
    EXPECT_EQ(static_cast<std::uint32_t>(I32(tx, 8)), 0x60640020u);
    EXPECT_EQ(I32(ReadObject(0x1A00, 2), 2), 0x60640020);
    EXPECT_EQ(Status(Run(0x0A, {2})), 0x802C); // 0x1601 is not assigned
}

TEST_F(SimDriveEthercat, ObjectDictionaryReadsLiveValuesAndRefusesWhatItCannot) {
    ASSERT_TRUE(ServoOnSequence());
    ASSERT_EQ(Trial(9, 1), 0);
    ASSERT_EQ(Trial(64, 0), 0);
    // The jog runs on without a new heartbeat, because 600 ms is well below its time-out.
    Advance(600ms);
    EXPECT_EQ(I32(ReadObject(0x6064, 0), 2), Monitor(6)); // position actual
    // With 10000 units per revolution, 100 rpm is 100 / 60 × 10000 = 16666.7, rounded up.
    EXPECT_EQ(I32(ReadObject(0x606C, 0), 2), 16667);      // 100 rpm in units/s

    EXPECT_EQ(WriteObject(0x607A, 0, -1234), 0);
    EXPECT_EQ(I32(ReadObject(0x607A, 0), 2), -1234);
    EXPECT_EQ(WriteObject(0x6060, 0, 3), 0); // profile velocity
    // Byte 7 has its own numbering of modes: 3 written to the object shows here as 2.
    EXPECT_EQ(Run(0x0A, {0})[7], 2);

    EXPECT_EQ(WriteObject(0x6041, 0, 0), 0x804F); // read-only
    EXPECT_EQ(WriteObject(0x6060, 0, 5), 0x802B); // no such mode
    EXPECT_EQ(WriteObject(0x2ABC, 0, 1), 0x802C);
    EXPECT_EQ(Status(ReadObject(0x2ABC, 0)), 0x802C);
    EXPECT_EQ(Status(Run(0x0A, {10, 0x60})), 0x802B); // short request
}

} // namespace
