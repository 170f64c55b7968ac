// What a usable trace configuration record is: its defaults, the ranges its
// counts and table indexes must keep, and how a record that breaks them is
// put right. SPLOTER.SIT and trace files come from disk, where anything can
// stand; nothing may index a table with a value from there unchecked.
#pragma once

#include "TraceConfig.h"

// Writes the defaults into `record`: three analog channels on sources 16, 18
// and 8 at offsets 20, 203 and 396, no digital channel, 99 samples after the
// trigger, every slot on connection entry 1 and drive type 0. Only these
// fields are set; every other field keeps its value. Returns 1.
int SetDefaultTraceConfig(STraceConfig& record);

// The counts fit (AnalogCount 0..4 and DigitalCount 0..8, read as unsigned,
// at most 8 together) and every field that later indexes a table is inside
// it: ChannelKind 0..2, ConnectionNo 0..32 (0: no entry) and DriveType 0..8;
// and every TriggerLevelPhys is a finite number (a finite level beyond its
// source's range is held to the range when a capture sends it).
bool TraceConfigInRange(const STraceConfig& record);

// The defaults over a record that is not in range, and what the defaults
// leave out of range (the kinds of slots 4..8) made unused and a level that
// is no number made 0, so that the record is in range afterwards.
void RestoreTraceConfigDefaults(STraceConfig& record);

// Ends every text field with a NUL at its last byte at the latest, so a
// reader that stops at the NUL stays inside the field.
void TerminateTraceConfigTexts(STraceConfig& record);
