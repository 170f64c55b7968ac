// The trigger choice a triggered capture starts from: one analog slot, or
// digital conditions, never both and never none.
#pragma once

#include "TraceConfig.h"
#include "Wavetap.h"

enum TriggerSourceCheck : int {
    kTriggerSourceOk = 0,
    kTriggerSourceMissing = -1, // no slot is a trigger source
    kTriggerSourceMixed = -2,   // an analog and a digital slot both are
};

// Checks the TriggerOn flags of `config`'s analog and digital slots and sets
// the trigger source bits of `param` (byte 2) to match: an analog trigger
// sets source 1, a digital one source 2 with the analog channel bits
// cleared. A mixed choice returns with the analog bits already set.
int CheckTriggerSource(const STraceConfig& config, STraceParam& param);

// The language pack's message for a failed check, 0 for kTriggerSourceOk.
inline constexpr unsigned kMsgNoTriggerSource = 14141;
inline constexpr unsigned kMsgMixedTriggerSources = 14142;
unsigned TriggerSourceMessage(int check);

// A post-trigger count held to what a triggered capture of `triggerSamples`
// samples can take, 0..triggerSamples - 1 (0 for no samples): a count from a
// trace file reaches the drive's 16-bit field unwrapped.
int HeldPostTrigger(int postTrigger, int triggerSamples);
