// Painting of CUieFlexGrid: only the rows and columns in view are visited.
#include "FlexGrid.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kEmptyAreaColor(0x80, 0x80, 0x80); // beyond the last row and column
const QColor kFixedColor(0xD4, 0xD4, 0xD4);     // fixed rows and columns
const QColor kGridColor(0xC0, 0xC0, 0xC0);      // lines between scrollable cells
const QColor kFixedLineColor(0x80, 0x80, 0x80); // lines between fixed cells
constexpr int kTextMargin = 3;

struct Line {
    int index;
    int start;
    int size;
};

// The shown lines of an axis that reach into a view of `extent` pixels: the
// fixed lines, then the scrollable ones from `first` on.
std::vector<Line> LinesInView(const flexgrid::CUieGridAxis& axis, int first, int extent) {
    std::vector<Line> lines;
    for (int i = 0; i < axis.FixedCount(); ++i) {
        if (axis.Size(i) > 0)
            lines.push_back({i, axis.Start(i), axis.Size(i)});
    }
    for (int i = first; i < axis.Count(); ++i) {
        const int start = axis.ViewStart(i, first);
        if (start >= extent)
            break;
        if (axis.Size(i) > 0)
            lines.push_back({i, start, axis.Size(i)});
    }
    return lines;
}

} // namespace

void CUieFlexGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, kEmptyAreaColor);
    painter.setFont(font());
    const std::vector<Line> rows = LinesInView(m_rows, m_top, viewport()->height());
    const std::vector<Line> cols = LinesInView(m_cols, m_left, viewport()->width());
    for (const Line& row : rows) {
        if (row.start > area.bottom() || row.start + row.size <= area.top())
            continue;
        for (const Line& col : cols) {
            const QRect rect(col.start, row.start, col.size, row.size);
            if (rect.intersects(area))
                PaintCell(painter, row.index, col.index, rect);
        }
    }
}

void CUieFlexGrid::PaintCell(QPainter& painter, int row, int col, const QRect& rect) const {
    const Cell& cell = At(row, col);
    const bool fixed = row < GetFixedRows() || col < GetFixedCols();
    const bool current = row == m_row && col == m_col;
    const bool selected = !fixed && !current && row >= std::min(m_row, m_rowSel) &&
                          row <= std::max(m_row, m_rowSel) && col >= std::min(m_col, m_colSel) &&
                          col <= std::max(m_col, m_colSel);

    QColor back = flexgrid::OleColorToQColor(cell.back, palette());
    if (!back.isValid())
        back = fixed ? kFixedColor : palette().color(QPalette::Base);
    QColor fore = flexgrid::OleColorToQColor(cell.fore, palette());
    if (!fore.isValid())
        fore = palette().color(fixed ? QPalette::ButtonText : QPalette::Text);
    if (selected) {
        back = palette().color(QPalette::Highlight);
        fore = palette().color(QPalette::HighlightedText);
    }
    painter.fillRect(rect, back);

    // Each cell carries the lines on its right and bottom edges; fixed cells
    // also a light line on the top and left, for a raised look.
    const int right = rect.x() + rect.width() - 1;
    const int bottom = rect.y() + rect.height() - 1;
    if (fixed) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(rect.x(), rect.y(), right - 1, rect.y());
        painter.drawLine(rect.x(), rect.y(), rect.x(), bottom - 1);
    }
    painter.setPen(fixed ? kFixedLineColor : kGridColor);
    painter.drawLine(right, rect.y(), right, bottom);
    painter.drawLine(rect.x(), bottom, right, bottom);

    if (!cell.text.isEmpty()) {
        const QRect textRect = rect.adjusted(kTextMargin, 0, -kTextMargin - 1, -1);
        painter.setPen(fore);
        painter.drawText(
            textRect,
            static_cast<int>(flexgrid::ToQtAlignment(m_alignments[static_cast<size_t>(col)], cell.text)) |
                Qt::TextSingleLine,
            cell.text);
    }
    if (current && !fixed && hasFocus()) {
        QPen pen(fore, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -3, -3));
    }
}
