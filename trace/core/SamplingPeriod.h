// The sampling periods a trace can run at, and how TRIG1.INI's sampling time
// code maps onto them. One table for the plot, the capture roads and the
// trace file, so all of them agree on the period of a sample.
#pragma once

#include <cstdint>
#include <optional>

inline constexpr int kSamplingPeriodCount = 8;
// 10 ms: what an index outside the table stands for.
inline constexpr int kFallbackSamplingIndex = 3;

// The period in ms of SamplingIndex 0..7 (1, 2, 5, 10, 20, 50, 100, 200); 10
// for any other index.
int SamplingPeriodMs(int samplingIndex);

// The drive's sampling time code is the index plus 3. A code outside 3..10
// has no index.
inline constexpr int kSamplingCodeOffset = 3;
std::optional<int> SamplingIndexOfCode(std::uint32_t code);
