// Where a transaction's time went, as the simulator saw it.
#pragma once

#include "DriveSimulator.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace benchwire {

// Mean µs of the drive's side, from a request's first byte heard to its
// reply's last byte sent (request, turnaround, reply), and of the program's
// side, from there to the next request's first byte (the reply's read, any
// pause, the next send).
inline std::pair<double, double> SidesOf(const std::vector<sim::LoggedRequest>& log) {
    double drive = 0, program = 0;
    int driveCount = 0, programCount = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (!log[i].replied)
            continue;
        drive += std::chrono::duration<double, std::micro>(*log[i].replied - log[i].arrival).count();
        ++driveCount;
        if (i + 1 < log.size()) {
            program +=
                std::chrono::duration<double, std::micro>(log[i + 1].arrival - *log[i].replied).count();
            ++programCount;
        }
    }
    return {drive / std::max(1, driveCount), program / std::max(1, programCount)};
}

} // namespace benchwire
