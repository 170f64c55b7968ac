// What a channel slot of a trace configuration records, looked up in the
// catalogue of the slot's drive type. Slots here are indexes 0..7.
#pragma once

#include "TraceConfig.h"
#include "TraceSourceLookup.h"
#include "TraceSources.h"
#include "Wavetap.h"

#include <optional>

// The slot's drive type as a catalogue index, when it is one.
std::optional<int> SlotScopeType(const STraceConfig& config, int slot);

// The analog source of an analog slot (0..3): the listed source at its
// SourceIndex in its drive type's table; null for any other slot or when
// there is no such source.
const STraceSource* AnalogSlotSource(const STraceConfig& config, const SAnalogCatalog& catalog, int slot);

// A digital slot's signal pair: FileNo in DigitalBlock, BitPosi in
// SourceIndex. Nothing for another kind of slot or a bit position above 15,
// which no status word has.
struct SDigitalPair {
    int fileNo = 0;
    int bitPosi = 0;
};
std::optional<SDigitalPair> DigitalSlotPair(const STraceConfig& config, int slot);

// The digital table of the slot's drive type; null when the type is none.
const SDigitalTable* SlotDigitalTable(const STraceConfig& config, const SDigitalCatalog& catalog, int slot);

// Writes the DataFormat of each analog slot's source into the command
// block's Format of that slot; other slots keep theirs.
void WriteSourceFormats(const STraceConfig& config, const SAnalogCatalog& catalog, STrgCommand& command);

// The channel source of each analog slot 1..AnalogCount (at most 4) into
// `param`: its source's code, 0 for a slot without a listed source. A
// capture samples what the live record names, also after a trace file set it.
void WriteChannelSources(const STraceConfig& config, const SAnalogCatalog& catalog, STraceParam& param);
