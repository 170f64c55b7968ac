// Fills of many small opaque rectangles, the plot's columns and grid dashes.
// Where the painter draws on an image of 32-bit pixels with no scaling, the
// rectangles are stored into its pixels directly, clipped as the painter
// would clip them: several thousand one-pixel-wide runs a frame cost a
// tenth of what the painter's own rectangle fill takes. Anywhere else (a
// printer, a PDF, a scaled or translucent painter) the painter draws them.
#pragma once

#include <QColor>
#include <QRect>
#include <QRegion>

#include <span>

class QPainter;

namespace plot {

// Draws `rects` (logical coordinates) filled with the opaque `color`, no
// outline; the painter's pen and brush are left as they were.
void FillRects(QPainter& painter, std::span<const QRect> rects, const QColor& color);

} // namespace plot
