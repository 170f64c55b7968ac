/*
 * Parses a comma-separated station list item by item into a local result, which replaces the
 * caller's list only after the whole text has passed.
 */
#include "StationList.h"

#include <set>
#include <sstream>

namespace sim {

bool ParseStationList(const std::string& text, std::vector<StationSpec>& stations, std::string& error) {
    std::vector<StationSpec> result;
    std::set<int> seen;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto colon = item.find(':');
        // Without a colon, `colon` is npos and substr takes the whole item.
        const std::string number = item.substr(0, colon);
        StationSpec spec;
        // Three digits at most keep stoi from overflowing; anything else becomes 0 and fails the
        // range test.
        const bool digits = !number.empty() && number.size() <= 3 &&
                            number.find_first_not_of("0123456789") == std::string::npos;
        spec.station = digits ? std::stoi(number) : 0;
        if (spec.station < 1 || spec.station > 255) {
            error = "station \"" + number + "\" is not a number from 1 to 255";
            return false;
        }
        // Numbers are compared, not text, so "1,01" is a repeat.
        if (!seen.insert(spec.station).second) {
            error = "station " + number + " is given twice";
            return false;
        }
        if (colon != std::string::npos) {
            spec.model = item.substr(colon + 1);
            if (spec.model.empty()) {
                error = "station " + number + " has an empty model name";
                return false;
            }
        }
        result.push_back(spec);
    }
    // getline yields no empty item after a final comma, so "1," needs its own test.
    if (result.empty() || (!text.empty() && text.back() == ',')) {
        error = "the station list \"" + text + "\" is empty or incomplete";
        return false;
    }
    stations = std::move(result);
    return true;
}

} // namespace sim
