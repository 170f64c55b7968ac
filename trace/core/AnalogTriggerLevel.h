// The analog trigger level as the drive compares it: the physical level in
// the raw units of the trigger source, stored in the trace parameter record.
#pragma once

#include "TraceSources.h"
#include "Wavetap.h"

// The raw value of `level` on `source`, as the drive's signed 16-bit level
// field takes it: the level held to the source's range (MinValue..MaxValue),
// then level / MaxValue x MaxCommData truncated, held to -32768..32767. A
// level outside the range is never wrapped to another. 0 when MaxValue is 0
// or the level is no number.
int AnalogTriggerSourceLevel(const STraceSource& source, double level);

// The same for the listed source at `position`, through the loaded record
// with that source's code. 0 when there is no such source.
int AnalogTriggerRawLevel(const STraceSourceTable& table, int position, double level);

// Stores that raw value (its low 16 bits) as the record's analog trigger level.
void WriteAnalogTriggerLevel(STraceParam& param, const STraceSourceTable& table, int position, double level);
