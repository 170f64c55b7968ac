// The data areas, the bank buffer and the digital split.
#include "Wavetap.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Registered areas stay in the library's tables for the life of the process,
// as the program's do: they are static here too.
STraceArea g_area;
STraceArea g_other;
SDigitalArea g_low;
SDigitalArea g_high;

constexpr int kMaxBytes = 64 * 1024 * 1024;

void Name(STraceArea& area, const char* name) {
    std::memset(area.Name, 0, sizeof area.Name);
    std::strncpy(area.Name, name, sizeof area.Name - 1);
}

class WavetapAreas : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override {
        EXPECT_EQ(DeleteIDTraceArea(1, 2), 1);
        (void)DeleteBnkStsArea();
        Clear();
    }
    static void Clear() {
        g_area = {};
        g_other = {};
        g_low = {};
        g_high = {};
    }
};

TEST_F(WavetapAreas, RegistrationTakesIdsOneToHundredAndSizesUpTo64MiB) {
    EXPECT_EQ(GetTraceDataArea(0, &g_area, 400), 0);
    EXPECT_EQ(GetTraceDataArea(101, &g_area, 400), 0);
    EXPECT_EQ(GetHstTraceDataArea(1, nullptr, 400), 0);
    EXPECT_EQ(g_area.Data[0], nullptr);
    for (int bytes : {0, -4, kMaxBytes + 4}) {
        EXPECT_EQ(GetTraceDataArea(1, &g_area, bytes), 0) << bytes;
        EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT);
        EXPECT_EQ(g_area.Data[0], nullptr);
    }

    ASSERT_EQ(GetTraceDataArea(100, &g_area, 400), 1);
    for (int32_t* buffer : g_area.Data) {
        ASSERT_NE(buffer, nullptr);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(buffer[i], 0);
    }
    // Capacity and the indexes are the caller's.
    EXPECT_EQ(g_area.Capacity, 0);
    EXPECT_EQ(DeleteIDTraceArea(100, 1), 1);
    for (int32_t* buffer : g_area.Data)
        EXPECT_EQ(buffer, nullptr);
}

TEST_F(WavetapAreas, DeleteFreesByKindAndIdOnly) {
    ASSERT_EQ(GetTraceDataArea(3, &g_area, 40), 1);
    ASSERT_EQ(GetHstTraceDataArea(3, &g_other, 40), 1);

    EXPECT_EQ(DeleteIDTraceArea(0, 1), 0);
    EXPECT_EQ(DeleteIDTraceArea(4, 1), 1) << "never registered: nothing freed";
    EXPECT_EQ(DeleteIDTraceArea(101, 0), 1);
    EXPECT_NE(g_area.Data[0], nullptr);
    EXPECT_NE(g_other.Data[0], nullptr);

    EXPECT_EQ(DeleteIDTraceArea(3, 0), 1);
    EXPECT_EQ(g_other.Data[3], nullptr);
    EXPECT_NE(g_area.Data[3], nullptr);
    EXPECT_EQ(DeleteIDTraceArea(3, 1), 1);
    EXPECT_EQ(g_area.Data[3], nullptr);
}

TEST_F(WavetapAreas, OneRecordInBothTablesIsFreedOnce) {
    // The program uses one record as "R1" and as "S1".
    ASSERT_EQ(GetTraceDataArea(1, &g_area, 400), 1);
    ASSERT_EQ(GetHstTraceDataArea(1, &g_area, 400), 1);
    ASSERT_EQ(GetTraceDataArea(2, &g_other, 400), 1);
    EXPECT_EQ(DeleteIDTraceArea(1, 2), 1);
    for (const STraceArea* area : {&g_area, &g_other})
        for (int32_t* buffer : area->Data)
            EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(DeleteIDTraceArea(1, 7), 1);
}

TEST_F(WavetapAreas, BankBufferRoundsDownToEvenAndIsZeroed) {
    const int16_t error = getErrStatus();
    for (int bytes : {101, 100, 7}) {
        ASSERT_EQ(GetBnkStsArea(bytes), 1) << bytes;
        int16_t* bank = getBankBuff();
        ASSERT_NE(bank, nullptr);
        for (int i = 0; i < bytes / 2; ++i)
            ASSERT_EQ(bank[i], 0) << bytes;
        bank[bytes / 2 - 1] = 1; // the last entry of the even size is inside (ASan)
    }
    for (int bytes : {1, 0, -2, kMaxBytes + 2}) {
        EXPECT_EQ(GetBnkStsArea(bytes), 0) << bytes;
        EXPECT_EQ(getBankBuff(), nullptr) << "the old buffer is gone";
    }
    EXPECT_EQ(getErrStatus(), error) << "the bank buffer leaves the code alone";
    EXPECT_EQ(DeleteBnkStsArea(), 0);
    ASSERT_EQ(GetBnkStsArea(8), 1);
    EXPECT_EQ(DeleteBnkStsArea(), 1);
    EXPECT_EQ(getBankBuff(), nullptr);
    EXPECT_EQ(DeleteBnkStsArea(), 0);
}

// The digital split on a small area: 16 samples whose digital word at index
// i is kWord ^ i, so every index shows in the bits.
constexpr int kCapacity = 16;
constexpr uint32_t kWord = 0xA5C3;

class WavetapSplit : public WavetapAreas {
protected:
    void SetUp() override {
        WavetapAreas::SetUp();
        Prepare(kCapacity);
    }
    static void Prepare(int capacity) {
        ASSERT_EQ(GetTraceDataArea(1, &g_area, capacity * 4), 1);
        Name(g_area, "R1");
        g_area.Capacity = capacity;
        for (int i = 0; i < capacity; ++i) {
            g_area.Data[3][i] = static_cast<int32_t>(kWord ^ static_cast<uint32_t>(i));
            g_area.Data[1][i] = static_cast<int32_t>(~kWord & 0xFFFF);
        }
    }
    static void Indexes(int start, int write, int count) {
        g_area.Start = start;
        g_area.Write = write;
        g_area.Count = count;
    }
    // Bit k of the sample at index i as the split left it.
    static int Bit(int k, int i) { return k < 8 ? g_low.Bits[k][i] : g_high.Bits[k - 8][i]; }
    static void ExpectSplit(uint32_t (*word)(int), int from, int samples) {
        for (int i = 0; i < kCapacity; ++i) {
            const bool inside = ((i - from + kCapacity) % kCapacity) < samples;
            for (int k = 0; k < 16; ++k)
                ASSERT_EQ(Bit(k, i), inside ? static_cast<int>((word(i) >> k) & 1) : 0)
                    << "index " << i << " bit " << k;
        }
    }
};

uint32_t DigitalWord(int i) {
    return kWord ^ static_cast<uint32_t>(i);
}

TEST_F(WavetapSplit, SplitsTheSamplesFromStartToWriteAcrossTheWrap) {
    struct Case {
        int start, write, count, from, samples;
    };
    for (const Case& c :
         {Case{0, 9, 10, 0, 10}, Case{12, 3, 8, 12, 8}, Case{0, 0, 1, 0, 0}, Case{0, 15, 16, 0, 16}}) {
        g_low = {};
        g_high = {};
        Indexes(c.start, c.write, c.count);
        ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1) << c.start << "/" << c.write;
        for (const SDigitalArea* digital : {&g_low, &g_high}) {
            EXPECT_EQ(digital->Capacity, kCapacity);
            EXPECT_EQ(digital->Start, c.start);
            EXPECT_EQ(digital->Write, c.write);
            EXPECT_EQ(digital->Count, c.count);
        }
        ExpectSplit(DigitalWord, c.from, c.samples);
    }
}

uint32_t OtherWord(int i) {
    return ~DigitalWord(i) & 0xFFFF;
}

// A live capture splits after each block: the arrays then hold every sample
// from Start to Write as a whole split would, also once the samples under
// them moved (new buffers, Start moved on) with the count unchanged.
TEST_F(WavetapSplit, EachSplitOfAGrowingAreaLeavesWhatAWholeSplitWould) {
    const auto expectSamples = [](uint32_t (*word)(int), int from, int samples) {
        for (int n = 0; n < samples; ++n) {
            const int i = (from + n) % kCapacity;
            for (int k = 0; k < 16; ++k)
                ASSERT_EQ(Bit(k, i), static_cast<int>((word(i) >> k) & 1)) << "index " << i << " bit " << k;
        }
    };
    Indexes(0, 4, 5);
    ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1);
    Indexes(0, 9, 10);
    ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1);
    ASSERT_NO_FATAL_FAILURE(expectSamples(DigitalWord, 0, 10));

    // New buffers with other samples, as a new capture or an opened file
    // brings: the same indexes, every sample split anew.
    const SDigitalArea low = g_low;
    ASSERT_EQ(GetTraceDataArea(1, &g_area, kCapacity * 4), 1);
    Name(g_area, "R1");
    g_area.Capacity = kCapacity;
    for (int i = 0; i < kCapacity; ++i)
        g_area.Data[3][i] = static_cast<int32_t>(OtherWord(i));
    Indexes(0, 9, 10);
    ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1);
    ASSERT_EQ(g_low.Bits[0], low.Bits[0]) << "the same arrays, not new ones";
    ASSERT_NO_FATAL_FAILURE(expectSamples(OtherWord, 0, 10));

    // Start moved on (a full area that wraps): from the new Start.
    for (int i = 0; i < kCapacity; ++i)
        g_area.Data[3][i] = static_cast<int32_t>(DigitalWord(i));
    Indexes(6, 5, 16);
    ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1);
    ASSERT_NO_FATAL_FAILURE(expectSamples(DigitalWord, 6, 16));
}

// The pages wholly inside a bit array of `bytes` bytes that hold memory.
int ResidentPages(const uint8_t* bits, int bytes) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(bits) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bits) + static_cast<uintptr_t>(bytes)) & ~(page - 1);
    std::vector<unsigned char> resident((end - first) / page);
    EXPECT_EQ(mincore(reinterpret_cast<void*>(first), end - first, resident.data()), 0);
    return static_cast<int>(std::count_if(resident.begin(), resident.end(),
                                          [](unsigned char flags) { return (flags & 1) != 0; }));
}

// Bit arrays take memory only where their bits rise: in new arrays, and
// when new buffers under the same arrays (a second file opened, a new
// capture) split anew, where an array whose bit rose before is rewritten and
// one whose bit never rose keeps its pages untouched.
TEST_F(WavetapSplit, BitArraysTakeMemoryOnlyWhereTheirBitsRise) {
    // As the program holds it: arrays this large are fresh pages.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    constexpr int kLarge = 1 << 20;
    // A gap's word has every bit set.
    const auto fill = [](uint32_t mask, bool gapFirst) {
        ASSERT_EQ(GetTraceDataArea(1, &g_area, kLarge * 4), 1);
        Name(g_area, "R1");
        g_area.Capacity = kLarge;
        for (int i = 0; i < kLarge; ++i)
            g_area.Data[3][i] = static_cast<int32_t>(static_cast<uint32_t>(i / 7) & mask);
        if (gapFirst)
            g_area.Data[3][0] = -1;
        Indexes(0, kLarge - 1, kLarge);
        ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1);
    };
    const auto array = [](int k) { return k < 8 ? g_low.Bits[k] : g_high.Bits[k - 8]; };
    ASSERT_NO_FATAL_FAILURE(fill(0x3, false)); // bits 0 and 1
    bool handedOutWritten = false;             // by this build's allocator, as a checker's may
    for (int k = 2; k < 16; ++k)
        handedOutWritten = handedOutWritten || ResidentPages(array(k), kLarge) != 0;
    const uint8_t* bit1 = g_low.Bits[1];
    ASSERT_NO_FATAL_FAILURE(fill(0x1, false)); // bit 0 only
    ASSERT_EQ(g_low.Bits[1], bit1) << "the same arrays, not new ones";
    for (int i = 0; i < kLarge; ++i) {
        ASSERT_EQ(Bit(0, i), (i / 7) & 1) << "index " << i;
        ASSERT_EQ(Bit(1, i), 0) << "index " << i;
    }
    if (handedOutWritten)
        GTEST_SKIP() << "the allocator wrote the arrays it handed out: their pages say nothing";
    for (int k = 2; k < 16; ++k)
        EXPECT_EQ(ResidentPages(array(k), kLarge), 0) << "bit " << k;

    // New arrays, a gap in the first sample: every array takes the pages of
    // that sample's stretch, and no more.
    g_low = {};
    g_high = {};
    ASSERT_NO_FATAL_FAILURE(fill(0x3, true));
    for (int k = 2; k < 16; ++k) {
        EXPECT_EQ(Bit(k, 0), 1) << "bit " << k;
        EXPECT_LE(ResidentPages(array(k), kLarge), 1) << "bit " << k;
    }
}

TEST_F(WavetapSplit, ChannelsOneToThreeSelectTheirBufferAnyOtherTheFourth) {
    Indexes(0, 15, 16);
    for (int16_t channel : {0, 4, 7, -1}) {
        ASSERT_EQ(TrgDigitalMemSeparation(&g_area, channel, &g_low, &g_high), 1) << channel;
        ExpectSplit(DigitalWord, 0, 16);
    }
    ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 2, &g_low, &g_high), 1);
    ExpectSplit([](int) { return ~kWord & 0xFFFF; }, 0, 16);
}

TEST_F(WavetapSplit, RefusesNamesThatAreNotALetterAndAnIdOneToHundred) {
    Indexes(0, 9, 10);
    for (const char* name : {"R0", "X1", "R101", "R1a", "R-3", "Rx", "R", "r1", "R 1"}) {
        g_low = {};
        g_high = {};
        Name(g_area, name);
        EXPECT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 0) << name;
        EXPECT_EQ(g_low.Capacity, 0) << name;
        EXPECT_EQ(g_low.Bits[0], nullptr) << name;
        EXPECT_EQ(g_high.Bits[7], nullptr) << name;
    }
    for (const char* name : {"S1", "R100", "S007"}) {
        g_low = {};
        g_high = {};
        Name(g_area, name);
        EXPECT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1) << name;
    }
}

TEST_F(WavetapSplit, IndexesOutsideTheAreaLeaveTheDigitalAreasUntouched) {
    struct Case {
        int start, write, count;
    };
    for (const Case& c : {Case{kCapacity, 3, 4}, Case{-1, 3, 4}, Case{0, kCapacity, 4}, Case{0, -2, 4},
                          Case{0, 3, kCapacity + 1}, Case{0, 3, -1}}) {
        g_low = {};
        g_high = {};
        Indexes(c.start, c.write, c.count);
        EXPECT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 0) << c.start << "/" << c.write;
        EXPECT_EQ(g_low.Capacity, 0);
        EXPECT_EQ(g_low.Start, 0);
        EXPECT_EQ(g_high.Write, 0);
        EXPECT_EQ(g_low.Bits[0], nullptr);
    }
    // And a split that worked before keeps what it gave.
    Indexes(0, 9, 10);
    ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1);
    const SDigitalArea before = g_low;
    Indexes(0, kCapacity + 5, 10);
    EXPECT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 0);
    EXPECT_EQ(std::memcmp(&before, &g_low, sizeof before), 0);
}

TEST_F(WavetapSplit, AreaOfAnotherCapacityGetsNewBitArrays) {
    Indexes(0, 9, 10);
    ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1);
    // A trace file of a larger buffer, split without zeroing the digital
    // areas: the arrays must grow with the area.
    Prepare(4 * kCapacity);
    Indexes(0, 4 * kCapacity - 1, 4 * kCapacity);
    ASSERT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 1);
    EXPECT_EQ(g_low.Capacity, 4 * kCapacity);
    for (int i = 0; i < 4 * kCapacity; ++i)
        ASSERT_EQ(Bit(15, i), static_cast<int>((DigitalWord(i) >> 15) & 1)) << i;
}

TEST_F(WavetapSplit, MissingSourceBufferOrRecordFails) {
    Indexes(0, 9, 10);
    EXPECT_EQ(TrgDigitalMemSeparation(nullptr, 4, &g_low, &g_high), 0);
    EXPECT_EQ(TrgDigitalMemSeparation(&g_area, 4, nullptr, &g_high), 0);
    EXPECT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, nullptr), 0);
    ASSERT_EQ(DeleteIDTraceArea(1, 1), 1);
    EXPECT_EQ(TrgDigitalMemSeparation(&g_area, 4, &g_low, &g_high), 0);
    EXPECT_EQ(g_low.Capacity, 0);
}

} // namespace
