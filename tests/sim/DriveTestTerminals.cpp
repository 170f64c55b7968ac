// I/O terminals and damping learning of the simulated drive.
#include "DriveTestFixture.h"

using namespace simtest;

namespace {

// These tests set input levels, parameters and alarms on the simulated drive and read the effect
// back over the link. Io fetches the terminal page, ten bytes with the status first, the inputs
// from byte 2 and the outputs from byte 6. Levels are taken from it by shifting and masking,
// because fields do not all start on byte borders. The damping test works on simulated time
// instead and polls the learning state after each Advance.
struct SimDriveTerminals : DriveFixture {
    sim::Bytes Io() { return ServoAccess(0x52, 2, 0, 0, 0x12, 10); }
    static std::uint32_t U32(const sim::Bytes& b, std::size_t at) {
        return static_cast<std::uint32_t>(I32(b, at));
    }
};

TEST_F(SimDriveTerminals, BothPageLayoutsShowTheSameLevels) {
    drive.SetInputs(0xA5C3);
    const sim::Bytes io = Io();
    ASSERT_EQ(io.size(), 10u);
    EXPECT_EQ(Status(io), 0);
    EXPECT_EQ(U32(io, 2) & 0xFF, 0xC3u);     // page 1: inputs 1..8
    EXPECT_EQ(U32(io, 3) & 0xFFFF, 0xA5C3u); // page 2: inputs 1..16
    // Default outputs 1..5 = ready, servo on, alarm, in position, zero speed.
    const std::uint32_t outputs = U32(io, 6);
    EXPECT_EQ(outputs & 0x1F, 0b10001u);          // page 1: ready and zero speed
    // Page 1 takes five bits, so the 16 outputs of page 2 start at bit 5 of the same word.
    EXPECT_EQ((outputs >> 5) & 0xFFFF, 0b10001u); // page 2: the same outputs 1..16
}

TEST_F(SimDriveTerminals, OutputsFollowTheirAssignedFunctions) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> functions; // P3.51.. = outputs 1..
        std::uint32_t off, on, alarm;        // outputs 1..5 with servo off, on, after an alarm
    };
    // Adding 100 inverts a function and 0 leaves the output off. With 101, 102, 103 and the servo
    // off, ready is true and the other two false, which gives 0b00110.
    const Case cases[] = {
        {"defaults", {1, 2, 3, 4, 5}, 0b10001, 0b11011, 0b10100},
        {"inverted", {101, 102, 103, 0, 0}, 0b00110, 0b00100, 0b00011},
        {"servo on on output 5", {0, 0, 0, 0, 2}, 0, 0b10000, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Write(3, 51, c.functions), sim::kAccessOk) << c.what;
        EXPECT_EQ(I32(Io(), 6) & 0x1F, static_cast<std::int32_t>(c.off)) << c.what;
        ASSERT_TRUE(ServoOnSequence()) << c.what;
        EXPECT_EQ(I32(Io(), 6) & 0x1F, static_cast<std::int32_t>(c.on)) << c.what;
        drive.RaiseAlarm(now, 9);
        EXPECT_EQ(I32(Io(), 6) & 0x1F, static_cast<std::int32_t>(c.alarm)) << c.what;
        // The next case first checks the levels with the servo off and no alarm, so the drive must
        // be brought back to that state here.
        ASSERT_EQ(Trial(23, 1), 0);
        ASSERT_EQ(Trial(0, 1), 0);
    }
}

TEST_F(SimDriveTerminals, EditPermitInputGatesParameterWrites) {
    std::uint16_t status = 0;
    ASSERT_EQ(Write(3, 4, {55}), sim::kAccessOk); // input 4 = edit permit; it is off
    EXPECT_EQ(Write(1, 41, {500}, &status), sim::kAccessRefused);
    EXPECT_EQ(status, 0x804B); // -75
    drive.SetInputs(0x08);
    EXPECT_EQ(Write(1, 41, {500}), sim::kAccessOk);
    // This write still passes because input 4 is on; the inverted function then blocks the next
    // one at once.
    ASSERT_EQ(Write(3, 4, {155}), sim::kAccessOk); // inverted: active while the input is off
    EXPECT_EQ(Write(1, 41, {600}, &status), sim::kAccessRefused);
    drive.SetInputs(0);
    EXPECT_EQ(Write(1, 41, {600}), sim::kAccessOk);
    EXPECT_EQ(Param(1, 41), 600);
}

TEST_F(SimDriveTerminals, DampingLearningStepsThroughSevenStepsAndSwitchesItselfOff) {
    EXPECT_EQ(Run(0x09)[3], 0);
    ASSERT_EQ(Write(1, 77, {1}), sim::kAccessOk);
    int lastMeasured = -1;
    for (int step = 1; step <= 7; ++step) {
        // Each step lasts 1 s, so starting with half a second puts every reading at the middle of
        // its step.
        Advance(step == 1 ? 500ms : 1s);
        const sim::Bytes d = Run(0x09);
        ASSERT_EQ(d.size(), 18u);
        EXPECT_EQ(d[3], step);
        EXPECT_EQ(d[4], 50); // half-way through each step
        EXPECT_NE(U16LE(d, 6), lastMeasured);
        lastMeasured = U16LE(d, 6);
        EXPECT_EQ(Param(1, 77), 1);
    }
    Advance(1s);
    EXPECT_EQ(Run(0x09)[3], 0);
    EXPECT_EQ(Param(1, 77), 0);

    ASSERT_EQ(Write(1, 77, {1}), sim::kAccessOk);
    // 2.5 s is the middle of the third step, so the abort hits a running sequence.
    Advance(2500ms);
    EXPECT_EQ(Run(0x09)[3], 3);
    ASSERT_EQ(Write(1, 77, {0}), sim::kAccessOk); // abort
    EXPECT_EQ(Run(0x09)[3], 0);
}

} // namespace
