// The stations a simulator serves, as the command line gives them:
// "1,2:QE600,5:QS700" (station numbers 1..255, each with an optional model).
#pragma once

#include <string>
#include <vector>

namespace sim {

struct StationSpec {
    int station = 1;
    std::string model; // empty: the default model
};

// False with a reason in `error` when the text is not such a list.
bool ParseStationList(const std::string& text, std::vector<StationSpec>& stations, std::string& error);

} // namespace sim
