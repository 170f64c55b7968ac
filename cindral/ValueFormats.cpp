/*
 * Holds the fixed table of value formats and finds a row by its id. In each row the decimals match
 * the scale (0 with 1.0, 1 with 0.1, 2 with 0.01), so one raw step is one unit in the last place
 * shown: raw 1234 reads 12.34 in format 4 and 123.4 in format 3. A new row has to keep this, or
 * the text hides steps.
 */
#include "ValueFormats.h"

#include <algorithm>
#include <iterator>

namespace cindral {
namespace {

// Ids are kept stable: parameter files and parameter sets store them.
constexpr ValueFormat kFormats[] = {
    {1, 0, 1.0, "", "plain number or choice"},
    {2, 0, 1.0, "ms", "time"},
    {3, 1, 0.1, "ms", "time, tenths"},
    {4, 2, 0.01, "rpm", "speed, hundredths"},
    {5, 0, 1.0, "%", "percentage"},
    {6, 0, 1.0, "pulse", "position"},
    {7, 0, 1.0, "", "electronic gear term"},
    {8, 0, 1.0, "", "bit pattern"},
    {9, 0, 1.0, "", "input function"},
    {10, 0, 1.0, "", "output function"},
    {11, 0, 1.0, "", "identity value, raw trace sample"},
    {12, 0, 1.0, "rpm", "speed"},
    {13, 1, 0.1, "Hz", "frequency or gain, tenths"},
    {14, 1, 0.1, "1/s", "position loop gain"},
    {15, 2, 0.01, "ms", "filter time, hundredths"},
    {16, 1, 0.1, "%", "percentage, tenths"},
    {17, 0, 1.0, "W", "power"},
    {18, 0, 1.0, "rpm/V", "analog speed gain"},
    {19, 1, 0.1, "mV", "analog offset"},
    {20, 1, 0.1, "%/V", "analog torque gain"},
    {21, 0, 1.0, "Hz", "frequency"},
    {22, 1, 0.1, "A", "current"},
    {23, 0, 1.0, "V", "voltage"},
    {24, 0, 1.0, "s", "time, seconds"},
    {25, 0, 1.0, "us", "time, microseconds"},
    {26, 0, 1.0, "kHz", "pulse frequency"},
    {27, 1, 0.1, "", "plain number, tenths"},
    {28, 2, 0.01, "", "plain number, hundredths"},
};

} // namespace

// The pointer leads into the constant table and stays valid for the whole run.
const ValueFormat* FindValueFormat(int id) {
    // Compares ids instead of indexing, because ids start at 1 and the array at 0.
    const auto it = std::find_if(std::begin(kFormats), std::end(kFormats),
                                 [id](const ValueFormat& f) { return f.id == id; });
    return it == std::end(kFormats) ? nullptr : &*it;
}

} // namespace cindral
