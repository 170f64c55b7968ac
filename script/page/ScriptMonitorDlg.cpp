/*
 * Shows drive variables live. Entries sit in the page's record, with the names, values and results
 * of globals in a parallel table under the same row index; the last M and D values are held in
 * m_image. WatchedEntries lists the rows worth polling, and the answers come back through
 * ShowMonitorValues, which stores them and has ShowValues redraw the data column. Edits go the
 * other way: a commit method checks the text and sets the cells, and TakeVariable carries them
 * into the record. The page, not this window, keeps whether watching is on.
 */
#include "ScriptMonitorDlg.h"

#include "Cp936Codec.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ScriptDialogHost.h"
#include "ScriptMonitorDataWriteDlg.h"
#include "ScriptRecord.h"
#include "ScriptVarList.h"
#include "ScriptVarListMenu.h"
#include "ScriptVarRules.h"
#include "ui_D589.h"

#include <QCloseEvent>
#include <QMenu>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned kWatchingOffBitmap = 10384;
constexpr unsigned kWatchingOnBitmap = 10386;
// The list's place below the Monitoring button, and its margins.
constexpr int kListLeft = 20;
constexpr int kListTop = 55;
constexpr int kListWidthMargin = 40;
constexpr int kListHeightMargin = 75;

QPixmap Bitmap(unsigned id) {
    return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(id));
}

// A zero-terminated field read no further than its size (a damaged file may
// hold no zero).
QByteArray FieldBytes(const char* field, std::size_t size) {
    return QByteArray(field, static_cast<qsizetype>(strnlen(field, size)));
}

// Clears the whole field, then copies at most N - 1 bytes, so the last byte is always zero and no
// old bytes remain. A field of 8 bytes takes 7 and cuts the rest. N comes from the array type, so
// a bare pointer does not compile.
template <std::size_t N> void StoreField(char (&field)[N], const QByteArray& bytes) {
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(),
                std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), N - 1));
}

// Whether an entry takes part in the watching: set, with a known type and,
// for M and D, an address the drive has.
bool IsWatchable(const SScriptMonitorEntry& entry) {
    if (entry.slot == -1)
        return false;
    if (IsScriptGlobalType(entry.typeCode))
        return true;
    return IsScriptAddressType(entry.typeCode) && entry.address >= 0 &&
           entry.address < kScriptVarAddressCount;
}

} // namespace

CScriptMonitorDlg::CScriptMonitorDlg(CScriptDialogHost& page)
    : QDialog(nullptr), m_page(page), m_ui(std::make_unique<Ui::D589>()) {
    m_ui->setupUi(this);
    m_list = new CScriptVarList(this);
    m_list->setObjectName(QStringLiteral("c3094"));
    m_list->SetUp(kScriptMonitorEntries, QStringLiteral("Addr/Name"), QStringLiteral("地址/变量名"));
    QStringList prefixes;
    for (int code = 0; code < kScriptVarTypeCount; ++code)
        prefixes << ScriptVarAreaName(code);
    m_list->SetTypeItems(prefixes);
    m_list->SetColumnEditor(CScriptVarList::kColType, CScriptVarList::EEditor::TypeList);
    m_list->SetColumnEditor(CScriptVarList::kColAddress, CScriptVarList::EEditor::Line);
    m_list->SetColumnEditor(CScriptVarList::kColComment, CScriptVarList::EEditor::Comment);
    m_list->SetCommentFieldBytes(kScriptMonitorCommentSize);
    m_list->SetCommitHandler([this](const CScriptVarList::SCommit& commit) {
        switch (commit.column) {
        case CScriptVarList::kColType:
            CommitType(commit.row, commit.typeIndex);
            break;
        case CScriptVarList::kColAddress:
            CommitAddress(commit.row, commit.text);
            break;
        case CScriptVarList::kColComment:
            CommitComment(commit.row, commit.text);
            break;
        default:
            break;
        }
    });
    m_list->GuardDialogKeys(*this);
    setTabOrder(m_ui->c2965, m_list);

    m_contextMenu = BuildVarListMenu(this, [this](int id) {
        if (id == kVarListClearSelected)
            EmptyRows(m_list->SelectedRows());
        else if (id == kVarListClearAll)
            OnClearAll();
    });
    connect(m_list, &CScriptVarList::contextMenuRequested, this,
            [this](QPoint at) { m_contextMenu->exec(at); });
    connect(m_list, &CScriptVarList::deleteRequested, this, [this] { EmptyRows(m_list->SelectedRows()); });
    // The data column has no editor: its cell action opens the write dialog instead, so a new
    // value goes to the drive and not into the table.
    connect(m_list, &CScriptVarList::cellActionRequested, this, [this](int row, int column) {
        if (column == CScriptVarList::kColData)
            OpenWriteDialog(row);
    });
    connect(m_ui->c2965, &QPushButton::clicked, this, &CScriptMonitorDlg::OnMonitoring);

    ShowDocumentTable();
    m_ui->c3065->setPixmap(Bitmap(kWatchingOffBitmap));
    m_started = true;
    Layout();
}

CScriptMonitorDlg::~CScriptMonitorDlg() = default;

// Fetched anew on each call, so the window follows the page's present record and holds no pointer
// to it. MonitorRecord gives null without a document, so this and Names need one.
SScriptMonitorTable& CScriptMonitorDlg::Table() const {
    return m_page.MonitorRecord()->monitor;
}

SScriptVarNameTable& CScriptMonitorDlg::Names() const {
    return m_page.MonitorRecord()->varNames;
}

QString CScriptMonitorDlg::NameOf(int row) const {
    // A valid name is ASCII; a damaged one is shown as code page 936.
    return platform::DecodeCp936Lenient(FieldBytes(Names().names[row], kScriptVarNameSize));
}

void CScriptMonitorDlg::FillRow(int row) {
    const SScriptMonitorEntry& entry = Table().entries[row];
    // Clearing first also empties the data cell, which FillRow does not fill again, and leaves a
    // row without a slot blank.
    m_list->ClearRowCells(row);
    if (entry.slot == -1)
        return;
    // A code outside 0-6 (a damaged file) shows no type.
    const bool knownType = IsScriptAddressType(entry.typeCode) || IsScriptGlobalType(entry.typeCode);
    m_list->SetCellText(row, CScriptVarList::kColType,
                        knownType ? ScriptVarAreaName(entry.typeCode) : QString());
    m_list->SetCellText(row, CScriptVarList::kColAddress,
                        IsScriptGlobalType(entry.typeCode) ? NameOf(row) : QString::number(entry.address));
    m_list->SetCellText(row, CScriptVarList::kColComment,
                        platform::DecodeCp936Lenient(FieldBytes(entry.comment, kScriptMonitorCommentSize)));
}

void CScriptMonitorDlg::ShowDocumentTable() {
    for (int row = 0; row < kScriptMonitorEntries; ++row)
        FillRow(row);
}

bool CScriptMonitorDlg::IsWatching() const {
    return m_page.IsMonitorOpen() && m_page.IsMonitorWatching();
}

// Each watch carries the row, type, address and, for globals, the name, as ShowMonitorValues needs
// all of them to tell whether the row still holds the same variable when the answer comes.
std::vector<SMonitorWatch> CScriptMonitorDlg::WatchedEntries() const {
    std::vector<SMonitorWatch> watches;
    for (int row = 0; row < kScriptMonitorEntries; ++row) {
        const SScriptMonitorEntry& entry = Table().entries[row];
        if (!IsWatchable(entry))
            continue;
        SMonitorWatch watch;
        watch.row = row;
        watch.code = static_cast<std::uint8_t>(entry.typeCode);
        watch.address = entry.address;
        if (IsScriptGlobalType(entry.typeCode))
            watch.name = FieldBytes(Names().names[row], kScriptVarNameSize);
        watches.push_back(watch);
    }
    return watches;
}

// Applies each value only to an entry that still holds the variable it held
// when the poll started: one the person edited meanwhile keeps the edit.
void CScriptMonitorDlg::ShowMonitorValues(const std::vector<SMonitorValue>& values) {
    for (const SMonitorValue& value : values) {
        if (value.row < 0 || value.row >= kScriptMonitorEntries)
            continue;
        const SScriptMonitorEntry& entry = Table().entries[value.row];
        if (!IsWatchable(entry) || entry.typeCode != value.code || entry.address != value.address)
            continue;
        if (IsScriptGlobalType(value.code)) {
            // TakeVariable gives every global the address 0, so only the name tells two of them
            // apart.
            if (FieldBytes(Names().names[value.row], kScriptVarNameSize) != value.name)
                continue;
            // A failed read keeps the last good value but records the result, and both go into the
            // text shown. For M and D a failure changes nothing, so the image keeps the old value.
            if (value.result == 0)
                Names().values[value.row] = value.raw;
            Names().results[value.row] = value.result;
        } else if (value.result == 0) {
            const auto address = static_cast<std::size_t>(value.address);
            if (value.code == kScriptVarM) {
                // M70 is bit 6 of word 2, mask 64. Only that bit is set or cleared, as its 31
                // neighbours belong to other M addresses.
                const std::uint32_t bit = 1u << (address % 32);
                std::uint32_t& word = m_image.mWords[address / 32];
                word = value.raw != 0 ? (word | bit) : (word & ~bit);
            } else {
                m_image.dRegisters[address] = value.raw;
            }
        }
    }
    ShowValues();
}

void CScriptMonitorDlg::ShowValues() {
    // Rows naming the same M or D address read the same place in m_image and so show the same
    // value. A row that has a slot but cannot be watched keeps its cell as it is.
    for (int row = 0; row < kScriptMonitorEntries; ++row) {
        const SScriptMonitorEntry& entry = Table().entries[row];
        if (entry.slot == -1) {
            m_list->SetCellText(row, CScriptVarList::kColData, QString());
            continue;
        }
        if (!IsWatchable(entry))
            continue;
        const int code = entry.typeCode;
        QString text;
        if (IsScriptGlobalType(code)) {
            text = ScriptGlobalValueText(code, Names().values[row], Names().results[row]);
        } else {
            const auto address = static_cast<std::size_t>(entry.address);
            const std::int32_t raw =
                code == kScriptVarM
                    ? static_cast<std::int32_t>((m_image.mWords[address / 32] >> (address % 32)) & 1u)
                    : m_image.dRegisters[address];
            text = ScriptVarValueText(code, raw);
        }
        m_list->SetCellText(row, CScriptVarList::kColData, text);
    }
}

// Both texts keep the template's Alt key.
void CScriptMonitorDlg::ShowMonitoringOff() {
    m_page.SetMonitorWatching(false);
    // The button names what the next press does, while the picture shows the present state.
    m_ui->c2965->setText(platform::langText("&Monitoring ON", "监控开(&M)"));
    m_ui->c3065->setPixmap(Bitmap(kWatchingOffBitmap));
}

void CScriptMonitorDlg::OnMonitoring() {
    // The page's flag decides, not the button's text. Turning watching off here does not take the
    // page offline.
    if (m_page.IsMonitorWatching()) {
        ShowMonitoringOff();
        return;
    }
    // Watching needs the poll: the page goes online as its own button does.
    if (!m_page.IsOnline())
        m_page.SetOnline(true);
    m_page.SetMonitorWatching(true);
    m_ui->c2965->setText(platform::langText("&Monitoring OFF", "监控关(&M)"));
    m_ui->c3065->setPixmap(Bitmap(kWatchingOnBitmap));
}

// Judges the address cell by the type passed in, not by the entry. CommitType uses it to see
// whether the old text still suits the new type, OpenWriteDialog to turn away a row that names no
// variable.
bool CScriptMonitorDlg::HoldsValidCell(int row, int code) const {
    const QString cell = m_list->CellText(row, CScriptVarList::kColAddress);
    if (IsScriptAddressType(code))
        return ParseScriptVarAddress(cell) >= 0;
    return IsScriptGlobalType(code) && IsValidScriptVarName(cell);
}

// The entry holds the variable its cells name: its slot, and an address or
// a name that agrees with the address cell. The value shown was another
// variable's: none is shown until the next poll.
void CScriptMonitorDlg::TakeVariable(int row) {
    // Needs the type code stored and the address cell set and checked beforehand: the code picks
    // the branch, and the cell is parsed again without a test.
    SScriptMonitorEntry& entry = Table().entries[row];
    const QString cell = m_list->CellText(row, CScriptVarList::kColAddress);
    m_list->SetCellText(row, CScriptVarList::kColData, QString());
    entry.slot = row;
    if (IsScriptGlobalType(entry.typeCode)) {
        // Replaces whatever address an earlier M or D type left; ShowMonitorValues compares the
        // address for globals too.
        entry.address = 0;
        StoreField(Names().names[row], cell.toLatin1());
    } else {
        entry.address = ParseScriptVarAddress(cell);
    }
}

void CScriptMonitorDlg::CommitType(int row, int code) {
    // The current type is taken from the cell, so choosing it again changes nothing. On a row that
    // shows no type, any type counts as new.
    if (code < 0 || code >= kScriptVarTypeCount ||
        ScriptVarAreaName(code) == m_list->CellText(row, CScriptVarList::kColType))
        return;
    m_list->SetCellText(row, CScriptVarList::kColType, ScriptVarAreaName(code));
    SScriptMonitorEntry& entry = Table().entries[row];
    entry.typeCode = code;
    if (HoldsValidCell(row, code)) {
        TakeVariable(row);
    } else {
        // The stored address stays for when a fitting type comes back.
        entry.slot = -1;
        // With slot -1 the poll skips the row until CommitAddress gives it an address or a name
        // that fits.
        m_list->SetCellText(row, CScriptVarList::kColAddress, QString());
        m_list->SetCellText(row, CScriptVarList::kColData, QString());
    }
    m_page.SetDocModified(true);
}

void CScriptMonitorDlg::CommitAddress(int row, const QString& text) {
    // The type comes from the cell here as well: an address typed into a row that shows no type is
    // dropped.
    const int code = ScriptVarTypeFromText(m_list->CellText(row, CScriptVarList::kColType));
    if (IsScriptGlobalType(code)) {
        if (!IsValidScriptVarName(text) || text == m_list->CellText(row, CScriptVarList::kColAddress))
            return;
        m_list->SetCellText(row, CScriptVarList::kColAddress, text);
        TakeVariable(row);
        m_page.SetDocModified(true);
        return;
    }
    if (!IsScriptAddressType(code))
        return;
    if (IsScriptVarRangeText(text)) {
        const auto range = ParseScriptVarRange(text, kScriptMonitorEntries);
        if (!range)
            return;
        // The range runs down from the edited row and stops at the table's end: 20 to 29 entered
        // in the fourth row from the end fills four rows with 20 to 23. Rows it covers lose the
        // variable they had but keep their comment.
        const int last = std::min(row + (range->last - range->first), kScriptMonitorEntries - 1);
        for (int r = row; r <= last; ++r) {
            m_list->SetCellText(r, CScriptVarList::kColType, ScriptVarAreaName(code));
            m_list->SetCellText(r, CScriptVarList::kColAddress, QString::number(range->first + (r - row)));
            Table().entries[r].typeCode = code;
            TakeVariable(r);
        }
        m_page.SetDocModified(true);
        return;
    }
    if (ParseScriptVarAddress(text) < 0 || text == m_list->CellText(row, CScriptVarList::kColAddress))
        return;
    m_list->SetCellText(row, CScriptVarList::kColAddress, text);
    TakeVariable(row);
    m_page.SetDocModified(true);
}

void CScriptMonitorDlg::CommitComment(int row, const QString& text) {
    QByteArray bytes;
    // The size is counted in code page 936 bytes, where a Chinese character takes two, and one
    // byte must stay free for the closing zero.
    if (!platform::EncodeCp936(text, bytes) || bytes.size() >= kScriptMonitorCommentSize)
        return; // the editor lets no such text through
    SScriptMonitorEntry& entry = Table().entries[row];
    if (bytes == FieldBytes(entry.comment, kScriptMonitorCommentSize))
        return;
    StoreField(entry.comment, bytes);
    m_list->SetCellText(row, CScriptVarList::kColComment, text);
    m_page.SetDocModified(true);
}

// Emptying keeps the entry's name, value and result in the name table.
void CScriptMonitorDlg::EmptyRows(const std::vector<int>& rows) {
    bool wasSet = false;
    for (int row : rows) {
        if (row < 0 || row >= kScriptMonitorEntries)
            continue;
        // Has to be read before the entry is replaced; if no row had a slot, the document is not
        // marked modified.
        wasSet = wasSet || Table().entries[row].slot != -1;
        Table().entries[row] = MakeEmptyMonitorEntry();
        m_list->ClearRowCells(row);
    }
    if (wasSet)
        m_page.SetDocModified(true);
}

void CScriptMonitorDlg::OnClearAll() {
    if (!AskClearAllVariables())
        return;
    std::vector<int> rows(kScriptMonitorEntries);
    for (int row = 0; row < kScriptMonitorEntries; ++row)
        rows[static_cast<std::size_t>(row)] = row;
    EmptyRows(rows);
}

void CScriptMonitorDlg::OpenWriteDialog(int row) {
    const int code = ScriptVarTypeFromText(m_list->CellText(row, CScriptVarList::kColType));
    if (!HoldsValidCell(row, code))
        return;
    const QString name = m_list->CellText(row, CScriptVarList::kColAddress);
    QString value = m_list->CellText(row, CScriptVarList::kColData);
    // M values are shown as words, but the write dialog works with 1 and 0. Anything other than ON
    // becomes 0, a cell still empty before the first poll included.
    if (code == kScriptVarM)
        value = value == QLatin1String("ON") ? QStringLiteral("1") : QStringLiteral("0");
    CScriptMonitorDataWriteDlg dialog(code, IsScriptAddressType(code) ? ParseScriptVarAddress(name) : -1,
                                      name, value, m_page);
    dialog.exec();
}

void CScriptMonitorDlg::reject() {
    m_page.SetMonitorClosed();
    QDialog::reject();
}

void CScriptMonitorDlg::closeEvent(QCloseEvent* event) {
    // On a visible window QDialog::closeEvent calls reject as well, so SetMonitorClosed can run
    // twice for one close.
    m_page.SetMonitorClosed();
    QDialog::closeEvent(event);
}

void CScriptMonitorDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_started)
        Layout();
}

void CScriptMonitorDlg::Layout() {
    // At 500 by 300 the list gets 460 by 225 from (20, 55) and ends 20 pixels above the bottom
    // edge.
    m_list->setGeometry(kListLeft, kListTop, width() - kListWidthMargin, height() - kListHeightMargin);
}
