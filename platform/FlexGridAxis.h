// The geometry of one direction of the grid (rows or columns), in pixels:
// the sizes of its lines, the fixed lines at the start that never scroll,
// and where a line lies, which line a position hits and how far the
// scrollable lines may scroll. A line of size 0 is hidden. No widgets here,
// so the geometry is tested on its own.
#pragma once

#include <vector>

namespace flexgrid {

// Twips are 1/1440 inch; the grid's sizes and positions are given in twips.
int TwipsToPixels(int twips, int dpi);
int PixelsToTwips(int pixels, int dpi);

class CUieGridAxis {
public:
    CUieGridAxis(int count, int fixedCount, int defaultSize);

    int Count() const { return static_cast<int>(m_sizes.size()); }
    int FixedCount() const { return m_fixed; }
    // Keeps the sizes of the lines that stay; new lines get the default size.
    void SetCount(int count);

    // The size of a line; lines without their own size have the default.
    int Size(int index) const;
    bool HasOwnSize(int index) const { return m_sizes[index] >= 0; }
    // A negative size gives the line the default size again.
    void SetSize(int index, int pixels);
    int DefaultSize() const { return m_defaultSize; }
    void SetDefaultSize(int pixels);

    // Start of a line counted from the first line, fixed lines included.
    int Start(int index) const;
    int FixedExtent() const { return Start(m_fixed); }
    // Total size of the scrollable lines.
    int ScrollExtent() const { return Start(Count()) - FixedExtent(); }
    // Start of a scrollable line within the scrollable lines.
    int ScrollStart(int index) const { return Start(index) - FixedExtent(); }

    // The first scrollable line that is not hidden and reaches past
    // `offset` (a position in the scrollable lines); Count() when none does.
    int FirstAt(int offset) const;
    // The line at a position of the view, where the scrollable lines begin
    // with `top` after the fixed lines; -1 when no line lies there.
    int HitTest(int position, int top) const;
    // Where a line lies in the view when the scrollable lines begin with
    // `top`: fixed lines at their place, scrollable lines shifted.
    int ViewStart(int index, int top) const;

    // The last scrollable line that may be the first shown in a view of
    // `viewExtent` pixels: beyond it the view would show empty space.
    int MaxTop(int viewExtent) const;
    // The first shown line that brings line `index` fully into view, keeping
    // `top` when it already is.
    int TopToShow(int index, int top, int viewExtent) const;

    // The next line after `index` in direction `step` (+1 or -1) that is not
    // hidden, staying among the scrollable lines; `index` when there is none.
    int NextShown(int index, int step) const;

private:
    void Rebuild() const;

    std::vector<int> m_sizes; // own size in pixels, -1 for the default
    int m_fixed;
    int m_defaultSize;
    mutable std::vector<int> m_starts; // Count() + 1 prefix sums
    mutable bool m_dirty = true;
};

} // namespace flexgrid
