// The drawing surface of the print engines: a painter on a printer seen in
// whole logical units (0.1 mm or twips) with the origin at the top left of
// the printable area and y growing downward. Texts are placed by the top of
// their cell, as the engines lay them out, not by their baseline.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace platform {

class PrintContext {
public:
    enum class Mapping { TenthMillimetre, Twips };
    enum Align { AlignLeft = 0, AlignRight = 1, AlignTop = 0, AlignBottom = 2 };

    struct TextMetrics {
        int height = 0;          // ascent + descent
        int externalLeading = 0; // space the font asks for between lines
        int aveCharWidth = 0;
        int lineHeight() const { return height + externalLeading; }
    };

    PrintContext(QPainter& painter, Mapping mapping);
    // Switches the logical unit (a view chooses it before each page).
    void setMapping(Mapping mapping);

    // The printable area in whole millimetres and in logical units.
    int horzSizeMm() const;
    int vertSizeMm() const;
    int widthUnits() const;
    int heightUnits() const;
    // Logical units per millimetre.
    double unitsPerMm() const { return m_unitsPerMm; }

    void setFont(const QFont& font);
    const QFont& font() const { return m_font; }
    TextMetrics metrics() const;
    int textWidth(const QString& text) const;

    // Drawing outside left..right (logical x) is cut off; clearClip lifts it.
    void clipHorizontal(int left, int right);
    void clearClip();

    // Draws `text` with its cell's top (or bottom) at y and its left (or
    // right) edge at x. Returns the drawn width in logical units.
    int drawText(int x, int y, const QString& text, int align = AlignLeft | AlignTop);
    // Draws at (x, y) by the cell's top with tabs expanded to stops every
    // eight average character widths counted from `tabOrigin`. Returns the
    // width from x to the end of the text.
    int drawTabbedText(int x, int y, const QString& text, int tabOrigin = 0);

    void fillRect(const QRect& logical, const QColor& colour);
    // A solid line `penWidth` logical units thick.
    void line(int x1, int y1, int x2, int y2, int penWidth, const QColor& colour = Qt::black);

    // The painter underneath, for drawing in device coordinates (pictures).
    QPainter& painter() const { return m_painter; }

    // Device coordinates of a logical point or length.
    double toDeviceX(double x) const { return x * m_scaleX; }
    double toDeviceY(double y) const { return y * m_scaleY; }

private:
    double fromDeviceX(double x) const { return x / m_scaleX; }

    QPainter& m_painter;
    QFont m_font;
    double m_unitsPerMm = 10.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
};

// The first tab stop right of x, the stops `tabWidth` apart from `origin`.
int tabStopAfter(int x, int tabWidth, int origin);

} // namespace platform
