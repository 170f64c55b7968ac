/*
 * Looks up sampling periods by index and turns drive codes into such indices, checking the range
 * first.
 */
#include "SamplingPeriod.h"

#include <array>

namespace {

constexpr std::array<int, kSamplingPeriodCount> kPeriodsMs = {1, 2, 5, 10, 20, 50, 100, 200};
// Stops the build if a table change moves 10 ms away from the fallback index.
static_assert(kPeriodsMs[kFallbackSamplingIndex] == 10);

} // namespace

int SamplingPeriodMs(int samplingIndex) {
    if (samplingIndex < 0 || samplingIndex >= kSamplingPeriodCount)
        return kPeriodsMs[kFallbackSamplingIndex];
    return kPeriodsMs[static_cast<std::size_t>(samplingIndex)];
}

std::optional<int> SamplingIndexOfCode(std::uint32_t code) {
    // Code 6, for example, passes and gives index 3.
    if (code < kSamplingCodeOffset || code >= kSamplingCodeOffset + kSamplingPeriodCount)
        return std::nullopt;
    return static_cast<int>(code) - kSamplingCodeOffset;
}
