// The grid control of the program's tables (connection table, parameter
// table, multi-drive monitor, alarm history, position table), with the
// properties, methods and events the windows use under their usual names:
// one fixed row and one fixed column, painted grey but addressable like any
// cell; sizes and positions in twips; OLE colours; a current cell (Row, Col)
// and a selection reaching to (RowSel, ColSel).
//
// It is painted by hand on a QAbstractScrollArea rather than built on
// QTableView: fixed cells that are still ordinary cells, rows of height 0
// that are hidden, scrolling by whole rows from TopRow, and RowPos/ColPos in
// twips come out exact this way, and the geometry (CUieGridAxis) is plain
// code tested without a display. Painting only visits the cells in view, so
// a table of thousands of rows fills and scrolls at once.
//
// The grid does not scroll on the mouse wheel: the wheel goes to the window
// holding the grid, which scrolls it with VScrollLine/HScrollLine or TopRow
// as that window wants. Properties are set on the GUI thread only.
#pragma once

#include "FlexGridAxis.h"
#include "FlexGridFormat.h"

#include <QAbstractScrollArea>
#include <QString>

#include <vector>

class CUieFlexGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    using OleColor = flexgrid::OleColor;

    // AllowUserResizing values.
    enum Resizing { kResizeNone = 0, kResizeColumns = 1, kResizeRows = 2, kResizeBoth = 3 };

    explicit CUieFlexGrid(QWidget* parent = nullptr);

    // Setters return false, change nothing and log a warning for a value
    // out of range.
    int GetRows() const { return m_rows.Count(); }
    bool SetRows(int rows);
    int GetCols() const { return m_cols.Count(); }
    bool SetCols(int cols);
    int GetFixedRows() const { return m_rows.FixedCount(); }
    int GetFixedCols() const { return m_cols.FixedCount(); }

    // The current cell; setting it collapses the selection onto it and does
    // not raise RowColChange, which only the user's moves raise.
    int GetRow() const { return m_row; }
    bool SetRow(int row);
    int GetCol() const { return m_col; }
    bool SetCol(int col);
    // The far corner of the selection.
    int GetRowSel() const { return m_rowSel; }
    bool SetRowSel(int row);
    int GetColSel() const { return m_colSel; }
    bool SetColSel(int col);

    // The first scrollable row and column in view.
    int GetTopRow() const { return m_top; }
    bool SetTopRow(int row);
    int GetLeftCol() const { return m_left; }
    bool SetLeftCol(int col);

    // The cell under the mouse at its last event, fixed cells included; -1
    // outside the cells.
    int GetMouseRow() const { return m_mouseRow; }
    int GetMouseCol() const { return m_mouseCol; }

    // Text of the current cell, and of any cell.
    QString GetText() const;
    void SetText(const QString& text);
    QString GetTextMatrix(int row, int col) const;
    bool SetTextMatrix(int row, int col, const QString& text);

    // Sizes in twips. A width of -1 gives the column its default width; a
    // row height of 0 hides the row.
    int GetColWidth(int col) const;
    bool SetColWidth(int col, int twips);
    int GetRowHeight(int row) const;
    bool SetRowHeight(int row, int twips);
    // The width in twips that shows every text of the column whole.
    int GetColTextWidth(int col) const;
    int GetColAlignment(int col) const;
    bool SetColAlignment(int col, int alignment);

    // Columns, header texts, alignments and widths in one text (see
    // flexgrid::ParseFormatString); also sets Cols, and Rows when the text
    // has a row part.
    QString GetFormatString() const { return m_formatString; }
    void SetFormatString(const QString& format);

    int GetAllowUserResizing() const { return m_resizing; }
    bool SetAllowUserResizing(int resizing);

    // While false, changes are kept but not painted; true paints them all.
    bool GetRedraw() const { return m_redraw; }
    void SetRedraw(bool redraw);

    // Colours of the current cell; 0 means the grid's standard colour.
    OleColor GetCellForeColor() const;
    void SetCellForeColor(OleColor color);
    OleColor GetCellBackColor() const;
    void SetCellBackColor(OleColor color);

    // Distance in twips from the top-left corner of the cell area to the
    // row's top or the column's left edge, as the rows are scrolled now.
    int GetRowPos(int row) const;
    int GetColPos(int col) const;

    // Empties every cell's text and colours; rows, columns and sizes stay.
    void Clear();
    void Refresh();

    // Scrolls by `lines` shown rows or columns (negative: up or left).
    void VScrollLine(int lines);
    void HScrollLine(int lines);

    // The cell's rectangle in viewport pixels (for in-place editors).
    QRect CellRect(int row, int col) const;

signals:
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt;
    // x and y in pixels from the top-left corner of the cell area.
    void MouseDown(short button, short shift, float x, float y);
    void DblClick();
    void RowColChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Cell {
        QString text;
        OleColor fore = 0;
        OleColor back = 0;
    };

    bool ValidRow(int row) const { return row >= 0 && row < m_rows.Count(); }
    bool ValidCol(int col) const { return col >= 0 && col < m_cols.Count(); }
    Cell& At(int row, int col) { return m_cells[static_cast<size_t>(row) * m_cols.Count() + col]; }
    const Cell& At(int row, int col) const {
        return m_cells[static_cast<size_t>(row) * m_cols.Count() + col];
    }
    void AssertGuiThread() const;
    int DpiX() const;
    int DpiY() const;
    int DefaultRowHeight() const;

    // Geometry changed: scroll bars and a full repaint, unless Redraw is off.
    void GeometryChanged();
    void UpdateScrollBars();
    void ClampScroll();
    void RepaintAll();
    void RepaintCell(int row, int col);
    void OnScrollBar(Qt::Orientation orientation, int value);

    // User moves of the current cell; RowColChange when it changed.
    void MoveCurrent(int row, int col, bool extend);
    void EnsureVisible(int row, int col);
    void UpdateMouseCell(const QPoint& position);
    // The column (or row) whose far border lies under `position` in the fixed
    // row (or column), when the user may drag it; -1 otherwise.
    int ResizableColumnAt(const QPoint& position) const;
    int ResizableRowAt(const QPoint& position) const;

    void PaintCell(QPainter& painter, int row, int col, const QRect& rect) const;

    flexgrid::CUieGridAxis m_rows;
    flexgrid::CUieGridAxis m_cols;
    std::vector<Cell> m_cells;
    std::vector<int> m_alignments;
    QString m_formatString;

    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_top = 1;
    int m_left = 1;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_resizing = kResizeNone;
    bool m_redraw = true;
    bool m_geometryPending = false;
    bool m_syncingScrollBars = false;

    enum class Drag { None, Select, ResizeColumn, ResizeRow };
    Drag m_drag = Drag::None;
    int m_dragIndex = -1;
};
