/*
 * Keeps summaries of a sample buffer in blocks of growing size, so that the range of values in a
 * long stretch is found without reading each sample. Update appends to the blocks as the count
 * grows, or starts over when the source changes or the count shrinks. Range then combines the
 * largest whole blocks that fit and reads single samples at the ends. Analog sources keep minimum
 * and maximum per block, bit sources a few flags, and both go through the same templates by way of
 * overloaded helpers.
 */
#include "PlotSummary.h"

#include <algorithm>

namespace plot {

namespace {

// One bit per kind of content, so blocks merge with a plain OR and one block may hold all three.
constexpr CUiePlotSummary::BitBlock kHoldsZero = 1;
constexpr CUiePlotSummary::BitBlock kHoldsOne = 2;
constexpr CUiePlotSummary::BitBlock kHoldsGap = 4;

template <typename Load>
void AddSamples(RangeSummary& summary, const std::int16_t* bank, int from, int to, Load load) {
    for (int i = from; i < to; ++i) {
        // A bank value of 1 marks a gap: the sample is noted but kept out of the minimum and
        // maximum. Without a bank there are no gaps.
        if (bank != nullptr && platform::LoadBank(bank, i) == 1) {
            summary.hasGap = true;
            continue;
        }
        const std::int32_t value = load(i);
        summary.min = std::min(summary.min, value);
        summary.max = std::max(summary.max, value);
        summary.hasValid = true;
    }
}

// Samples `from` .. `to` - 1 read from the buffers, into either kind of block.
void AddSamples(RangeSummary& summary, const SampleSource& source, int from, int to) {
    AddSamples(summary, source.bank, from, to, [&](int i) { return platform::LoadSample(source.analog, i); });
}
void AddSamples(CUiePlotSummary::BitBlock& flags, const SampleSource& source, int from, int to) {
    for (int i = from; i < to; ++i)
        flags |= source.Gap(i) ? kHoldsGap : platform::LoadBit(source.bits, i) != 0 ? kHoldsOne : kHoldsZero;
}

void Combine(RangeSummary& summary, const RangeSummary& block) {
    summary.Add(block);
}
void Combine(CUiePlotSummary::BitBlock& flags, CUiePlotSummary::BitBlock block) {
    flags |= block;
}

RangeSummary AsRange(const RangeSummary& summary) {
    return summary;
}
// Flags for both levels give 0 to 1. With gaps alone, hasValid stays false and the limits carry no
// sample value.
RangeSummary AsRange(CUiePlotSummary::BitBlock flags) {
    RangeSummary summary;
    if (flags & kHoldsZero)
        summary.min = summary.max = 0;
    if (flags & kHoldsOne) {
        summary.min = std::min(summary.min, 1);
        summary.max = 1;
    }
    summary.hasValid = (flags & (kHoldsZero | kHoldsOne)) != 0;
    summary.hasGap = (flags & kHoldsGap) != 0;
    return summary;
}

} // namespace

void CUiePlotSummary::Clear() {
    m_source = {};
    m_count = 0;
    // The number moves on whenever the contents change, here and after an extension; an Update
    // with the same source and count leaves it alone.
    ++m_generation;
    for (std::vector<RangeSummary>& level : m_levels)
        level.clear();
    for (std::vector<BitBlock>& level : m_bitLevels)
        level.clear();
}

// Samples below the old count are taken as unchanged while the source compares equal, so growth
// reads again only from the start of the last partial smallest block.
void CUiePlotSummary::Update(const SampleSource& source, int count) {
    m_lastReads = 0;
    count = std::max(count, 0);
    if (!(source == m_source) || count < m_count || !source.Bound()) {
        Clear();
        m_source = source;
        if (!source.Bound())
            return;
    }
    if (count == m_count)
        return;
    if (m_source.analog != nullptr)
        Extend(m_levels, count);
    else
        Extend(m_bitLevels, count);
    // Set only after extending, because Extend takes the old count from m_count to find where to
    // resume.
    m_count = count;
    ++m_generation;
}

template <typename Block> void CUiePlotSummary::Extend(Levels<Block>& levels, int count) {
    // The smallest block holding the old end was partial: recompute it from
    // its start, and each larger block from the blocks below it.
    const int firstSample = m_count / kBlocks[0] * kBlocks[0];
    // Levels must run from small to large, since each one is built from the level below, already
    // brought up to date.
    for (size_t level = 0; level < kBlocks.size(); ++level) {
        const int size = kBlocks[level];
        std::vector<Block>& blocks = levels[level];
        // Rounds up so that a partial last block gets an entry: 40 samples in blocks of 16 make 3
        // blocks. Growing from 40 recomputes from block 2, sample 32.
        blocks.resize((count + size - 1) / size);
        for (int block = firstSample / size; block < static_cast<int>(blocks.size()); ++block) {
            Block summary{};
            if (level == 0) {
                const int end = std::min((block + 1) * size, count);
                AddSamples(summary, m_source, block * size, end);
                m_lastReads += end - block * size;
            } else {
                const std::vector<Block>& below = levels[level - 1];
                const int per = size / kBlocks[level - 1];
                const int end = std::min((block + 1) * per, static_cast<int>(below.size()));
                for (int i = block * per; i < end; ++i)
                    Combine(summary, below[i]);
            }
            blocks[block] = summary;
        }
    }
}

RangeSummary CUiePlotSummary::Range(int first, int last) const {
    return m_source.analog != nullptr ? Walk(m_levels, first, last) : Walk(m_bitLevels, first, last);
}

template <typename Block>
RangeSummary CUiePlotSummary::Walk(const Levels<Block>& levels, int first, int last) const {
    Block summary{};
    int i = std::max(first, 0);
    // Exclusive end, held to the summarised count; a range that ends before it starts adds
    // nothing.
    const int end = std::min(last, m_count - 1) + 1;
    constexpr int kTop = static_cast<int>(kBlocks.size()) - 1;
    // Units of `level` (-1: single samples) from i up to `to`.
    const auto add = [&](int level, int to) {
        if (level < 0) {
            AddSamples(summary, m_source, i, to);
            i = to;
            return;
        }
        const int shift = kBlockShifts[level];
        const Block* blocks = levels[level].data();
        for (int block = i >> shift, stop = to >> shift; block < stop; ++block)
            Combine(summary, blocks[block]);
        i = to;
    };
    // Climb: single samples up to a 16-boundary, blocks of 16 up to a
    // 256-boundary, ... as long as a whole block of the next size still fits.
    int level = -1;
    while (level < kTop) {
        const int next = kBlocks[level + 1];
        // Rounds i up to a multiple of next, which works only for powers of two: 5 becomes 16 for
        // blocks of 16.
        const int boundary = (i + next - 1) & -next;
        if (boundary + next > end)
            break;
        add(level, boundary);
        ++level;
    }
    // Descend: whole blocks of each size that fit, then the samples left.
    for (; level >= 0; --level) {
        // For samples 5 to 40 the climb reads 5 to 15 singly, this takes the block 16 to 31, and
        // the last step reads 32 to 40.
        add(level, i + ((end - i) & -kBlocks[level]));
    }
    add(-1, end);
    return AsRange(summary);
}

} // namespace plot
