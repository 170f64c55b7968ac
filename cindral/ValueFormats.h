// The value formats of the parameter definitions: each parameter names one by
// its id, and the id fixes how its raw drive value turns into the value an
// engineer reads (decimals, scale and unit). This table is the only place that
// knows them; the model loader checks every parameter against it.
#pragma once

#include <string_view>

namespace cindral {

struct ValueFormat {
    int id = 0;
    int decimals = 0;      // places shown, 0..5
    double scale = 1.0;    // display value = raw × scale; one raw step
    std::string_view unit; // may be empty
    std::string_view what; // what the format is for
};

// The format with that id, or null when there is none.
const ValueFormat* FindValueFormat(int id);

} // namespace cindral
