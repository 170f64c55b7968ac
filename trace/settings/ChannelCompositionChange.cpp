/*
 * Rewrites the channel layout in the configuration and clears the freed slots in both records, so
 * no setting of a former channel survives in a slot with a new use. Both Choose functions take the
 * counts as given; a caller asks DigitalCountAllowed beforehand.
 */
#include "ChannelCompositionChange.h"

#include "TraceParamFields.h"
#include "TraceSlotSources.h"

#include <algorithm>

using namespace wavetap;

bool DigitalCountAllowed(int analog, int digital) {
    // Three analog channels allow five digital ones, since 3 + 5 = 8, but not six.
    return digital == 0 ||
           (digital > 0 && analog >= 0 && analog < kTraceAnalogSlots && analog + digital <= kTraceSlots);
}

void ResetSlotsFrom(STraceConfig& config, STraceParam& param, int first) {
    first = std::clamp(first, 0, kTraceSlots);
    for (int i = first; i < kTraceSlots; ++i) {
        const auto s = static_cast<std::size_t>(i);
        config.SourceIndex[s] = 0;
        config.DigitalBlock[s] = 0;
        config.TriggerOn[s] = 0;
        config.TriggerEdge[s] = 0;
        if (i < kTraceAnalogSlots) {
            config.ChannelFunction[s] = 0;
            config.FilterTime[s] = 0;
            config.TriggerLevel[s] = 0;
            config.TriggerReserved[s] = 0;
            config.TriggerLevelPhys[s] = 0.0f;
            // Function and filter fields are numbered from 1, the bit fields below from 0.
            SetField(param, trace_field::chfnc(i + 1), 0);
            SetField(param, trace_field::lpft(i + 1), 0);
        }
        SetField(param, trace_field::bsrcpU(i), 0);
        SetField(param, trace_field::bsrcpL(i), 0);
        SetField(param, trace_field::dtlmsk(i), 0);
        SetField(param, trace_field::dtlptn(i), 0);
        SetField(param, trace_field::dtemsk(i), 0);
        SetField(param, trace_field::dteptn(i), 0);
    }
}

void ChooseAnalogCount(STraceConfig& config, STraceParam& param, int analog) {
    // Must run before AnalogCount is overwritten, as it needs the old count. Going from 3 to 2
    // clears from index 2; going from 2 to 4 also clears from 2, so the added channels start
    // empty.
    ResetSlotsFrom(config, param, std::min<int>(config.AnalogCount, analog));
    config.AnalogCount = static_cast<std::int16_t>(analog);
    config.DigitalCount = 0;
    for (int i = 0; i < kTraceSlots; ++i)
        config.ChannelKind[static_cast<std::size_t>(i)] = i < analog ? kChannelAnalog : kChannelUnused;
}

void ChooseDigitalCount(STraceConfig& config, STraceParam& param, int analog, int digital,
                        const SDigitalCatalog& catalog) {
    ResetSlotsFrom(config, param, std::min<int>(config.AnalogCount, analog));
    config.AnalogCount = static_cast<std::int16_t>(analog);
    config.DigitalCount = static_cast<std::int16_t>(digital);
    for (int i = std::max(analog, 0); i < kTraceSlots; ++i) {
        const auto s = static_cast<std::size_t>(i);
        // With 2 analog and 3 digital channels, indexes 2 to 4 become digital and 5 to 7 unused.
        if (i >= analog + digital) {
            config.ChannelKind[s] = kChannelUnused;
            continue;
        }
        config.ChannelKind[s] = kChannelDigital;
        const SDigitalTable* table = SlotDigitalTable(config, catalog, i);
        const SDigitalEntry* first = table ? DigitalEntryAt(*table, SDigitalPlace{0, 0}) : nullptr;
        config.DigitalBlock[s] = first ? first->FileNo : 0;
        config.SourceIndex[s] = first ? first->BitPosi : 0;
    }
}
