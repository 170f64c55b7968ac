// The drive simulator on a pseudo-terminal as the program's serial line: the
// communication settings of the test's program folder point at it, so the
// libraries reach it as the program reaches a drive.
#pragma once

#include "CommSetting.h"
#include "DriveSimulator.h"
#include "DriveStates.h"
#include "Link.h"
#include "ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The reply time-out of a simulated line. Requests and replies on a
// pseudo-terminal pass through a kernel worker that a busy machine can hold
// back for a good part of a second, so an answering drive gets a second; a
// silent one costs that much each time it is asked.
inline constexpr int kSimulatedLineTimeoutMs = 1000;

// Puts the simulator's line in effect for the program and the libraries.
inline void UseSimulatorPort(const sim::DriveSimulator& simulator,
                             int responseTimeoutMs = kSimulatedLineTimeoutMs) {
    SCommSetting setting;
    setting.port = simulator.PortPath();
    setting.responseTimeoutMs = responseTimeoutMs;
    ASSERT_EQ(setCommSetting(&setting), 0);
}

// The drive models the simulated drives are made from.
inline const std::string kModelFolder = QUILLMARK_SOURCE_DIR "/data/models/";

// Keeps the program's default line, its own simulated drive, with a reply
// time-out a busy machine cannot miss: nothing on that line is silent, so
// the longer time-out costs nothing, and a missed reply would leave a
// window without its drive's names and scales. That drive is made from the
// program folder's models: a folder without the shipped files gets the
// project's, or the drive never starts and every question to it goes
// unanswered.
inline void UseBuiltInDriveLine() {
    const std::filesystem::path models = platform::programFolder() + "models/";
    std::error_code error;
    std::filesystem::create_directories(models, error);
    ASSERT_FALSE(error) << error.message();
    std::filesystem::copy(
        kModelFolder, models,
        std::filesystem::copy_options::skip_existing | std::filesystem::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    SCommSetting line;
    line.responseTimeoutMs = 3000;
    ASSERT_EQ(setCommSetting(&line), 0);
}

// Starts the simulator as `options` say and makes it the line.
inline void StartSimulatedLine(const sim::SimulatorOptions& options,
                               std::unique_ptr<sim::DriveSimulator>& simulator,
                               int responseTimeoutMs = kSimulatedLineTimeoutMs) {
    simulator = std::make_unique<sim::DriveSimulator>(options);
    std::string error;
    ASSERT_TRUE(simulator->Start(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator, responseTimeoutMs));
}

// Starts the simulator with these stations, of the project's models, at once.
inline void StartSimulatedLine(std::vector<sim::StationSpec> stations,
                               std::unique_ptr<sim::DriveSimulator>& simulator,
                               int responseTimeoutMs = kSimulatedLineTimeoutMs) {
    sim::SimulatorOptions options;
    options.stations = std::move(stations);
    options.modelFolder = kModelFolder;
    StartSimulatedLine(options, simulator, responseTimeoutMs);
}

// Closes the line before the simulator goes, and forgets the drives' states,
// so the next test starts from nothing.
inline void StopSimulatedLine(std::unique_ptr<sim::DriveSimulator>& simulator) {
    drivecall::ClosePort();
    simulator.reset();
    cindral::DriveStates::Clear();
}

} // namespace testsupport
