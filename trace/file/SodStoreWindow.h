// What a save of the capture stores: the whole capture, or only the window
// the plot shows when the configuration asks for that.
#pragma once

#include "SodHeader.h"

#include <cstdint>

struct SodStorePlan {
    // The header the file carries: SampleCount the stored count, the trigger
    // index moved into the stored samples (TriggerSeen 0 when it lies outside
    // them).
    SSodHeader header;
    std::int32_t start = 0; // first stored sample
};

// `live` is the capture's header, `available` the samples in the buffers and
// `saveWindowOnly` the live configuration's SaveWindowOnly. With it 1, the
// window of `spanMs` from WindowStartMs at `periodMs` per sample is stored,
// held to the samples there are; a window beyond them stores nothing
// (SampleCount 0).
SodStorePlan PlanSodStore(const SSodHeader& live, std::int32_t available, std::int16_t saveWindowOnly,
                          int periodMs, int spanMs);
