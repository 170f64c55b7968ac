// The per-pixel-column decimation of one trace: for each column of the data
// area the rows its valid samples cover, widened by the join from the
// previous column's last sample to this column's first, so that the curve
// stays continuous. The join goes half way in each column, as a line between
// the two samples would; it never crosses a gap. A frame then paints one
// vertical run per column instead of a line per column and a line per join.
#pragma once

#include "PlotGeometry.h"
#include "PlotSummary.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace plot {

// The rows a column covers, top <= bottom; empty when it holds no valid sample
// and no join.
struct ColumnSpan {
    int top = 0;
    int bottom = -1;

    bool Empty() const { return bottom < top; }
    void Cover(int row) {
        if (Empty()) {
            top = bottom = row;
        } else {
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    bool operator==(const ColumnSpan&) const = default;
};

// Raw sample to pixel row: the nearest row to slope x raw + intercept.
struct RowMap {
    double slope = 0;
    double intercept = 0;

    int Row(std::int32_t raw) const {
        // Within the clamp the sum is positive, so the conversion's truncation
        // is the floor.
        constexpr double kLimit = 1.0e6;
        const double y = std::clamp(slope * raw + intercept, -kLimit, kLimit);
        return static_cast<int>(y + 0.5 + kLimit) - static_cast<int>(kLimit);
    }
};

// Fills `spans` with one entry per column `left` .. `right` of `axis` for the
// samples `first` .. `last` that `summary` holds. `spans` keeps its capacity
// from frame to frame.
void ColumnSpans(const CUiePlotSummary& summary, const AxisMap& axis, int first, int last, const RowMap& rows,
                 int left, int right, std::vector<ColumnSpan>& spans);

// The spans of one trace kept from the frame that computed them: a frame
// that shows the same samples (the summary unchanged since) through the same
// mapping takes them as they are. A repaint without new samples, a cursor
// moved, a window uncovered, costs no sample read.
class ColumnSpanCache {
public:
    // The spans ColumnSpans gives for these arguments.
    const std::vector<ColumnSpan>& Spans(const CUiePlotSummary& summary, const AxisMap& axis, int first,
                                         int last, const RowMap& rows, int left, int right);
    void Clear();

private:
    struct Key {
        std::uint64_t generation;
        int low, high, start, length;
        int first, last;
        double slope, intercept;
        int left, right;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> m_key;
    std::vector<ColumnSpan> m_spans;
};

} // namespace plot
