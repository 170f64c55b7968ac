// The triggered read-out: TrgHistoricalTrace waits on the caller's thread
// until the drive reports its capture complete, reads it out ten samples a
// request into the caller's area and reports the trigger.
#pragma once

#include "RealTimeStore.h"

namespace wavetap {

inline constexpr int kCaptureRequestSamples = 10;

// CTrgAcs::StoreHstBlock: stores up to `count` samples of a reply (the words
// after its flag word) behind the area's newest sample, never past its
// Capacity, all four channel slots from the one drive; no bank entries.
// Returns the samples stored.
int StoreHstBlock(STraceArea& area, const SStoreLayout& layout, const std::uint8_t* samples, int count);

} // namespace wavetap
