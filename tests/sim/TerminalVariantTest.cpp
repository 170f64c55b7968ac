// The two terminal layouts seen from the line: an independent master (mbpoll)
// writes the assignment parameters, the link library reads the levels.
#include "DriveSimulator.h"
#include "Drivecall.h"
#include "Link.h"
#include "MbpollRun.h"

#include <gtest/gtest.h>

namespace {

constexpr int k16 = 1; // QS800, 16 inputs / 16 outputs
constexpr int k8 = 2;  // QS700, 8 inputs / 5 outputs

// Register of P3.n (docs/link-protocol.md 4.1).
int RegisterOfP3(int number) {
    const int index = 99 * 2 + number;
    return 0x4000 + 256 * (index / 99) + 2 * (index % 99);
}

struct TerminalVariant : ::testing::Test {
    sim::DriveSimulator simulator{sim::SimulatorOptions{{{k16, "QS800"}, {k8, "QS700"}}, 0, {}}};
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(simulator.Start(&error)) << error;
        drivecall::LinkSettings settings;
        settings.device = simulator.PortPath();
        settings.timeoutMs = 300;
        drivecall::SetLinkSettings(settings);
    }
    void TearDown() override { drivecall::ClosePort(); }

    void WriteP3(int station, int number, int value) {
        drivecall::ClosePort(); // mbpoll takes the line for its own run
        const auto run = linktest::Mbpoll(simulator.PortPath(),
                                          "-a " + std::to_string(station) + " -t 4:int -B -r " +
                                              std::to_string(RegisterOfP3(number)),
                                          std::to_string(value));
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    // Output levels 1..16 of the 16/16 layout (bits 5..20 of the u32 at offset 6).
    std::uint32_t Outputs16(int station) {
        u8 reply[10] = {};
        EXPECT_EQ(Onc_Servo_Acs(station, 0x52, 2, 0, 0, 0x12, 0, nullptr, 10, reply), kDcOk);
        const std::uint32_t word = reply[6] | reply[7] << 8 | reply[8] << 16 | std::uint32_t{reply[9]} << 24;
        return word >> 5 & 0xFFFF;
    }
};

// Output 12 is P3.67 on a 16/16 drive and P3.62 on an 8/5 drive; "no alarm"
// (76) drives it on, and an alarm opens it.
TEST_F(TerminalVariant, OutputsFollowTheirLayoutsAssignments) {
    const struct {
        int station, number;
        bool output12On;
    } cases[] = {
        {k16, 67, true},
        {k16, 62, false}, // output 7 of the 16/16 drive: not output 12
        {k8, 62, true},
        {k8, 67, false}, // output 17 of the 8/5 drive, outside the 16 reported
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("station " + std::to_string(c.station) + " P3." + std::to_string(c.number));
        ASSERT_NO_FATAL_FAILURE(WriteP3(c.station, c.number, 76));
        EXPECT_EQ((Outputs16(c.station) >> 11 & 1) != 0, c.output12On);
        ASSERT_TRUE(simulator.RaiseAlarm(c.station, 5));
        EXPECT_EQ(Outputs16(c.station) >> 11 & 1, 0u) << "an alarm opens the no-alarm contact";
        ASSERT_TRUE(simulator.RaiseAlarm(c.station, 0));
        ASSERT_NO_FATAL_FAILURE(WriteP3(c.station, c.number, 0));
    }
    // The shipped 16/16 defaults: outputs 1..5 servo ready .. zero speed, output 6 no alarm.
    EXPECT_EQ(Outputs16(k16) & 0x20, 0x20u);
}

// Input 16 is P3.24 on a 16/16 drive, input 24 on an 8/5 drive. Assigned
// "edit permit" (55), a parameter write goes through only while that input is on.
TEST_F(TerminalVariant, InputsFollowTheirLayoutsAssignments) {
    const std::int32_t value = 10;
    for (const int station : {k16, k8}) {
        SCOPED_TRACE("station " + std::to_string(station));
        ASSERT_TRUE(simulator.SetInputs(station, 0x8000)); // input 16 on, input 24 off
        ASSERT_NO_FATAL_FAILURE(WriteP3(station, 24, 55));
        EXPECT_EQ(drivecall::WriteParams(station, 1, 15, 1, &value, nullptr) == kDcOk, station == k16);
        ASSERT_TRUE(simulator.SetInputs(station, 0x800000)); // input 24 on, input 16 off
        EXPECT_EQ(drivecall::WriteParams(station, 1, 15, 1, &value, nullptr) == kDcOk, station == k8);
    }
}

} // namespace
