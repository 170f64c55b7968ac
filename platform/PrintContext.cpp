/*
 * Maps whole logical units to device coordinates and measures and draws text, rectangles and lines
 * through one QPainter. setMapping fixes the two scale factors that the conversions use, so a
 * change applies to the coordinates passed after it. Measuring uses m_font and the painter's
 * device, so a page can be laid out before it is drawn and the numbers still match.
 */
#include "PrintContext.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace platform {

// A position already on a stop moves on to the next: with stops 80 apart from 0, x = 80 and x =
// 100 both give 160. Left of the origin the answer is the origin itself, and without a positive
// width x stays where it is.
int tabStopAfter(int x, int tabWidth, int origin) {
    if (tabWidth <= 0)
        return x;
    const int offset = x - origin;
    const int stops = offset < 0 ? 0 : offset / tabWidth + 1;
    return origin + stops * tabWidth;
}

// The painter must already be open, because setMapping reads the resolution of its device.
PrintContext::PrintContext(QPainter& painter, Mapping mapping) : m_painter(painter) {
    setMapping(mapping);
    m_font = painter.font();
}

void PrintContext::setMapping(Mapping mapping) {
    m_unitsPerMm = mapping == Mapping::Twips ? 1440.0 / 25.4 : 10.0;
    const QPaintDevice* device = m_painter.device();
    // Device dots per logical unit: at 600 dpi, 600 / 25.4 / 10 gives about 2.36 for tenths of a
    // millimetre, and about 0.42 for twips.
    m_scaleX = device->logicalDpiX() / 25.4 / m_unitsPerMm;
    m_scaleY = device->logicalDpiY() / 25.4 / m_unitsPerMm;
}

int PrintContext::horzSizeMm() const {
    return m_painter.device()->widthMM();
}

int PrintContext::vertSizeMm() const {
    return m_painter.device()->heightMM();
}

int PrintContext::widthUnits() const {
    return static_cast<int>(std::floor(m_painter.device()->width() / m_scaleX));
}

int PrintContext::heightUnits() const {
    return static_cast<int>(std::floor(m_painter.device()->height() / m_scaleY));
}

void PrintContext::setFont(const QFont& font) {
    m_font = font;
    m_painter.setFont(font);
}

PrintContext::TextMetrics PrintContext::metrics() const {
    const QFontMetricsF fm(m_font, m_painter.device());
    TextMetrics m;
    m.height = static_cast<int>(std::lround((fm.ascent() + fm.descent()) / m_scaleY));
    m.externalLeading = static_cast<int>(std::lround(std::max(0.0, fm.leading()) / m_scaleY));
    m.aveCharWidth = static_cast<int>(std::lround(fm.averageCharWidth() / m_scaleX));
    return m;
}

int PrintContext::textWidth(const QString& text) const {
    const QFontMetricsF fm(m_font, m_painter.device());
    return static_cast<int>(std::lround(fromDeviceX(fm.horizontalAdvance(text))));
}

void PrintContext::clipHorizontal(int left, int right) {
    const QRectF area(toDeviceX(left), 0, toDeviceX(right - left), m_painter.device()->height());
    m_painter.setClipRect(area);
}

void PrintContext::clearClip() {
    m_painter.setClipping(false);
}

int PrintContext::drawText(int x, int y, const QString& text, int align) {
    const QFontMetricsF fm(m_font, m_painter.device());
    const double width = fm.horizontalAdvance(text);
    double left = toDeviceX(x);
    if (align & AlignRight)
        left -= width;
    // The painter places text by its baseline.
    const double baseline = (align & AlignBottom) ? toDeviceY(y) - fm.descent() : toDeviceY(y) + fm.ascent();
    // Set again because a painter restore can bring back an older font while m_font keeps the
    // latest.
    m_painter.setFont(m_font);
    m_painter.drawText(QPointF(left, baseline), text);
    return static_cast<int>(std::lround(fromDeviceX(width)));
}

int PrintContext::drawTabbedText(int x, int y, const QString& text, int tabOrigin) {
    const int tabWidth = 8 * metrics().aveCharWidth;
    int pos = x;
    const QStringList pieces = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Consecutive tabs leave empty pieces, which draw nothing but still advance one stop each.
        if (i > 0)
            pos = tabStopAfter(pos, tabWidth, tabOrigin);
        if (!pieces[i].isEmpty())
            pos += drawText(pos, y, pieces[i]);
    }
    return pos - x;
}

void PrintContext::fillRect(const QRect& logical, const QColor& colour) {
    // Width and height are scaled rather than right() and bottom(), which in QRect lie one unit
    // short of the edge.
    const QRectF device(toDeviceX(logical.left()), toDeviceY(logical.top()), toDeviceX(logical.width()),
                        toDeviceY(logical.height()));
    m_painter.fillRect(device, colour);
}

void PrintContext::line(int x1, int y1, int x2, int y2, int penWidth, const QColor& colour) {
    QPen pen(colour);
    // At least one logical unit, since a pen of width 0 would draw a hairline one device dot wide.
    pen.setWidthF(toDeviceY(std::max(1, penWidth)));
    pen.setCapStyle(Qt::FlatCap);
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(toDeviceX(x1), toDeviceY(y1)), QPointF(toDeviceX(x2), toDeviceY(y2)));
    m_painter.restore();
}

} // namespace platform
