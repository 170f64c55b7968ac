/*
 * Creates one simulator on demand under a mutex and gives the link layer a callback that returns
 * its port path.
 */
#include "BuiltInSimulator.h"

#include "DriveSimulator.h"
#include "Link.h"
#include "Log.h"
#include "ProgramFolder.h"

#include <memory>
#include <mutex>

namespace {
std::mutex g_mutex;
std::unique_ptr<sim::DriveSimulator> g_simulator;
} // namespace

std::string BuiltInSimulatorPort() {
    std::lock_guard lock(g_mutex);
    if (!g_simulator) {
        sim::SimulatorOptions options;
        options.stations = {sim::StationSpec{1, "QS700"}};
        options.modelFolder = platform::programFolder() + "models/";
        auto simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        if (!simulator->Start(&error)) {
            writeLog(("built-in simulator: " + error).c_str(), -1);
            return {};
        }
        // Kept only once Start has succeeded: after a failure the pointer stays null and the next
        // call tries again.
        g_simulator = std::move(simulator);
    }
    return g_simulator->PortPath();
}

void InstallBuiltInSimulator() {
    drivecall::SetBuiltInPortProvider(&BuiltInSimulatorPort);
}

void StopBuiltInSimulator() {
    // The port closes while the simulator at its other end still exists.
    drivecall::ClosePort();
    std::lock_guard lock(g_mutex);
    g_simulator.reset();
}
