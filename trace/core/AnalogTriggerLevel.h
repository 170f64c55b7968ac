// The analog trigger level as the drive compares it: the physical level in
// the raw units of the trigger source, stored in the trace parameter record.
#pragma once

#include "TraceSources.h"
#include "Wavetap.h"

// The raw value of `level` for the listed source at `position`: level /
// MaxValue x MaxCommData of the loaded record with that source's code,
// truncated. 0 when there is no such source or its MaxValue is 0.
int AnalogTriggerRawLevel(const STraceSourceTable& table, int position, double level);

// Stores that raw value (its low 16 bits) as the record's analog trigger level.
void WriteAnalogTriggerLevel(STraceParam& param, const STraceSourceTable& table, int position, double level);
