/*
 * Unpacks COLORREF numbers into QColor and packs them again byte by byte, and maps pen style
 * numbers to Qt's.
 */
#include "ColorRef.h"

#include <QColor>

namespace platform {

QColor toQColor(COLORREF color) {
    // For example, 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

COLORREF toColorRef(const QColor& color) {
    const QColor rgb = color.toRgb();
    return makeColorRef(rgb.red(), rgb.green(), rgb.blue());
}

Qt::PenStyle toQtPenStyle(int gdiPenStyle) {
    switch (gdiPenStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace platform
