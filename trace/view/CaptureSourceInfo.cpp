/*
 * Turns the slots' trigger settings into the description given to the library. MakeSourceInfo
 * looks for the first analog slot with its trigger on, then collects every valid digital
 * condition, and last divides the samples around the trigger if either search found one. Digital
 * slots follow the analog ones in the configuration's arrays.
 */
#include "CaptureSourceInfo.h"

#include "AnalogTriggerLevel.h"
#include "TraceParamFields.h"
#include "TraceSlotSources.h"

#include <algorithm>

namespace {

// What a digital trigger condition 1..4 is to the library.
constexpr std::array<std::int16_t, 4> kDigitalCodes{0, 1, 7, 8};
constexpr std::int16_t kNoDigitalCode = 10;

} // namespace

SRtmSourceInfo MakeSourceInfo(const STraceConfig& config, const SAnalogCatalog& catalog, int triggerSamples,
                              STraceParam& param) {
    SRtmSourceInfo info;
    // Without a trigger all samples count as after it: 1000 samples give 999 here and 0 before.
    info.postTrigger = static_cast<std::int16_t>(triggerSamples - 1);
    info.digitalCodes.fill(kNoDigitalCode);
    const int analog = std::clamp<int>(config.AnalogCount, 0, kTraceAnalogSlots);
    bool triggerSet = false;
    for (int slot = 0; slot < analog; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        if (config.TriggerOn[s] == 0)
            continue;
        info.triggerChannel = static_cast<std::int16_t>(slot + 1);
        info.levelPercent = config.TriggerLevel[s];
        info.level = config.TriggerLevelPhys[s];
        info.edge = config.TriggerEdge[s] == 1 ? 1 : 0;
        // The level word stays 0 when the slot has no source in the catalog, and is written all
        // the same.
        int word = 0;
        if (const STraceSource* source = AnalogSlotSource(config, catalog, slot)) {
            info.rawFullScale = static_cast<std::int16_t>(source->MaxCommData);
            info.sign = source->Sign;
            word = AnalogTriggerSourceLevel(*source, info.level);
        }
        wavetap::SetField(param, wavetap::trace_field::atrglv,
                          static_cast<std::uint16_t>(static_cast<std::int16_t>(word)));
        triggerSet = true;
        break;
    }
    const int digital = std::clamp<int>(config.DigitalCount, 0, kTraceSlots - analog);
    for (int k = 0; k < digital; ++k) {
        const int edge = config.TriggerEdge[static_cast<std::size_t>(analog + k)];
        // Condition 3 takes index 2, code 7. A value outside 1..4 leaves flag 0 and code 10.
        if (edge < 1 || edge > static_cast<int>(kDigitalCodes.size()))
            continue;
        info.digitalFlags[static_cast<std::size_t>(k)] = 1;
        info.digitalCodes[static_cast<std::size_t>(k)] = kDigitalCodes[static_cast<std::size_t>(edge - 1)];
        triggerSet = true;
    }
    if (triggerSet) {
        // For 1000 samples and PostTrigger 400 this gives 999 - 400 = 599 before and 400 after.
        info.preTrigger = static_cast<std::int16_t>(triggerSamples - 1 - config.PostTrigger);
        info.postTrigger = config.PostTrigger;
    }
    if (digital > 0)
        info.digitalFlag = 4;
    return info;
}
