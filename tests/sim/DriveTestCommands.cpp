// Replies of the simulated drive to the mailbox commands.
#include "DriveTestFixture.h"

using namespace simtest;

namespace {

struct SimDriveCommands : DriveFixture {};

TEST_F(SimDriveCommands, IdentityTellsKindTypeCodeRomAndName) {
    const sim::Bytes reply = Run(0x0D);
    ASSERT_EQ(reply.size(), 28u);
    EXPECT_EQ(Status(reply), 0);
    EXPECT_EQ(reply[2], 1); // script-capable series
    EXPECT_EQ(reply[3], 5);
    EXPECT_EQ(reply[4] | reply[5] << 8 | reply[6] << 16 | reply[7] << 24, 49);
    EXPECT_EQ(std::string(reply.begin() + 8, reply.begin() + 12), "S210");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.data() + 12)), "QS700");
}

TEST_F(SimDriveCommands, StationCheckReportsAlarmAndServo) {
    sim::Bytes reply = Run(0x0C);
    ASSERT_EQ(reply.size(), 4u);
    EXPECT_EQ(Status(reply), 0);
    EXPECT_EQ(reply[2], 0);
    drive.RaiseAlarm(now, 16);
    reply = Run(0x0C);
    EXPECT_EQ(reply[2], 0x01);
}

TEST_F(SimDriveCommands, UnknownCommandIsRefused) {
    for (std::uint8_t code : {0x00, 0x0E, 0x16, 0xFF})
        EXPECT_EQ(Status(Run(code)), 0x802E) << int(code);
}

TEST_F(SimDriveCommands, SoftwareResetSilencesTheDriveForAMomentAndKeepsParameters) {
    ASSERT_EQ(Write(1, 41, {-2500}), sim::kAccessOk);
    drive.RaiseAlarm(now, 16);
    ASSERT_EQ(Write(3, 98, {9999}), sim::kAccessOk);
    Advance(100ms);
    EXPECT_FALSE(drive.Answers(now));
    Advance(250ms);
    EXPECT_TRUE(drive.Answers(now));
    EXPECT_EQ(drive.CurrentAlarm(), 0);
    EXPECT_FALSE(drive.ServoOn());
    EXPECT_EQ(Param(1, 41), -2500);
    EXPECT_EQ(Param(3, 98), 0);
}

} // namespace
