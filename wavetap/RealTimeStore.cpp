/*
 * Places the 50-slot blocks of one or more drives side by side in a trace area and makes room when
 * the area runs out. ShiftRingBuffer comes first and may move or empty the area; StoreBlock then
 * takes its position from the area's indexes. Those indexes stay put until the last block of a
 * round, so the blocks of a round land on the same 50 positions. StationBits decides which
 * channels and bits a block may touch, and StoredSample turns a raw word into the stored value.
 * The layout must have passed SlotCountsOk, since its counts index the drive array.
 */
#include "RealTimeStore.h"

#include "ByteOrder.h"
#include "RingBookkeeping.h"
#include "SharedCells.h"
#include "TrgAcs.h"
#include "ValueFormat.h"

#include <algorithm>
#include <cmath>

namespace wavetap {
namespace {

constexpr unsigned short kTraceFormat = 11;

// Cells are read and written relaxed, also by the library's own moves:
// readers load them while the store runs.
template <class T> void Put(T& cell, T value) {
    StoreShared(cell, value, std::memory_order_relaxed);
}
template <class T> T Get(const T& cell) {
    return LoadShared(cell, std::memory_order_relaxed);
}
void Publish(int32_t& index, int32_t value) {
    PublishIndex(index, value);
}

// A slot is 8 bytes, four little-endian words: slot 2, channel 3 is read at byte 8 * 2 + 2 * 3 =
// 22.
std::uint16_t Word(const std::uint8_t* block, int slot, int channel) {
    return drivecall::GetU16LE(std::span(block, 8 * kBlockSlots),
                               static_cast<std::size_t>(8 * slot + 2 * channel));
}

void SetIndexes(SDigitalArea* digital, std::int32_t start, std::int32_t write, std::int32_t count) {
    if (!digital)
        return;
    Publish(digital->Start, start);
    Publish(digital->Write, write);
    Publish(digital->Count, count);
}

void ShiftBits(SDigitalArea* digital, int keep, int shift) {
    if (!digital)
        return;
    const int capacity = Get(digital->Capacity);
    for (std::uint8_t* bits : digital->Bits) {
        if (!bits)
            continue; // no split has made the arrays yet
        // The digital area has its own Capacity, so the source index is checked against that and
        // not against the sample area's.
        for (int i = 0; i < keep && i + shift < capacity; ++i)
            Put(bits[i], Get(bits[i + shift]));
    }
}

// Empties the indexes before the bank entries are cleared. The samples themselves keep their old
// values, but with Count 0 none of them counts as stored.
void Reset(const SStoreTarget& target) {
    STraceArea& area = *target.area;
    Publish(area.Count, 0);
    Publish(area.Write, 0);
    Publish(area.Start, 0);
    SetIndexes(target.low, 0, 0, 0);
    SetIndexes(target.high, 0, 0, 0);
    if (target.bank)
        for (int i = 0; i < Get(area.Capacity); ++i)
            Put(target.bank[i], std::int16_t{0});
}

// Moves `keep` samples from index `shift` down to index 0. The ranges may overlap: copying upwards
// reads each cell before it is overwritten, because the source lies above the destination. The
// caller guarantees shift > 0.
void Shift(const SStoreTarget& target, int keep, int shift) {
    STraceArea& area = *target.area;
    for (std::int32_t* data : area.Data)
        if (data)
            for (int i = 0; i < keep; ++i)
                Put(data[i], Get(data[i + shift]));
    if (target.bank)
        for (int i = 0; i < keep; ++i)
            Put(target.bank[i], Get(target.bank[i + shift]));
    ShiftBits(target.low, keep, shift);
    ShiftBits(target.high, keep, shift);
    const std::int32_t write = keep - 1;
    // Count first: a reader that sees the new Count finds samples below it.
    Publish(area.Count, write + 1);
    Publish(area.Write, write);
    Publish(area.Start, 0);
    SetIndexes(target.low, 0, write, write + 1);
    SetIndexes(target.high, 0, write, write + 1);
}

} // namespace

SStoreLayout SStoreLayout::From(const STrgCommand& command) {
    SStoreLayout layout;
    std::copy(std::begin(command.Drive), std::end(command.Drive), layout.drive.begin());
    std::copy(std::begin(command.Format), std::end(command.Format), layout.format.begin());
    layout.analogCount = command.AnalogCount;
    layout.digitalCount = command.DigitalCount;
    layout.singleShot = command.SingleShot != 0;
    return layout;
}

bool SStoreLayout::SlotCountsOk() const {
    // Each count is checked before the sum: 4 analog and 8 digital slots pass singly, but their 12
    // slots exceed the 8 entries of `drive`.
    return analogCount >= 0 && analogCount <= 4 && digitalCount >= 0 && digitalCount <= 8 &&
           SlotsInUse() >= 1 && SlotsInUse() <= static_cast<int>(drive.size());
}

bool SStoreLayout::SlotsNameDrives() const {
    // The counts are tested first because they set the end of the range that is scanned.
    return SlotCountsOk() && std::all_of(drive.begin(), drive.begin() + SlotsInUse(),
                                         [](std::int32_t station) { return station >= 1 && station <= 255; });
}

// Gives a drive that fills several slots one entry, so it is addressed once: slots 3, 3, 7 give 3,
// 7.
std::vector<int> SStoreLayout::DistinctStations() const {
    std::vector<int> stations;
    for (int slot = 0; slot < SlotsInUse(); ++slot) {
        const int station = drive[static_cast<std::size_t>(slot)];
        if (std::find(stations.begin(), stations.end(), station) == stations.end())
            stations.push_back(station);
    }
    return stations;
}

std::int32_t StoredSample(std::int16_t format, std::uint16_t raw, bool digitalWord) {
    const auto value = static_cast<std::int16_t>(raw);
    if (format != kTraceFormat || digitalWord)
        return value;
    double converted = 0;
    if (convertParaValue(kTraceFormat, value, &converted, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0) !=
        0)
        return value;
    const short decimals = getDecimals(kTraceFormat);
    if (decimals < 0)
        return value;
    // Format 11 is kept as a fixed-point integer, cut towards zero: 12.5 with one decimal becomes
    // 125, and -1.29 becomes -12.
    const double scaled = std::trunc(converted * std::pow(10.0, decimals));
    // Written as a negated test so that NaN fails it too; casting NaN or a value outside the int32
    // range would be undefined.
    if (!(scaled >= INT32_MIN && scaled <= INT32_MAX))
        return value;
    return static_cast<std::int32_t>(scaled);
}

std::array<std::uint16_t, 4> StationBits(const SStoreLayout& layout, int station) {
    std::array<std::uint16_t, 4> bits{};
    for (int c = 0; c < 4; ++c) {
        // The digital test goes first, so with four analog slots and a digital one channel 3 still
        // holds the digital word.
        if (layout.IsDigitalWord(c)) {
            const int first = layout.analogCount;
            // Starts with all 16 bits or none, which settles the bits above the digital slots; the
            // loop then decides bits 0 to digitalCount - 1. With one analog slot and drives 5, 5,
            // 7, station 5 gets 0xFFFD and station 7 gets 0x0002.
            std::uint16_t mine = layout.drive[static_cast<std::size_t>(first)] == station ? 0xFFFF : 0;
            for (int k = 0; k < layout.digitalCount; ++k) {
                const std::uint16_t bit = static_cast<std::uint16_t>(1u << k);
                if (layout.drive[static_cast<std::size_t>(first + k)] == station)
                    mine = static_cast<std::uint16_t>(mine | bit);
                else
                    mine = static_cast<std::uint16_t>(mine & ~bit);
            }
            bits[static_cast<std::size_t>(c)] = mine;
        } else if (c < layout.analogCount && layout.drive[static_cast<std::size_t>(c)] == station) {
            bits[static_cast<std::size_t>(c)] = 0xFFFF;
        }
    }
    return bits;
}

// Works on a snapshot of the indexes. With 200 samples and Write 199, Room() is 0, keep is 100 and
// shift is 100: samples 100 to 199 move to 0 to 99, Write becomes 99 and the next block starts at
// 100.
bool ShiftRingBuffer(const SStoreTarget& target, const SStoreLayout& layout, int slots, std::int32_t* full) {
    STraceArea& area = *target.area;
    const CRingIndexes ring(area);
    const int capacity = ring.Capacity();
    const int write = ring.Write();
    const int room = capacity - 1 - write; // samples after the newest
    const bool fits = ring.Room() >= slots;
    if (room > kNoRoomSamples && fits)
        return true;
    if (layout.singleShot) {
        Publish(*full, 1);
        return false;
    }
    // Bytes / 8 is half the buffer in 4-byte samples.
    const int keep = target.bufferBytes / 8;
    const int shift = write - keep + 1;
    // A shift keeps the newest half, the block just stored among them; only
    // an area too small for half of it and the next block starts over.
    const bool reset = shift <= 0 || keep + slots > capacity;
    g_wTrgFlags.fetch_or(WAVETAP_FLAG_SHIFTING, std::memory_order_acq_rel);
    if (reset)
        Reset(target);
    else
        Shift(target, keep, shift);
    TheTrgAcs().SampleMoves.fetch_add(1, std::memory_order_acq_rel);
    // 0x2000 before 0x1000 goes, so a reader always sees one of them.
    g_wTrgFlags.fetch_or(WAVETAP_FLAG_SHIFTED, std::memory_order_acq_rel);
    g_wTrgFlags.fetch_and(static_cast<std::uint16_t>(~WAVETAP_FLAG_SHIFTING), std::memory_order_acq_rel);
    CTrgAcs& acs = TheTrgAcs();
    acs.ResumeHst.store(0, std::memory_order_release);
    acs.ResumeReal.store(0, std::memory_order_release);
    return true;
}

bool StoreBlock(const SStoreTarget& target, const SStoreLayout& layout, int station,
                const std::uint8_t* block, bool lastOfRound) {
    STraceArea& area = *target.area;
    CRingIndexes ring(area);
    const int base = ring.Base();
    // Tested before the first write, so a refused block leaves samples, bank and indexes as they
    // were.
    if (base < 0 || ring.Room() < kBlockSlots)
        return false;
    const std::array<std::uint16_t, 4> mine = StationBits(layout, station);
    for (int g = 0; g < kBlockSlots; ++g) {
        const int at = base + g;
        for (int c = 0; c < 4; ++c) {
            const std::uint16_t bits = mine[static_cast<std::size_t>(c)];
            std::int32_t* data = area.Data[c];
            // A channel this station does not supply is skipped, which keeps what another drive of
            // the same round stored there.
            if (!bits || !data)
                continue;
            // Stays -1 for a gap block, in each channel the station supplies.
            std::int32_t value = -1;
            if (block) {
                const std::uint16_t raw = Word(block, g, c);
                if (bits == 0xFFFF) {
                    value = StoredSample(layout.format[static_cast<std::size_t>(c)], raw,
                                         layout.IsDigitalWord(c));
                } else {
                    // Only this drive's bits of the digital word; the others stay.
                    const auto old = static_cast<std::uint16_t>(Get(data[at]));
                    // With bits 0x0002, an old word 0x0001 and raw 0x0002 the result is 0x0003.
                    // The masks of the digital slots' drives together cover all 16 bits, so what
                    // an earlier use left in the cell is gone once each has stored its block.
                    value = static_cast<std::int16_t>((old & ~bits) | (raw & bits));
                }
            }
            Put(data[at], value);
        }
        if (target.bank)
            Put(target.bank[at], static_cast<std::int16_t>(block ? 0 : 1));
    }
    if (lastOfRound) {
        // Stepping one sample at a time leaves the first-sample case to Advance: an empty area
        // ends at Count 50 and Write 49, so the next block starts at 50.
        for (int g = 0; g < kBlockSlots; ++g)
            ring.Advance();
        ring.Publish(area); // the samples are in place
    }
    return true;
}

} // namespace wavetap
