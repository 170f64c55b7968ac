#include "AnalogTriggerLevel.h"

#include "TraceParamFields.h"
#include "TraceSourceLookup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

int AnalogTriggerRawLevel(const STraceSourceTable& table, int position, double level) {
    const STraceSource* listed = ListedSource(table, position);
    const STraceSource* source =
        listed ? SourceByCode(table, listed->SrcIndex, std::clamp(table.count, 0, kAnalogSources)) : nullptr;
    if (!source || source->MaxValue == 0.0f)
        return 0;
    const double raw = std::trunc(level / static_cast<double>(source->MaxValue) * source->MaxCommData);
    if (std::isnan(raw))
        return 0;
    return static_cast<int>(std::clamp(raw, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

void WriteAnalogTriggerLevel(STraceParam& param, const STraceSourceTable& table, int position, double level) {
    wavetap::SetField(param, wavetap::trace_field::atrglv,
                      static_cast<std::uint32_t>(AnalogTriggerRawLevel(table, position, level)));
}
