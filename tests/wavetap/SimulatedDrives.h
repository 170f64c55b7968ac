// Drives for the trace library's tests: the simulator on a pseudo-terminal,
// reached through the communication settings of a fresh program folder, as
// the program reaches it.
#pragma once

#include "CommSetting.h"
#include "DriveSimulator.h"
#include "DriveStates.h"
#include "Link.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wavetaptest {

class SimulatedDrives : public ::testing::Test {
protected:
    void SetUp() override { StartSimulator({{1, "QS700"}, {2, "QS700"}}); }
    void TearDown() override {
        drivecall::ClosePort();
        simulator.reset();
        cindral::DriveStates::Clear();
    }

    void StartSimulator(std::vector<sim::StationSpec> stations) {
        sim::SimulatorOptions options;
        options.stations = std::move(stations);
        options.modelFolder = QUILLMARK_SOURCE_DIR "/data/models/";
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        SCommSetting setting;
        setting.port = simulator->PortPath();
        setting.responseTimeoutMs = 1000; // generous for a sanitised build
        ASSERT_EQ(setCommSetting(&setting), cindral::kOk);
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;
};

} // namespace wavetaptest
