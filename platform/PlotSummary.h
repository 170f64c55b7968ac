// The min/max summary of one trace of the plot widget: per block of 16, 256
// and 4096 samples the smallest and largest valid sample and whether the
// block holds valid samples or gap samples. A digital trace's samples are 0
// and 1, so its blocks are a byte of flags each, not a RangeSummary: twelve
// times less memory for most of a trace window's traces. A pixel column combines whole blocks
// and reads only its two partial ends from the buffer, so a frame costs in
// proportion to the width, not to the samples shown. It reads the buffers
// through the shared loads while the acquisition may be writing above the
// published count; it never copies or frees them.
#pragma once

#include "SharedCellLoads.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace plot {

// One trace's buffers: an int32 channel buffer or a byte array of 0/1, and
// the bank buffer whose entry 1 marks a gap (null: no gaps).
struct SampleSource {
    const std::int32_t* analog = nullptr;
    const std::uint8_t* bits = nullptr;
    const std::int16_t* bank = nullptr;

    bool Bound() const { return analog != nullptr || bits != nullptr; }
    std::int32_t Value(int index) const {
        if (analog != nullptr)
            return platform::LoadSample(analog, index);
        return bits != nullptr ? platform::LoadBit(bits, index) : 0;
    }
    bool Gap(int index) const { return bank != nullptr && platform::LoadBank(bank, index) == 1; }
    bool operator==(const SampleSource&) const = default;
};

// What a range of samples holds; min and max cover valid samples only.
struct RangeSummary {
    std::int32_t min = std::numeric_limits<std::int32_t>::max();
    std::int32_t max = std::numeric_limits<std::int32_t>::min();
    bool hasValid = false;
    bool hasGap = false;

    // Without a branch: a summary of no valid sample holds the limits above,
    // which leave any minimum and maximum as they are.
    void Add(const RangeSummary& other) {
        min = std::min(min, other.min);
        max = std::max(max, other.max);
        hasValid = hasValid || other.hasValid;
        hasGap = hasGap || other.hasGap;
    }
};

class CUiePlotSummary {
public:
    // Block sizes, each a multiple of the one before; powers of two, so that
    // a column's many block lookups shift rather than divide.
    static constexpr std::array<int, 3> kBlockShifts{4, 8, 12};
    static constexpr std::array<int, 3> kBlocks{1 << kBlockShifts[0], 1 << kBlockShifts[1],
                                                1 << kBlockShifts[2]};

    // Brings the summary up to `count` samples of `source`: extends it by the
    // new samples, or rebuilds it when the source changed or the count fell
    // (a ring reset or shift moves every sample).
    void Update(const SampleSource& source, int count);
    // Forgets everything until the next Update.
    void Clear();

    int Count() const { return m_count; }
    // Changes whenever what the summary holds changes (a new count, a
    // rebuild, a Clear), so that what was derived from it can be kept.
    std::uint64_t Generation() const { return m_generation; }
    const SampleSource& Source() const { return m_source; }
    // Samples `first` .. `last` (inclusive, within Count()).
    RangeSummary Range(int first, int last) const;
    // Buffer cells the last Update read.
    int LastUpdateReads() const { return m_lastReads; }

    // A digital block: which of 0, 1 and gap it holds.
    using BitBlock = std::uint8_t;
    template <typename Block> using Levels = std::array<std::vector<Block>, kBlocks.size()>;

private:
    template <typename Block> void Extend(Levels<Block>& levels, int count);
    template <typename Block> RangeSummary Walk(const Levels<Block>& levels, int first, int last) const;

    SampleSource m_source;
    int m_count = 0;
    int m_lastReads = 0;
    std::uint64_t m_generation = 0;
    Levels<RangeSummary> m_levels;
    Levels<BitBlock> m_bitLevels;
};

} // namespace plot
