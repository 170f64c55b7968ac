/*
 * Resolves a trace slot to its record in the catalogues and copies what it finds into a command
 * block or a parameter record. SlotScopeType is the gate: a catalogue is indexed only with a type
 * it has accepted. AnalogSlotSource adds the channel-kind test and the list lookup, and both
 * writers go through it. A slot that cannot be resolved gives null or nullopt, which the callers
 * must test.
 */
#include "TraceSlotSources.h"

#include "TraceParamFields.h"

#include <algorithm>

std::optional<int> SlotScopeType(const STraceConfig& config, int slot) {
    if (slot < 0 || slot >= kTraceSlots)
        return std::nullopt;
    const int type = config.DriveType[static_cast<std::size_t>(slot)];
    if (type < 0 || type >= kScopeTypes)
        return std::nullopt;
    return type;
}

const STraceSource* AnalogSlotSource(const STraceConfig& config, const SAnalogCatalog& catalog, int slot) {
    // The range test has to stay first: it ends the condition before ChannelKind is indexed with a
    // slot outside the array.
    if (slot < 0 || slot >= kTraceAnalogSlots ||
        config.ChannelKind[static_cast<std::size_t>(slot)] != kChannelAnalog)
        return nullptr;
    const std::optional<int> type = SlotScopeType(config, slot);
    if (!type)
        return nullptr;
    return ListedSource(catalog[static_cast<std::size_t>(*type)],
                        config.SourceIndex[static_cast<std::size_t>(slot)]);
}

std::optional<SDigitalPair> DigitalSlotPair(const STraceConfig& config, int slot) {
    if (slot < 0 || slot >= kTraceSlots)
        return std::nullopt;
    const auto i = static_cast<std::size_t>(slot);
    if (config.ChannelKind[i] != kChannelDigital || config.SourceIndex[i] > 15)
        return std::nullopt;
    return SDigitalPair{config.DigitalBlock[i], config.SourceIndex[i]};
}

const SDigitalTable* SlotDigitalTable(const STraceConfig& config, const SDigitalCatalog& catalog, int slot) {
    const std::optional<int> type = SlotScopeType(config, slot);
    return type ? &catalog[static_cast<std::size_t>(*type)] : nullptr;
}

void WriteSourceFormats(const STraceConfig& config, const SAnalogCatalog& catalog, STrgCommand& command) {
    for (int slot = 0; slot < kTraceAnalogSlots; ++slot)
        if (const STraceSource* source = AnalogSlotSource(config, catalog, slot))
            command.Format[slot] = source->DataFormat;
}

void WriteChannelSources(const STraceConfig& config, const SAnalogCatalog& catalog, STraceParam& param) {
    // A negative AnalogCount becomes 0 and writes nothing. With AnalogCount 2, slots 0 and 1 are
    // written and the fields of slots 2 and 3 keep what param held.
    const int slots = std::clamp<int>(config.AnalogCount, 0, kTraceAnalogSlots);
    for (int slot = 0; slot < slots; ++slot) {
        const STraceSource* source = AnalogSlotSource(config, catalog, slot);
        // The chsel fields are numbered from 1, slots from 0. Writing 0 for an unresolved slot
        // replaces a code that an earlier configuration left there.
        wavetap::SetField(param, wavetap::trace_field::chsel(slot + 1),
                          source != nullptr ? source->SrcIndex : 0);
    }
}
