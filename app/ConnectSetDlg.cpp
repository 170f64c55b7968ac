/*
 * Shows the connection entries in a grid, lets the user edit, delete and query them, and saves
 * them on OK. m_data is the dialog's working table: FillConnectionGrid copies it to the grid and
 * StoreConnectionGrid copies the grid back, with grid row n standing for entry n. An edit changes
 * the grid first and is then stored; a deletion changes m_data first and the grid is refilled.
 * Before asking the drives on request, and again on OK, the grid is stored, and a refused row
 * stops either step. accept then writes the list file and tells the other windows by signals.
 */
#include "ConnectSetDlg.h"
#include "ui_D323.h"

#include "AppHost.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "DriveCommand.h"
#include "FlexGrid.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "SetInvInfDlg.h"
#include "TextUtil.h"
#include "WaitCursor.h"

#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace {

constexpr unsigned kListUnreadableId = 10800;
constexpr unsigned kEntryRefusedId = 10801;
constexpr unsigned kListNotWrittenId = 10804;
constexpr unsigned kDuplicateStationId = 10806;
constexpr unsigned kStationBusyId = 10807;
constexpr unsigned kTraceOrTableOpenId = 10808;
constexpr unsigned kDeleteEntryId = 10815;
constexpr unsigned kDriveWindowsOpenId = 14210;
// The texts of these three ids are data as well as display: StoreConnectionGrid compares the state
// cell with the ready and no-answer texts to get the state number back, so those two must differ
// from each other.
constexpr unsigned kNotCheckedId = 14420;
constexpr unsigned kNoAnswerId = 14421;
constexpr unsigned kReadyId = 14422;
constexpr unsigned kGridFormatId = 27501;

// Column 0 gets zero width in Initialize, so the visible columns start at 1.
constexpr int kColNumber = 1;
constexpr int kColState = 2;
constexpr int kColName = 3;
constexpr int kColStation = 4;

// Replaces each "%d" in the text with the entry number, so entry 7 appears as "7"; a text without
// the mark comes back unchanged.
QString FormatEntry(unsigned id, int entry) {
    QString text = platform::resString(id);
    return text.replace(QLatin1String("%d"), QString::number(entry));
}

} // namespace

// setupUi has to come first because it creates the widgets connected below. The filter sits on the
// grid's viewport, whose resize events tell when the name column must be refitted.
CConnectSetDlg::CConnectSetDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::D323>()) {
    m_ui->setupUi(this);
    connect(m_ui->c2383, &QPushButton::clicked, this, &CConnectSetDlg::EditConnectionEntry);
    connect(m_ui->c2398, &QPushButton::clicked, this, &CConnectSetDlg::DeleteConnectionEntry);
    connect(m_ui->c2593, &QPushButton::clicked, this, &CConnectSetDlg::RefreshConnectionState);
    connect(m_ui->c2388, &CUieFlexGrid::DblClick, this, &CConnectSetDlg::EditConnectionEntry);
    connect(m_ui->c1, &QPushButton::clicked, this, &CConnectSetDlg::accept);
    connect(m_ui->c2, &QPushButton::clicked, this, &CConnectSetDlg::reject);
    m_ui->c2388->viewport()->installEventFilter(this);
    Initialize();
}

// Defined here because unique_ptr needs the full type Ui::D323 to delete it, and the header only
// declares that class.
CConnectSetDlg::~CConnectSetDlg() = default;

CUieFlexGrid* CConnectSetDlg::Grid() const {
    return m_ui->c2388;
}

void CConnectSetDlg::Initialize() {
    // A window that works on the current connection (trace, position table):
    // changing the table under it needs the user's consent.
    if (AppHost().IsDocumentOpen(&CUieDocTemplate::Kind::followsConnection) &&
        ShowMessageText(platform::resString(kTraceOrTableOpenId), QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::Question) != QMessageBox::Yes) {
        // This runs inside the constructor, before the dialog is executed, so a direct reject
        // would come too early. The queued call closes it once an event loop runs.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    int fill = kFillEntries;
    if (m_data.readData() != 0) {
        ShowInfoMessage(kListUnreadableId);
    } else if (m_data.IsReadingFirstTime()) {
        // The first look at the table in this run also asks the drives.
        const short rc = AskDriveStates();
        if (rc == 0)
            fill |= kFillStates;
        else
            ShowInfoMessage(kListUnreadableId);
    }
    // Taken before any edit, so that accept can tell whether the stored table moves the current
    // connection to another station.
    m_startStation = m_data.getConnectionKNo();

    CUieFlexGrid* grid = m_ui->c2388;
    grid->SetFormatString(platform::resString(kGridFormatId));
    // One row more than there are entries: row 0 holds the titles, and rows 1 to 32 match the
    // entry numbers.
    grid->SetRows(kEntries + 1);
    grid->SetAllowUserResizing(CUieFlexGrid::kResizeColumns);
    grid->SetColWidth(0, 0);
    // Read after the format string has set the widths and before the first fit. Read later, it
    // would give the stretched width, and the column could not shrink again.
    m_nameColWidth = grid->GetColWidth(kColName);
    FitNameColumn();
    FillConnectionGrid(fill);
}

void CConnectSetDlg::FitNameColumn() {
    // The name column takes the room the other columns leave, so that the
    // table fills the grid; it never gets narrower than its title made it.
    CUieFlexGrid* grid = m_ui->c2388;
    // A resize can arrive before Initialize has set up the columns, or after it returned early;
    // m_nameColWidth is still 0 then.
    if (grid->GetCols() <= kColName || m_nameColWidth <= 0)
        return;
    int others = 0;
    for (int col = 0; col < grid->GetCols(); ++col)
        if (col != kColName)
            others += grid->GetColWidth(col);
    // Column widths are in twips, the viewport's in pixels. At 96 dpi, 400 pixels are 6000 twips;
    // if the other columns take 3500, the name column gets 2500, or m_nameColWidth if that is
    // larger.
    const int room = flexgrid::PixelsToTwips(grid->viewport()->width(), grid->logicalDpiX());
    const int width = std::max(m_nameColWidth, room - others);
    if (width != grid->GetColWidth(kColName))
        grid->SetColWidth(kColName, width);
}

bool CConnectSetDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->c2388->viewport() && event->type() == QEvent::Resize)
        FitNameColumn();
    // The resize is only observed, and goes on to the viewport as usual.
    return QDialog::eventFilter(watched, event);
}

// The flags can be combined. The state part runs second, so with both set an entry in use first
// gets the not-checked text and then its ready or no-answer text.
void CConnectSetDlg::FillConnectionGrid(int flags) {
    CUieFlexGrid* grid = m_ui->c2388;
    grid->SetRows(kEntries + 1);
    int first = 0;
    for (int n = 1; n <= kEntries; ++n) {
        stConnectedSet record{};
        // A record that cannot be read leaves its row as it was.
        if (m_data.getInformation(n, &record) != 0)
            continue;
        if (flags & kFillEntries) {
            grid->SetTextMatrix(n, kColNumber, QString::number(n));
            grid->SetTextMatrix(n, kColName, QString::fromUtf8(record.name));
            if (record.station > 0) {
                if (first == 0)
                    first = n;
                grid->SetTextMatrix(n, kColStation, CSetInvInfDlg::StationText(record.station));
                grid->SetTextMatrix(n, kColState,
                                    record.inUse ? platform::resString(kNotCheckedId) : QString());
            } else {
                grid->SetTextMatrix(n, kColStation, QString());
                grid->SetTextMatrix(n, kColState, QString());
            }
        }
        if (flags & kFillStates) {
            if (record.inUse) {
                grid->SetTextMatrix(n, kColState,
                                    platform::resString(record.state == 2 ? kReadyId : kNoAnswerId));
                if (record.station > 0 && first == 0)
                    first = n;
            } else {
                grid->SetTextMatrix(n, kColState, QString());
            }
        }
    }
    // Selects the lowest row found with a station, or row 1 if there is none, so editing and
    // deleting have a valid row to start from.
    grid->SetRow(first > 0 ? first : 1);
    grid->SetCol(kColNumber);
}

// Copies rows into m_data one at a time and stops at the first failure, after showing its message;
// the rows before it are stored by then.
int CConnectSetDlg::StoreConnectionGrid() {
    const CUieFlexGrid* grid = m_ui->c2388;
    // Indexed directly by station number, hence the extra element; element 0 stays unused.
    std::array<bool, CSetInvInfDlg::kBroadcastStation + 1> used{};
    for (int row = 1; row <= kEntries; ++row) {
        stConnectedSet record{};
        record.inUse = 1;
        const QString state = grid->GetTextMatrix(row, kColState);
        record.state = state == platform::resString(kReadyId)      ? 2
                       : state == platform::resString(kNoAnswerId) ? 1
                                                                   : 0;
        cindral::CopyToBuffer(grid->GetTextMatrix(row, kColName).toStdString(), record.name,
                              sizeof record.name);
        const QString stationText = grid->GetTextMatrix(row, kColStation);
        record.station = CSetInvInfDlg::StationOfText(stationText);
        if (record.station >= 1 && record.station <= CSetInvInfDlg::kBroadcastStation) {
            // With station 5 in rows 2 and 7, row 2 sets used[5] and row 7 finds it set, which
            // ends the run with kDuplicateStation.
            if (used[static_cast<std::size_t>(record.station)]) {
                ShowInfoMessage(kDuplicateStationId);
                return kDuplicateStation;
            }
            used[static_cast<std::size_t>(record.station)] = true;
        }
        // Rows without a station are empty entries: nothing to store.
        if (!stationText.isEmpty() && m_data.setConntectionInf(row, &record, 0) != 0) {
            ShowInfoMessage(kEntryRefusedId);
            return kRefused;
        }
    }
    return kStored;
}

void CConnectSetDlg::EditConnectionEntry() {
    // Windows that hold drives of the table: it must not change under them.
    if (AppHost().IsDocumentOpen(&CUieDocTemplate::Kind::blocksConnectionTable)) {
        ShowInfoMessage(kDriveWindowsOpenId);
        return;
    }
    CUieFlexGrid* grid = m_ui->c2388;
    const int row = grid->GetRow();
    if (row < 1 || row > kEntries)
        return;
    grid->SetRow(row);
    grid->SetCol(kColNumber);
    int station = CSetInvInfDlg::StationOfText(grid->GetTextMatrix(row, kColStation));
    // A row without a usable station opens the editor with station 1.
    if (station == 0)
        station = 1;
    CSetInvInfDlg editor(this);
    editor.SetEntry(row, grid->GetTextMatrix(row, kColName), station);
    if (editor.exec() != QDialog::Accepted)
        return;
    const QString name = editor.GetEntry(station);
    if (station >= 1 && station <= CSetInvInfDlg::kBroadcastStation) {
        grid->SetTextMatrix(row, kColName, name);
        grid->SetTextMatrix(row, kColStation, CSetInvInfDlg::StationText(station));
        // The former state belonged to the entry before the edit, so it must not stay on display.
        grid->SetTextMatrix(row, kColState, platform::resString(kNotCheckedId));
        // The result can be ignored here: a failure has shown its message, and accept and
        // RefreshConnectionState store the grid again before going on.
        StoreConnectionGrid();
    }
}

void CConnectSetDlg::DeleteConnectionEntry() {
    const int row = m_ui->c2388->GetRow();
    if (row < 1 || row > kEntries)
        return;
    if (ShowMessageText(FormatEntry(kDeleteEntryId, row), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Question) != QMessageBox::Ok)
        return;
    stConnectedSet deleted{};
    deleted.station = -1;
    // A deletion of an entry in 1..32 cannot fail.
    static_cast<void>(m_data.setConntectionInf(row, &deleted, 1));
    // Only the entries are refilled, so rows in use go back to the not-checked text until the
    // drives are asked again.
    FillConnectionGrid(kFillEntries);
}

short CConnectSetDlg::AskDriveStates() const {
    // The worker asks from a copy of the table: the dialog's own stays with
    // the GUI thread.
    return RunDriveCommand([table = m_data]() mutable { return table.readStateFromAmp(); });
}

void CConnectSetDlg::RefreshConnectionState() {
    // Stored first, because AskDriveStates copies m_data and would otherwise miss what the grid
    // holds.
    if (StoreConnectionGrid() != kStored)
        return;
    // Becomes null if the dialog is destroyed while the drives are being asked; filling the grid
    // would then use freed memory.
    const QPointer<CConnectSetDlg> self(this);
    const short rc = AskDriveStates();
    if (self && rc == 0)
        FillConnectionGrid(kFillStates);
}

void CConnectSetDlg::accept() {
    if (AppHost().IsDocumentOpen(&CUieDocTemplate::Kind::blocksConnectionTable)) {
        ShowInfoMessage(kDriveWindowsOpenId);
        return;
    }
    if (StoreConnectionGrid() != kStored)
        return;
    // Read after the grid is stored, since an edit may have changed the current entry's station.
    const int current = m_data.getConnectionKNo();
    // Another window may be talking to the old current drive right now.
    if (current != m_startStation && m_data.IsProcessing(m_startStation)) {
        ShowInfoMessage(kStationBusyId);
        return;
    }
    // The inner block ends the wait cursor before a failure message can appear.
    short written = 0;
    {
        CUieWaitCursor wait;
        written = m_data.writeData();
    }
    if (written != 0) {
        ShowInfoMessage(kListNotWrittenId);
        return;
    }
    // Both signals follow the successful write, so a receiver that reads the list file finds the
    // new table. The change of station is announced before the save.
    if (current != m_startStation)
        emit connectionChanged(m_startStation, current);
    emit connectionListSaved();
    QDialog::accept();
}

void CConnectSetDlg::wheelEvent(QWheelEvent* event) {
    // The grid leaves the wheel to its window: one row per wheel step.
    m_ui->c2388->VScrollLine(event->angleDelta().y() < 0 ? 1 : -1);
    // Accepting the event keeps it from going on to the parent window.
    event->accept();
}
