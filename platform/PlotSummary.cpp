#include "PlotSummary.h"

#include <algorithm>

namespace plot {

namespace {

template <typename Load>
void AddSamples(RangeSummary& summary, const std::int16_t* bank, int from, int to, Load load) {
    for (int i = from; i < to; ++i) {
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

// Samples `from` .. `to` - 1 read from the buffers.
void AddSamples(RangeSummary& summary, const SampleSource& source, int from, int to) {
    if (source.analog != nullptr)
        AddSamples(summary, source.bank, from, to,
                   [&](int i) { return platform::LoadSample(source.analog, i); });
    else if (source.bits != nullptr)
        AddSamples(summary, source.bank, from, to,
                   [&](int i) { return static_cast<std::int32_t>(platform::LoadBit(source.bits, i)); });
}

} // namespace

void CUiePlotSummary::Clear() {
    m_source = {};
    m_count = 0;
    ++m_generation;
    for (std::vector<RangeSummary>& level : m_levels)
        level.clear();
}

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
    // The smallest block holding the old end was partial: recompute it from
    // its start, and each larger block from the blocks below it.
    const int firstSample = m_count / kBlocks[0] * kBlocks[0];
    for (size_t level = 0; level < kBlocks.size(); ++level) {
        const int size = kBlocks[level];
        std::vector<RangeSummary>& blocks = m_levels[level];
        blocks.resize((count + size - 1) / size);
        for (int block = firstSample / size; block < static_cast<int>(blocks.size()); ++block) {
            RangeSummary summary;
            if (level == 0) {
                const int end = std::min((block + 1) * size, count);
                AddSamples(summary, m_source, block * size, end);
                m_lastReads += end - block * size;
            } else {
                const std::vector<RangeSummary>& below = m_levels[level - 1];
                const int per = size / kBlocks[level - 1];
                const int end = std::min((block + 1) * per, static_cast<int>(below.size()));
                for (int i = block * per; i < end; ++i)
                    summary.Add(below[i]);
            }
            blocks[block] = summary;
        }
    }
    m_count = count;
    ++m_generation;
}

RangeSummary CUiePlotSummary::Range(int first, int last) const {
    RangeSummary summary;
    int i = std::max(first, 0);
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
        const RangeSummary* blocks = m_levels[level].data();
        for (int block = i >> shift, stop = to >> shift; block < stop; ++block)
            summary.Add(blocks[block]);
        i = to;
    };
    // Climb: single samples up to a 16-boundary, blocks of 16 up to a
    // 256-boundary, ... as long as a whole block of the next size still fits.
    int level = -1;
    while (level < kTop) {
        const int next = kBlocks[level + 1];
        const int boundary = (i + next - 1) & -next;
        if (boundary + next > end)
            break;
        add(level, boundary);
        ++level;
    }
    // Descend: whole blocks of each size that fit, then the samples left.
    for (; level >= 0; --level) {
        add(level, i + ((end - i) & -kBlocks[level]));
    }
    add(-1, end);
    return summary;
}

} // namespace plot
