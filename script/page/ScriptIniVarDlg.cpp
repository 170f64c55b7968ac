/*
 * Keeps three things in step: the cells of the list, the rows of the document's table and, on Read
 * and Write, the drive. An edit arrives at OnCommit, which hands it to the commit method of its
 * column; that method checks the text, sets cell and stored row, and reports a change to the page.
 * UpdateSlot decides from the cells whether a row counts as a variable, so the cells have to be
 * set before it runs. OnRead and OnWrite work on copies while the drive is busy, because the
 * window may be gone when the call returns.
 */
#include "ScriptIniVarDlg.h"

#include "Beep.h"
#include "Cp936Codec.h"
#include "DriveCommandAsking.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ScriptDialogHost.h"
#include "ScriptQuestionsOnGui.h"
#include "ScriptTables.h"
#include "ScriptVarListMenu.h"
#include "ScriptVarRules.h"
#include "ui_D30733.h"

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <bit>
#include <cstring>

namespace {
constexpr unsigned kReadQuestionId = 29053;
constexpr unsigned kWriteQuestionId = 29054;
constexpr unsigned kReadDoneId = 29055;
constexpr unsigned kReadFailedId = 29056;
constexpr unsigned kWrittenId = 29057;
constexpr unsigned kNotWrittenId = 29058;
constexpr unsigned kNothingSetId = 29059;

// Gives the value as 32 raw bits: a DF value goes as its bit pattern, so 1.0 becomes 1065353216,
// and nothing is rounded. The float is copied first because bit_cast takes a reference, which a
// packed member may not be aligned for.
std::int32_t StoredValue(const SScriptInitVarRow& row) {
    const float floatValue = row.floatValue; // the row is packed
    return row.typeCode == kScriptVarDF ? std::bit_cast<std::int32_t>(floatValue) : row.value;
}

// The comment's bytes up to its zero, never past the field.
QByteArray CommentBytes(const SScriptInitVarRow& row) {
    const void* end = std::memchr(row.comment, 0, sizeof row.comment);
    const auto size = end ? static_cast<const char*>(end) - row.comment : qsizetype(sizeof row.comment);
    return QByteArray(row.comment, size);
}

bool Asked(unsigned id) {
    return ShowMessageText(platform::resString(id), QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Information) == QMessageBox::Ok;
}

// A plain OK box: nothing was asked of the drive.
void ShowNothingSet() {
    ShowMessageText(platform::resString(kNothingSetId), QMessageBox::Ok, QMessageBox::NoIcon);
}

} // namespace

CScriptIniVarDlg::CScriptIniVarDlg(CScriptDialogHost& page, SScriptInitVarTable& table)
    : QDialog(nullptr), m_page(page), m_table(table), m_ui(std::make_unique<Ui::D30733>()) {
    m_ui->setupUi(this);
    CScriptVarList& list = List();
    list.SetUp(kShownRows, QStringLiteral("Addr"), QStringLiteral("地址"));
    QStringList prefixes;
    // The list index of a type is its type code, which lets CommitType store the index as it
    // comes.
    for (int code = 0; code < kScriptInitVarTypeCount; ++code)
        prefixes << ScriptVarAreaName(code);
    list.SetTypeItems(prefixes);
    list.SetColumnEditor(CScriptVarList::kColType, CScriptVarList::EEditor::TypeList);
    list.SetColumnEditor(CScriptVarList::kColAddress, CScriptVarList::EEditor::Line);
    list.SetColumnEditor(CScriptVarList::kColData, CScriptVarList::EEditor::Line);
    list.SetColumnEditor(CScriptVarList::kColComment, CScriptVarList::EEditor::Comment);
    list.SetCommentFieldBytes(kScriptInitVarCommentSize);
    list.SetCommitHandler([this](const CScriptVarList::SCommit& commit) { OnCommit(commit); });
    list.GuardDialogKeys(*this);
    ShowTable();

    m_menu = BuildVarListMenu(this, [this](int id) {
        if (id == kVarListClearSelected)
            ClearRows(List().SelectedRows());
        else if (id == kVarListClearAll)
            ClearAll();
    });
    connect(&list, &CScriptVarList::contextMenuRequested, this, [this](QPoint at) { m_menu->exec(at); });
    connect(&list, &CScriptVarList::deleteRequested, this, [this] { ClearRows(List().SelectedRows()); });
    connect(m_ui->c3005, &QPushButton::clicked, this, &CScriptIniVarDlg::OnRead);
    connect(m_ui->c3006, &QPushButton::clicked, this, &CScriptIniVarDlg::OnWrite);
    m_initialised = true;
    Layout();
}

CScriptIniVarDlg::~CScriptIniVarDlg() = default;

CScriptVarList& CScriptIniVarDlg::List() const {
    return *m_ui->c3094;
}

void CScriptIniVarDlg::reject() {
    // Esc and the window's close button both end here, since QDialog::closeEvent calls reject. The
    // page has to learn of it, or OnInitVariables would go on raising the old window instead of
    // making a new one.
    m_page.SetInitVarOpen(false);
    QDialog::reject();
}

void CScriptIniVarDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

void CScriptIniVarDlg::Layout() {
    if (!m_initialised)
        return;
    const QRect client = rect();
    // In a client area of 600 by 400 the list gets 560 by 335 at (20, 15) and ends at 350, which
    // leaves 50 pixels for the buttons at 365.
    List().setGeometry(client.left() + 20, client.top() + 15, client.width() - 40, client.height() - 65);
    const QSize button = m_ui->c3006->size();
    // QRect::bottom and right name the last pixel inside, hence the + 1. With a client width of
    // 600 and buttons 80 wide, c3006 starts at 500 and c3005 at 400, 20 pixels apart.
    const int y = client.bottom() + 1 - 35;
    m_ui->c3006->move(client.right() + 1 - button.width() - 20, y);
    m_ui->c3005->resize(button);
    m_ui->c3005->move(client.right() + 1 - 2 * button.width() - 40, y);
}

void CScriptIniVarDlg::ShowTable() {
    for (int row = 0; row < kShownRows; ++row) {
        // The slot alone decides: a row with slot -1 is shown blank even if a type and an address
        // are still stored in it.
        if (m_table.rows[row].slot != -1)
            ShowRow(row);
        else
            List().ClearRowCells(row);
    }
}

void CScriptIniVarDlg::ShowRow(int row, bool longHex) {
    const SScriptInitVarRow& stored = m_table.rows[row];
    CScriptVarList& list = List();
    list.SetCellText(row, CScriptVarList::kColType,
                     IsScriptAddressType(stored.typeCode) ? ScriptVarAreaName(stored.typeCode) : QString());
    const bool addressKnown = stored.address >= 0 && stored.address < kScriptVarAddressCount;
    list.SetCellText(row, CScriptVarList::kColAddress,
                     addressKnown ? QString::number(stored.address) : QString());
    ShowValue(row, longHex);
    list.SetCellText(row, CScriptVarList::kColComment, platform::DecodeCp936Lenient(CommentBytes(stored)));
}

void CScriptIniVarDlg::ShowValue(int row, bool longHex) {
    const SScriptInitVarRow& stored = m_table.rows[row];
    if (!IsScriptAddressType(stored.typeCode))
        return;
    List().SetCellText(row, CScriptVarList::kColData,
                       ScriptVarValueText(stored.typeCode, StoredValue(stored), !longHex));
}

void CScriptIniVarDlg::OnCommit(const CScriptVarList::SCommit& commit) {
    if (commit.row < 0 || commit.row >= kShownRows)
        return;
    switch (commit.column) {
    case CScriptVarList::kColType:
        CommitType(commit.row, commit.typeIndex);
        break;
    case CScriptVarList::kColAddress:
        CommitAddress(commit.row, commit.text);
        break;
    case CScriptVarList::kColData:
        CommitValue(commit.row, commit.text);
        break;
    case CScriptVarList::kColComment:
        CommitComment(commit.row, commit.text);
        break;
    default:
        break;
    }
}

bool CScriptIniVarDlg::UpdateSlot(int row) {
    const CScriptVarList& list = List();
    const bool valid = ScriptInitVarTypeFromText(list.CellText(row, CScriptVarList::kColType)) >= 0 &&
                       ParseScriptVarAddress(list.CellText(row, CScriptVarList::kColAddress)) >= 0;
    m_table.rows[row].slot = valid ? row : -1;
    return valid;
}

void CScriptIniVarDlg::CommitType(int row, int typeIndex) {
    if (typeIndex < 0 || typeIndex >= kScriptInitVarTypeCount)
        return;
    SScriptInitVarRow& stored = m_table.rows[row];
    // The whole row is compared with this copy at the end, so choosing the type it already has,
    // with the slot unchanged, does not mark the document modified.
    const SScriptInitVarRow before = stored;
    CScriptVarList& list = List();
    const QString prefix = ScriptVarAreaName(typeIndex);
    if (list.CellText(row, CScriptVarList::kColType) != prefix) {
        list.SetCellText(row, CScriptVarList::kColType, prefix);
        stored.typeCode = typeIndex;
    }
    // If the address cell still holds a valid address, the row stays in use and its value is shown
    // again in the new type's format.
    if (UpdateSlot(row))
        ShowValue(row);
    else
        list.SetCellText(row, CScriptVarList::kColAddress, QString()); // the stored address stays
    if (std::memcmp(&before, &stored, sizeof stored) != 0)
        m_page.SetDocModified(true);
}

void CScriptIniVarDlg::CommitAddress(int row, const QString& text) {
    CScriptVarList& list = List();
    const int code = ScriptInitVarTypeFromText(list.CellText(row, CScriptVarList::kColType));
    // Without a type in the row an address means nothing, so the type has to be chosen first.
    if (code < 0)
        return;
    if (IsScriptVarRangeText(text)) {
        const auto range = ParseScriptVarRange(text, kShownRows);
        if (!range)
            return;
        // The range fills rows downwards from the edited one with the same type. A range of 10 to
        // 14 entered in row 97 puts 10, 11 and 12 into rows 97 to 99, and the rest is dropped at
        // the last shown row.
        for (int i = 0; i <= range->last - range->first && row + i < kShownRows; ++i) {
            SScriptInitVarRow& stored = m_table.rows[row + i];
            list.SetCellText(row + i, CScriptVarList::kColType, ScriptVarAreaName(code));
            stored.typeCode = code;
            list.SetCellText(row + i, CScriptVarList::kColAddress, QString::number(range->first + i));
            stored.address = range->first + i;
            if (UpdateSlot(row + i))
                ShowValue(row + i);
        }
        m_page.SetDocModified(true);
        return;
    }
    const int address = ParseScriptVarAddress(text);
    if (address < 0 || text == list.CellText(row, CScriptVarList::kColAddress))
        return;
    list.SetCellText(row, CScriptVarList::kColAddress, text);
    m_table.rows[row].address = address;
    if (UpdateSlot(row))
        ShowValue(row);
    m_page.SetDocModified(true);
}

void CScriptIniVarDlg::CommitValue(int row, const QString& text) {
    SScriptInitVarRow& stored = m_table.rows[row];
    if (!IsScriptAddressType(stored.typeCode))
        return;
    // No result means the text is no value of this type. The editor then opens again with the
    // rejected text, and the stored value is untouched.
    const std::optional<std::int32_t> typed = ReadScriptVarValue(stored.typeCode, text);
    if (!typed) {
        platform::beep();
        List().EditAgain(row, CScriptVarList::kColData, text);
        return;
    }
    const std::int32_t value = *typed;
    if (value == StoredValue(stored))
        return;
    if (stored.typeCode == kScriptVarDF)
        stored.floatValue = std::bit_cast<float>(value);
    else
        stored.value = value;
    ShowValue(row);
    m_page.SetDocModified(true);
}

void CScriptIniVarDlg::CommitComment(int row, const QString& text) {
    CScriptVarList& list = List();
    if (text == list.CellText(row, CScriptVarList::kColComment))
        return; // an untouched comment keeps its bytes
    QByteArray bytes;
    // Text that is too long or cannot be written in code page 936 is dropped without a message;
    // cell and row keep the old comment.
    if (!CScriptVarList::CommentFits(text, kScriptInitVarCommentSize) || !platform::EncodeCp936(text, bytes))
        return;
    SScriptInitVarRow& stored = m_table.rows[row];
    // Zeroing the field first leaves no tail of a longer old comment behind the new one. The copy
    // has no bound of its own and relies on CommentFits above.
    std::memset(stored.comment, 0, sizeof stored.comment);
    std::memcpy(stored.comment, bytes.constData(), static_cast<size_t>(bytes.size()));
    list.SetCellText(row, CScriptVarList::kColComment, text);
    m_page.SetDocModified(true);
}

void CScriptIniVarDlg::ClearRows(const std::vector<int>& rows) {
    bool changed = false;
    const SScriptInitVarRow empty = MakeEmptyInitVarRow();
    for (int row : rows) {
        if (row < 0 || row >= kShownRows)
            continue;
        SScriptInitVarRow& stored = m_table.rows[row];
        // Compares the whole row, not just the slot, because a row out of use can still hold a
        // type, an address, a value or a comment. It has to come before the row is overwritten.
        changed = changed || std::memcmp(&stored, &empty, sizeof empty) != 0;
        stored = empty;
        List().ClearRowCells(row);
    }
    if (changed)
        m_page.SetDocModified(true);
}

void CScriptIniVarDlg::ClearAll() {
    if (!AskClearAllVariables())
        return;
    std::vector<int> rows(kShownRows);
    for (int row = 0; row < kShownRows; ++row)
        rows[row] = row;
    ClearRows(rows);
}

// Marks each wanted register in a flag array and then walks it upwards, which removes duplicates
// and sorts in one go. Rows for D7, D3 and again 7 as DF give 3, 7, then -1 to the end. M rows
// only set wantM, as they take no register.
std::array<int, scriptdrive::kScriptDRegisters>
CScriptIniVarDlg::DRequestList(const SScriptInitVarTable& table, bool& wantM, bool& wantD) {
    wantM = false;
    wantD = false;
    bool wanted[scriptdrive::kScriptDRegisters] = {};
    for (const SScriptInitVarRow& row : table.rows) {
        if (!scriptdrive::InitVarRowTakesPart(row))
            continue;
        if (row.typeCode == kScriptVarM) {
            wantM = true;
        } else {
            wantD = true;
            wanted[row.address] = true;
        }
    }
    std::array<int, scriptdrive::kScriptDRegisters> list;
    list.fill(-1);
    int next = 0;
    for (int number = 0; number < scriptdrive::kScriptDRegisters; ++number)
        if (wanted[number])
            list[next++] = number;
    return list;
}

void CScriptIniVarDlg::OnRead() {
    bool wantM = false;
    bool wantD = false;
    const auto list = DRequestList(m_table, wantM, wantD);
    if (!wantM && !wantD) {
        ShowNothingSet();
        return;
    }
    if (!Asked(kReadQuestionId))
        return;
    // The window can be destroyed while the drive command runs, so the gate and the code after it
    // test this pointer before touching a member.
    const QPointer<CScriptIniVarDlg> self(this);
    const auto station = static_cast<std::uint8_t>(m_page.ScriptStation());
    // The read fills a copy, so a failed one leaves both m_image and the table as they were.
    scriptdrive::SScriptVarImage image = m_image;
    const scriptdrive::ScriptModeGate gate = [self](std::uint8_t open) {
        return self && self->m_page.EnsureScriptMode(open);
    };
    const short result = RunDriveCommandAsking([&](const DriveCommandAsk& ask) {
        return scriptdrive::ReadVarImage(station, wantM, wantD, list, image, GateOnGui(ask, gate));
    });
    if (!self)
        return;
    if (result != 0) {
        ShowMessageText(platform::resString(kReadFailedId), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    m_image = image;
    // The read changes what the document holds but does not mark it modified.
    for (int row = 0; row < kScriptInitVarRows; ++row) {
        // Rows beyond the shown ones are updated too; only the cell is skipped for them further
        // down.
        SScriptInitVarRow& stored = m_table.rows[row];
        if (!scriptdrive::InitVarRowTakesPart(stored))
            continue;
        if (stored.typeCode == kScriptVarM) {
            const auto bit = static_cast<unsigned>(stored.address);
            // M bits are packed 32 to a word: address 37 is bit 5 of word 1.
            stored.value = (m_image.mWords[bit / 32] >> (bit % 32)) & 1u ? 1 : 0;
        } else if (stored.typeCode == kScriptVarDF) {
            // The register holds the float's bits, so they are reinterpreted, not converted:
            // 1065353216 becomes 1.0.
            stored.floatValue = std::bit_cast<float>(m_image.dRegisters[stored.address]);
        } else {
            stored.value = m_image.dRegisters[stored.address];
        }
        if (row < kShownRows)
            ShowValue(row, true);
    }
    ShowMessageText(platform::resString(kReadDoneId), QMessageBox::Ok, QMessageBox::Information);
}

void CScriptIniVarDlg::OnWrite() {
    if (scriptdrive::CountUsedInitVarRows(m_table) == 0) {
        ShowNothingSet();
        return;
    }
    if (!Asked(kWriteQuestionId))
        return;
    const QPointer<CScriptIniVarDlg> self(this);
    const auto station = static_cast<std::uint8_t>(m_page.ScriptStation());
    // A copy is written, so edits made while the drive is busy do not change what is sent, and the
    // command needs nothing of the window's table.
    const SScriptInitVarTable table = m_table;
    const scriptdrive::ScriptModeGate gate = [self](std::uint8_t open) {
        return self && self->m_page.EnsureScriptMode(open);
    };
    const short result = RunDriveCommandAsking([&](const DriveCommandAsk& ask) {
        return scriptdrive::WriteInitialVars(station, table, GateOnGui(ask, gate));
    });
    if (!self)
        return;
    if (result == 0)
        ShowMessageText(platform::resString(kWrittenId), QMessageBox::Ok, QMessageBox::Information);
    else
        ShowMessageText(platform::resString(kNotWrittenId), QMessageBox::Ok, QMessageBox::Critical);
}
