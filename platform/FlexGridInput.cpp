// Mouse and keyboard input of CUieFlexGrid: the events it raises, moving
// the current cell and selection, and dragging column and row borders.
#include "FlexGrid.h"
#include "MouseEventCodes.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// How near a border the pointer grabs it for resizing.
constexpr int kGrabDistance = 2;

} // namespace

// Runs before any signal of a mouse event is raised, so a handler finds the cell under the pointer
// in m_mouseRow and m_mouseCol.
void CUieFlexGrid::UpdateMouseCell(const QPoint& position) {
    m_mouseRow = m_rows.HitTest(position.y(), m_top);
    m_mouseCol = m_cols.HitTest(position.x(), m_left);
}

// Finds the column whose right border the pointer is near, or -1. Borders can be grabbed just
// within the height of the fixed rows; where two are in reach, the lower index wins.
int CUieFlexGrid::ResizableColumnAt(const QPoint& position) const {
    if (!(m_resizing & kResizeColumns) || position.y() >= m_rows.FixedExtent())
        return -1;
    const int width = viewport()->width();
    for (int col = 0; col < GetCols(); ++col) {
        // Columns scrolled out of view are skipped: with one fixed column and m_left at 5, the
        // loop visits 0, then 5, 6 and on.
        if (col == GetFixedCols() && m_left > col)
            col = m_left;
        const int start = m_cols.ViewStart(col, m_left);
        if (start > width)
            break;
        const int size = m_cols.Size(col);
        // A column starting at 40 with size 60 is grabbed from x = 98 to 102. One of size 0 is
        // passed over, as its border coincides with its neighbour's.
        if (size > 0 && std::abs(position.x() - (start + size)) <= kGrabDistance)
            return col;
    }
    return -1;
}

// The counterpart of ResizableColumnAt for bottom borders, grabbed within the width of the fixed
// columns.
int CUieFlexGrid::ResizableRowAt(const QPoint& position) const {
    if (!(m_resizing & kResizeRows) || position.x() >= m_cols.FixedExtent())
        return -1;
    const int height = viewport()->height();
    for (int row = 0; row < GetRows(); ++row) {
        if (row == GetFixedRows() && m_top > row)
            row = m_top;
        const int start = m_rows.ViewStart(row, m_top);
        if (start > height)
            break;
        const int size = m_rows.Size(row);
        if (size > 0 && std::abs(position.y() - (start + size)) <= kGrabDistance)
            return row;
    }
    return -1;
}

// Reports the press first, then decides what a left press starts. A border in reach takes
// precedence over the cell under it, and a press on a fixed cell starts nothing.
void CUieFlexGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    UpdateMouseCell(position);
    emit MouseDown(platform::MouseButtonCode(event->button()), platform::MouseShiftCode(event->modifiers()),
                   static_cast<float>(position.x()), static_cast<float>(position.y()));
    if (event->button() != Qt::LeftButton)
        return;
    // The MouseDown handler may have changed the grid.
    UpdateMouseCell(position);
    if (const int col = ResizableColumnAt(position); col >= 0) {
        m_drag = Drag::ResizeColumn;
        m_dragIndex = col;
        return;
    }
    if (const int row = ResizableRowAt(position); row >= 0) {
        m_drag = Drag::ResizeRow;
        m_dragIndex = row;
        return;
    }
    if (m_mouseRow >= GetFixedRows() && m_mouseCol >= GetFixedCols()) {
        // With Shift the current cell stays as the anchor and the selection stretches to the
        // pressed cell.
        MoveCurrent(m_mouseRow, m_mouseCol, event->modifiers() & Qt::ShiftModifier);
        m_drag = Drag::Select;
    }
}

void CUieFlexGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    UpdateMouseCell(position);
    switch (m_drag) {
    case Drag::ResizeColumn:
        // The grid may have lost columns since the press, so the index is checked again on each
        // move.
        if (m_dragIndex < GetCols()) {
            // The size runs from the column's start to the pointer: start 40 and pointer 105 give
            // 65, and a pointer left of the start gives 0.
            m_cols.SetSize(m_dragIndex, std::max(0, position.x() - m_cols.ViewStart(m_dragIndex, m_left)));
            GeometryChanged();
        }
        break;
    case Drag::ResizeRow:
        if (m_dragIndex < GetRows()) {
            m_rows.SetSize(m_dragIndex, std::max(0, position.y() - m_rows.ViewStart(m_dragIndex, m_top)));
            GeometryChanged();
        }
        break;
    case Drag::Select:
        // Moves within the cell that already ends the selection are ignored, which saves a full
        // repaint for each of them.
        if (m_mouseRow >= GetFixedRows() && m_mouseCol >= GetFixedCols() &&
            (m_mouseRow != m_rowSel || m_mouseCol != m_colSel))
            MoveCurrent(m_mouseRow, m_mouseCol, true);
        break;
    case Drag::None:
        if (ResizableColumnAt(position) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else if (ResizableRowAt(position) >= 0)
            viewport()->setCursor(Qt::SplitVCursor);
        else
            viewport()->unsetCursor();
        break;
    }
}

// The release of any button ends the drag, since the button isn't looked at.
void CUieFlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    UpdateMouseCell(event->position().toPoint());
    m_drag = Drag::None;
    m_dragIndex = -1;
}

// Qt delivers the second press of a double-click here and not to mousePressEvent, so MouseDown
// isn't raised for it.
void CUieFlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    UpdateMouseCell(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void CUieFlexGrid::wheelEvent(QWheelEvent* event) {
    // Left to the window holding the grid.
    event->ignore();
}

void CUieFlexGrid::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Shift moves the free end of the selection; without it the step starts from the current cell.
    int row = extend ? m_rowSel : m_row;
    int col = extend ? m_colSel : m_col;
    // A page is counted in rows of default size: a height of 300 with 20 fixed leaves 280, or 14
    // rows of 20. The inner maximum prevents a division by zero, the outer one makes a page at
    // least one row.
    const int pageRows =
        std::max(1, (viewport()->height() - m_rows.FixedExtent()) / std::max(1, m_rows.DefaultSize()));
    // The search starts one before the first scrollable line, so that this line itself can be the
    // result.
    const int firstRow = m_rows.NextShown(GetFixedRows() - 1, 1);
    const int firstCol = m_cols.NextShown(GetFixedCols() - 1, 1);
    switch (event->key()) {
    case Qt::Key_Up:
        row = m_rows.NextShown(row, -1);
        break;
    case Qt::Key_Down:
        row = m_rows.NextShown(row, 1);
        break;
    case Qt::Key_Left:
        col = m_cols.NextShown(col, -1);
        break;
    case Qt::Key_Right:
        col = m_cols.NextShown(col, 1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Steps one shown row at a time, so hidden rows don't count towards the page.
        for (int i = 0; i < pageRows; ++i)
            row = m_rows.NextShown(row, event->key() == Qt::Key_PageDown ? 1 : -1);
        break;
    case Qt::Key_Home:
        col = firstCol;
        if (control)
            row = firstRow;
        break;
    case Qt::Key_End:
        col = m_cols.NextShown(GetCols(), -1);
        if (control)
            row = m_rows.NextShown(GetRows(), -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter opens the current cell as a double-click does.
        emit DblClick();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Only scrollable cells are reached from the keyboard.
    if (row >= GetFixedRows() && row < GetRows() && col >= GetFixedCols() && col < GetCols())
        MoveCurrent(row, col, extend);
}

// Moves the current cell, or with extend just the end of the selection, in which case m_row and
// m_col remain and RowColChange isn't raised. A plain move collapses the selection onto the new
// cell, even when that cell was already current.
void CUieFlexGrid::MoveCurrent(int row, int col, bool extend) {
    if (extend) {
        m_rowSel = row;
        m_colSel = col;
        EnsureVisible(row, col);
        RepaintAll();
        return;
    }
    const bool changed = row != m_row || col != m_col;
    m_row = row;
    m_col = col;
    m_rowSel = row;
    m_colSel = col;
    EnsureVisible(row, col);
    RepaintAll();
    // Raised last, so a handler sees the new cell, selection and scroll position.
    if (changed)
        emit RowColChange();
}

// Scrolls as far as needed to show the cell. The new position is stored even while m_redraw is
// off; the scroll bars are then left alone. Repainting is up to the caller.
void CUieFlexGrid::EnsureVisible(int row, int col) {
    const int top = m_rows.TopToShow(row, m_top, viewport()->height());
    const int left = m_cols.TopToShow(col, m_left, viewport()->width());
    if (top != m_top || left != m_left) {
        m_top = top;
        m_left = left;
        if (m_redraw)
            UpdateScrollBars();
    }
}

// PaintCell draws the dotted focus frame on the current cell alone, so that cell is all that needs
// repainting.
void CUieFlexGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    RepaintCell(m_row, m_col);
}

void CUieFlexGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    RepaintCell(m_row, m_col);
}
