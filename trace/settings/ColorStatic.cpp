#include "ColorStatic.h"

#include <QApplication>
#include <QPainter>

namespace {
constexpr int kLineMargin = 4;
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
    painter.fillRect(rect(), QApplication::palette("QMenu").color(QPalette::Window));
    // Flat ends keep a wide line inside the margins.
    painter.setPen(
        QPen(platform::toQColor(m_lineColor), m_lineWidth, platform::toQtPenStyle(m_lineStyle), Qt::FlatCap));
    const int y = height() / 2;
    painter.drawLine(QPoint(kLineMargin, y), QPoint(width() - kLineMargin, y));
}
