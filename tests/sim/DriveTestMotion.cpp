// Servo, jog, positioning, homing and easy tuning of the simulated drive,
// seen through the replies the trial window reads.
#include "DriveTestFixture.h"

using namespace simtest;

namespace {

struct SimDriveMotion : DriveFixture {
    // Point 1 of the table: absolute to `position` at `speed` hundredths of rpm.
    void WritePoint(int point, bool incremental, std::int64_t position, int speed) {
        sim::Bytes block(24, 0);
        block[0] = incremental ? 1 : 0;
        const std::uint64_t magnitude = position < 0 ? -position : position;
        block[1] = position < 0 ? 1 : 0;
        std::uint64_t m = magnitude;
        for (int i = 6; i >= 2; --i, m /= 100)
            block[i] = static_cast<std::uint8_t>((m % 100 / 10) << 4 | m % 10);
        std::uint64_t v = static_cast<std::uint64_t>(speed);
        for (int i = 10; i >= 8; --i, v /= 100)
            block[i] = static_cast<std::uint8_t>((v % 100 / 10) << 4 | v % 10);
        block[7] = 0x20;
        block[11] = 0x20;
        block[15] = 0xFF;
        const auto code = static_cast<std::uint8_t>((point / 10) << 4 | point % 10);
        ASSERT_EQ(Status(ServoAccess(0x51, 7, 1, code, 7, 2, block)), 0);
    }
};

TEST_F(SimDriveMotion, ServoSequenceNeedsTrialModeAndIsRefusedWithAnAlarm) {
    EXPECT_EQ(Trial(1, 1), 0x802D); // not in trial mode
    EXPECT_TRUE(ServoOnSequence());
    EXPECT_TRUE(drive.ServoOn());
    EXPECT_EQ(Run(0x08)[2], 1); // drive state: servo on
    EXPECT_EQ(Run(0x0C)[2], 0x80);

    drive.RaiseAlarm(now, 22);
    EXPECT_FALSE(drive.ServoOn());
    EXPECT_EQ(Run(0x08)[2], 2); // alarm
    EXPECT_EQ(Trial(1, 1), 0x802D);
    EXPECT_FALSE(drive.ServoOn());

    EXPECT_EQ(Trial(23, 1), 0); // alarm reset
    EXPECT_EQ(Trial(1, 1), 0);
    EXPECT_TRUE(drive.ServoOn());
    // Servo-off sequence.
    EXPECT_EQ(Trial(1, 0), 0);
    EXPECT_EQ(Trial(54, 0), 0);
    EXPECT_EQ(Trial(0, 1), 0);
    EXPECT_EQ(Run(0x08)[2], 0);
}

TEST_F(SimDriveMotion, JogMovesTheMonitoredPositionWhileHeartbeatsArrive) {
    ASSERT_EQ(Write(1, 41, {-12000}), sim::kAccessOk); // -120 rpm
    EXPECT_EQ(Trial(64, 0), 0x802D);                   // servo off: refused
    ASSERT_TRUE(ServoOnSequence());
    EXPECT_EQ(Trial(64, 0), 0x802D); // not armed
    ASSERT_EQ(Trial(9, 1), 0);
    ASSERT_EQ(Trial(64, 1), 0); // reverse of a negative speed: forward
    for (int i = 0; i < 4; ++i) {
        Advance(750ms);
        ASSERT_EQ(Trial(64, 1), 0);
    }
    // 3 s at 120 rpm = 6 revolutions.
    EXPECT_EQ(Monitor(6), 60000);
    EXPECT_EQ(drive.Position(), 60000); // the drive's own position agrees with its monitor
    EXPECT_EQ(Monitor(0), 492);         // speed: 120 rpm × 4096 / 1000
    EXPECT_GT(Monitor(3), 0);           // torque follows the motion

    Advance(1200ms); // heartbeats stopped: still moving until the time-out
    EXPECT_NE(Monitor(0), 0);
    Advance(200ms);
    EXPECT_EQ(Monitor(0), 0);
    EXPECT_EQ(Monitor(6), 60000 + 1300 * 20); // stopped 1.3 s after the last heartbeat
}

TEST_F(SimDriveMotion, PositioningRunsToTheTablePointInModeEight) {
    WritePoint(12, false, -5000, 6000); // absolute -5000 at 60 rpm: 10000 units/s
    WritePoint(2, true, 1000, 6000);    // incremental +1000
    EXPECT_EQ(Trial(21, 0x12), 0x802D); // servo off
    ASSERT_TRUE(ServoOnSequence());
    for (int code : {0x00, 0x0A, 0x16, 0x1A})
        EXPECT_EQ(Trial(21, code), 0x802B) << code;

    ASSERT_EQ(Trial(21, 0x12), 0);
    Advance(250ms);
    EXPECT_EQ(ControlMode(), 8);
    EXPECT_EQ(Monitor(6), -2500);
    sim::Bytes status = Run(0x06);
    ASSERT_EQ(status.size(), 2u + 49);
    EXPECT_EQ(status[2], 0x12);        // point being run
    EXPECT_EQ(status[3] & 0x80, 0x80); // its status bit
    EXPECT_EQ(status[4] & 0x01, 1);    // negative
    EXPECT_EQ(std::vector<std::uint8_t>(status.begin() + 5, status.begin() + 10),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x25, 0x00})); // live position 2500
    EXPECT_EQ(ServoAccess(0x50, 7, 1, 0x12, 6, 26)[2] & 0x80, 0x80);

    Advance(350ms); // arrived after 500 ms, settling for P1.47 + P1.48 = 200 ms
    EXPECT_EQ(Monitor(6), -5000);
    EXPECT_EQ(ControlMode(), 8);
    Advance(150ms);
    EXPECT_EQ(ControlMode(), 0);
    EXPECT_EQ(Run(0x06)[3] & 0x80, 0);

    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(Trial(21, 0x02), 0);
        Advance(1s);
        EXPECT_EQ(Monitor(6), -5000 + 1000 * run);
    }
    ASSERT_EQ(Trial(21, 0x12), 0);
    Advance(100ms);
    ASSERT_EQ(Trial(7, 1), 0); // stop
    EXPECT_EQ(ControlMode(), 0);
    const std::int32_t stopped = Monitor(6);
    Advance(1s);
    EXPECT_EQ(Monitor(6), stopped);
    EXPECT_EQ(stopped, -3000 - 1000);
}

TEST_F(SimDriveMotion, HomingHoldsModeNineThenEndsAtTheOrigin) {
    ASSERT_EQ(Write(1, 41, {300000}), sim::kAccessOk);
    ASSERT_TRUE(ServoOnSequence());
    ASSERT_EQ(Trial(9, 1), 0);
    ASSERT_EQ(Trial(64, 0), 0);
    Advance(100ms);
    ASSERT_EQ(Monitor(6), 50000);
    Advance(1300ms);
    ASSERT_EQ(Trial(19, 1), 0);
    EXPECT_EQ(ControlMode(), 9);
    Advance(1s);
    EXPECT_EQ(ControlMode(), 9); // still homing at the page's first one-second tick
    Advance(1600ms);
    EXPECT_EQ(ControlMode(), 0);
    EXPECT_EQ(Monitor(6), 0);

    // A stopped homing leaves the mode at once.
    ASSERT_EQ(Trial(19, 1), 0);
    ASSERT_EQ(Trial(7, 1), 0);
    EXPECT_EQ(ControlMode(), 0);
}

TEST_F(SimDriveMotion, EasyTuningReportsItsEndPerMode) {
    const auto block = [&] { return ServoAccess(0x50, 1, 0, 0, 0x40, 34); };
    EXPECT_EQ(Trial(51, 1), 0x802D); // servo off
    ASSERT_TRUE(ServoOnSequence());
    EXPECT_EQ(Trial(51, 3), 0x802D); // not prepared

    // Mode 1: ends by itself with end flag bit 0.
    ASSERT_EQ(Trial(51, 1), 0);
    ASSERT_EQ(Trial(51, 3), 0);
    EXPECT_EQ(ControlMode(), 8);
    Advance(2500ms);
    sim::Bytes b = block();
    ASSERT_EQ(b.size(), 34u);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3] & 0x40, 0x40);
    EXPECT_GT(b[4], 0);
    EXPECT_GT(b[6] << 8 | b[7], 0);
    Advance(2600ms);
    b = block();
    EXPECT_EQ(b[2] & 0x01, 0x01);
    EXPECT_EQ(ControlMode(), 0);

    // Mode 0: bit 6 of byte 3 clears after the run.
    ASSERT_EQ(Trial(51, 1), 0);
    ASSERT_EQ(Trial(51, 2), 0);
    EXPECT_EQ(block()[3] & 0x40, 0x40);
    Advance(5100ms);
    EXPECT_EQ(block()[3] & 0x40, 0);

    // Mode 2: base control mode, runs until stopped (the PC sends the stop twice).
    ASSERT_EQ(Trial(51, 1), 0);
    ASSERT_EQ(Trial(51, 4), 0);
    Advance(30s);
    EXPECT_EQ(ControlMode(), 0);
    EXPECT_EQ(block()[3] & 0x40, 0x40);
    EXPECT_EQ(Trial(51, 0), 0);
    EXPECT_EQ(Trial(51, 0), 0);
    EXPECT_EQ(block()[3] & 0x40, 0);
}

TEST_F(SimDriveMotion, ParameterInitialisationRestoresDefaultsWithItsNote) {
    ASSERT_EQ(Write(1, 41, {-2500}), sim::kAccessOk);
    ASSERT_TRUE(ServoOnSequence());
    EXPECT_EQ(Trial(25, 1), 0x802D); // not with the servo on
    ASSERT_EQ(Trial(1, 0), 0);
    EXPECT_EQ(Trial(25, 1), 0x401D);
    EXPECT_EQ(Param(1, 41), 10000);
}

} // namespace
