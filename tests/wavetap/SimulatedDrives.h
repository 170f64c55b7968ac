// Drives for the trace library's tests: the simulator on a pseudo-terminal,
// reached through the communication settings of a fresh program folder, as
// the program reaches it.
#pragma once

#include "CommSetting.h"
#include "DriveSimulator.h"
#include "DriveStates.h"
#include "Link.h"
#include "SimulatedLine.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wavetaptest {

class SimulatedDrives : public ::testing::Test {
protected:
    void SetUp() override { StartSimulator({{1, "QS700"}, {2, "QS700"}}); }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }

    void StartSimulator(std::vector<sim::StationSpec> stations) {
        testsupport::StartSimulatedLine(std::move(stations), simulator);
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;
};

} // namespace wavetaptest
