// The digital split: spreads the bits of a channel's digital words over the
// 16 bit arrays of the area and points the low and high digital areas at
// them.
#include "Log.h"
#include "SharedCells.h"
#include "TrgAcs.h"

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
    // New arrays are zeroed already: storing only their ones leaves the pages
    // of a bit that never rises untouched, so they take no memory.
    for (int32_t i = 0, index = start; i < samples; ++i) {
        const auto word = static_cast<uint32_t>(LoadSample(source, index));
        for (int k = 0; k < kBitArrays; ++k) {
            const auto bit = static_cast<uint8_t>((word >> k) & 1u);
            if (bit != 0 || !fresh)
                StoreBit(acs.CurrentBits[k], index, bit);
        }
        if (++index >= capacity)
            index = 0;
    }
    for (int k = 0; k < 8; ++k) {
        low->Bits[k] = acs.CurrentBits[k];
        high->Bits[k] = acs.CurrentBits[8 + k];
    }
    return 1;
}
