#include "PlotColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using plot::AxisMap;
using plot::ColumnSpan;
using plot::CUiePlotSummary;
using plot::RowMap;

// Random samples with jumps and runs of gaps, whose cells hold -1 as the
// library's do.
struct Capture {
    std::vector<std::int32_t> samples;
    std::vector<std::int16_t> bank;

    Capture(int size, unsigned seed) : samples(size), bank(size) {
        std::mt19937 random(seed);
        std::int32_t value = 0;
        for (int i = 0; i < size; ++i) {
            value += static_cast<std::int32_t>(random() % 41) - 20;
            if (random() % 97 == 0)
                value = static_cast<std::int32_t>(random() % 2001) - 1000; // a jump
            samples[i] = value;
        }
        for (int gaps = 0; gaps < size / 400; ++gaps) {
            const int from = static_cast<int>(random() % size);
            const int length = 1 + static_cast<int>(random() % 40);
            for (int i = from; i < std::min(size, from + length); ++i) {
                bank[i] = 1;
                samples[i] = -1;
            }
        }
    }
    bool Valid(int i) const { return bank[i] != 1; }
};

// What a column should cover, sample by sample: the rows of its own valid
// samples, and for two neighbouring valid samples drawn in neighbouring
// columns the row half way between them in both columns.
std::vector<ColumnSpan> Expected(const Capture& capture, const AxisMap& axis, int first, int last,
                                 const RowMap& rows) {
    std::vector<ColumnSpan> spans(axis.high - axis.low);
    const auto columnOf = [&](int i) { return static_cast<int>(std::floor(axis.PositionOf(i))) - axis.low; };
    const int columns = static_cast<int>(spans.size());
    for (int i = first; i <= last; ++i) {
        const int x = columnOf(i);
        if (!capture.Valid(i) || x >= columns) // the right edge itself is past the area
            continue;
        const int row = rows.Row(capture.samples[i]);
        spans[x].Cover(row);
        if (i < last && capture.Valid(i + 1) && columnOf(i + 1) == x + 1 && x + 1 < columns) {
            const int middle = row + (rows.Row(capture.samples[i + 1]) - row) / 2;
            spans[x].Cover(middle);
            spans[x + 1].Cover(middle);
        }
    }
    return spans;
}

struct WindowCase {
    int size;    // samples in the buffer
    int columns; // width of the data area
    int start;   // first sample of the window
    int length;  // samples in the window
    int count;   // samples summarised
};

// Each column covers exactly its samples' extent and its joins, none across a
// gap, with block ends falling anywhere inside columns and the window
// running past the count.
TEST(PlotColumns, EachColumnCoversItsSamplesAndItsJoins) {
    const WindowCase cases[] = {
        {300'000, 600, 0, 300'000, 300'000},   // 500 a column: whole blocks of every size
        {50'000, 512, 0, 50'000, 50'000},      // not a multiple of a block
        {50'000, 700, 1234, 30'000, 50'000},   // a window inside the capture
        {50'000, 700, 40'000, 30'000, 45'000}, // the window runs past the count
        {6000, 1000, 0, 3000, 6000},           // three samples a column
        {9000, 333, 17, 4096, 9000},
    };
    const RowMap rows{-0.13, 150.2};
    for (const WindowCase& c : cases) {
        const Capture capture(c.size, static_cast<unsigned>(c.size + c.start));
        CUiePlotSummary summary;
        summary.Update({capture.samples.data(), nullptr, capture.bank.data()}, c.count);
        const AxisMap axis{40, 40 + c.columns, c.start, c.length};
        const int first = c.start;
        const int last = std::min(c.count - 1, c.start + c.length);
        std::vector<ColumnSpan> spans;
        plot::ColumnSpans(summary, axis, first, last, rows, axis.low, axis.high - 1, spans);
        const std::vector<ColumnSpan> want = Expected(capture, axis, first, last, rows);
        ASSERT_EQ(spans.size(), want.size());
        for (size_t x = 0; x < want.size(); ++x) {
            ASSERT_EQ(spans[x].Empty(), want[x].Empty()) << "column " << x << " of case " << c.size;
            if (!want[x].Empty()) {
                ASSERT_EQ(spans[x].top, want[x].top) << "column " << x << " of case " << c.size;
                ASSERT_EQ(spans[x].bottom, want[x].bottom) << "column " << x << " of case " << c.size;
            }
        }
    }
}

// A step between two columns is bridged half in each, so the curve has no
// hole; the same step over a gap sample is not.
TEST(PlotColumns, AStepIsJoinedHalfWayButNeverAcrossAGap) {
    std::vector<std::int32_t> samples{0, 0, 100, 100};
    std::vector<std::int16_t> bank(4, 0);
    const AxisMap axis{0, 2, 0, 4}; // two samples a column
    const RowMap rows{1.0, 0.0};
    CUiePlotSummary summary;
    summary.Update({samples.data(), nullptr, bank.data()}, 4);
    std::vector<ColumnSpan> spans;
    plot::ColumnSpans(summary, axis, 0, 3, rows, 0, 1, spans);
    EXPECT_EQ(spans[0], (ColumnSpan{0, 50}));
    EXPECT_EQ(spans[1], (ColumnSpan{50, 100}));

    bank[1] = 1;
    samples[1] = -1;
    summary.Clear();
    summary.Update({samples.data(), nullptr, bank.data()}, 4);
    plot::ColumnSpans(summary, axis, 0, 3, rows, 0, 1, spans);
    EXPECT_EQ(spans[0], (ColumnSpan{0, 0}));
    EXPECT_EQ(spans[1], (ColumnSpan{100, 100}));
}

} // namespace
