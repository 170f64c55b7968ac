// The drive simulator on a pseudo-terminal as the program's serial line: the
// communication settings of the test's program folder point at it, so the
// libraries reach it as the program reaches a drive.
#pragma once

#include "CommSetting.h"
#include "DriveSimulator.h"
#include "DriveStates.h"
#include "Link.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Starts the simulator with these stations and makes it the line.
inline void StartSimulatedLine(std::vector<sim::StationSpec> stations,
                               std::unique_ptr<sim::DriveSimulator>& simulator) {
    sim::SimulatorOptions options;
    options.stations = std::move(stations);
    options.modelFolder = QUILLMARK_SOURCE_DIR "/data/models/";
    simulator = std::make_unique<sim::DriveSimulator>(options);
    std::string error;
    ASSERT_TRUE(simulator->Start(&error)) << error;
    SCommSetting setting;
    setting.port = simulator->PortPath();
    setting.responseTimeoutMs = 1000; // generous for a sanitised build
    ASSERT_EQ(setCommSetting(&setting), 0);
}

// Closes the line before the simulator goes, and forgets the drives' states,
// so the next test starts from nothing.
inline void StopSimulatedLine(std::unique_ptr<sim::DriveSimulator>& simulator) {
    drivecall::ClosePort();
    simulator.reset();
    cindral::DriveStates::Clear();
}

} // namespace testsupport
