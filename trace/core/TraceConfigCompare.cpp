/*
 * Compares two records field by field and stops at the first difference: the single fields first,
 * then the arrays of eight slots, then those of the four analog slots. The arrays are walked in
 * full whatever the counts say, so a differing leftover value in an unconfigured slot also makes
 * the records differ.
 */
#include "TraceConfigCompare.h"

bool IsTraceConfigUnchanged(const STraceConfig& edit, const STraceConfig& live) {
    if (edit.AnalogCount != live.AnalogCount || edit.DigitalCount != live.DigitalCount ||
        edit.SamplingIndex != live.SamplingIndex || edit.PostTrigger != live.PostTrigger ||
        edit.SaveWindowOnly != live.SaveWindowOnly || edit.CaptureMode != live.CaptureMode ||
        TraceConfigText(edit.TriggerLevelText) != TraceConfigText(live.TriggerLevelText))
        return false;
    for (std::size_t slot = 0; slot < kTraceSlots; ++slot) {
        // Bytes behind a text's NUL do not count: two names that read "A" are equal even when old
        // characters after the NUL differ.
        if (edit.ChannelKind[slot] != live.ChannelKind[slot] ||
            edit.SourceIndex[slot] != live.SourceIndex[slot] ||
            edit.DigitalBlock[slot] != live.DigitalBlock[slot] ||
            edit.TriggerOn[slot] != live.TriggerOn[slot] ||
            edit.TriggerEdge[slot] != live.TriggerEdge[slot] ||
            edit.ConnectionNo[slot] != live.ConnectionNo[slot] ||
            edit.DriveType[slot] != live.DriveType[slot] ||
            TraceConfigText(edit.ChannelAux[slot]) != TraceConfigText(live.ChannelAux[slot]) ||
            TraceConfigText(edit.ChannelName[slot]) != TraceConfigText(live.ChannelName[slot]))
            return false;
    }
    // These arrays have four elements, so the loop above, which runs to eight, would read past
    // their ends.
    for (std::size_t slot = 0; slot < kTraceAnalogSlots; ++slot) {
        // Written as a negated equality so that an unordered pair differs.
        if (edit.ChannelFunction[slot] != live.ChannelFunction[slot] ||
            edit.FilterTime[slot] != live.FilterTime[slot] ||
            edit.TriggerLevel[slot] != live.TriggerLevel[slot] ||
            !(edit.TriggerLevelPhys[slot] == live.TriggerLevelPhys[slot]) ||
            edit.TriggerReserved[slot] != live.TriggerReserved[slot])
            return false;
    }
    return true;
}
