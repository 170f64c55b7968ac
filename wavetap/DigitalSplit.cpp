// The digital split: spreads the bits of a channel's digital words over the
// 16 bit arrays of the area and points the low and high digital areas at
// them.
#include "Log.h"
#include "SharedCells.h"
#include "TrgAcs.h"

#include <algorithm>
#include <cstdlib>

using namespace wavetap;

namespace {

// Makes the 16 bit arrays of area id of a kind anew, zeroed, as the arrays
// split from now on. False (and none kept) on out of memory.
bool MakeBitArrays(CTrgAcs& acs, bool realTime, int id, int32_t capacity) {
    acs.FreeBitArrays(realTime, id);
    auto& table = realTime ? acs.RealBits : acs.HstBits;
    bool allocated = true;
    for (int k = 0; k < kBitArrays; ++k) {
        table[k][id - 1] = static_cast<uint8_t*>(std::calloc(1, static_cast<std::size_t>(capacity)));
        allocated = allocated && table[k][id - 1];
    }
    if (!allocated) {
        acs.FreeBitArrays(realTime, id);
        return false;
    }
    for (int k = 0; k < kBitArrays; ++k)
        acs.CurrentBits[k] = table[k][id - 1];
    acs.CurrentBitsHeld = 0;
    (realTime ? acs.RealBitsCapacity : acs.HstBitsCapacity)[id - 1] = capacity;
    acs.CurrentBitsCapacity = capacity;
    return true;
}

bool IndexInside(int32_t index, int32_t capacity) {
    return index >= 0 && index < capacity;
}

} // namespace

extern "C" int TrgDigitalMemSeparation(STraceArea* area, int16_t channel, SDigitalArea* low,
                                       SDigitalArea* high) {
    LogEntry("TrgDigitalMemSeparation");
    (void)writeLog("CTrgAcs:Start_DigitalMemSeparation", -12);
    if (!area || !low || !high)
        return 0;
    CTrgAcs& acs = TheTrgAcs();
    std::lock_guard lock(acs.StoreMutex());

    const int32_t capacity = area->Capacity;
    const int32_t start = ReadIndex(area->Start);
    const int32_t write = ReadIndex(area->Write);
    const int32_t count = ReadIndex(area->Count);
    if (capacity <= 0 || !IndexInside(start, capacity) || !IndexInside(write, capacity) || count < 0 ||
        count > capacity)
        return 0;
    const int32_t* source = area->Data[channel >= 1 && channel <= 3 ? channel - 1 : 3];
    if (!source)
        return 0;

    // Fresh digital areas (a new capture) or arrays of another size get new
    // arrays for this area.
    const bool fresh = low->Capacity == 0 || acs.CurrentBitsCapacity != capacity;
    if (fresh) {
        const char letter = area->Name[0];
        const int id = AreaIdOfName(area->Name, letter);
        if (id == 0 || (letter != 'R' && letter != 'S'))
            return 0;
        const bool realTime = letter == 'R';
        (realTime ? acs.ResumeReal : acs.ResumeHst).store(0, std::memory_order_release);
        acs.SearchReal = realTime ? 1 : 0;
        if (!MakeBitArrays(acs, realTime, id, capacity)) {
            acs.SetError(WAVETAP_ERROR_OUT_OF_MEMORY);
            return 0;
        }
        low->Capacity = capacity;
        high->Capacity = capacity;
    }
    for (uint8_t* bits : acs.CurrentBits)
        if (!bits)
            return 0;

    int32_t samples = 0;
    if (write > start)
        samples = write - start + 1;
    else if (write != 0 || start != 0)
        samples = std::min(write + 1 + capacity - start, capacity);

    for (SDigitalArea* digital : {low, high}) {
        PublishIndex(digital->Start, start);
        PublishIndex(digital->Write, write);
        PublishIndex(digital->Count, count);
    }
    // Samples split into these arrays before stay as they are while nothing
    // moved them: a live capture splits each new block, not its whole area.
    const uint32_t moves = acs.SampleMoves.load(std::memory_order_acquire);
    const bool extends = !fresh && acs.SplitSource == source && acs.SplitStart == start &&
                         acs.SplitMoves == moves && acs.SplitSamples <= samples;
    const int32_t from = extends ? acs.SplitSamples : 0;
    acs.SplitSource = source;
    acs.SplitStart = start;
    acs.SplitSamples = samples;
    acs.SplitMoves = moves;

    // An array zero throughout (new, or one no split stored a set bit in) is
    // left alone in a page's worth of samples where its bit never rises, so
    // those pages stay untouched and take no memory. Within a stretch the
    // stores do not branch on the bit.
    const uint32_t held = acs.CurrentBitsHeld;
    constexpr int32_t kStretch = 4096;
    for (int32_t i = from; i < samples; i += kStretch) {
        const int32_t end = std::min(i + kStretch, samples);
        const int32_t first = (start + i) % capacity;
        uint32_t rising = 0;
        for (int32_t n = i, index = first; n < end; ++n, index = index + 1 < capacity ? index + 1 : 0)
            rising |= static_cast<uint32_t>(LoadSample(source, index));
        const uint32_t written = rising | held;
        acs.CurrentBitsHeld |= rising & ((1u << kBitArrays) - 1u);
        for (int k = 0; k < kBitArrays; ++k) {
            if (((written >> k) & 1u) == 0)
                continue;
            uint8_t* bits = acs.CurrentBits[k];
            for (int32_t n = i, index = first; n < end; ++n, index = index + 1 < capacity ? index + 1 : 0)
                StoreBit(bits, index,
                         static_cast<uint8_t>((static_cast<uint32_t>(LoadSample(source, index)) >> k) & 1u));
        }
    }
    for (int k = 0; k < 8; ++k) {
        low->Bits[k] = acs.CurrentBits[k];
        high->Bits[k] = acs.CurrentBits[8 + k];
    }
    return 1;
}
