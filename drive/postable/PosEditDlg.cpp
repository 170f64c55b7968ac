/*
 * Edits a table of position points through a grid, a panel for the current point and an editor
 * laid over a cell. A single-field edit, whether typed, clicked or reset, ends in SetPointField,
 * which stores the value in the host's table, marks it modified, redraws the texts and colours the
 * cell red. Points count from 0 and grid rows from 1. Three places are tracked apart: the panel's
 * point, the cell under the editor and the cell of the popup. Read, write, drive command and
 * settings first call ApplyPendingEdit and give up if a typed text is refused.
 */
#include "PosEditDlg.h"

#include "Beep.h"
#include "DriveCommand.h"
#include "FlexGrid.h"
#include "GetTrialData.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "PosEditHost.h"
#include "PosEditSetting.h"
#include "PosTableFieldText.h"
#include "PosWriteSelDlg.h"
#include "ScalableDlg.h"
#include "ui_D30728.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <array>

namespace {

constexpr int kGridRows = kPosTablePoints + 1;
constexpr int kGridCols = 10;
constexpr unsigned kFormatStringId = 63000;

// The controls below the grid, which move down with the page's bottom edge:
// the panel's group (its radios, boxes and labels move with it), the group
// of the drive buttons, and the settings button.
constexpr std::array kFollowBottomIds = {2986, 2990, 2946};

// Closing the box by other means than OK counts as a no.
bool AskOk(unsigned id) {
    return ShowMessageText(platform::resString(id), QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Information) == QMessageBox::Ok;
}

// Redrawing is suspended for a batch of cell changes.
class RedrawOff {
public:
    // The destructor turns drawing on again, so an early return inside a batch cannot leave the
    // grid frozen.
    explicit RedrawOff(CUieFlexGrid& grid) : m_grid(grid) { m_grid.SetRedraw(false); }
    ~RedrawOff() { m_grid.SetRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    CUieFlexGrid& m_grid;
};

// The grid colours its current cell: paints (row, col) and restores the
// current cell, so painting never moves the user's place.
template <class Paint> void AtCell(CUieFlexGrid& grid, int row, int col, Paint paint) {
    const int oldRow = grid.GetRow();
    const int oldCol = grid.GetCol();
    grid.SetRow(row);
    grid.SetCol(col);
    paint(grid);
    grid.SetRow(oldRow);
    grid.SetCol(oldCol);
}

} // namespace

CPosEditDlg::CPosEditDlg(CPosEditHost& host, QWidget* parent)
    : CUieScalablePage(kTemplateId, 0, parent), m_ui(std::make_unique<Ui::D30728>()), m_host(host) {
    SetupTemplate(*m_ui);
    // Visibility is the sign that a cell is being edited, so the editor must start hidden.
    m_ui->c2985->hide();
    CUieFlexGrid* grid = m_ui->c11029;
    connect(grid, &CUieFlexGrid::RowColChange, this, &CPosEditDlg::OnRowColChange);
    connect(grid, &CUieFlexGrid::MouseDown, this, &CPosEditDlg::OnMouseDown);
    connect(grid, &CUieFlexGrid::DblClick, this, &CPosEditDlg::OnDblClick);
    // A context-menu event may arrive at the grid or at its viewport, so both are watched. The
    // boxes and the editor are watched for losing the focus, which is when their text is applied.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    for (int column = 3; column <= 8; ++column)
        PanelBox(column)->installEventFilter(this);
    m_ui->c2985->installEventFilter(this);

    // Uses clicked rather than toggled: setChecked does not emit it, so filling the panel for
    // another point writes nothing back to the table. The point is looked up at the click, not
    // when the connection is made.
    const auto radio = [this](QRadioButton* button, int column, int value) {
        connect(button, &QRadioButton::clicked, this,
                [this, column, value] { SetPointField(m_currentPoint, column, value); });
    };
    radio(m_ui->c2631, 1, 0);
    radio(m_ui->c2632, 1, 1);
    radio(m_ui->c2947, 2, 0);
    radio(m_ui->c2948, 2, 1);
    radio(m_ui->c2949, 2, 2);
    radio(m_ui->c2950, 9, 0);
    radio(m_ui->c2951, 9, 1);
    radio(m_ui->c2952, 9, 2);
    // The buttons take the same path as commands that reach OnCmdMsg by their id.
    const auto button = [this](QPushButton* pushButton, int id) {
        connect(pushButton, &QPushButton::clicked, this, [this, id] { OnCmdMsg(id); });
    };
    button(m_ui->c2942, kCmdRead);
    button(m_ui->c2943, kCmdWrite);
    button(m_ui->c2944, kCmdDriveCommand);
    button(m_ui->c2946, kCmdSettings);
}

CPosEditDlg::~CPosEditDlg() {
    DetachHost();
    delete m_popup;
}

// The filters go before the editor is hidden, because hiding a focused editor sends a focus-out
// that would otherwise apply its text to the host's table. The destructor can run this a second
// time without effect, since removing a filter that is not installed does nothing.
void CPosEditDlg::DetachHost() {
    Grid()->removeEventFilter(this);
    Grid()->viewport()->removeEventFilter(this);
    for (int column = 3; column <= 8; ++column)
        PanelBox(column)->removeEventFilter(this);
    m_ui->c2985->removeEventFilter(this);
    m_ui->c2985->hide();
}

CUieFlexGrid* CPosEditDlg::Grid() const {
    return m_ui->c11029;
}

QLineEdit* CPosEditDlg::InPlaceEdit() const {
    return m_ui->c2985;
}

// Asks the host at each call and keeps no pointer, so a table the host has replaced is picked up.
// The host must have one, as the pointer is not tested.
SPosTableData& CPosEditDlg::Table() const {
    return *m_host.PosTable();
}

// True means the id belongs to this page, even if the user then cancels the command; false leaves
// the id to the caller.
bool CPosEditDlg::OnCmdMsg(int id) {
    switch (id) {
    case kCmdRefresh:
        Refresh();
        return true;
    case kCmdRead:
        OnRead();
        return true;
    case kCmdWrite:
        OnWrite();
        return true;
    case kCmdDriveCommand:
        OnDriveCommand();
        return true;
    case kCmdSettings:
        OnSettings();
        return true;
    case kCmdResetCell:
        ResetCell();
        return true;
    case kCmdResetPoint:
        ResetPoint();
        return true;
    default:
        return false;
    }
}

void CPosEditDlg::RepositionControls() {
    MoveControl(11029, scalable::kStretchRight | scalable::kStretchBottom);
    for (int id : kFollowBottomIds)
        MoveControl(id, scalable::kFollowBottom);
}

// Columns 3 to 8 have a text box. Columns 1, 2 and 9 are set by radio buttons and give null, which
// ApplyFieldText allows for.
QLineEdit* CPosEditDlg::PanelBox(int column) const {
    switch (column) {
    case 3:
        return m_ui->c2953;
    case 4:
        return m_ui->c11025;
    case 5:
        return m_ui->c11026;
    case 6:
        return m_ui->c11027;
    case 7:
        return m_ui->c11028;
    case 8:
        return m_ui->c11031;
    default:
        return nullptr;
    }
}

// 0 stands for no box. It is also the answer for a null pointer, as when nothing on the page has
// the focus.
int CPosEditDlg::PanelColumn(const QObject* box) const {
    for (int column = 3; column <= 8; ++column)
        if (PanelBox(column) == box)
            return column;
    return 0;
}

void CPosEditDlg::PaintCellFore(int row, int col, unsigned color) {
    AtCell(*Grid(), row, col, [color](CUieFlexGrid& grid) { grid.SetCellForeColor(color); });
}

void CPosEditDlg::PaintCellBack(int row, int col, unsigned color) {
    AtCell(*Grid(), row, col, [color](CUieFlexGrid& grid) { grid.SetCellBackColor(color); });
}

void CPosEditDlg::PaintColumn(int col, unsigned color) {
    for (int row = 1; row < kGridRows; ++row)
        PaintCellFore(row, col, color);
}

// The size is set once more after the format string, so the grid ends with its fixed rows and
// columns whatever the string holds. Painting all texts blue also wipes the red marks of earlier
// edits.
void CPosEditDlg::LayoutGrid() {
    CUieFlexGrid& grid = *Grid();
    RedrawOff redraw(grid);
    grid.SetCols(kGridCols);
    grid.SetRows(kGridRows);
    grid.SetFormatString(platform::resString(kFormatStringId));
    grid.SetCols(kGridCols);
    grid.SetRows(kGridRows);
    for (int row = 1; row < kGridRows; ++row) {
        grid.SetTextMatrix(row, 0, QString::number(row));
        for (int col = 1; col < kGridCols; ++col)
            PaintCellFore(row, col, kBlue);
    }
}

// Renews the texts and backgrounds of the whole table but not the text colours, so the red marks
// of changed cells outlast it.
void CPosEditDlg::FillGrid() {
    CUieFlexGrid& grid = *Grid();
    const SPosTableData& table = Table();
    for (int point = 0; point < kPosTablePoints; ++point) {
        const unsigned back = table.Points[point].bStatus ? kGrey : kWhite;
        for (int col = 1; col < kGridCols; ++col) {
            grid.SetTextMatrix(point + 1, col, PosTableFieldText(table, point, col));
            PaintCellBack(point + 1, col, back);
        }
    }
}

void CPosEditDlg::UpdatePointPanel() {
    const SPosTableData& table = Table();
    const SPosTablePoint& point = table.Points[m_currentPoint];
    (point.bEnabled ? m_ui->c2632 : m_ui->c2631)->setChecked(true);
    // A mode without a radio (a drive may report mode 1 = 3) checks none of
    // its group and leaves the other group alone.
    const auto checkMode = [](std::array<QRadioButton*, 3> radios, int mode) {
        if (mode >= 0 && mode < 3) {
            radios[static_cast<size_t>(mode)]->setChecked(true);
            return;
        }
        // An auto-exclusive button that is checked cannot be unchecked on its own, so the
        // exclusiveness is lifted for a moment. With mode 3 this leaves all three radios empty.
        for (QRadioButton* r : radios) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    };
    checkMode({m_ui->c2947, m_ui->c2948, m_ui->c2949}, point.byMode1);
    checkMode({m_ui->c2950, m_ui->c2951, m_ui->c2952}, point.byMode2);
    for (int column = 3; column <= 8; ++column)
        PanelBox(column)->setText(PosTableFieldText(table, m_currentPoint, column));
}

// Fills the controls only; the table is not touched. The texts start at column 3, so column 8
// takes the sixth one, 0xFF.
void CPosEditDlg::ShowDefaultPanel() {
    m_ui->c2632->setChecked(true);
    m_ui->c2947->setChecked(true);
    m_ui->c2950->setChecked(true);
    const std::array texts = {"0", "0.01", "0.0", "0.0", "0.0", "0xFF"};
    for (int column = 3; column <= 8; ++column)
        PanelBox(column)->setText(QString::fromLatin1(texts[static_cast<size_t>(column - 3)]));
}

// The current point is set by hand rather than left to a row change. The panel's defaults are
// shown first and then replaced by the values of point 0.
void CPosEditDlg::Refresh() {
    LayoutGrid();
    ShowDefaultPanel();
    RedrawOff redraw(*Grid());
    Grid()->SetRow(1);
    m_currentPoint = 0;
    FillGrid();
    UpdatePointPanel();
}

void CPosEditDlg::SetPointField(int point, int column, int value) {
    SPosTableData& table = Table();
    // An unchanged value stops here, so leaving a box without editing it neither marks the
    // document as modified nor turns the cell red.
    if (PosTableGetField(point, column, &table) == value)
        return;
    RedrawOff redraw(*Grid());
    if (PosTableSetField(point, column, value, &table) != 0)
        return;
    m_host.SetPosTableModified();
    FillGrid();
    // Painted last, after the texts are in: a change of point 4 in column 1 reddens row 5, column
    // 1.
    PaintCellFore(point + 1, column, kRed);
}

// The box gets the parser's own form of the text, while the table gets the raw number. False means
// that the text could not be parsed, and then nothing has changed.
bool CPosEditDlg::ApplyFieldText(int point, int column, const QString& text) {
    const auto typed = PosTableParseTyped(Table(), column, text);
    if (!typed)
        return false;
    if (QLineEdit* box = PanelBox(column))
        box->setText(typed->text);
    SetPointField(point, column, typed->raw);
    return true;
}

bool CPosEditDlg::ApplyBoxText(QLineEdit& box, int point, int column) {
    if (ApplyFieldText(point, column, box.text()))
        return true;
    // The text stays to be corrected; the field keeps its value.
    platform::beep();
    box.selectAll();
    return false;
}

// Looks at the editor first, then at the focused box, then at the remaining ones. A caller must
// drop its command on false, or it would work on a table that lacks what the user sees typed.
bool CPosEditDlg::ApplyPendingEdit() {
    if (m_ui->c2985->isVisible())
        return ApplyInPlaceEdit();
    if (const int column = PanelColumn(focusWidget()); column != 0) {
        // Also when the program's window is not the active one (a close from
        // outside); a box that already applied its text shows the stored value.
        if (!ApplyBoxText(*PanelBox(column), m_currentPoint, column))
            return false;
    }
    // A box the focus left with a refused text holds the command as well.
    for (int column = 3; column <= 8; ++column) {
        QLineEdit* box = PanelBox(column);
        if (!PosTableParseTyped(Table(), column, box->text())) {
            // The focus moves first, so the beep and the selection made by ApplyBoxText, which
            // refuses the same text again, point at the box to correct.
            box->setFocus(Qt::OtherFocusReason);
            return ApplyBoxText(*box, m_currentPoint, column);
        }
    }
    return true;
}

// A focus-out goes on to the base class whether or not its text was accepted; a refused text stays
// in its box, where ApplyPendingEdit finds it later. Context-menu events of the grid end here,
// those of the mouse too, so no second menu opens.
bool CPosEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_ui->c2985) {
            ApplyInPlaceEdit();
        } else if (const int column = PanelColumn(watched); column != 0) {
            ApplyBoxText(*PanelBox(column), m_currentPoint, column);
        }
    } else if (event->type() == QEvent::ContextMenu && (watched == Grid() || watched == Grid()->viewport())) {
        // The right button opens the popup through MouseDown; the context-menu
        // key opens it for the current cell, so resets work from the keyboard.
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
            CUieFlexGrid& grid = *Grid();
            const QRect cell = grid.CellRect(grid.GetRow(), grid.GetCol());
            OpenPopup(grid.GetRow(), grid.GetCol(), grid.viewport()->mapToGlobal(cell.center()));
        }
        return true;
    }
    return CUieScalablePage::eventFilter(watched, event);
}

void CPosEditDlg::OnRowColChange() {
    const int point = Grid()->GetRow() - 1;
    // The header row gives -1; the panel then stays on its former point.
    if (point < 0 || point >= kPosTablePoints)
        return;
    m_currentPoint = point;
    UpdatePointPanel();
}

// Button 2 is the right one. The position is relative to the viewport and is turned into a screen
// position for the menu.
void CPosEditDlg::OnMouseDown(short button, short /*shift*/, float x, float y) {
    if (button != 2)
        return;
    CUieFlexGrid& grid = *Grid();
    const QPoint at(static_cast<int>(x), static_cast<int>(y));
    OpenPopup(grid.GetMouseRow(), grid.GetMouseCol(), grid.viewport()->mapToGlobal(at));
}

void CPosEditDlg::OpenPopup(int row, int col, const QPoint& globalPosition) {
    CUieFlexGrid& grid = *Grid();
    if (row < 1 || row >= grid.GetRows() || col < 1 || col >= grid.GetCols())
        return;
    // The menu returns at once and its actions run later, so the cell they apply to is recorded
    // here. Header cells were turned away above, which keeps the point at 0 or more.
    m_popupColumn = col;
    m_popupPoint = row - 1;
    grid.SetCol(col);
    grid.SetRow(row);
    delete m_popup;
    m_popup = new QMenu(this);
    m_popup->addAction(platform::resString(10131), this, [this] { OnCmdMsg(kCmdResetCell); });
    m_popup->addAction(platform::resString(10132), this, [this] { OnCmdMsg(kCmdResetPoint); });
    m_popup->popup(globalPosition);
}

void CPosEditDlg::OnDblClick() {
    CUieFlexGrid& grid = *Grid();
    const int col = grid.GetColSel();
    const int row = grid.GetRowSel();
    // With 10 columns this lets 3 to 8 through, the ones with a text box; the others are set in
    // the panel.
    if (row == 0 || row > grid.GetRows() - 1 || col < 3 || col > grid.GetCols() - 2)
        return;
    m_editColumn = col;
    m_editPoint = row - 1;
    QRect cell = grid.CellRect(row, col);
    // The editor is a child of the page, not of the grid's viewport, so the cell's corner is
    // converted to page coordinates.
    cell.moveTopLeft(grid.viewport()->mapTo(this, cell.topLeft()));
    cell.setSize(cell.size() + QSize(2, 2));
    QLineEdit& edit = *m_ui->c2985;
    edit.setText(grid.GetTextMatrix(row, col));
    edit.setGeometry(cell);
    edit.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit.show();
    edit.raise();
    edit.setFocus(Qt::OtherFocusReason);
    edit.selectAll();
}

bool CPosEditDlg::ApplyInPlaceEdit() {
    // Hiding the focused editor sends a focus-out, which leads back here through eventFilter. The
    // flag makes that inner call return at once instead of applying the text twice.
    if (m_applyingInPlace || !m_ui->c2985->isVisible())
        return true;
    m_applyingInPlace = true;
    // A refused text keeps the editor over its cell.
    const bool applied = ApplyBoxText(*m_ui->c2985, m_editPoint, m_editColumn);
    if (applied)
        m_ui->c2985->hide();
    m_applyingInPlace = false;
    return applied;
}

// A default given as text passes through the same parser as typed input, which takes the table
// into account; the others are stored as raw values.
void CPosEditDlg::ApplyResetStep(int point, int column, int value, const char* text) {
    if (text)
        ApplyFieldText(point, column, QString::fromLatin1(text));
    else
        SetPointField(point, column, value);
}

// Acts on the cell recorded by OpenPopup. Field edits do not renew the radios, so the panel is
// refreshed afterwards.
void CPosEditDlg::ResetCell() {
    if (const auto step = PosTableCellReset(m_popupColumn))
        ApplyResetStep(m_popupPoint, step->column, step->value, step->text);
    UpdatePointPanel();
}

void CPosEditDlg::ResetPoint() {
    for (const PosTableResetStep& step : PosTablePointReset())
        ApplyResetStep(m_popupPoint, step.column, step.value, step.text);
    UpdatePointPanel();
}

void CPosEditDlg::OnRead() {
    if (!ApplyPendingEdit())
        return;
    if (!AskOk(15026))
        return;
    // On failure the page is left as it is, with its red marks and the panel unchanged.
    if (m_host.ReadPosTable(m_host.PosTableStation()) != 0) {
        ShowInfoMessage(15030);
        return;
    }
    RedrawOff redraw(*Grid());
    // Two kinds of change are kept apart: the points lose their marks because they now equal the
    // drive's, while the document is marked modified because its content was replaced.
    PosTableClearModified(&Table());
    FillGrid();
    UpdatePointPanel();
    m_host.SetPosTableModified();
    for (int col = 1; col < kGridCols; ++col)
        PaintColumn(col, kBlue);
}

void CPosEditDlg::OnWrite() {
    if (!ApplyPendingEdit())
        return;
    CPosWriteSelDlg choice(this);
    if (choice.exec() != QDialog::Accepted)
        return;
    // The choice is reduced to a flag, true above 0. Success is silent and leaves the colours as
    // they are.
    if (m_host.WritePosTable(m_host.PosTableStation(), choice.Choice() > 0) != 0)
        ShowInfoMessage(15031);
}

void CPosEditDlg::OnDriveCommand() {
    if (!ApplyPendingEdit())
        return;
    if (!AskOk(15025))
        return;
    // The station is copied into the command, which therefore needs neither the page nor the host
    // while it runs.
    const int station = m_host.PosTableStation();
    // A refusal in the reply is a failure too.
    if (RunDriveCommand([station] { return SendTrialCommandTo(station, kPositionCommand, 1); }) == 0)
        ShowInfoMessage(15029);
    else
        ShowInfoMessage(15028);
}

void CPosEditDlg::OnSettings() {
    if (!ApplyPendingEdit())
        return;
    SPosTableData& table = Table();
    // The old values are kept for comparison, so accepting the dialog unchanged marks nothing.
    const int milli = PosTableGetValue5Milli(&table);
    const int decimals = PosTableGetDecimals(&table);
    CPosEditSetting settings(milli, decimals);
    if (settings.exec() != QDialog::Accepted)
        return;
    {
        RedrawOff redraw(*Grid());
        const bool milliChanged = settings.Value5Milli() != milli;
        const bool decimalsChanged = settings.Decimals() != decimals;
        if (milliChanged)
            PaintColumn(5, kRed);
        if (decimalsChanged)
            PaintColumn(3, kRed);
        if (milliChanged || decimalsChanged) {
            // Both settings go into the table before the grid and panel are filled, as their texts
            // are made from it. The red of columns 3 and 5 survives, because FillGrid leaves text
            // colours alone.
            PosTableSetDecimals(settings.Decimals(), &table);
            PosTableSetValue5Milli(settings.Value5Milli(), &table);
            FillGrid();
            UpdatePointPanel();
            // The settings belong to the file: a close must offer the save.
            // The points keep their marks, so a write of changed points sends
            // none for this.
            m_host.SetPosTableModified();
        }
    }
    setFocus();
}
