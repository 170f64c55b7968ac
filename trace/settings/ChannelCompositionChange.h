// Changing a trace's channel composition in a configuration being edited,
// together with the trace parameter record the edit goes with: the counts,
// the slot kinds, and the settings of the slots the change frees. The
// source page and the composition page change the composition through these.
#pragma once

#include "TraceConfig.h"
#include "TraceSources.h"
#include "Wavetap.h"

// Whether `digital` channels may go with `analog` ones: none always; with
// four analog channels nothing else; otherwise up to eight in all.
bool DigitalCountAllowed(int analog, int digital);

// Clears the sources, trigger settings and channel processing of slots
// `first`..8 (index), and in the parameter record the function and filter of
// channels first+1..4 and the bit sources and digital trigger bits first..7.
// The same index serves the analog channels and the digital bits: the capture
// start derives the digital bits afresh from the configuration.
void ResetSlotsFrom(STraceConfig& config, STraceParam& param, int first);

// `analog` analog channels and no digital one: the slots from the smaller of
// the old and new analog count on are cleared.
void ChooseAnalogCount(STraceConfig& config, STraceParam& param, int analog);

// `digital` digital channels after `analog` analog ones. Every slot from the
// smaller of the record's and the given analog count on is cleared, and each
// digital slot starts on the first signal of the first block of its drive
// type's table (zero when the table has none).
void ChooseDigitalCount(STraceConfig& config, STraceParam& param, int analog, int digital,
                        const SDigitalCatalog& catalog);
