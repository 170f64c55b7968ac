/*
 * Fills rectangles in one of two ways, chosen anew on each call. A check of the painter yields
 * either a raw pixel pointer with an offset and a clip region, or nothing. With pixels, each
 * rectangle is moved to device coordinates, cut against each clip rectangle and stored as 32-bit
 * values; with nothing, the painter draws the rectangles itself.
 */
#include "PlotRectFill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <optional>
#include <vector>

namespace plot {

namespace {

// The pixels a painter draws on, when they can be written directly.
struct DirectPixels {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    // Logical to device coordinates: a whole-pixel move.
    QPoint offset;
    // Where the painter may draw, in device coordinates.
    QRegion clip;
};

bool Direct32BitFormat(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

std::optional<DirectPixels> DirectPixelsOf(QPainter& painter, const QColor& color) {
    QPaintEngine* engine = painter.paintEngine();
    // Opaque colour, full opacity and source-over together mean the result is simply the source
    // colour, so a plain store can stand in for blending.
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || color.alpha() != 255 ||
        painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const QTransform transform = painter.deviceTransform();
    // Transform types are ordered by complexity, so anything above a translation is refused; a
    // fractional shift is too, since it has no exact whole-pixel offset.
    if (!Direct32BitFormat(image->format()) || transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::floor(transform.dx()) || transform.dy() != std::floor(transform.dy()))
        return std::nullopt;
    DirectPixels pixels;
    pixels.offset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    QRegion clip(image->rect());
    // The painter reports its clip in logical coordinates, while the region built here is in
    // device coordinates.
    if (painter.hasClipping())
        clip &= painter.clipRegion().translated(pixels.offset);
    // An empty system clip counts as no restriction, not as nothing visible.
    if (const QRegion system = engine->systemClip(); !system.isEmpty())
        clip &= system;
    pixels.clip = clip;
    // Last, since bits() may copy a shared image.
    pixels.bits = image->bits();
    pixels.bytesPerLine = image->bytesPerLine();
    return pixels;
}

void Store(const DirectPixels& pixels, const QRect& rect, quint32 value) {
    const int width = rect.width();
    // Four bytes per pixel; the rectangle must already lie inside the image, as nothing is checked
    // here.
    uchar* row = pixels.bits + rect.top() * pixels.bytesPerLine + rect.left() * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y, row += pixels.bytesPerLine) {
        auto* at = reinterpret_cast<quint32*>(row);
        if (width == 1)
            *at = value;
        else
            std::fill_n(at, width, value);
    }
}

} // namespace

void FillRects(QPainter& painter, std::span<const QRect> rects, const QColor& color) {
    if (const std::optional<DirectPixels> pixels = DirectPixelsOf(painter, color)) {
        const quint32 value = color.rgb() | 0xFF000000u;
        const int dx = pixels->offset.x();
        const int dy = pixels->offset.y();
        for (const QRect& clip : pixels->clip)
            for (const QRect& rect : rects) {
                // The intersection by hand: a frame has thousands of these.
                const int left = std::max(rect.left() + dx, clip.left());
                // QRect edges are inclusive: columns 10 to 12 moved by 5 become 15 to 17, and a
                // clip ending at 16 leaves 15 to 16.
                const int right = std::min(rect.right() + dx, clip.right());
                const int top = std::max(rect.top() + dy, clip.top());
                const int bottom = std::min(rect.bottom() + dy, clip.bottom());
                if (left <= right && top <= bottom)
                    Store(*pixels, QRect(QPoint(left, top), QPoint(right, bottom)), value);
            }
        return;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRects(rects.data(), static_cast<int>(rects.size()));
    painter.restore();
}

} // namespace plot
