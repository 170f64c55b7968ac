#include "ColorStatic.h"

#include <QApplication>
#include <QPainter>

#include <cstdlib>

namespace {

constexpr int kLineMargin = 4;
// Lightness differences below this leave a line hard to see on its cell.
constexpr int kLeastContrast = 64;

} // namespace

CColorStatic::CColorStatic(QWidget* parent) : QWidget(parent) {}

void CColorStatic::SetLineColor(platform::COLORREF color) {
    m_lineColor = color;
    repaint();
}

void CColorStatic::SetLineStyle(int penStyle) {
    m_lineStyle = penStyle;
    repaint();
}

void CColorStatic::SetLineWidth(int width) {
    m_lineWidth = width;
    repaint();
}

void CColorStatic::SetBkColor(platform::COLORREF color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, platform::toQColor(color));
    setPalette(colours);
    repaint();
}

void CColorStatic::SetTextColor(platform::COLORREF color) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, platform::toQColor(color));
    setPalette(colours);
    repaint();
}

void CColorStatic::paintEvent(QPaintEvent*) {
    if (!m_lineSample)
        return;
    QPainter painter(this);
    const QColor cell = QApplication::palette("QMenu").color(QPalette::Window);
    painter.fillRect(rect(), cell);
    // Flat ends keep a wide line inside the margins.
    const QPen pen(platform::toQColor(m_lineColor), m_lineWidth, platform::toQtPenStyle(m_lineStyle),
                   Qt::FlatCap);
    const int y = height() / 2;
    const QLine line(QPoint(kLineMargin, y), QPoint(width() - kLineMargin, y));
    // A line about as light or dark as the cell (white, yellow on the light
    // grey) gets a one-pixel edge of the opposite lightness: the same line
    // shifted each way, so the edge follows every dash.
    const int lightness = qGray(pen.color().rgb());
    if (std::abs(lightness - qGray(cell.rgb())) < kLeastContrast) {
        QPen edge = pen;
        edge.setColor(lightness < 128 ? Qt::white : Qt::black);
        painter.setPen(edge);
        for (const QPoint shift : {QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0), QPoint(1, 0)})
            painter.drawLine(line.translated(shift));
    }
    painter.setPen(pen);
    painter.drawLine(line);
}
