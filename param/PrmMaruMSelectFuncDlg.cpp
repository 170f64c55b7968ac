/*
 * Condenses the entries of a parameter set into group records and lets the user tick them in a
 * check list. DoModal clears the initialised flag, so the first show event of an opening runs
 * OnInitDialog, which calls FillGroups and builds one list line for each shown record. Record
 * index, option flag index and position in m_lines are the same number, while list rows close up
 * over hidden groups. OK copies the ticks into the records, which the caller reaches through
 * GetSelection.
 */
#include "PrmMaruMSelectFuncDlg.h"

#include "LanguagePack.h"
#include "ParaAuthority.h"
#include "PrmEditDoc.h"
#include "ui_D30727.h"

#include <QCheckBox>
#include <QListWidget>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

struct LineText {
    const char* english;
    const char* chinese;
};
// By record index, not by the group's code character.
const LineText kLineTexts[] = {
    {"P1 Basic Setting", "P1 基本设定"},  {"P1 Gain、Filter Setting", "P1 增益、滤波器设定"},
    {"P2 Auto Run", "P2 自动运行"},       {"P2 Extension Function", "P2 扩展功能"},
    {"P3 Input Port", "P3 输入端子"},     {"P3 Output Port", "P3 输出端子"},
    {"P4 Application 1", "P4 应用功能1"}, {"P4 Application 2", "P4 应用功能2"},
};

// Whether one of the entries after `first`, up to the next entry with another
// code character, is shown without an access level. "The entries that
// follow" are read as the chart page reads them for its tree: the group's
// first entry itself is not among them.
bool FollowingEntryShown(const SPrdPara_Data& set, int first, int count) {
    const char code = cindral::EntryOf(&set, first)->code[0];
    for (int j = first + 1; j <= count; ++j) {
        const SPrdPara_Entry& next = *cindral::EntryOf(&set, j);
        if (next.code[0] != code)
            return false;
        // A group whose only entry is its first never gets here and so counts as not shown.
        if (next.flags != 0)
            return true;
    }
    return false;
}

} // namespace

// Both public constructors delegate here with null for the source they lack; OnInitDialog prefers
// the document when there is one.
CPrmMaruMSelectFuncDlg::CPrmMaruMSelectFuncDlg(QWidget* parent, CPrmEditDoc* document, SPrdPara_Data* set)
    : QDialog(parent), m_ui(std::make_unique<Ui::D30727>()), m_pDocument(document), m_pSet(set) {
    m_ui->setupUi(this);
    connect(m_ui->c2557, &QCheckBox::clicked, this, &CPrmMaruMSelectFuncDlg::OnAllGroups);
}

CPrmMaruMSelectFuncDlg::CPrmMaruMSelectFuncDlg(QWidget* parent, CPrmEditDoc* document)
    : CPrmMaruMSelectFuncDlg(parent, document, nullptr) {}

CPrmMaruMSelectFuncDlg::CPrmMaruMSelectFuncDlg(QWidget* parent, SPrdPara_Data* set)
    : CPrmMaruMSelectFuncDlg(parent, nullptr, set) {}

// Defaulted here because the unique_ptr needs the complete Ui::D30727, which the header only
// declares.
CPrmMaruMSelectFuncDlg::~CPrmMaruMSelectFuncDlg() = default;

// Hands out the address of the dialog's own records, so what the caller writes there before
// DoModal is what the list shows. The pointer is valid only as long as the dialog lives.
void CPrmMaruMSelectFuncDlg::GetSelection(int* allGroups, GroupRecords** records) {
    if (allGroups)
        *allGroups = m_bAllGroups;
    if (records)
        *records = &m_records;
}

int CPrmMaruMSelectFuncDlg::FillGroups(const SPrdPara_Data& set, Variant variant, GroupRecords& records,
                                       bool level1Granted, bool level2Granted) {
    // With a header block, record 0 is the block's and the groups follow it.
    const bool headerBlock = set.headerBlock != 0;
    // Entries count from 1. A headerBlockEnd of 4 starts the groups at entry 5 and record 1; a
    // negative end still starts at entry 1.
    const int start = headerBlock ? std::max(1, set.headerBlockEnd + 1) : 1;
    const int count = cindral::EntriesInUse(&set);
    int k = headerBlock ? 1 : 0;
    GroupRecord* group = nullptr; // null while in a group beyond the last record
    char code = 0;
    for (int i = start; i <= count; ++i) {
        const SPrdPara_Entry& entry = *cindral::EntryOf(&set, i);
        // The first entry opens a group whatever its code; after that a change of the first code
        // character does. Codes 001, 002, 101 give two records.
        if (i == start || entry.code[0] != code) {
            code = entry.code[0];
            group = nullptr;
            // With the records used up, group stays null, so the rest of this run cannot alter the
            // last record, and k never exceeds kMaxGroups.
            if (k >= kMaxGroups)
                continue;
            GroupRecord& record = records[static_cast<std::size_t>(k)];
            record.groupCode = code;
            // The hundreds of the code: "312" gives 3.
            record.groupNumber = static_cast<std::uint8_t>(std::atoi(entry.code) / 100);
            record.accessLevel = entry.accessLevel;
            // The set variant looks at the group's first entry, the document variant at the ones
            // after it.
            if (variant == Variant::Set)
                record.shown = entry.flags != 0 ? 1 : 0;
            else
                record.shown = record.accessLevel <= 0 && FollowingEntryShown(set, i, count) ? 1 : 0;
            // Applied after the variant's rule, so a granted level lists a group that the rule
            // left out. The level 2 grant covers levels 0 and 1 as well.
            if ((record.accessLevel == 1 && level1Granted) || (record.accessLevel >= 0 && level2Granted))
                record.shown = 1;
            // In the document variant the checked values are the caller's and stay untouched.
            if (variant == Variant::Set)
                record.checked = set.optionFlags[k];
            group = &record;
            ++k;
        } else if (group && group->accessLevel == 2 && entry.accessLevel == 1) {
            // One entry of level 1 makes the group a level-1 group.
            group->accessLevel = 1;
            // The level 2 grant needs no test here: it already showed this group when its record
            // was opened at level 2.
            if (level1Granted)
                group->shown = 1;
        }
    }
    return k;
}

QString CPrmMaruMSelectFuncDlg::GroupLineText(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kLineTexts)))
        return QStringLiteral("--");
    const LineText& text = kLineTexts[index];
    return platform::langText(text.english, text.chinese);
}

int CPrmMaruMSelectFuncDlg::DoModal() {
    m_bInitialised = false;
    return exec();
}

void CPrmMaruMSelectFuncDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialised) {
        // A dialog can receive further show events while it is open; the flag keeps those from
        // rebuilding the list and losing the user's ticks.
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CPrmMaruMSelectFuncDlg::OnInitDialog() {
    const SPrdPara_Data* set = m_pDocument ? m_pDocument->GetDataSet()->Record() : m_pSet;
    if (set)
        m_nGroupCount = FillGroups(*set, m_pDocument ? Variant::Document : Variant::Set, m_records,
                                   g_bParaAuthority1, g_bParaAuthority2);
    m_ui->c2557->setChecked(m_bAllGroups != 0);
    QListWidget* list = m_ui->c2374;
    list->clear();
    // clear() has deleted the old items, so the pointers to them must go too. A null marks a
    // record without a line.
    m_lines.fill(nullptr);
    for (int i = 0; i < m_nGroupCount; ++i) {
        const GroupRecord& record = m_records[static_cast<std::size_t>(i)];
        if (!record.shown)
            continue;
        // Constructing the item with the list as parent appends it and gives the list ownership.
        auto* line = new QListWidgetItem(GroupLineText(i), list);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(m_bAllGroups == 0 && record.checked != 0 ? Qt::Checked : Qt::Unchecked);
        m_lines[static_cast<std::size_t>(i)] = line;
    }
    list->setEnabled(m_bAllGroups == 0);
}

void CPrmMaruMSelectFuncDlg::OnAllGroups() {
    m_bAllGroups = m_ui->c2557->isChecked() ? 1 : 0;
    // The ticks are wiped, not remembered: switching the box off again leaves an enabled list with
    // nothing ticked.
    if (m_bAllGroups)
        for (int row = 0; row < m_ui->c2374->count(); ++row)
            m_ui->c2374->item(row)->setCheckState(Qt::Unchecked);
    m_ui->c2374->setEnabled(m_bAllGroups == 0);
}

void CPrmMaruMSelectFuncDlg::accept() {
    m_bAllGroups = m_ui->c2557->isChecked() ? 1 : 0;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        GroupRecord& record = m_records[i];
        // All groups checks hidden and unused records too; otherwise a record without a line keeps
        // the value it had.
        if (m_bAllGroups)
            record.checked = 1;
        else if (record.shown && m_lines[i])
            record.checked = m_lines[i]->checkState() == Qt::Checked ? 1 : 0;
    }
    QDialog::accept();
}
