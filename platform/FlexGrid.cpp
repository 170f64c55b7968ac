// CUieFlexGrid: its properties and methods, and the geometry of the view
// and its scroll bars.
#include "FlexGrid.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <cstdlib>

namespace {

// Both axes are built with this count and no later call changes it, so SetRows and SetCols refuse
// 0 and the grid keeps at least one cell.
constexpr int kFixedCount = 1;
constexpr int kDefaultColWidthTwips = 960;
// Room beside a cell's text: the text margins and the grid line.
constexpr int kTextPadding = 8;

} // namespace

// Starts as a 2 by 2 grid, hence four cells and two alignments, with cell (1, 1) current. The axes
// get a default size of 0 at first, because the real sizes need the widget's font and DPI and are
// set in the body.
CUieFlexGrid::CUieFlexGrid(QWidget* parent)
    : QAbstractScrollArea(parent), m_rows(2, kFixedCount, 0), m_cols(2, kFixedCount, 0), m_cells(4),
      m_alignments(2, flexgrid::kGeneral) {
    // A one-pixel frame: the cell area starts one pixel inside the control.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends mouse moves only while a button is down, and the mouse cell would
    // go stale between clicks.
    viewport()->setMouseTracking(true);
    m_rows.SetDefaultSize(DefaultRowHeight());
    // 960 twips are 64 pixels at 96 DPI.
    m_cols.SetDefaultSize(flexgrid::TwipsToPixels(kDefaultColWidthTwips, DpiX()));

    for (auto [bar, orientation] :
         {std::pair{verticalScrollBar(), Qt::Vertical}, std::pair{horizontalScrollBar(), Qt::Horizontal}}) {
        connect(bar, &QScrollBar::valueChanged, this,
                [this, orientation = orientation](int value) { OnScrollBar(orientation, value); });
        // A line step moves by one shown row or column, whatever its size.
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar = bar, orientation = orientation](int action) {
                    // Qt emits actionTriggered after moving the slider position but before the
                    // value follows it. Setting the position here therefore replaces Qt's own
                    // step, and the resulting valueChanged reaches OnScrollBar with the exact
                    // start of a row or column.
                    const bool vertical = orientation == Qt::Vertical;
                    const flexgrid::CUieGridAxis& axis = vertical ? m_rows : m_cols;
                    const int first = vertical ? m_top : m_left;
                    int target = first;
                    if (action == QAbstractSlider::SliderSingleStepAdd)
                        target = axis.NextShown(first, 1);
                    else if (action == QAbstractSlider::SliderSingleStepSub)
                        target = axis.NextShown(first, -1);
                    else
                        return;
                    // NextShown returns `first` when nothing shown follows, so a step at the end
                    // stays put; the minimum keeps the slider within the range UpdateScrollBars
                    // set from MaxTop.
                    bar->setSliderPosition(std::min(axis.ScrollStart(target), bar->maximum()));
                });
    }
    GeometryChanged();
}

// Checks in debug builds only; Q_ASSERT_X does nothing once Qt's assertions are disabled.
void CUieFlexGrid::AssertGuiThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "CUieFlexGrid",
               "the grid is changed from a thread other than the GUI thread");
}

// The fallback to 96 keeps a device that reports no DPI from turning every width into 0 pixels,
// which would hide the columns.
int CUieFlexGrid::DpiX() const {
    return logicalDpiX() > 0 ? logicalDpiX() : 96;
}

int CUieFlexGrid::DpiY() const {
    return logicalDpiY() > 0 ? logicalDpiY() : 96;
}

int CUieFlexGrid::DefaultRowHeight() const {
    return QFontMetrics(font()).height() + 3;
}

// ---------------------------------------------------------------------------
// Size and current cell

bool CUieFlexGrid::SetRows(int rows) {
    AssertGuiThread();
    if (rows < GetFixedRows()) {
        qWarning("CUieFlexGrid::SetRows: %d rows is fewer than the fixed rows", rows);
        return false;
    }
    // Cells lie row after row, so a new row count only adds or cuts cells at the end and the kept
    // ones stay where they are. The check above must come first, since a negative count would turn
    // huge in the cast.
    m_cells.resize(static_cast<size_t>(rows) * GetCols());
    m_rows.SetCount(rows);
    m_row = std::min(m_row, rows - 1);
    m_rowSel = std::min(m_rowSel, rows - 1);
    // With only the fixed row left, m_top is 1, one past the last row. The axis accepts that index
    // because it also stores a start for Count().
    m_top = std::min(m_top, std::max(rows - 1, GetFixedRows()));
    if (m_mouseRow >= rows)
        m_mouseRow = -1;
    GeometryChanged();
    return true;
}

bool CUieFlexGrid::SetCols(int cols) {
    AssertGuiThread();
    if (cols < GetFixedCols()) {
        qWarning("CUieFlexGrid::SetCols: %d columns is fewer than the fixed columns", cols);
        return false;
    }
    const int oldCols = GetCols();
    if (cols != oldCols) {
        // The column count is the stride of m_cells, so a new count moves the cells of every row
        // after the first: going from 2 to 3 columns, cell (1, 0) moves from index 2 to 3. The
        // cells are moved into a fresh vector, which drops the columns cut off and leaves new ones
        // empty.
        std::vector<Cell> cells(static_cast<size_t>(GetRows()) * cols);
        const int kept = std::min(cols, oldCols);
        for (int r = 0; r < GetRows(); ++r) {
            for (int c = 0; c < kept; ++c)
                cells[static_cast<size_t>(r) * cols + c] = std::move(At(r, c));
        }
        m_cells.swap(cells);
        // Must follow the move above, because At() computes its index from m_cols.Count() and
        // would read the old vector with the new stride.
        m_cols.SetCount(cols);
        m_alignments.resize(static_cast<size_t>(cols), flexgrid::kGeneral);
    }
    m_col = std::min(m_col, cols - 1);
    m_colSel = std::min(m_colSel, cols - 1);
    m_left = std::min(m_left, std::max(cols - 1, GetFixedCols()));
    if (m_mouseCol >= cols)
        m_mouseCol = -1;
    GeometryChanged();
    return true;
}

bool CUieFlexGrid::SetRow(int row) {
    AssertGuiThread();
    if (!ValidRow(row)) {
        qWarning("CUieFlexGrid::SetRow: row %d out of range", row);
        return false;
    }
    // Both far-corner fields are reset, here and in SetCol, so a caller selecting a block sets Row
    // and Col first and RowSel and ColSel afterwards. The view is not scrolled to the new row.
    m_row = row;
    m_rowSel = row;
    m_colSel = m_col;
    RepaintAll();
    return true;
}

bool CUieFlexGrid::SetCol(int col) {
    AssertGuiThread();
    if (!ValidCol(col)) {
        qWarning("CUieFlexGrid::SetCol: column %d out of range", col);
        return false;
    }
    m_col = col;
    m_colSel = col;
    m_rowSel = m_row;
    RepaintAll();
    return true;
}

bool CUieFlexGrid::SetRowSel(int row) {
    AssertGuiThread();
    if (!ValidRow(row)) {
        qWarning("CUieFlexGrid::SetRowSel: row %d out of range", row);
        return false;
    }
    m_rowSel = row;
    RepaintAll();
    return true;
}

bool CUieFlexGrid::SetColSel(int col) {
    AssertGuiThread();
    if (!ValidCol(col)) {
        qWarning("CUieFlexGrid::SetColSel: column %d out of range", col);
        return false;
    }
    m_colSel = col;
    RepaintAll();
    return true;
}

bool CUieFlexGrid::SetTopRow(int row) {
    AssertGuiThread();
    if (!ValidRow(row)) {
        qWarning("CUieFlexGrid::SetTopRow: row %d out of range", row);
        return false;
    }
    // A valid row that cannot be the top is moved, not refused: row 0 becomes the first scrollable
    // row, and a row past MaxTop becomes MaxTop. The call still returns true, so a caller needing
    // the actual value reads GetTopRow.
    m_top = std::clamp(row, GetFixedRows(), std::max(GetFixedRows(), m_rows.MaxTop(viewport()->height())));
    // With redraw off the scroll bars are left behind m_top; SetRedraw(true) brings them in line
    // through GeometryChanged.
    if (m_redraw) {
        UpdateScrollBars();
        viewport()->update();
    }
    return true;
}

bool CUieFlexGrid::SetLeftCol(int col) {
    AssertGuiThread();
    if (!ValidCol(col)) {
        qWarning("CUieFlexGrid::SetLeftCol: column %d out of range", col);
        return false;
    }
    m_left = std::clamp(col, GetFixedCols(), std::max(GetFixedCols(), m_cols.MaxTop(viewport()->width())));
    if (m_redraw) {
        UpdateScrollBars();
        viewport()->update();
    }
    return true;
}

void CUieFlexGrid::VScrollLine(int lines) {
    AssertGuiThread();
    int top = m_top;
    // Hidden rows are passed over without counting as a line. At either end NextShown returns the
    // same row, so surplus steps change nothing.
    for (int i = 0; i < std::abs(lines); ++i)
        top = m_rows.NextShown(top, lines > 0 ? 1 : -1);
    // When there are only fixed rows, m_top equals the row count, and SetTopRow would reject it
    // with a warning.
    if (top < GetRows())
        SetTopRow(top);
}

void CUieFlexGrid::HScrollLine(int lines) {
    AssertGuiThread();
    int left = m_left;
    for (int i = 0; i < std::abs(lines); ++i)
        left = m_cols.NextShown(left, lines > 0 ? 1 : -1);
    if (left < GetCols())
        SetLeftCol(left);
}

// ---------------------------------------------------------------------------
// Texts, sizes, alignment, colours

QString CUieFlexGrid::GetText() const {
    // Reads without a range check, so m_row and m_col must stay valid; SetRows and SetCols pull
    // them back when the grid shrinks.
    return At(m_row, m_col).text;
}

void CUieFlexGrid::SetText(const QString& text) {
    SetTextMatrix(m_row, m_col, text);
}

QString CUieFlexGrid::GetTextMatrix(int row, int col) const {
    if (!ValidRow(row) || !ValidCol(col)) {
        qWarning("CUieFlexGrid::GetTextMatrix: cell (%d, %d) out of range", row, col);
        return QString();
    }
    return At(row, col).text;
}

bool CUieFlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    AssertGuiThread();
    if (!ValidRow(row) || !ValidCol(col)) {
        qWarning("CUieFlexGrid::SetTextMatrix: cell (%d, %d) out of range", row, col);
        return false;
    }
    Cell& cell = At(row, col);
    // Writing the text a cell already has costs no repaint, so a table can be refilled with mostly
    // unchanged values.
    if (cell.text != text) {
        cell.text = text;
        RepaintCell(row, col);
    }
    return true;
}

int CUieFlexGrid::GetColWidth(int col) const {
    if (!ValidCol(col)) {
        qWarning("CUieFlexGrid::GetColWidth: column %d out of range", col);
        return 0;
    }
    return flexgrid::PixelsToTwips(m_cols.Size(col), DpiX());
}

int CUieFlexGrid::GetColTextWidth(int col) const {
    if (!ValidCol(col)) {
        qWarning("CUieFlexGrid::GetColTextWidth: column %d out of range", col);
        return 0;
    }
    // Measures the texts of the whole column, fixed and hidden rows included, so the cost grows
    // with the row count. Empty texts add no padding, and a column without text gives 0.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int row = 0; row < m_rows.Count(); ++row)
        if (const QString& text = At(row, col).text; !text.isEmpty())
            widest = std::max(widest, metrics.horizontalAdvance(text) + kTextPadding);
    return flexgrid::PixelsToTwips(widest, DpiX());
}

bool CUieFlexGrid::SetColWidth(int col, int twips) {
    AssertGuiThread();
    if (!ValidCol(col) || twips < -1) {
        qWarning("CUieFlexGrid::SetColWidth: column %d, width %d out of range", col, twips);
        return false;
    }
    // -1 clears the column's own width and 0 hides it. Sizes are kept in whole pixels, so a width
    // may read back changed: at 96 DPI, 100 twips are stored as 7 pixels and returned as 105.
    m_cols.SetSize(col, twips < 0 ? -1 : flexgrid::TwipsToPixels(twips, DpiX()));
    GeometryChanged();
    return true;
}

int CUieFlexGrid::GetRowHeight(int row) const {
    if (!ValidRow(row)) {
        qWarning("CUieFlexGrid::GetRowHeight: row %d out of range", row);
        return 0;
    }
    return flexgrid::PixelsToTwips(m_rows.Size(row), DpiY());
}

bool CUieFlexGrid::SetRowHeight(int row, int twips) {
    AssertGuiThread();
    if (!ValidRow(row) || twips < -1) {
        qWarning("CUieFlexGrid::SetRowHeight: row %d, height %d out of range", row, twips);
        return false;
    }
    m_rows.SetSize(row, twips < 0 ? -1 : flexgrid::TwipsToPixels(twips, DpiY()));
    GeometryChanged();
    return true;
}

int CUieFlexGrid::GetColAlignment(int col) const {
    if (!ValidCol(col)) {
        qWarning("CUieFlexGrid::GetColAlignment: column %d out of range", col);
        return flexgrid::kGeneral;
    }
    return m_alignments[static_cast<size_t>(col)];
}

bool CUieFlexGrid::SetColAlignment(int col, int alignment) {
    AssertGuiThread();
    if (!ValidCol(col) || !flexgrid::IsValidAlignment(alignment)) {
        qWarning("CUieFlexGrid::SetColAlignment: column %d, alignment %d out of range", col, alignment);
        return false;
    }
    m_alignments[static_cast<size_t>(col)] = alignment;
    RepaintAll();
    return true;
}

void CUieFlexGrid::SetFormatString(const QString& format) {
    AssertGuiThread();
    m_formatString = format;
    const flexgrid::ParsedFormat parsed = flexgrid::ParseFormatString(format);
    const QFontMetrics metrics(font());
    if (!parsed.columns.empty()) {
        // The columns are created before any header is written, since At() and m_alignments are
        // indexed without a check. Existing columns beyond those in the format are dropped with
        // their cells.
        SetCols(std::max(static_cast<int>(parsed.columns.size()), GetFixedCols()));
        for (size_t i = 0; i < parsed.columns.size(); ++i) {
            const int col = static_cast<int>(i);
            const flexgrid::FormatColumn& column = parsed.columns[i];
            At(0, col).text = column.text;
            // A negative alignment means the format gives none, and the column keeps the one it
            // had.
            if (column.alignment >= 0)
                m_alignments[i] = column.alignment;
            m_cols.SetSize(col, metrics.horizontalAdvance(column.text) + kTextPadding);
        }
    }
    if (parsed.hasRows) {
        SetRows(std::max(static_cast<int>(parsed.rows.size()), GetFixedRows()));
        // Column 0 must fit its header and the row texts. If the header takes 40 pixels and the
        // widest row text 52, it starts at 48 and ends at 60. Without a column part the old width
        // is ignored and the row texts alone decide.
        int widest = parsed.columns.empty() ? 0 : m_cols.Size(0);
        for (size_t i = 0; i < parsed.rows.size(); ++i) {
            At(static_cast<int>(i), 0).text = parsed.rows[i];
            widest = std::max(widest, metrics.horizontalAdvance(parsed.rows[i]) + kTextPadding);
        }
        m_cols.SetSize(0, widest);
    }
    // SetCols and SetRows refreshed the view before the texts and widths were written, so it has
    // to be done once more.
    GeometryChanged();
}

bool CUieFlexGrid::SetAllowUserResizing(int resizing) {
    AssertGuiThread();
    if (resizing < kResizeNone || resizing > kResizeBoth) {
        qWarning("CUieFlexGrid::SetAllowUserResizing: %d out of range", resizing);
        return false;
    }
    m_resizing = resizing;
    return true;
}

void CUieFlexGrid::SetRedraw(bool redraw) {
    AssertGuiThread();
    m_redraw = redraw;
    if (redraw) {
        m_geometryPending = false;
        // Runs whatever happened meanwhile, because RepaintAll and RepaintCell drop their requests
        // without a trace while redraw is off.
        GeometryChanged();
    }
}

CUieFlexGrid::OleColor CUieFlexGrid::GetCellForeColor() const {
    return At(m_row, m_col).fore;
}

void CUieFlexGrid::SetCellForeColor(OleColor color) {
    AssertGuiThread();
    At(m_row, m_col).fore = color;
    RepaintCell(m_row, m_col);
}

CUieFlexGrid::OleColor CUieFlexGrid::GetCellBackColor() const {
    return At(m_row, m_col).back;
}

void CUieFlexGrid::SetCellBackColor(OleColor color) {
    AssertGuiThread();
    At(m_row, m_col).back = color;
    RepaintCell(m_row, m_col);
}

int CUieFlexGrid::GetRowPos(int row) const {
    if (!ValidRow(row)) {
        qWarning("CUieFlexGrid::GetRowPos: row %d out of range", row);
        return 0;
    }
    // Rows scrolled out at the top give negative positions. With rows of 20 pixels, one fixed row
    // and m_top 3, row 1 lies at 20 - 40 = -20 pixels, or -300 twips at 96 DPI.
    return flexgrid::PixelsToTwips(m_rows.ViewStart(row, m_top), DpiY());
}

int CUieFlexGrid::GetColPos(int col) const {
    if (!ValidCol(col)) {
        qWarning("CUieFlexGrid::GetColPos: column %d out of range", col);
        return 0;
    }
    return flexgrid::PixelsToTwips(m_cols.ViewStart(col, m_left), DpiX());
}

QRect CUieFlexGrid::CellRect(int row, int col) const {
    if (!ValidRow(row) || !ValidCol(col))
        return QRect();
    // The rectangle is not clipped: a cell scrolled away may lie outside the viewport or behind
    // the fixed cells, and a hidden row gives height 0.
    return QRect(m_cols.ViewStart(col, m_left), m_rows.ViewStart(row, m_top), m_cols.Size(col),
                 m_rows.Size(row));
}

void CUieFlexGrid::Clear() {
    AssertGuiThread();
    for (Cell& cell : m_cells)
        cell = Cell();
    RepaintAll();
}

void CUieFlexGrid::Refresh() {
    AssertGuiThread();
    // Asks for the update without looking at m_redraw, unlike RepaintAll.
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Geometry and scrolling

void CUieFlexGrid::GeometryChanged() {
    if (!m_redraw) {
        m_geometryPending = true;
        return;
    }
    // The clamp comes first because the scroll bars take their values from m_top and m_left.
    ClampScroll();
    UpdateScrollBars();
    viewport()->update();
}

void CUieFlexGrid::ClampScroll() {
    m_top = std::clamp(m_top, GetFixedRows(), std::max(GetFixedRows(), m_rows.MaxTop(viewport()->height())));
    m_left = std::clamp(m_left, GetFixedCols(), std::max(GetFixedCols(), m_cols.MaxTop(viewport()->width())));
}

void CUieFlexGrid::UpdateScrollBars() {
    // setRange and setValue can emit valueChanged; without this flag OnScrollBar would overwrite
    // m_top or m_left from a bar that is only half updated.
    m_syncingScrollBars = true;
    const QSize view = viewport()->size();
    QScrollBar* vertical = verticalScrollBar();
    // Bar values are pixels within the scrollable rows. Ten rows of 20 pixels, one of them fixed,
    // in a view of 100 give MaxTop 6 and the range 0 to 100. When all rows fit, the range is 0 to
    // 0.
    vertical->setRange(0, m_rows.ScrollStart(std::max(m_rows.MaxTop(view.height()), GetFixedRows())));
    vertical->setPageStep(std::max(1, view.height() - m_rows.FixedExtent()));
    vertical->setSingleStep(std::max(1, m_rows.DefaultSize()));
    vertical->setValue(m_rows.ScrollStart(m_top));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, m_cols.ScrollStart(std::max(m_cols.MaxTop(view.width()), GetFixedCols())));
    horizontal->setPageStep(std::max(1, view.width() - m_cols.FixedExtent()));
    horizontal->setSingleStep(std::max(1, m_cols.DefaultSize()));
    horizontal->setValue(m_cols.ScrollStart(m_left));
    m_syncingScrollBars = false;
}

void CUieFlexGrid::OnScrollBar(Qt::Orientation orientation, int value) {
    if (m_syncingScrollBars)
        return;
    const bool vertical = orientation == Qt::Vertical;
    const flexgrid::CUieGridAxis& axis = vertical ? m_rows : m_cols;
    const int count = vertical ? GetRows() : GetCols();
    // The view always begins with a whole row or column.
    int first = axis.FirstAt(value);
    // FirstAt returns the count when no shown line reaches past the value, and that is no usable
    // first line.
    if (first >= count)
        first =
            std::max(axis.MaxTop(vertical ? viewport()->height() : viewport()->width()), axis.FixedCount());
    (vertical ? m_top : m_left) = first;
    const int snapped = axis.ScrollStart(first);
    if (snapped != value) {
        m_syncingScrollBars = true;
        (vertical ? verticalScrollBar() : horizontalScrollBar())->setValue(snapped);
        m_syncingScrollBars = false;
    }
    viewport()->update();
}

void CUieFlexGrid::RepaintAll() {
    if (m_redraw)
        viewport()->update();
}

void CUieFlexGrid::RepaintCell(int row, int col) {
    if (!m_redraw)
        return;
    const QRect rect = CellRect(row, col);
    // Cells scrolled out of view are skipped; they are painted when they come into view.
    if (rect.intersects(viewport()->rect()))
        viewport()->update(rect);
}

void CUieFlexGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A taller or wider view lowers MaxTop, so m_top or m_left may have to move back to avoid
    // empty space at the end.
    GeometryChanged();
}

void CUieFlexGrid::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Only rows without their own height follow the new font; column widths stay as they are.
        m_rows.SetDefaultSize(DefaultRowHeight());
        GeometryChanged();
    }
}
