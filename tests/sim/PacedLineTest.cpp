// The simulator paced at a baud rate: frames keep their gaps and long
// replies come character by character, and the link still reads them whole.
#include "DriveSimulator.h"
#include "Drivecall.h"
#include "Link.h"

#include <gtest/gtest.h>

namespace {

TEST(PacedLine, ExchangesOfEverySizeGoThrough) {
    sim::SimulatorOptions options;
    options.stations = {{1, ""}, {2, ""}};
    options.baud = 115200;
    sim::DriveSimulator simulator(options);
    std::string error;
    ASSERT_TRUE(simulator.Start(&error)) << error;
    drivecall::LinkSettings settings;
    settings.device = simulator.PortPath();
    settings.timeoutMs = 3000;
    drivecall::SetLinkSettings(settings);

    std::int32_t assignments[24] = {};
    ASSERT_EQ(drivecall::ReadParams(1, 3, 1, 24, assignments, nullptr), kDcOk);
    const std::int32_t limit = 1000;
    ASSERT_EQ(drivecall::WriteParams(256, 1, 43, 1, &limit, nullptr), kDcOk);
    std::int32_t value = 0;
    ASSERT_EQ(drivecall::ReadParams(2, 1, 43, 1, &value, nullptr), kDcOk); // right after the broadcast
    EXPECT_EQ(value, limit);

    u8 reply[256] = {};
    ASSERT_EQ(Onc_Ploter_Type_Wt(1, 1, reply), kDcOk);
    ASSERT_EQ(Onc_Ploter_Start(1, reply), kDcOk);
    // Polls until a block comes: its 410 bytes in two reads.
    u8 block[1000] = {};
    int polls = 0;
    do {
        ASSERT_EQ(Onc_RealPlotDat_Rd(1, block, 0), kDcOk);
    } while ((block[1] & 0x20) && ++polls < 100);
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(simulator.Counters().framesDropped, 0u);
    drivecall::ClosePort();
}

} // namespace
