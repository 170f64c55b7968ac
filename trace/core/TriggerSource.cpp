/*
 * Turns the per-slot trigger flags of a configuration into the drive's trigger source bits, or
 * into a failure code that maps to a message number. Analog slots are scanned first and the
 * digital slots after them, so one pass finds a mixed choice.
 */
#include "TriggerSource.h"

#include "TraceParamFields.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kAnalogTriggerSource = 1;
constexpr std::uint32_t kDigitalTriggerSource = 2;

} // namespace

int CheckTriggerSource(const STraceConfig& config, STraceParam& param) {
    using namespace wavetap::trace_field;
    // The counts come from files too: the walk stays inside the slots.
    const int analogSlots = std::clamp<int>(config.AnalogCount, 0, kTraceAnalogSlots);
    // Digital slots follow the used analog ones directly: 1 analog and 2 digital channels put them
    // at slots 1 and 2. A negative digital count becomes 0, leaving the second loop empty.
    const int digitalEnd =
        std::clamp<int>(analogSlots + std::max<int>(config.DigitalCount, 0), 0, kTraceSlots);
    bool analogTrigger = false;
    for (int slot = 0; slot < analogSlots; ++slot) {
        if (config.TriggerOn[static_cast<std::size_t>(slot)] != 0) {
            wavetap::SetField(param, trgsrc, kAnalogTriggerSource);
            analogTrigger = true;
        }
    }
    for (int slot = analogSlots; slot < digitalEnd; ++slot) {
        if (config.TriggerOn[static_cast<std::size_t>(slot)] == 0)
            continue;
        if (analogTrigger)
            return kTriggerSourceMixed;
        wavetap::SetField(param, trgsrc, kDigitalTriggerSource);
        wavetap::SetField(param, atrgch, 0);
        return kTriggerSourceOk;
    }
    // With no flag set, param has not been touched.
    return analogTrigger ? kTriggerSourceOk : kTriggerSourceMissing;
}

unsigned TriggerSourceMessage(int check) {
    switch (check) {
    case kTriggerSourceMissing:
        return kMsgNoTriggerSource;
    case kTriggerSourceMixed:
        return kMsgMixedTriggerSources;
    default:
        return 0;
    }
}

int HeldPostTrigger(int postTrigger, int triggerSamples) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A count
    // of 600 for 500 samples becomes 499.
    return std::clamp(postTrigger, 0, std::max(triggerSamples - 1, 0));
}
