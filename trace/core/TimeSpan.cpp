/*
 * Maps a display index to a time span in milliseconds through a fixed table.
 */
#include "TimeSpan.h"

#include <array>

namespace {
constexpr std::array<int, kTimeSpanCount> kSpansMs = {100,   200,   500,   1000,  2000,  5000,   10000,
                                                      20000, 30000, 40000, 50000, 60000, 300000, 600000};
} // namespace

int TimeSpanMs(int timeDivIndex) {
    // Must precede the cast below, which would turn a negative index into a huge one.
    if (timeDivIndex < 0 || timeDivIndex >= kTimeSpanCount)
        return 1000;
    return kSpansMs[static_cast<unsigned>(timeDivIndex)];
}
