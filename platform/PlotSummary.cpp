#include "PlotSummary.h"

#include "SharedCellLoads.h"

#include <algorithm>

namespace plot {

std::int32_t SampleSource::Value(int index) const {
    if (analog != nullptr)
        return platform::LoadSample(analog, index);
    return bits != nullptr ? platform::LoadBit(bits, index) : 0;
}

bool SampleSource::Gap(int index) const {
    return bank != nullptr && platform::LoadBank(bank, index) == 1;
}

void RangeSummary::Add(const RangeSummary& other) {
    if (other.hasValid) {
        min = std::min(min, other.min);
        max = std::max(max, other.max);
        hasValid = true;
    }
    hasGap = hasGap || other.hasGap;
}

namespace {

RangeSummary OneSample(const SampleSource& source, int index) {
    RangeSummary summary;
    if (source.Gap(index)) {
        summary.hasGap = true;
    } else {
        summary.min = summary.max = source.Value(index);
        summary.hasValid = true;
    }
    return summary;
}

} // namespace

void CUiePlotSummary::Clear() {
    m_source = {};
    m_count = 0;
    m_fine.clear();
    m_coarse.clear();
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
    // The block holding the old end was partial: recompute it from its start.
    const int firstFine = m_count / kFine;
    m_fine.resize((count + kFine - 1) / kFine);
    for (int block = firstFine; block < static_cast<int>(m_fine.size()); ++block) {
        RangeSummary summary;
        const int end = std::min((block + 1) * kFine, count);
        for (int i = block * kFine; i < end; ++i)
            summary.Add(OneSample(m_source, i));
        m_lastReads += end - block * kFine;
        m_fine[block] = summary;
    }
    constexpr int kFinePerCoarse = kCoarse / kFine;
    const int firstCoarse = firstFine / kFinePerCoarse;
    m_coarse.resize((count + kCoarse - 1) / kCoarse);
    for (int block = firstCoarse; block < static_cast<int>(m_coarse.size()); ++block) {
        RangeSummary summary;
        const int end = std::min((block + 1) * kFinePerCoarse, static_cast<int>(m_fine.size()));
        for (int fine = block * kFinePerCoarse; fine < end; ++fine)
            summary.Add(m_fine[fine]);
        m_coarse[block] = summary;
    }
    m_count = count;
}

RangeSummary CUiePlotSummary::Range(int first, int last) const {
    RangeSummary summary;
    first = std::max(first, 0);
    last = std::min(last, m_count - 1);
    int i = first;
    while (i <= last) {
        if (i % kCoarse == 0 && i + kCoarse - 1 <= last) {
            summary.Add(m_coarse[i / kCoarse]);
            i += kCoarse;
        } else if (i % kFine == 0 && i + kFine - 1 <= last) {
            summary.Add(m_fine[i / kFine]);
            i += kFine;
        } else {
            summary.Add(OneSample(m_source, i));
            ++i;
        }
    }
    return summary;
}

} // namespace plot
