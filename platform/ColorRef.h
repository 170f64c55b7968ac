// Colours and pen styles as the configuration and the drawing records keep
// them: a COLORREF is 0x00BBGGRR (red in the low byte), a pen style is a GDI
// number 0..4 (solid, dash, dot, dash-dot, dash-dot-dot). GUI-free code may
// use the type; the conversions need the GUI library.
#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>

class QColor;

namespace platform {

using COLORREF = std::uint32_t;

constexpr COLORREF makeColorRef(int red, int green, int blue) {
    return static_cast<COLORREF>(red & 0xFF) | (static_cast<COLORREF>(green & 0xFF) << 8) |
           (static_cast<COLORREF>(blue & 0xFF) << 16);
}

// An opaque colour; the high byte of the number is ignored.
QColor toQColor(COLORREF color);
// The colour's red, green and blue; its alpha is dropped.
COLORREF toColorRef(const QColor& color);

// The Qt pen style of GDI pen style 0..4; any other number draws solid, as
// the style lists show it.
Qt::PenStyle toQtPenStyle(int gdiPenStyle);

} // namespace platform
