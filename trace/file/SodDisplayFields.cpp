/*
 * Makes the display settings of a decoded trace header usable before anything is drawn from them,
 * and tests whether its fixed-size texts are terminated. The text test only reports and leaves
 * refusal to the caller, while the hold step rewrites the header in place. The hold step compares
 * against SampleCount, so that count has to be checked beforehand.
 */
#include "SodDisplayFields.h"

#include "SamplingPeriod.h"
#include "ScaledSampleText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTimeDivCount = 14;
constexpr int kFallbackTimeDivIndex = 3; // 1000 ms
constexpr int kMaxGainIndex = 19;
constexpr int kMaxOffset = 800;
constexpr int kFullRangePosition = 0;
constexpr int kMaxPosition = 999;

template <std::size_t N> bool HasNul(const std::array<char, N>& field) {
    return std::find(field.begin(), field.end(), '\0') != field.end();
}

} // namespace

bool TraceConfigTextsTerminated(const STraceConfig& record) {
    return HasNul(record.TriggerLevelText) &&
           std::all_of(record.ChannelName.begin(), record.ChannelName.end(),
                       [](const auto& t) { return HasNul(t); }) &&
           std::all_of(record.ChannelAux.begin(), record.ChannelAux.end(),
                       [](const auto& t) { return HasNul(t); });
}

void HoldSodDisplayFields(SSodHeader& header) {
    STraceConfig& config = header.TraceConfig;
    // An index is replaced rather than clamped, since the nearest table end would be an arbitrary
    // period.
    if (config.SamplingIndex < 0 || config.SamplingIndex >= kSamplingPeriodCount)
        config.SamplingIndex = kFallbackSamplingIndex;
    if (config.TimeDivIndex < 0 || config.TimeDivIndex >= kTimeDivCount)
        config.TimeDivIndex = kFallbackTimeDivIndex;
    for (auto& gain : config.GainIndex)
        gain = std::clamp<std::int16_t>(gain, 0, kMaxGainIndex);
    for (auto& offset : config.Offset)
        offset = std::clamp<std::int16_t>(offset, 0, kMaxOffset);
    // Unlike gain and offset, a position of 1200 goes to 0, not to 999.
    for (auto& position : config.Position)
        if (position < 0 || position > kMaxPosition)
            position = kFullRangePosition;

    for (std::size_t k = 0; k < kSodAnalogSlots; ++k) {
        // Only bit 15 and the limited decimal count survive: 0x800C, signed with 12 decimals,
        // becomes 0x8009.
        const auto flags = static_cast<std::uint16_t>(header.ValueFormat[k] & 0x8000);
        header.ValueFormat[k] =
            static_cast<std::uint16_t>(flags | ValueFormatDecimals(header.ValueFormat[k]));
        // Infinity is caught here as well as NaN; either would spoil every value computed from the
        // raw samples.
        if (!std::isfinite(header.Scale[k]))
            header.Scale[k] = 1.0F;
        if (!std::isfinite(header.ScaleOffset[k]))
            header.ScaleOffset[k] = 0.0F;
    }
    // TriggerIndex keeps its value, so readers must test TriggerSeen first.
    if (header.TriggerIndex < 0 || header.TriggerIndex >= header.SampleCount)
        header.TriggerSeen = 0;
}
