// Reading a drawn line, and what lies beside it, back from a picture of a
// control.
#pragma once

#include <QColor>
#include <QImage>

#include <vector>

namespace testsupport {

// The rows of column `x` that show exactly `color`.
inline std::vector<int> RowsOf(const QImage& image, int x, const QColor& color) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == color)
            rows.push_back(y);
    return rows;
}

// Where a line drawn leftward from column `right` of row `y` begins: the
// leftmost pixel other than `background` reached from there through gaps
// narrower than `gap` (a dashed line's gaps are). -1 when `right` shows
// nothing.
inline int LineStart(const QImage& image, int y, int right, const QColor& background, int gap = 6) {
    int start = -1;
    for (int x = right; x >= 0 && (start < 0 || start - x < gap); --x)
        if (image.pixelColor(x, y) != background)
            start = x;
    return start;
}

// The rightmost column showing anything but `background` in a row outside
// [`bandTop`, `bandBottom`]: the right edge of a text the band's line does
// not reach. -1 when there is none.
inline int RightEdgeOutside(const QImage& image, int bandTop, int bandBottom, const QColor& background) {
    int edge = -1;
    for (int y = 0; y < image.height(); ++y)
        if (y < bandTop || y > bandBottom)
            for (int x = edge + 1; x < image.width(); ++x)
                if (image.pixelColor(x, y) != background)
                    edge = x;
    return edge;
}

} // namespace testsupport
