#include "PlotColumns.h"

#include <algorithm>
#include <cmath>

namespace plot {

void ColumnSpans(const CUiePlotSummary& summary, const AxisMap& axis, int first, int last, const RowMap& rows,
                 int left, int right, std::vector<ColumnSpan>& spans) {
    spans.assign(static_cast<size_t>(std::max(right - left + 1, 0)), ColumnSpan{});
    const SampleSource& source = summary.Source();
    last = std::min(last, summary.Count() - 1);
    int previousColumn = 0;
    int previousLast = -2;
    int previousRow = 0;
    bool previousValid = false;
    int nextStart = static_cast<int>(std::ceil(axis.IndexAt(left)));
    for (int column = left; column <= right; ++column) {
        const int start = nextStart;
        nextStart = static_cast<int>(std::ceil(axis.IndexAt(column + 1)));
        const int i0 = std::max(first, start);
        const int i1 = std::min(last, nextStart - 1);
        if (i0 > i1)
            continue;
        ColumnSpan& span = spans[column - left];
        const RangeSummary range = summary.Range(i0, i1);
        if (range.hasValid) {
            span.Cover(rows.Row(range.max));
            span.Cover(rows.Row(range.min));
        }
        if (previousValid && previousLast == i0 - 1 && !source.Gap(i0)) {
            const int row = rows.Row(source.Value(i0));
            const int middle = previousRow + (row - previousRow) / 2;
            spans[previousColumn - left].Cover(middle);
            span.Cover(middle);
        }
        previousColumn = column;
        previousLast = i1;
        previousValid = !source.Gap(i1);
        if (previousValid)
            previousRow = rows.Row(source.Value(i1));
    }
}

} // namespace plot
