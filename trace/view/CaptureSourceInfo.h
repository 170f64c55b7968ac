// The source description a capture hands the trace library (WriteSourceInf):
// which slot triggers, at what level and edge, and the digital conditions.
#pragma once

#include "TraceConfig.h"
#include "TraceSources.h"
#include "Wavetap.h"

#include <array>
#include <cstdint>

// What WriteSourceInf is given: the trigger of the capture as the library
// reports it after a triggered read-out.
struct SRtmSourceInfo {
    std::int16_t triggerChannel = 0; // 1 + analog slot, 0 for none
    std::int16_t rawFullScale = 0;
    std::int16_t sign = 0;
    std::int16_t levelPercent = 0;
    float level = 0.0f;
    std::int16_t edge = -1; // 1 rising, 0 falling, -1 no analog trigger
    std::int16_t preTrigger = 0;
    std::int16_t postTrigger = 0;
    std::int16_t digitalFlag = 0; // 4 with digital channels
    std::array<std::int16_t, 8> digitalFlags{};
    std::array<std::int16_t, 8> digitalCodes{};
};

// The source description of `config` for a capture of `triggerSamples`
// samples; writes the analog trigger level into `param`.
SRtmSourceInfo MakeSourceInfo(const STraceConfig& config, const SAnalogCatalog& catalog, int triggerSamples,
                              STraceParam& param);
