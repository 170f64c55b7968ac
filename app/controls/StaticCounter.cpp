/*
 * Draws a text as seven-segment digits: the setters store a value and ask for a repaint, and
 * paintEvent turns the text into segment masks and draws them as lines. The segment sizes are
 * computed once, at the first paint, so a later resize changes the filled area but not the digits.
 */
#include "StaticCounter.h"

#include <QPainter>
#include <QPen>

CStaticCounter::CStaticCounter(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted, so nothing is erased first; Qt's backing store
    // keeps the repaint free of flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStaticCounter::SetDouble(double value) {
    SetText(QString::asprintf("%.2f", value));
}

void CStaticCounter::SetText(const QString& text) {
    m_text = text;
    update();
}

void CStaticCounter::SetBkColor(const QColor& color) {
    // The palette is read at this call, so a later palette change does not alter the stored
    // colour.
    m_background = color.isValid() ? color : palette().color(QPalette::Button);
    update();
}

void CStaticCounter::SetColor(const QColor& color) {
    m_segment = color.isValid() ? color : palette().color(QPalette::ButtonText);
    update();
}

void CStaticCounter::SetDrawDimmed(bool dimmed) {
    m_drawDimmed = dimmed;
    update();
}

QColor CStaticCounter::DimmedColor() const {
    // Integer division: the default green (0, 255, 0) gives (0, 85, 0).
    return QColor(m_segment.red() / 3, m_segment.green() / 3, m_segment.blue() / 3);
}

QSize CStaticCounter::sizeHint() const {
    // The width follows from this hint's own height, not from m_metrics, which paintEvent fills.
    const int height = 2 * fontMetrics().height();
    return {counter::kCells * counter::MetricsForHeight(height).cellWidth(), height};
}

void CStaticCounter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (!m_metricsReady) {
        m_metrics = counter::MetricsForHeight(height());
        m_metricsReady = true;
    }
    const int cellWidth = m_metrics.cellWidth();
    const auto drawCell = [&](int cell, unsigned mask, const QColor& color) {
        QPen pen(color, m_metrics.thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        const QPoint origin(cell * cellWidth, 0);
        for (const QLine& line : counter::SegmentLines(mask, m_metrics))
            painter.drawLine(line.translated(origin));
    };
    if (m_drawDimmed)
        for (int cell = 0; cell < counter::kCells; ++cell)
            drawCell(cell, counter::AllSegments, DimmedColor());
    // A cell whose mask is 0 is skipped and keeps its background and any dimmed segments.
    const auto cells = counter::CellMasks(m_text);
    for (int cell = 0; cell <= counter::kCells; ++cell)
        if (cells[cell])
            drawCell(cell, cells[cell], m_segment);
}
