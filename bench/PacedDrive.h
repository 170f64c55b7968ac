// The simulator as the benchmarks' line, and one simulated drive at station 1
// for the transfer benchmarks: a program folder of its own (the stored
// settings), the simulator paced at `baud`, and the link on its line at that
// rate.
#pragma once

#include "CommSetting.h"
#include "DriveSimulator.h"
#include "Link.h"
#include "ProgramFolder.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace benchdrive {

constexpr int kStation = 1;
constexpr int kResponseTimeoutMs = 200; // the shortest the settings offer

// Starts `simulator` as `options` say and puts the link on its line at
// `baud`. The stored settings know only the program's baud rates, so the
// link's rate is set after them. False when the simulator does not start or
// the settings are refused.
inline bool StartSimulatedLine(const sim::SimulatorOptions& options, int baud,
                               std::unique_ptr<sim::DriveSimulator>& simulator) {
    simulator = std::make_unique<sim::DriveSimulator>(options);
    if (!simulator->Start())
        return false;
    SCommSetting setting;
    setting.port = simulator->PortPath();
    setting.responseTimeoutMs = kResponseTimeoutMs;
    if (setCommSetting(&setting) != 0)
        return false;
    drivecall::LinkSettings link = drivecall::GetLinkSettings();
    link.baud = baud;
    drivecall::SetLinkSettings(link);
    return true;
}

struct PacedDrive {
    QTemporaryDir folder;
    std::unique_ptr<sim::DriveSimulator> simulator;
    bool ready = false;

    // `model` from the shipped models in `modelFolder`.
    PacedDrive(int baud, const std::string& model, const std::string& modelFolder) {
        platform::setProgramFolder(folder.path().toStdString() + "/");
        sim::SimulatorOptions options;
        options.stations = {{kStation, model}};
        options.baud = baud;
        options.modelFolder = modelFolder;
        ready = folder.isValid() && StartSimulatedLine(options, baud, simulator);
    }
    ~PacedDrive() {
        drivecall::ClosePort();
        simulator.reset();
        platform::resetProgramFolder();
    }
};

} // namespace benchdrive
