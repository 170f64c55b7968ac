// Reading a drawn line back from a picture of a control.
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

} // namespace testsupport
