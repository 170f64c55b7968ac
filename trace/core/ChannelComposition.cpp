/*
 * Turns the digital channels of a trace configuration into bits of the drive's parameter record.
 * Each slot setter first maps its slot number to a digital index and leaves the record alone when
 * there is none. SyncDigitalTrigger walks the configured slots through those setters, while
 * ClearUnusedDigitalBits writes straight to the indices from DigitalCount up. The two never write
 * the same index, because a walked slot's index stays below DigitalCount.
 */
#include "ChannelComposition.h"

#include "TraceParamFields.h"

#include <algorithm>
#include <optional>

namespace {

using wavetap::SetField;
namespace field = wavetap::trace_field;

constexpr int kDigitalBits = 8;

// The digital index of slot d, when the configuration has one there.
std::optional<int> digitalIndex(const STraceConfig& config, int slot) {
    // With AnalogCount 3, slot 4 gives k = 0 and slot 8 gives k = 4; slot 3 gives -1 and is
    // refused below.
    const int k = slot - config.AnalogCount - 1;
    if (config.DigitalCount < 1 || k < 0 || k >= kDigitalBits)
        return std::nullopt;
    return k;
}

// Writes all four bits of index k on every call, so that no bit of an earlier condition survives a
// change from edge to level or back.
void setConditionBits(STraceParam& param, int k, bool edgeMask, bool edgePattern, bool levelMask,
                      bool levelPattern) {
    SetField(param, field::dtemsk(k), edgeMask);
    SetField(param, field::dteptn(k), edgePattern);
    SetField(param, field::dtlmsk(k), levelMask);
    SetField(param, field::dtlptn(k), levelPattern);
}

void setBitSourceAt(STraceParam& param, int k, int upper, int lower) {
    SetField(param, field::bsrcpU(k), static_cast<std::uint32_t>(upper));
    SetField(param, field::bsrcpL(k), static_cast<std::uint32_t>(lower));
}

} // namespace

void SetDigitalEdgeBits(const STraceConfig& config, STraceParam& param, int slot, int mask, int pattern) {
    if (const std::optional<int> k = digitalIndex(config, slot))
        setConditionBits(param, *k, mask != 0, pattern != 0, false, false);
}

void SetDigitalLevelBits(const STraceConfig& config, STraceParam& param, int slot, int mask, int pattern) {
    if (const std::optional<int> k = digitalIndex(config, slot))
        setConditionBits(param, *k, false, false, mask != 0, pattern != 0);
}

void SetBitSource(const STraceConfig& config, STraceParam& param, int slot, int upper, int lower) {
    if (const std::optional<int> k = digitalIndex(config, slot))
        setBitSourceAt(param, *k, upper, lower);
}

void SyncDigitalTrigger(const STraceConfig& config, STraceParam& param) {
    // A record whose counts exceed the slots (a damaged file) still names
    // no slot beyond the eighth.
    const int slots = std::min(config.AnalogCount + config.DigitalCount, kTraceSlots);
    for (int d = 1; d <= slots; ++d) {
        const auto i = static_cast<std::size_t>(d - 1);
        if (config.ChannelKind[i] != kChannelDigital)
            continue;
        // Comes before the trigger test, so a channel whose trigger is off still gets its bit
        // source.
        SetBitSource(config, param, d, config.DigitalBlock[i], config.SourceIndex[i]);
        if (config.TriggerOn[i] == 0) {
            // This one call also clears the level bits, since the edge setter passes false for
            // both of them.
            SetDigitalEdgeBits(config, param, d, 0, 0);
            continue;
        }
        switch (config.TriggerEdge[i]) {
        case 1:
            SetDigitalEdgeBits(config, param, d, 1, 1);
            break;
        case 2:
            SetDigitalEdgeBits(config, param, d, 1, 0);
            break;
        case 3:
            // The mask bit selects the condition and the pattern bit gives its direction, so level
            // low is mask 1 with pattern 0.
            SetDigitalLevelBits(config, param, d, 1, 0);
            break;
        case 4:
            SetDigitalLevelBits(config, param, d, 1, 1);
            break;
        default: // no condition chosen: the bits stay as they were
            break;
        }
    }
}

void ClearUnusedDigitalBits(const STraceConfig& config, STraceParam& param) {
    const int n = config.DigitalCount;
    // A count of 8 leaves no index to clear; a count of 0 passes and clears all eight.
    if (n < 0 || n >= kDigitalBits)
        return;
    for (int k = n; k < kDigitalBits; ++k) {
        setBitSourceAt(param, k, 0, 0);
        setConditionBits(param, k, false, false, false, false);
    }
}
