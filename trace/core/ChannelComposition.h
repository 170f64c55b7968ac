// The digital part of a trace parameter record, derived from a trace
// configuration: the four digital trigger bytes (level mask and pattern, edge
// mask and pattern; bit k for digital slot k) and the bit-source bytes 15..22
// (byte 15 + k: status word << 4 | bit). The capture start runs
// SyncDigitalTrigger and then ClearUnusedDigitalBits on the live record; the
// trigger page sets one slot's condition with the two setters on the working
// copy. Each routine works only on the records it is given.
//
// Slots are numbered 1..8; the first AnalogCount are analog, the next
// DigitalCount digital, so slot d is digital slot k = d - AnalogCount - 1.
#pragma once

#include "TraceConfig.h"
#include "Wavetap.h"

// For every digital slot: its bit source, then its trigger bits from
// TriggerOn and TriggerEdge (off: all four clear; edge 1 rising, 2 falling;
// 3 level low, 4 level high; any other edge leaves them as they were).
void SyncDigitalTrigger(const STraceConfig& config, STraceParam& param);

// With DigitalCount n in 0..7, clears the bit sources and trigger bits of
// digital slots n..7; any other count changes nothing.
void ClearUnusedDigitalBits(const STraceConfig& config, STraceParam& param);

// Sets slot d's edge mask and pattern bits (non-zero sets) and clears its
// level bits; the level setter does the reverse. Nothing happens unless the
// configuration has a digital slot and d names a digital index 0..7.
void SetDigitalEdgeBits(const STraceConfig& config, STraceParam& param, int slot, int mask, int pattern);
void SetDigitalLevelBits(const STraceConfig& config, STraceParam& param, int slot, int mask, int pattern);

// Slot d's bit source: upper << 4 | lower, each a nibble, under the same rule.
void SetBitSource(const STraceConfig& config, STraceParam& param, int slot, int upper, int lower);
