#include "SodStoreWindow.h"

#include <algorithm>

SodStorePlan PlanSodStore(const SSodHeader& live, std::int32_t available, std::int16_t saveWindowOnly,
                          int periodMs, int spanMs) {
    SodStorePlan plan{live, 0};
    const std::int64_t samples = std::max<std::int32_t>(available, 0);
    std::int64_t start = 0;
    std::int64_t count = samples;
    if (saveWindowOnly == 1) {
        plan.header.TraceConfig.SaveWindowOnly = 1;
        // The stored samples are the window: it starts at the file's first.
        plan.header.WindowStartMs = 0;
        const std::int64_t period = std::max(periodMs, 1);
        // A negative start time reads as a huge one: the window lies beyond
        // the samples and nothing is stored.
        start = static_cast<std::uint32_t>(live.WindowStartMs) / period;
        count = std::clamp<std::int64_t>(std::max(spanMs, 0) / period, 0,
                                         std::max<std::int64_t>(samples - start, 0));
        start = std::min(start, samples);
    } else {
        plan.header.TraceConfig.SaveWindowOnly = saveWindowOnly;
    }
    plan.start = static_cast<std::int32_t>(start);
    plan.header.SampleCount = static_cast<std::int32_t>(count);
    const std::int64_t trigger = live.TriggerIndex;
    if (live.TriggerSeen == 0)
        return plan;
    if (trigger >= start && trigger < start + count) {
        plan.header.TriggerIndex = static_cast<std::int32_t>(trigger - start);
    } else {
        plan.header.TriggerSeen = 0;
        plan.header.TriggerIndex = 0;
    }
    return plan;
}
