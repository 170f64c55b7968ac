/*
 * Reduces a trace to one run of rows per pixel column. The samples are split among the columns,
 * each column covers the rows of its lowest and highest valid sample, and neighbouring columns are
 * stretched to meet half way between their adjoining samples. Columns with many samples take their
 * extremes from the summary instead of reading each one. The cache in front repeats this work only
 * when the mapping, the ranges or the summary's generation have changed.
 */
#include "PlotColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace plot {

namespace {

// Below this many samples a column reads its samples in one pass, which
// also yields its two ends for the joins; above it the summary's blocks
// cost less.
constexpr int kOnePassSamples = 2 * CUiePlotSummary::kBlocks[0];

// The columns of one kind of buffer: `load` reads a sample, `bank` (null:
// no gaps) marks the gaps.
template <typename Load>
void SpansWith(const CUiePlotSummary& summary, Load load, const std::int16_t* bank, const AxisMap& axis,
               int first, int last, const RowMap& rows, int left, int right, std::vector<ColumnSpan>& spans) {
    const auto gap = [bank](int i) { return bank != nullptr && platform::LoadBank(bank, i) == 1; };
    int previousColumn = 0;
    int previousLast = -2;
    int previousRow = 0;
    bool previousValid = false;
    // The first sample at or right of a column, ceil(axis.IndexAt(x)), in
    // whole numbers: a division a column instead of a call and a ceil.
    const std::int64_t width = axis.high - axis.low;
    // Integer division truncates toward zero, which already is the ceiling for a negative
    // quotient, so one is added only to a positive one with a remainder. With low 50, high 150,
    // length 250 and start 1000, column 51 scales to 250 and gives 1003, column 49 scales to -250
    // and gives 998.
    const auto firstAt = [&](int x) {
        if (width == 0)
            return axis.start;
        const std::int64_t scaled = static_cast<std::int64_t>(x - axis.low) * axis.length;
        const std::int64_t quotient = scaled / width;
        const bool roundUp = scaled % width != 0 && (scaled > 0) == (width > 0);
        return axis.start + static_cast<int>(quotient + (roundUp ? 1 : 0));
    };
    int nextStart = firstAt(left);
    for (int column = left; column <= right; ++column) {
        const int start = nextStart;
        // A column ends just before the next one's first sample. A column without samples is
        // skipped and leaves the previous values alone, so the next join still finds its partner.
        nextStart = firstAt(column + 1);
        const int i0 = std::max(first, start);
        const int i1 = std::min(last, nextStart - 1);
        if (i0 > i1)
            continue;
        ColumnSpan& span = spans[column - left];
        // The rows of the column's first and last sample, when valid.
        std::optional<int> firstRow;
        std::optional<int> lastRow;
        if (i0 == i1) {
            // One sample: one row serves its extent and both joins.
            if (!gap(i0)) {
                const int row = rows.Row(load(i0));
                span.Cover(row);
                firstRow = lastRow = row;
            }
        } else if (i1 - i0 < kOnePassSamples) {
            // The reversed start values leave low above high when the column holds only gaps, and
            // it then covers nothing.
            std::int32_t low = std::numeric_limits<std::int32_t>::max();
            std::int32_t high = std::numeric_limits<std::int32_t>::min();
            for (int i = i0; i <= i1; ++i) {
                if (gap(i))
                    continue;
                const std::int32_t value = load(i);
                low = std::min(low, value);
                high = std::max(high, value);
                if (i == i0)
                    firstRow = rows.Row(value);
                if (i == i1)
                    lastRow = rows.Row(value);
            }
            if (low <= high) {
                span.Cover(rows.Row(high));
                span.Cover(rows.Row(low));
            }
        } else {
            // The summary gives only the extremes, so the two end samples are read separately for
            // the joins.
            const RangeSummary range = summary.Range(i0, i1);
            if (range.hasValid) {
                span.Cover(rows.Row(range.max));
                span.Cover(rows.Row(range.min));
            }
            if (!gap(i0))
                firstRow = rows.Row(load(i0));
            if (!gap(i1))
                lastRow = rows.Row(load(i1));
        }
        // A join needs two consecutive valid samples. From row 10 to row 21 the middle is 10 + 11
        // / 2 = 15, and both columns are stretched to 15.
        if (previousValid && previousLast == i0 - 1 && firstRow) {
            const int middle = previousRow + (*firstRow - previousRow) / 2;
            spans[previousColumn - left].Cover(middle);
            span.Cover(middle);
        }
        previousColumn = column;
        previousLast = i1;
        previousValid = lastRow.has_value();
        previousRow = lastRow.value_or(0);
    }
}

} // namespace

void ColumnSpans(const CUiePlotSummary& summary, const AxisMap& axis, int first, int last, const RowMap& rows,
                 int left, int right, std::vector<ColumnSpan>& spans) {
    // Each entry starts out empty and stays so when the summary has neither an analog nor a bit
    // source.
    spans.assign(static_cast<size_t>(std::max(right - left + 1, 0)), ColumnSpan{});
    const SampleSource& source = summary.Source();
    last = std::min(last, summary.Count() - 1);
    if (source.analog != nullptr)
        SpansWith(
            summary, [analog = source.analog](int i) { return platform::LoadSample(analog, i); }, source.bank,
            axis, first, last, rows, left, right, spans);
    else if (source.bits != nullptr)
        SpansWith(
            summary,
            [bits = source.bits](int i) { return static_cast<std::int32_t>(platform::LoadBit(bits, i)); },
            source.bank, axis, first, last, rows, left, right, spans);
}

const std::vector<ColumnSpan>& ColumnSpanCache::Spans(const CUiePlotSummary& summary, const AxisMap& axis,
                                                      int first, int last, const RowMap& rows, int left,
                                                      int right) {
    const Key key{summary.Generation(), axis.low,       axis.high, axis.start, axis.length, first, last,
                  rows.slope,           rows.intercept, left,      right};
    // The result refers to the cache's own vector, which a later call with other arguments or
    // Clear overwrites.
    if (!m_key || !(*m_key == key)) {
        ColumnSpans(summary, axis, first, last, rows, left, right, m_spans);
        m_key = key;
    }
    return m_spans;
}

void ColumnSpanCache::Clear() {
    m_key.reset();
    m_spans.clear();
}

} // namespace plot
