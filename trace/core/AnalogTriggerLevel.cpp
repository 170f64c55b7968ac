/*
 * Converts a trigger level in a source's own units to a signed 16-bit raw count and stores it in
 * the trace record, falling back to 0 when no source is found.
 */
#include "AnalogTriggerLevel.h"

#include "TraceParamFields.h"
#include "TraceSourceLookup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int AnalogTriggerSourceLevel(const STraceSource& source, double level) {
    if (source.MaxValue == 0.0f || std::isnan(level))
        return 0;
    // std::clamp needs low <= high, which a negative MaxValue could reverse.
    const auto low = static_cast<double>(std::min(source.MinValue, source.MaxValue));
    const auto high = static_cast<double>(std::max(source.MinValue, source.MaxValue));
    const double held = std::clamp(level, low, high);
    // Truncates toward zero: with MaxValue 10 and MaxCommData 8192, level 2.5 gives 2048.
    const double raw = std::trunc(held / static_cast<double>(source.MaxValue) * source.MaxCommData);
    if (std::isnan(raw))
        return 0;
    return static_cast<int>(std::clamp(raw, static_cast<double>(INT16_MIN), static_cast<double>(INT16_MAX)));
}

int AnalogTriggerRawLevel(const STraceSourceTable& table, int position, double level) {
    const STraceSource* listed = ListedSource(table, position);
    const STraceSource* source =
        listed ? SourceByCode(table, listed->SrcIndex, std::clamp(table.count, 0, kAnalogSources)) : nullptr;
    return source ? AnalogTriggerSourceLevel(*source, level) : 0;
}

void WriteAnalogTriggerLevel(STraceParam& param, const STraceSourceTable& table, int position, double level) {
    // A negative level reaches SetField as two's complement: -1 becomes 0xFFFFFFFF.
    wavetap::SetField(param, wavetap::trace_field::atrglv,
                      static_cast<std::uint32_t>(AnalogTriggerRawLevel(table, position, level)));
}
