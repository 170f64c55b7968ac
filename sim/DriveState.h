// The inside of a simulated drive, shared by the files that implement Drive.
#pragma once

#include "Drive.h"
#include "DriveParams.h"

#include <optional>

namespace sim {

struct Drive::State {
    explicit State(const cindral::ModelDef& model) : params(model) {}

    DriveParams params;
    std::optional<Clock::time_point> lastTime;  // simulated time the state has reached
    std::optional<Clock::time_point> restartAt; // while set, the drive restarts after a reset

    int alarm = 0;
    bool servoOn = false;
    std::int32_t position = 0;
    std::uint32_t inputs = 0;
};

} // namespace sim
