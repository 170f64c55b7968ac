// Replies of the simulated drive to the mailbox commands.
#include "DriveTestFixture.h"

#include <filesystem>

using namespace simtest;

namespace {

struct SimDriveCommands : DriveFixture {};

TEST_F(SimDriveCommands, IdentityTellsKindTypeCodeRomAndName) {
    const sim::Bytes reply = Run(0x0D);
    ASSERT_EQ(reply.size(), 28u);
    EXPECT_EQ(Status(reply), 0);
    EXPECT_EQ(reply[2], 1); // script-capable series
    EXPECT_EQ(reply[3], 0); // its servo type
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

namespace {

// Every command answers with the size its caller reads; bad arguments are
// refused with a status word, never with a short or missing reply.
TEST_F(SimDriveCommands, RepliesHaveTheirLayoutSizes) {
    struct Case {
        std::uint8_t command;
        sim::Bytes args;
        std::size_t size;
        std::uint16_t status;
    };
    const Case cases[] = {
        {0x01, {0, 36, 0, 0, 0, 1}, 4, 0},
        {0x01, {0, 36, 0, 0, 0, 2}, 4, 0x802B},
        {0x01, {0, 99, 0, 0, 0, 1}, 4, 0x802E},
        {0x01, {0, 36}, 4, 0x802B},
        {0x03, {}, 10, 0},
        {0x04, {1, 2}, 66, 0},
        {0x04, {19, 2}, 66, 0},
        {0x04, {20, 2}, 2, 0x802B},
        {0x04, {0, 1}, 2, 0x802B},
        {0x05, {}, 133, 0},
        {0x06, {}, 51, 0},
        {0x07, {0, 6, 255, 23}, 18, 0},
        {0x07, {0, 6}, 18, 0x802B},
        {0x08, {}, 8, 0},
        {0x09, {}, 18, 0},
        {0x0A, {0}, 2, 0x802E}, // not an EtherCAT drive
        {0x0B, {}, 2, 0},
        {0x10, {1}, 2, 0},
        {0x10, {2}, 2, 0x802B},
        {0x11, {}, 2, 0},
        {0x12, {}, 2, 0},
        {0x13, sim::Bytes(27, 0), 2, 0x802B}, // sampling code 0 does not exist
        {0x14, {0, 0}, 6, 0},                 // stopped: the short reply, no block
        {0x14, {}, 2, 0x802B},                // no block number
        {0x15, {10, 0, 1}, 2 + 4, 0x8030},    // no capture
    };
    for (const Case& c : cases) {
        const sim::Bytes reply = Run(c.command, c.args);
        EXPECT_EQ(reply.size(), c.size) << "command " << int(c.command);
        EXPECT_EQ(Status(reply), c.status) << "command " << int(c.command);
    }
}

TEST_F(SimDriveCommands, MonitorItemsReadTheAllMonitorSlots) {
    ASSERT_EQ(Trial(0, 0), 0);
    const sim::Bytes all = Run(0x05);
    const sim::Bytes items = Run(0x07, {14, 25, 255, 32});
    EXPECT_EQ(I32(items, 2), I32(all, 5 + 4 * 14)); // DC bus voltage
    EXPECT_EQ(I32(items, 6), I32(all, 5 + 4 * 25)); // operating hours
    EXPECT_EQ(I32(items, 10), 0);                   // unconfigured slot
    EXPECT_EQ(I32(items, 14), 0);
    EXPECT_EQ(I32(all, 5 + 4 * 14) * 550 / 1024, 310); // 311 V on the bus
}

TEST_F(SimDriveCommands, ScriptFunctionFollowsBitZeroOfItsParameter) {
    EXPECT_EQ(Run(0x08)[4] & 1, 1); // P4.29 = 1 by default (model code 49 > 13)
    ASSERT_EQ(Write(4, 29, {0x10}), sim::kAccessOk);
    EXPECT_EQ(Run(0x08)[4] & 1, 0);
    ASSERT_EQ(Write(4, 3, {0}), sim::kAccessOk); // P4.03 is for model codes up to 13
    ASSERT_EQ(Write(4, 29, {0x11}), sim::kAccessOk);
    EXPECT_EQ(Run(0x08)[4] & 1, 1);
}

TEST_F(SimDriveCommands, AlarmHistoryKeepsTwentyNewestFirst) {
    ASSERT_EQ(Trial(0, 0), 0);
    for (int code = 1; code <= 25; ++code) {
        Advance(1s);
        drive.RaiseAlarm(now, code);
    }
    sim::Bytes current = Run(0x03);
    EXPECT_EQ(current[2], 25);
    for (int first = 1; first <= 19; first += 2) {
        const sim::Bytes records = Run(0x04, {static_cast<std::uint8_t>(first), 2});
        EXPECT_EQ(U16LE(records, 2), 26 - first) << first;      // newest first
        EXPECT_EQ(U16LE(records, 2 + 32), 25 - first) << first; // the next one
        EXPECT_EQ(U16LE(records, 2 + 6), 26 - first) << first;  // seconds since power-on
    }
    EXPECT_EQ(Monitor(30), 20);
    // Reset clears the current alarm only; command 35 clears the history.
    EXPECT_EQ(Trial(23, 1), 0);
    EXPECT_EQ(Run(0x03)[2], 0);
    EXPECT_EQ(U16LE(Run(0x04, {1, 1}), 2), 25);
    EXPECT_EQ(Trial(35, 1), 0);
    EXPECT_EQ(Run(0x04, {1, 2}), sim::Bytes(66, 0));
}

TEST_F(SimDriveCommands, AlarmRecordHoldsTheValuesOfItsMoment) {
    ASSERT_TRUE(ServoOnSequence());
    ASSERT_EQ(Write(1, 41, {100000}), sim::kAccessOk); // 1000 rpm
    ASSERT_EQ(Trial(9, 1), 0);
    ASSERT_EQ(Trial(64, 0), 0);
    Advance(500ms);
    drive.RaiseAlarm(now, 40);
    const sim::Bytes r = Run(0x04, {1, 1});
    EXPECT_EQ(U16LE(r, 2), 40);
    EXPECT_EQ((static_cast<std::int16_t>(U16LE(r, 2 + 10)) * 4000 / 8192 + 1) / 2, 1000); // motor speed
    const std::int32_t position = U16LE(r, 2 + 24) << 16 | U16LE(r, 2 + 26);
    EXPECT_EQ(position, 83333);         // half a second at 1000 rpm
    EXPECT_EQ(U16LE(r, 2 + 28) & 3, 1); // servo was on
    EXPECT_FALSE(drive.ServoOn());
    Advance(1s);
    EXPECT_EQ(Monitor(6), position); // the alarm stopped the motor
}

} // namespace

namespace {

// Every shipped model makes a drive that answers as its definition says.
TEST(SimDriveModels, EveryShippedModelAnswersItsIdentityAndFamily) {
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLMARK_SOURCE_DIR "/data/models")) {
        if (entry.path().extension() != ".model")
            continue;
        ++models;
        const auto model = LoadShippedModel(entry.path().stem().string());
        sim::Drive drive(3, model);
        const sim::Clock::time_point now{std::chrono::hours(2)};
        const std::string name = model->name;
        const sim::Bytes identity = drive.Execute(now, 0x0D, {});
        ASSERT_EQ(identity.size(), 28u) << name;
        EXPECT_EQ(identity[2], model->kind) << name;
        EXPECT_EQ(identity[3], model->type) << name;
        EXPECT_EQ(DriveFixture::I32(identity, 4), model->code) << name;
        std::vector<std::int32_t> code;
        ASSERT_EQ(drive.ReadParams(now, 3, 99, 1, code), sim::kAccessOk) << name;
        EXPECT_EQ(code[0], model->code) << name;
        // EtherCAT answers on family-1 drives only; the script area on the script-capable
        // series only, and there while the script function is on.
        EXPECT_EQ(DriveFixture::Status(drive.Execute(now, 0x0A, {0})) == 0, model->Family() == 1) << name;
        const sim::Bytes script = drive.Execute(now, 0x02, {0x50, 0xC0, 0, 0, 5, 8, 0});
        ASSERT_EQ(script.size(), 8u) << name;
        const bool scriptFunction = drive.Execute(now, 0x08, {})[4] & 1;
        EXPECT_EQ(DriveFixture::Status(script), model->kind != 1 ? 0x802E
                                                : scriptFunction ? 0
                                                                 : 0x802D)
            << name;
    }
    EXPECT_GE(models, 1);
}

} // namespace
