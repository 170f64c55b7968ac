/*
 * Drives a grid with one column per connection entry and one row per shown item. In each poll
 * cycle the first lambda copies the table, series and items into an Outcome, the work it returns
 * changes that copy alone, and the resulting Apply hands it to ApplyRefresh, which updates the
 * members and the cells. Row titles and column cells are both packed in item order with hidden
 * items left out, so the rows on screen must come from the same item list as the columns being
 * written. A new item choice therefore waits in m_rebuild until a refresh has been applied.
 */
#include "MultiMonitorDlg.h"

#include "FlexGrid.h"
#include "LanguagePack.h"
#include "MultiMonitorSelectDlg.h"
#include "PollCycle.h"
#include "ui_D12100.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>

CMultiMonitorDlg::CMultiMonitorDlg(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::D12100>()) {
    m_ui->setupUi(this);
    ShowShowHideText();
    connect(m_ui->c3005, &QPushButton::clicked, this, &CMultiMonitorDlg::OnShowHide);
    connect(m_ui->c2415, &QPushButton::clicked, this, &CMultiMonitorDlg::OnSelectItems);
    connect(m_ui->c11035, &QPushButton::clicked, this, &CMultiMonitorDlg::OnClose);

    // The table as the file holds it; the drives are asked by the first
    // refresh, on the worker, so opening the window waits on no drive.
    (void)m_table.readData();
    // Must come before RebuildItemRows, because the section reads the file of the servo type set
    // here. The first refresh may replace the type once the drives have been asked.
    m_section.SetServoType(ServoTypeOfCurrentEntry(m_table));
    CUieFlexGrid* grid = Grid();
    grid->SetCols(kMultiMonitorEntries + 1);
    RebuildItemRows();
    for (int col = 1; col <= kMultiMonitorEntries; ++col) {
        grid->SetColWidth(col, kEntryColTwips);
        grid->SetColAlignment(col, 7);
    }
    // ShowItemRows makes room for every item, hidden ones included, so the unused rows are cut off
    // here: with 27 items of which 5 are hidden, 28 rows become 23, the header and 22 titles.
    grid->SetRows(m_nextRow);
    LayoutControls();
    // Resize events that come before this point lay nothing out.
    m_initialised = true;

    m_poll = new CUiePollCycle(
        [this]() -> CUiePollCycle::Work {
            Outcome outcome;
            outcome.table = m_table;
            outcome.series = m_series;
            outcome.items = m_items;
            // The flag is set as the work is made, not when it succeeds, so only the first cycle
            // asks the drives for their states.
            const bool askStates = !m_statesAsked;
            m_statesAsked = true;
            const int servoType = m_section.ServoType();
            // The lambda is mutable because the worker alters its captured Outcome and then moves
            // it on to the Apply.
            return [this, outcome = std::move(outcome), askStates,
                    servoType](const std::atomic<bool>& stop) mutable {
                if (outcome.table.IsChange())
                    (void)outcome.table.readData();
                if (askStates) {
                    // Once the drives have told their types, the items are
                    // those of the current drive's type.
                    (void)outcome.table.readStateFromAmp();
                    // A local section reads the new type's items, as m_section belongs to the page
                    // and is changed in ApplyRefresh. When the type is the same, servoType stays
                    // -1 and the rows are left alone.
                    if (const int type = ServoTypeOfCurrentEntry(outcome.table); type != servoType) {
                        CMultiMonitorItemSection section;
                        section.SetServoType(type);
                        outcome.items = section.Items();
                        outcome.servoType = type;
                    }
                }
                outcome.refresh = RefreshConnections(outcome.table, outcome.items, outcome.series, &stop);
                return CUiePollCycle::Apply([this, outcome = std::move(outcome)] { ApplyRefresh(outcome); });
            };
        },
        this);
    m_poll->SetPeriod(kPollMs);
    m_poll->Start(0);
}

CMultiMonitorDlg::~CMultiMonitorDlg() {
    // No refresh may reach the grid once the page goes.
    m_poll->Stop();
}

CUieFlexGrid* CMultiMonitorDlg::Grid() const {
    return m_ui->c11029;
}

// Reads the items from the file again. ApplyRefresh skips this step after a type change and calls
// ShowItemRows with the items the worker used.
void CMultiMonitorDlg::RebuildItemRows() {
    m_items = m_section.Items();
    ShowItemRows();
}

// Titles go from row 1 down without gaps for hidden items, which is what lets the n-th cell of a
// column land beside the n-th title. Afterwards m_nextRow is one past the last title.
void CMultiMonitorDlg::ShowItemRows() {
    CUieFlexGrid* grid = Grid();
    const int count = static_cast<int>(m_items.size());
    grid->SetRows(count + 1);
    grid->SetTextMatrix(0, 0, QStringLiteral("No."));
    grid->SetColWidth(0, kNameColTwips);
    grid->SetColAlignment(0, 1);
    m_nextRow = 1;
    for (const MultiMonitorItemEntry& item : m_items)
        if (item.shown)
            grid->SetTextMatrix(m_nextRow++, 0, QString::fromStdString(item.name));
    // The cell colour applies to the current cell, so the user's place is saved and put back. The
    // row is held to the last one, since the grid may have become shorter.
    const int row = grid->GetRow();
    const int col = grid->GetCol();
    for (int r = 2; r <= count; r += 2)
        for (int c = 1; c < grid->GetCols(); ++c) {
            grid->SetRow(r);
            grid->SetCol(c);
            grid->SetCellBackColor(kEvenRowColor);
        }
    grid->SetRow(std::min(row, grid->GetRows() - 1));
    grid->SetCol(col);
}

void CMultiMonitorDlg::ApplyRefresh(const Outcome& outcome) {
    m_table = outcome.table;
    m_series = outcome.series;
    // Has to precede the column loop: the cells below were built from these new items and would
    // land beside the wrong titles otherwise.
    if (outcome.servoType >= 0) {
        m_section.SetServoType(outcome.servoType);
        m_items = outcome.items;
        Grid()->Clear();
        ShowItemRows();
    }
    const MultiMonitorRefresh& refresh = outcome.refresh;
    CUieFlexGrid* grid = Grid();
    for (int entry = 1; entry <= kMultiMonitorEntries; ++entry) {
        const QString header = QString::number(entry);
        if (grid->GetTextMatrix(0, entry) != header)
            grid->SetTextMatrix(0, entry, header);
        const MultiMonitorColumn& column = refresh.columns[static_cast<std::size_t>(entry - 1)];
        if (column.keep)
            continue;
        int row = 1;
        for (const std::optional<QString>& cell : column.cells) {
            // An empty optional writes nothing but still uses up its row: cells "A", nullopt, "B"
            // write rows 1 and 3 and leave row 2 as it was.
            if (cell && row < grid->GetRows())
                grid->SetTextMatrix(row, entry, *cell);
            ++row;
        }
        // A hidden column stays hidden until the user shows it again.
        if (grid->GetColWidth(entry) != 0)
            grid->SetColWidth(entry, EntryColTwips(entry));
    }
    grid->SetTopRow(grid->GetTopRow());
    // Done last, because the columns just written belong to the old items. The next cycle copies
    // the new m_items and fills the new rows.
    if (m_rebuild) {
        m_rebuild = false;
        grid->Clear();
        grid->Refresh();
        RebuildItemRows();
    }
}

int CMultiMonitorDlg::EntryColTwips(int entry) const {
    // Never narrower than its widest text, so a long model name or state
    // text shows whole.
    return std::max(kEntryColTwips, Grid()->GetColTextWidth(entry));
}

// The first button hangs 461 pixels from the right edge and the other two follow at gaps of 30.
// QRect::right() is the last pixel inside, hence the + 1: at width 800 a button 100 wide starts at
// 339, and the next one at 469.
void CMultiMonitorDlg::LayoutControls() {
    const int w = width();
    const int h = height();
    Grid()->setGeometry(11, 11, w - 32, h - 62);
    QPushButton* showHide = m_ui->c3005;
    showHide->move(w - 461, h - 36);
    m_ui->c2415->move(showHide->geometry().right() + 1 + 30, h - 36);
    m_ui->c11035->move(m_ui->c2415->geometry().right() + 1 + 30, h - 36);
}

void CMultiMonitorDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_initialised)
        LayoutControls();
}

void CMultiMonitorDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape do nothing: the page is not a dialog one leaves.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// One step per event whatever the size of the turn: 120 and 240 both give -1.
void CMultiMonitorDlg::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls the connections.
    Grid()->HScrollLine(event->angleDelta().y() >= 0 ? -1 : 1);
    event->accept();
}

void CMultiMonitorDlg::ShowShowHideText() {
    // The button offers the other state.
    m_ui->c3005->setText(m_hideUnset ? platform::langText("S&how all connections", "显示所有连接(&H)")
                                     : platform::langText("&Hide unset connections", "隐藏未设定的连接(&H)"));
}

// Hiding means a column width of 0, which ApplyRefresh respects. Only entries whose station lies
// outside 1..256 are touched, judged by the table of the last applied refresh.
void CMultiMonitorDlg::OnShowHide() {
    m_hideUnset = !m_hideUnset;
    ShowShowHideText();
    for (int entry = 1; entry <= kMultiMonitorEntries; ++entry) {
        stConnectedSet record{};
        if (m_table.getInformation(entry, &record) != 0)
            continue;
        if (record.station < 1 || record.station > 256)
            Grid()->SetColWidth(entry, m_hideUnset ? 0 : EntryColTwips(entry));
    }
}

void CMultiMonitorDlg::OnSelectItems() {
    CMultiMonitorSelectDlg select(this);
    select.SetServoType(m_section.ServoType());
    if (select.exec() != QDialog::Accepted)
        return;
    // The rows follow the choice at the end of the next refresh.
    m_rebuild = true;
    setFocus();
}

void CMultiMonitorDlg::OnClose() {
    // Closed as the user closes the window, so a refresh under way defers it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
            // Queued, so the click handler has returned before the close can take down the page it
            // runs in. Without a sub-window among the parents nothing happens.
            QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
            return;
        }
}
