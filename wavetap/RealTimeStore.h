// The real-time store: how one block of 50 sample slots from one drive goes
// into the sample area, and the room check that keeps every block inside the
// channel, bank and bit arrays. Callers hold the store mutex around each call.
#pragma once

#include "Wavetap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace wavetap {

inline constexpr int kBlockSlots = 50;
inline constexpr int kBlockBytes = 2 + kBlockSlots * 8; // two flag bytes, then the slots
inline constexpr int kNoRoomSamples = 10;               // the room check's "at most 40 bytes"

// What the store needs of a capture's command block, copied when it starts
// so that the caller may change its block while the capture runs.
struct SStoreLayout {
    std::array<std::int32_t, 8> drive{};
    int analogCount = 0;
    int digitalCount = 0;
    std::array<std::int16_t, 4> format{};
    bool singleShot = false;

    static SStoreLayout From(const STrgCommand& command);
    int SlotsInUse() const { return analogCount + digitalCount; }
    // Counts the library can take: 0..4 analog and 0..8 digital slots, 1..8
    // in all.
    bool SlotCountsOk() const;
    // Besides, each slot in use names one drive, station 1..255. Station 0
    // and 256 are the broadcast address on the link: a slot without a drive
    // would reach every drive.
    bool SlotsNameDrives() const;
    // The distinct stations of the slots in use, in slot order. Only for a
    // layout whose slot counts are right.
    std::vector<int> DistinctStations() const;
    // The channel slot that carries the digital word, when there is one.
    bool IsDigitalWord(int channel) const { return channel == 3 && digitalCount > 0; }
};

// Where the store writes: the area, the bank entries and the digital areas
// (each may be null) of a capture whose channel buffers hold `bufferBytes`.
struct SStoreTarget {
    STraceArea* area = nullptr;
    std::int16_t* bank = nullptr;
    SDigitalArea* low = nullptr;
    SDigitalArea* high = nullptr;
    int bufferBytes = 0;
};

// The value stored for one raw channel word: format 11 converted through the
// parameter library (the raw value when that fails), any other format and
// the digital word sign-extended.
std::int32_t StoredSample(std::int16_t format, std::uint16_t raw, bool digitalWord);

// Per channel slot, the bits of its 16-bit word that `station` supplies: all
// or none for an analog slot; for the digital word bit k from the drive of
// digital slot k and the remaining bits from the first digital slot's drive.
std::array<std::uint16_t, 4> StationBits(const SStoreLayout& layout, int station);

// The room check (CTrgAcs::ShiftRingBuffer): makes room for `slots` sample
// slots behind the newest sample by the half-buffer shift, which keeps the
// newest half; only where a shift cannot make room (an area too small for
// half of it and the slots) by a reset. Either raises 0x1000 for the step and
// 0x2000 after it. A single-shot capture is full instead: *full becomes 1,
// nothing moves, and the result is false.
bool ShiftRingBuffer(const SStoreTarget& target, const SStoreLayout& layout, int slots, std::int32_t* full);

// Stores one block of `station` (the 400 sample bytes of a reply, after its
// two flag bytes), or a gap block when `block` is null. With `lastOfRound`
// the area's indexes advance by the block's 50 slots, published after the
// samples. The caller has made room (ShiftRingBuffer); false when the block
// does not fit, and then nothing is written.
bool StoreBlock(const SStoreTarget& target, const SStoreLayout& layout, int station,
                const std::uint8_t* block, bool lastOfRound);

} // namespace wavetap
