// The fields of a loaded trace file that only shape how it is shown. A value
// out of range there has a fallback, so it is held in range rather than the
// file refused; everything that indexes a table or a buffer is checked, and
// refused, before.
#pragma once

#include "SodHeader.h"

// The record's texts each end in a NUL inside their field.
bool TraceConfigTextsTerminated(const STraceConfig& record);

// SamplingIndex and TimeDivIndex outside their tables become the 10 ms and
// 1000 ms entries; gains, offsets and positions are held to their ranges (a
// position beyond them is the full range, as the plot reads it anyway); a
// ValueFormat with more than 9 decimals gets 9; a scale that is not a number
// becomes 1 and such an offset 0; a trigger index outside the samples clears
// TriggerSeen.
void HoldSodDisplayFields(SSodHeader& header);
