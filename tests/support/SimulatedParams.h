// Reading and setting a simulated drive's parameters behind the link's back,
// for tests that check what a transfer did to the drive. For tests that link
// the simulator.
#pragma once

#include "DriveSimulator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace testsupport {

// The raw value of P<group>.<number> on the drive; INT32_MIN when it has none.
inline std::int32_t SimulatedParam(sim::DriveSimulator& simulator, int station, int group, int number) {
    std::int32_t value = INT32_MIN;
    simulator.WithDrive(station, [&](sim::Drive& drive, sim::Clock::time_point now) {
        std::vector<std::int32_t> out;
        if (drive.ReadParams(now, group, number, 1, out) == sim::kAccessOk)
            value = out[0];
    });
    return value;
}

inline void SetSimulatedParam(sim::DriveSimulator& simulator, int station, int group, int number,
                              std::int32_t value) {
    simulator.WithDrive(station, [&](sim::Drive& drive, sim::Clock::time_point now) {
        std::uint16_t status = 0;
        int refused = 0;
        ASSERT_EQ(drive.WriteParams(now, group, number, {value}, status, refused), sim::kAccessOk);
    });
}

} // namespace testsupport
