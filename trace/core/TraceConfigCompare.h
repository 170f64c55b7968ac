// Whether the settings pages' working copy differs from the live record in
// anything that changes what a capture records. Display fields (TimeDivIndex,
// GainIndex, Offset, Position) and the trigger value written when a capture
// ends (TriggerLevelValue) are left out: changing them needs no new capture.
#pragma once

#include "TraceConfig.h"

// True when `edit` equals `live` in every compared field. Texts compare up
// to their NUL; TriggerLevelPhys differs when unequal or unordered, so a NaN
// on either side counts as a change.
bool IsTraceConfigUnchanged(const STraceConfig& edit, const STraceConfig& live);
