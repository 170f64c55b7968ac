/*
 * Turns line sizes into positions through a table of prefix sums and answers hit tests and scroll
 * limits by binary search in it. Changes to the count or a size only mark the table dirty, and
 * Start, on which the other queries build, rebuilds it at the next use. Many changes in a row thus
 * cost one rebuild, but even const calls may write to the table. Indexes are not checked, so
 * callers pass valid ones.
 */
#include "FlexGridAxis.h"

#include <algorithm>
#include <cmath>

namespace flexgrid {

int TwipsToPixels(int twips, int dpi) {
    return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / 1440.0));
}

int PixelsToTwips(int pixels, int dpi) {
    return dpi > 0 ? static_cast<int>(std::lround(static_cast<double>(pixels) * 1440.0 / dpi)) : 0;
}

CUieGridAxis::CUieGridAxis(int count, int fixedCount, int defaultSize)
    : m_sizes(static_cast<size_t>(count), -1), m_fixed(fixedCount), m_defaultSize(defaultSize) {}

void CUieGridAxis::SetCount(int count) {
    m_sizes.resize(static_cast<size_t>(count), -1);
    m_dirty = true;
}

int CUieGridAxis::Size(int index) const {
    const int own = m_sizes[static_cast<size_t>(index)];
    return own >= 0 ? own : m_defaultSize;
}

void CUieGridAxis::SetSize(int index, int pixels) {
    m_sizes[static_cast<size_t>(index)] = pixels < 0 ? -1 : pixels;
    m_dirty = true;
}

void CUieGridAxis::SetDefaultSize(int pixels) {
    m_defaultSize = std::max(pixels, 0);
    m_dirty = true;
}

void CUieGridAxis::Rebuild() const {
    // The extra last entry is the end of the last line: sizes 20, 0 and 30 give 0, 20, 20, 50.
    m_starts.resize(m_sizes.size() + 1);
    m_starts[0] = 0;
    for (size_t i = 0; i < m_sizes.size(); ++i)
        m_starts[i + 1] = m_starts[i] + Size(static_cast<int>(i));
    m_dirty = false;
}

int CUieGridAxis::Start(int index) const {
    if (m_dirty)
        Rebuild();
    return m_starts[static_cast<size_t>(index)];
}

int CUieGridAxis::FirstAt(int offset) const {
    if (m_dirty)
        Rebuild();
    // The first line whose end lies beyond the offset; hidden lines end where
    // they start and are passed over.
    const int target = offset + FixedExtent();
    // Entry i + 1 is the end of line i, so the search begins at the end of the first scrollable
    // line.
    const auto first = m_starts.begin() + m_fixed + 1;
    const auto found = std::upper_bound(first, m_starts.end(), target);
    if (found == m_starts.end())
        return Count();
    return static_cast<int>(found - m_starts.begin()) - 1;
}

int CUieGridAxis::HitTest(int position, int top) const {
    if (position < 0)
        return -1;
    if (m_dirty)
        Rebuild();
    if (position < FixedExtent()) {
        const auto end = m_starts.begin() + m_fixed + 1;
        const auto found = std::upper_bound(m_starts.begin(), end, position);
        return static_cast<int>(found - m_starts.begin()) - 1;
    }
    const int line = FirstAt(position - FixedExtent() + ScrollStart(top));
    return line < Count() ? line : -1;
}

int CUieGridAxis::ViewStart(int index, int top) const {
    return index < m_fixed ? Start(index) : Start(index) - ScrollStart(top);
}

int CUieGridAxis::MaxTop(int viewExtent) const {
    if (Count() <= m_fixed)
        return m_fixed;
    const int available = viewExtent - FixedExtent();
    if (ScrollExtent() <= available)
        return m_fixed;
    // The first line from which the rest of the lines fit into the view.
    const int from = Start(Count()) - std::max(available, 0);
    const auto first = m_starts.begin() + m_fixed;
    const auto last = m_starts.begin() + Count();
    const auto found = std::lower_bound(first, last, from);
    if (found == last) {
        // The last line alone is larger than the view.
        const int lastShown = NextShown(Count(), -1);
        return lastShown < Count() ? lastShown : Count() - 1;
    }
    return static_cast<int>(found - m_starts.begin());
}

int CUieGridAxis::TopToShow(int index, int top, int viewExtent) const {
    if (index < m_fixed || index >= Count())
        return top;
    if (Start(index) < Start(top))
        return index;
    const int available = viewExtent - FixedExtent();
    const int end = Start(index + 1);
    if (end - Start(top) <= available)
        return top;
    const auto first = m_starts.begin() + m_fixed;
    const auto last = m_starts.begin() + index + 1;
    // Finds the earliest line that still leaves the end of `index` in view, so the view scrolls no
    // further than needed. A line larger than the view becomes the top itself.
    const auto found = std::lower_bound(first, last, end - std::max(available, 0));
    return found == last ? index : static_cast<int>(found - m_starts.begin());
}

int CUieGridAxis::NextShown(int index, int step) const {
    // The start index itself is not tested, so Count() may be passed with step -1.
    for (int i = index + step; i >= m_fixed && i < Count(); i += step) {
        if (Size(i) > 0)
            return i;
    }
    return index;
}

} // namespace flexgrid
