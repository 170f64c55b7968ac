/*
 * Shows a parameter set as a grid, with a tree that chooses which rows are seen, and lets the user
 * edit values, restore defaults and keep a list of chosen parameters. An edit goes from the dialog
 * to the document, which may refuse it; the row is then redrawn from what the set holds. Grid row,
 * entry number and entry pointer describe one current parameter and have to move together. Drive
 * reads and writes, find and compare are handed to the view as commands. Document and data set are
 * fetched when first needed, so both can be null early on.
 */
#include "PrmChartEditPage.h"

#include "FlexGrid.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ParaSet.h"
#include "PrmChartHost.h"
#include "PrmDataSet.h"
#include "PrmEditDoc.h"
#include "PrmFuncCodeSetValDlg.h"
#include "PrmInfoDlg.h"
#include "PrmMaruMSelectFuncDlg.h"
#include "WaitCursor.h"
#include "ui_D10242.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kButtonRead = 2594;
// The page's print command prints through the view.
constexpr int kCmdPrint = 11023;
constexpr int kCmdFilePrint = 57607;
constexpr int kButtonWrite = 2595;
constexpr int kButtonInitialise = 2596;
constexpr int kButtonSelectGroups = 2605;
constexpr int kButtonInformation = 2353;
constexpr int kButtonFind = 2819;
constexpr int kButtonCompare = 11009;

constexpr unsigned kRestoreDefaultTextId = 28017;
constexpr unsigned kAddToListTextId = 28043;
constexpr unsigned kRemoveFromListTextId = 28019;
constexpr unsigned kNoCurrentRowId = 15489;
constexpr unsigned kNoInfoRowId = 14191;
// Indexed by list kind. A list record stores its kind only as this text, which GetListKind
// compares to find the kind again.
constexpr unsigned kListKindTextIds[] = {28043, 28044, 28045};

constexpr int kWheelRows = 3;
constexpr int kValueColumn = 4;
// A double click in this column also shows the information window.
constexpr int kInfoColumn = 3;

// The set's refusals of a value that another parameter restricts.
constexpr int kRestrictedByOther = -41;
constexpr int kRestrictedRatio = -42;
constexpr unsigned kRestrictedByOtherTextId = 23041;
constexpr unsigned kRestrictedRatioTextId = 23042;

} // namespace

bool g_bCompareColumnShown = false;

CPrmChartEditPage::CPrmChartEditPage(CPrmChartHost* view, QWidget* parent)
    : CUieScalablePage(kTemplateId, 0, parent), m_ui(std::make_unique<Ui::D10242>()), m_dlgPrintOptions(this),
      m_pView(view), m_rowTable(kRowTableSize, nullptr), m_dlgWriteOptions(this) {
    // Has to come first: the tree and grid pointers, and the connections below, are taken from the
    // controls of this template.
    SetupTemplate(*m_ui);
    m_tree = m_ui->c2011;
    m_grid = m_ui->c2369;

    connect(m_ui->c2594, &QPushButton::clicked, this, [this] { SendToView(CPrmChartHost::kReadDrive); });
    connect(m_ui->c2595, &QPushButton::clicked, this, &CPrmChartEditPage::OnWriteButton);
    connect(m_ui->c2596, &QPushButton::clicked, this, [this] { SendToView(CPrmChartHost::kInitDrive); });
    connect(m_ui->c2819, &QPushButton::clicked, this, [this] { SendToView(CPrmChartHost::kFind); });
    connect(m_ui->c2605, &QPushButton::clicked, this, &CPrmChartEditPage::OnSelectGroups);
    connect(m_ui->c2353, &QPushButton::clicked, this, &CPrmChartEditPage::ShowInfoWindow);
    connect(m_ui->c11009, &QPushButton::clicked, this, [this] { SendToView(CPrmChartHost::kCompare); });

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnTreeClick(item); });
    // Lets eventFilter see the tree's keys, so that moving through the nodes by keyboard changes
    // the rows as a click does.
    m_tree->installEventFilter(this);
    connect(m_grid, &CUieFlexGrid::MouseDown, this, &CPrmChartEditPage::OnGridMouseDown);
    connect(m_grid, &CUieFlexGrid::RowColChange, this, &CPrmChartEditPage::OnGridRowColChange);
    connect(m_grid, &CUieFlexGrid::DblClick, this, &CPrmChartEditPage::OnGridDblClick);
}

CPrmChartEditPage::~CPrmChartEditPage() {
    // The information window is shared through a global pointer, so the page hides it and does not
    // delete it.
    if (g_pPrmInfoDlg && g_pPrmInfoDlg->isVisible())
        g_pPrmInfoDlg->hide();
}

// Asks the view until it has a document and then keeps the pointer. A null result is not
// remembered, so a call made too early does no harm to later ones; callers must still test for
// null.
CPrmEditDoc* CPrmChartEditPage::Document() {
    if (!m_pDocument && m_pView)
        m_pDocument = m_pView->GetParamDocument();
    return m_pDocument;
}

CPrmDataSet* CPrmChartEditPage::DataSet() {
    if (!m_pDataSet && Document())
        m_pDataSet = Document()->GetDataSet();
    return m_pDataSet;
}

void CPrmChartEditPage::SendToView(int id) {
    if (m_pView)
        m_pView->SendCommand(id);
}

// Serves the popup menu as well as commands from outside. False tells the caller that the command
// is not one of this page's.
bool CPrmChartEditPage::OnCmdMsg(int id) {
    switch (id) {
    case kCmdPageRefresh:
        OnPageRefresh();
        return true;
    case kCmdRestoreDefault:
        OnRestoreDefault();
        return true;
    case kCmdAddToList:
        AddToList(0);
        return true;
    case kCmdRemoveFromList:
        OnRemoveFromList();
        return true;
    case kCmdPrint:
        SendToView(kCmdFilePrint);
        return true;
    default:
        return false;
    }
}

void CPrmChartEditPage::RepositionControls() {
    MoveControlWnd(m_tree, scalable::kStretchBottom);
    for (const int id : {kButtonRead, kButtonWrite, kButtonFind, kButtonCompare, kButtonInitialise,
                         kButtonInformation, kButtonSelectGroups})
        MoveControl(id, scalable::kFollowBottom);
    MoveControlWnd(m_grid, scalable::kStretchRight | scalable::kStretchBottom);
}

void CPrmChartEditPage::RefreshPage() {
    FillGrid();
    BuildTree();
}

// Rebuilds the page from nothing: the search is dropped and the grid is cut to its heading row
// before the columns are set up. Without a data set the headings are left out, but tree and grid
// are still built.
void CPrmChartEditPage::OnPageRefresh() {
    CUieWaitCursor wait;
    m_strSearch.clear();
    m_grid->SetAllowUserResizing(CUieFlexGrid::kResizeColumns);
    m_grid->SetCols(37);
    m_grid->SetRows(1);
    m_grid->SetColWidth(0, 0);
    if (DataSet()) {
        m_grid->SetCols(12);
        m_grid->SetFormatString(platform::resString(27500u));
        m_grid->SetRowHeight(0, kRowHeight);
    }
    // The width is set again because the format string has been applied since; columns 0 and 5
    // stay hidden at width 0.
    m_grid->SetColWidth(0, 0);
    m_grid->SetColWidth(5, 0);
    BuildTree();
    FillGrid();
    // Set only once tree and grid are built, because OnCompareRowsChanged does nothing until then.
    m_nInitialised = 1;
    ShowRows(kAll, 0, false);
    // The row number outlives the refill, so the pointer is looked up again in the row table.
    m_pCurrentEntry = RowEntry(m_nCurrentEntry);
}

// Row 0 is the heading and has no entry. It and any row outside the table give null, which lets
// callers use this as their test for a usable row.
SPrdPara_Entry* CPrmChartEditPage::RowEntry(int row) const {
    return row > 0 && row < kRowTableSize ? m_rowTable[static_cast<std::size_t>(row)] : nullptr;
}

// Moves the grid row, the entry number and the entry pointer in one step. Setting only some of
// them would let an edit store to one parameter while another row is marked.
void CPrmChartEditPage::SetCurrentRow(int row) {
    m_grid->SetRow(row);
    m_nCurrentEntry = row;
    m_pCurrentEntry = RowEntry(row);
}

// Either pointer may be null when the caller does not want that value. The print option is reduced
// to 0 or 1, and the tree's current node is the return value.
int CPrmChartEditPage::GetPrintSelection(int* printChoice, int* subSelection) const {
    if (printChoice)
        *printChoice = m_dlgPrintOptions.GetPrintOption() != 0 ? 1 : 0;
    if (subSelection)
        *subSelection = m_nPrintSubSelection;
    return m_nCurrentNode;
}

int CPrmChartEditPage::GetListKind(int index) const {
    // DataSet() may store the pointer it fetches, so it cannot be called on a const page.
    auto* self = const_cast<CPrmChartEditPage*>(this);
    CPrmDataSet* set = self->DataSet();
    const SPrdOptionRecord* list = set ? set->GetOptionList() : nullptr;
    if (!list)
        return -1;
    // The list ends at the first negative id, or at the array's end when there is none. The first
    // record for the entry decides.
    for (int r = 0; r < cindral::kOptionRecords && list[r].id >= 0; ++r) {
        if (list[r].entry != index)
            continue;
        // The length is bounded by the field, so a text that fills it without a terminator is not
        // read past its end.
        const QString text =
            QString::fromUtf8(list[r].text, static_cast<int>(qstrnlen(list[r].text, sizeof list[r].text)));
        for (int kind = 0; kind < 3; ++kind)
            if (text == platform::resString(kListKindTextIds[kind]))
                return kind;
        // The entry is listed but its text matches none of the three in the current language. It
        // counts as kind 0, because -1 would mean that it is not listed.
        return 0;
    }
    return -1;
}

void CPrmChartEditPage::OnEntryChanged(int index, int refill) {
    SPrdPara_Entry* entry = DataSet() ? DataSet()->GetEntry(index) : nullptr;
    // The entry number is also its grid row: entry 7 is refilled in row 7.
    if (refill && entry && index < kRowTableSize)
        FillRow(*entry, index);
}

void CPrmChartEditPage::RefreshValues() {
    CUieWaitCursor wait;
    // A read from a drive of another model brings another number of entries.
    if (DataSet() && m_grid->GetRows() - 1 != DataSet()->GetEntryCount())
        FillGrid();
    if (m_pCurrentEntry)
        m_dCurrentValue = CPrmDataSet::GetEntryValue(*m_pCurrentEntry);
    RebuildTreeKeepSelection();
}

// Returns 0 only for a negative row. When no entry is found it still returns 1 and leaves the
// former value in place.
int CPrmChartEditPage::LoadCurrentValue() {
    if (m_nCurrentEntry < 0)
        return 0;
    if (const SPrdPara_Entry* entry = DataSet() ? DataSet()->GetEntry(m_nCurrentEntry) : nullptr)
        m_dCurrentValue = CPrmDataSet::GetEntryValue(*entry);
    return 1;
}

void CPrmChartEditPage::OnGridMouseDown(short button, short /*shift*/, float x, float y) {
    if (button != 2)
        return;
    const int row = m_grid->GetMouseRow();
    if (row < 1 || row >= m_grid->GetRows() || !RowEntry(row))
        return;
    m_grid->SetCol(m_grid->GetMouseCol());
    // The clicked row becomes current before the menu opens, because the menu's commands act on
    // the current entry and not on the mouse position.
    SetCurrentRow(row);
    // popup() returns while the menu is still open, so the menu cannot be a local object. It is
    // kept until the next right click replaces it.
    delete m_popup;
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("chartPopup"));
    const auto add = [this](int id, unsigned textId) {
        QAction* action = m_popup->addAction(platform::resString(textId));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
        return action;
    };
    add(kCmdRestoreDefault, kRestoreDefaultTextId);
    m_popup->addSeparator();
    QAction* addItem = add(kCmdAddToList, kAddToListTextId);
    QAction* removeItem = add(kCmdRemoveFromList, kRemoveFromListTextId);
    // An entry can be on the list once, so just one of the two list commands is enabled.
    const bool listed = GetListKind(RowEntry(row)->index) >= 0;
    addItem->setEnabled(!listed);
    removeItem->setEnabled(listed);
    m_popup->popup(m_grid->viewport()->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y))));
}

// Follows each move of the grid's cell, so the information window and the stored value stay with
// the row. A row without an entry clears the entry pointer and leaves both of them alone.
void CPrmChartEditPage::OnGridRowColChange() {
    const int row = m_grid->GetRow();
    SetCurrentRow(row);
    if (RowEntry(row)) {
        PointInfoWindow(row);
        LoadCurrentValue();
    }
}

void CPrmChartEditPage::PointInfoWindow(int row) {
    CPrmDataSet* set = DataSet();
    if (!g_pPrmInfoDlg || !set)
        return;
    const SPrdPara_Entry* entry = RowEntry(row);
    // Entries lie in one array that starts with number 1, so the distance from the first gives the
    // number: the fifth entry is 4 places on and gives 5. A row without an entry gives 0.
    const int index = entry ? static_cast<int>(entry - set->GetEntry(1)) + 1 : 0;
    g_pPrmInfoDlg->Show(index, set);
}

void CPrmChartEditPage::ShowInfoWindow() {
    if (m_nCurrentEntry < 1 || m_nCurrentEntry > m_grid->GetRows() || !RowEntry(m_nCurrentEntry)) {
        ShowMessageText(platform::resString(kNoInfoRowId), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    if (!g_pPrmInfoDlg)
        return;
    PointInfoWindow(m_nCurrentEntry);
    g_pPrmInfoDlg->show();
}

void CPrmChartEditPage::OnGridDblClick() {
    const int row = m_grid->GetRow();
    const int column = m_grid->GetCol();
    // The grid is already on this row, so only the page's own number and pointer need to follow.
    m_nCurrentEntry = row;
    m_pCurrentEntry = RowEntry(row);
    if (!m_pCurrentEntry)
        return;
    PointInfoWindow(row);
    if (column == kInfoColumn)
        ShowInfoWindow();
    if (column == kValueColumn) {
        // An entry the chart may not edit keeps its row as it is.
        if (m_pCurrentEntry->notEditable != 0)
            return;
        // Owned by the main window, as a dialog without a parent is.
        CPrmFuncCodeSetValDlg dialog(window(), m_pView, DataSet(), m_pCurrentEntry, Document());
        if (dialog.DoModal() == QDialog::Accepted) {
            QString text;
            double value = 0;
            dialog.GetResult(&text, &value);
            TakeEnteredValue(text, value);
        }
    }
    LoadCurrentValue();
}

void CPrmChartEditPage::TakeEnteredValue(const QString& text, double value) {
    if (!m_pCurrentEntry)
        return;
    // The document takes the value as the entry shows it.
    const double rounded = CPrmFuncCodeSetValDlg::RoundThroughFormat(*m_pCurrentEntry, value);
    // The typed text is shown only for a moment: CommitValue replaces it with the stored value in
    // the entry's format, or with the old row after a refusal.
    m_grid->SetTextMatrix(m_nCurrentEntry, kValueColumn, text);
    UpdateLinkedParameters(rounded);
}

void CPrmChartEditPage::UpdateLinkedParameters(double value) {
    m_dCurrentValue = value;
    if (!m_pCurrentEntry)
        return;
    // The colour applies to the grid's current cell, so the value column is selected first.
    m_grid->SetCol(4);
    m_grid->SetCellForeColor(value == m_pCurrentEntry->referenceValue ? 0xFF0000u : 0x0000FFu);
    // The value has to be in the record before the linked parameters are worked out, since
    // updateLinkedParas gets the record and the entry number but not the value.
    CommitValue(value);
    CPrmDataSet* set = DataSet();
    if (set && isLinkedPara(m_pCurrentEntry->code, set->Record()->setKind) != 0) {
        updateLinkedParas(set->Record(), m_nCurrentEntry);
        m_grid->SetRedraw(false);
        // Rebuilding the tree can move the grid's row, so it is noted here and restored before
        // drawing is turned on again.
        m_nSavedRow = m_grid->GetRow();
        RebuildTreeKeepSelection();
        SetCurrentRow(m_nSavedRow);
        m_grid->SetRedraw(true);
    }
}

void CPrmChartEditPage::CommitValue(double value) {
    CPrmDataSet* set = DataSet();
    if (!set || !m_pCurrentEntry)
        return;
    const int entry = m_nCurrentEntry;
    // The set refuses a value that another parameter restricts (−41, −42).
    // The value to store is what is judged, not the one the set holds: a set
    // that arrived with a restricted value must still take its correction.
    const int result = Document()->SetValue(entry, value);
    // Zero means stored. -41 and -42 have texts of their own; any other code shows the set's
    // restriction text for this entry.
    if (result != 0) {
        // Nothing was stored: say why and show the row as the set holds it.
        ShowInfoMessageText(result == kRestrictedByOther ? platform::resString(kRestrictedByOtherTextId)
                            : result == kRestrictedRatio ? platform::resString(kRestrictedRatioTextId)
                                                         : set->GetRestrictionText(entry));
        FillRow(*m_pCurrentEntry, entry);
        m_dCurrentValue = CPrmDataSet::GetEntryValue(*m_pCurrentEntry);
        return;
    }
    // Read back from the entry instead of using the argument, so the page holds what was really
    // stored. Column 1 then marks a value that differs from its default.
    m_dCurrentValue = CPrmDataSet::GetEntryValue(*m_pCurrentEntry);
    m_grid->SetTextMatrix(entry, 1,
                          m_pCurrentEntry->value == m_pCurrentEntry->defaultValue ? QStringLiteral(" ")
                                                                                  : QStringLiteral("△"));
    FormatCurrentValue();
}

void CPrmChartEditPage::FormatCurrentValue() {
    if (m_pCurrentEntry)
        m_grid->SetTextMatrix(m_nCurrentEntry, 4,
                              CPrmDataSet::FormatEntryField(*m_pCurrentEntry, CPrmDataSet::kValueField));
}

void CPrmChartEditPage::OnRestoreDefault() {
    CPrmDataSet* set = DataSet();
    // The selection must end on the current row, so a range reaching to another row gets the same
    // message as no row at all.
    if (m_nCurrentEntry <= 0 || !RowEntry(m_nCurrentEntry) || m_grid->GetRowSel() != m_nCurrentEntry ||
        !set) {
        ShowMessageText(platform::resString(kNoCurrentRowId), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    m_pCurrentEntry = RowEntry(m_nCurrentEntry);
    if (checkParaChangeable(set->Record(), m_nCurrentEntry) != 0) {
        ShowInfoMessageText(set->GetRestrictionText(m_nCurrentEntry));
        return;
    }
    const double value = m_pCurrentEntry->defaultValue;
    m_dCurrentValue = value;
    // Takes the same path as a typed value, so a refusal, the cell's colour and the linked
    // parameters are handled alike.
    UpdateLinkedParameters(value);
    if (m_pCurrentEntry->value == m_pCurrentEntry->defaultValue)
        m_grid->SetTextMatrix(m_nCurrentEntry, 1, QStringLiteral(" "));
    // When the tree shows the parameters changed from their default, this one may no longer belong
    // there. The current row is dropped and the rows are chosen anew.
    if (m_nChangedNode > 0 && m_tree->currentItem() == TreeItem(m_nChangedNode)) {
        SetCurrentRow(0);
        ShowRows(kChangedFromDefault, 0, false);
    }
}

void CPrmChartEditPage::AddToList(int kind) {
    if (m_nListNode > 0 && m_tree->currentItem() == TreeItem(m_nListNode))
        return;
    CPrmDataSet* set = DataSet();
    SPrdOptionRecord* list = set ? set->GetOptionList() : nullptr;
    const SPrdPara_Entry* entry = RowEntry(m_nCurrentEntry);
    if (list && entry && m_nCurrentEntry > 0 && GetListKind(entry->index) < 0) {
        int end = 0;
        // Finds the end record, the first with a negative id. With three entries listed it is
        // record 3: it is copied to record 4 and the new entry takes its place.
        while (end < cindral::kOptionRecords && list[end].id >= 0)
            ++end;
        // The end record moves one further: there must be room for it.
        if (end + 1 < cindral::kOptionRecords) {
            list[end + 1] = list[end];
            SPrdOptionRecord& record = list[end];
            record = SPrdOptionRecord{};
            // Any id that is not negative marks a used record; a negative one here would end the
            // list at this entry.
            record.id = 0;
            record.entry = entry->index;
            const QByteArray text = platform::resString(kListKindTextIds[std::clamp(kind, 0, 2)]).toUtf8();
            qstrncpy(record.text, text.constData(), sizeof record.text);
        }
    }
    if (Document())
        Document()->SetModifiedFlag(true);
}

void CPrmChartEditPage::OnRemoveFromList() {
    CPrmDataSet* set = DataSet();
    SPrdOptionRecord* list = set ? set->GetOptionList() : nullptr;
    const SPrdPara_Entry* entry = RowEntry(m_nCurrentEntry);
    if (!list || !entry || m_nCurrentEntry <= 0 || GetListKind(entry->index) < 0)
        return;
    int last = -1;
    int end = 0;
    for (; end < cindral::kOptionRecords && list[end].id >= 0; ++end)
        if (list[end].entry == entry->index)
            last = end;
    // Without an end record inside the array, the move below would read past its last record.
    if (last < 0 || end >= cindral::kOptionRecords)
        return;
    // Closes the gap and brings the end record along. Removing record 1 with the end at 4 copies 2
    // to 1, 3 to 2 and 4 to 3.
    for (int r = last; r < end; ++r)
        list[r] = list[r + 1];
    if (m_nListNode > 0 && m_tree->currentItem() == TreeItem(m_nListNode)) {
        ShowRows(kUserList, -1, false);
        m_nCurrentEntry = 0;
    }
}

void CPrmChartEditPage::OnWriteButton() {
    m_grid->SetRedraw(false);
    if (m_dlgWriteOptions.DoModal() == QDialog::Accepted && m_pView) {
        // The two options reach the view before the write command that depends on them. They are
        // passed on even when the chosen radio gives no write mode.
        m_pView->SetWriteOptionA(m_dlgWriteOptions.GetOptionA());
        m_pView->SetWriteOptionB(m_dlgWriteOptions.GetOptionB());
        const int mode = CfncWrtSel::WriteModeOfRadio(m_dlgWriteOptions.GetChosenRadio());
        if (mode >= 0) {
            // Drawing is turned on before the command is sent, so the grid is not frozen while the
            // view carries it out.
            m_grid->SetRedraw(true);
            SendToView(CPrmChartHost::WriteCommandOfMode(mode));
            return;
        }
    }
    m_grid->SetRedraw(true);
}

void CPrmChartEditPage::OnSelectGroups() {
    CPrmEditDoc* doc = Document();
    CPrmDataSet* set = DataSet();
    if (!doc || !set)
        return;
    m_grid->SetRedraw(false);
    CPrmMaruMSelectFuncDlg dialog(this, doc);
    CPrmMaruMSelectFuncDlg::GroupRecords* records = nullptr;
    // Gives access to the dialog's own records: the present flags are written there before it runs
    // and the user's choice is read from the same place afterwards.
    dialog.GetSelection(nullptr, &records);
    dialog.SetAllGroups(doc->IsAllGroups() ? 1 : 0);
    for (int i = 0; i < doc->GetGroupCount(); ++i)
        (*records)[static_cast<std::size_t>(i)].checked = doc->GetOptionFlags()[static_cast<std::size_t>(i)];
    if (dialog.DoModal() == QDialog::Accepted) {
        // The dialog counts groups as option flags, not as this page's group
        // table does (from 1, after an empty record 0): its count and its
        // record i are what the document and the set take.
        int allGroups = 0;
        dialog.GetSelection(&allGroups, nullptr);
        const int count = dialog.GetGroupCount();
        doc->SetGroupCount(count);
        doc->SetAllGroups(allGroups != 0);
        SPrdPara_Data& record = *set->Record();
        // Each flag goes to both the document and the record, and the flags are applied to the
        // record only after all of them are in place.
        for (int i = 0; i < count; ++i) {
            const int checked = (*records)[static_cast<std::size_t>(i)].checked;
            doc->SetOptionFlag(i, checked);
            record.optionFlags[i] = checked;
        }
        applyOptionFlags(&record);
    }
    m_grid->SetRedraw(true);
}

void CPrmChartEditPage::StartSearch(const QString& text) {
    // Stored before the rows are chosen, because ShowRows is not given the text to look for.
    m_strSearch = text;
    if (m_nSearchNode > 0 && TreeItem(m_nSearchNode)) {
        m_tree->setCurrentItem(TreeItem(m_nSearchNode));
        m_lastClickedItem = TreeItem(m_nSearchNode);
        m_nCurrentNode = m_nSearchNode;
    }
    m_grid->SetRedraw(true);
    ShowRows(kSearchResult, 0, false);
    // Row 1 is the first below the heading. With the heading alone, 1 - 1 = 0 keeps the row inside
    // the grid.
    SetCurrentRow(std::min(1, m_grid->GetRows() - 1));
}

void CPrmChartEditPage::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    int top = m_grid->GetTopRow();
    // A negative delta scrolls down. The top row never goes above the first visible row, and a
    // step past the end is dropped: with 20 rows and row 18 on top, 21 is out of range and nothing
    // moves.
    top = delta < 0 ? top + kWheelRows : std::max(1, top - kWheelRows);
    top = std::max(top, m_nFirstVisibleRow);
    if (top < m_grid->GetRows())
        m_grid->SetTopRow(top);
    event->accept();
}

void CPrmChartEditPage::showEvent(QShowEvent* event) {
    CUieScalablePage::showEvent(event);
    // The value may have changed while the page was hidden, so it is read again.
    if (m_nCurrentEntry >= 1 && m_nCurrentEntry <= cindral::kMaxParaEntries)
        LoadCurrentValue();
    OnCompareRowsChanged();
}

void CPrmChartEditPage::OnCompareRowsChanged() {
    if (m_nInitialised && m_nCompareNode > 0 && m_tree->currentItem() == TreeItem(m_nCompareNode)) {
        ShowRows(kCompareResult, 0, false);
        // The rows shown are new, so no row counts as current until the user picks one.
        m_nCurrentEntry = 0;
    }
}

bool CPrmChartEditPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_tree || event->type() != QEvent::KeyPress)
        return CUieScalablePage::eventFilter(watched, event);
    // The tree moves its current node first; a node reached by the keys, or
    // chosen with Enter or Space, shows its rows as a click on it does.
    QTreeWidgetItem* before = m_tree->currentItem();
    // event() is public in QObject but protected in the tree class, hence the cast. A direct call
    // does not pass through the event filters, so this does not come back here.
    static_cast<QObject*>(m_tree)->event(event);
    QTreeWidgetItem* current = m_tree->currentItem();
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool choose = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (current && (current != before || choose)) {
        OnTreeClick(current);
        // The tree has already had the key; returning false would deliver it a second time.
        return true;
    }
    // A key the tree left unaccepted still goes on to the page (Escape
    // closes the window).
    return true;
}

void CPrmChartEditPage::keyPressEvent(QKeyEvent* event) {
    // Escape closes the editor window.
    if (event->key() == Qt::Key_Escape && m_pView) {
        m_pView->CloseWindow();
        return;
    }
    CUieScalablePage::keyPressEvent(event);
}
