// The chart page's table: one row per entry of the set, the texts and colours
// of a row, and the view modes that decide which rows are shown.
#include "PrmChartEditPage.h"

#include "FlexGrid.h"
#include "LanguagePack.h"
#include "ParaAuthority.h"
#include "ParamCodeText.h"
#include "PrmChartHost.h"
#include "PrmDataSet.h"

#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// OLE colours (0x00BBGGRR).
constexpr flexgrid::OleColor kWrittenColor = 0x00FF00;   // green: the drive refused the last write
constexpr flexgrid::OleColor kChangedColor = 0x0000FF;   // red: waits for the drive
constexpr flexgrid::OleColor kUnchangedColor = 0xFF0000; // blue
constexpr flexgrid::OleColor kShadedRow = 0xC0C0C0;
constexpr flexgrid::OleColor kPlainRow = 0xFFFFFF;
constexpr int kLastColumn = 11;

constexpr unsigned kAttributeOffTextId = 14812;
constexpr unsigned kAttributeOnTextId = 14813;
constexpr unsigned kValueTitleTextId = 14820;
constexpr unsigned kCompareValueTitleTextId = 14845;

bool AccessRule(const SPrdPara_Entry& entry) {
    return cindral::EntryShownAtLevels(entry, g_bParaAuthority1, g_bParaAuthority2);
}

// Levels other than 1 and 2 count as unlevelled; the changed and modified views let such entries
// through even when the access rule turns them down.
bool IsLevelled(const SPrdPara_Entry& entry) {
    return entry.accessLevel == 1 || entry.accessLevel == 2;
}

// The drive's register address of the entry: 99 parameters to a block of 256.
QString AddressText(int index) {
    // Index 1 gives 0x4002, index 98 gives 0x40C4, and index 99 opens the next block at 0x4100.
    // toUpper also turns the prefix into 0X, hence the replace at the end.
    return QStringLiteral("0x%1")
        .arg(0x4000 + 256 * (index / 99) + 2 * (index % 99), 0, 16)
        .toUpper()
        .replace(QStringLiteral("0X"), QStringLiteral("0x"));
}

QString FirstLine(const char* text, std::size_t size) {
    const QString all = QString::fromUtf8(text, static_cast<int>(qstrnlen(text, static_cast<uint>(size))));
    const int lineFeed = all.indexOf(QLatin1Char('\n'));
    return lineFeed < 0 ? all : all.left(lineFeed);
}

} // namespace

void CPrmChartEditPage::FillGrid() {
    CPrmDataSet* set = DataSet();
    if (!set)
        return;
    m_grid->SetRedraw(false);
    const int count = std::min(set->GetEntryCount(), kRowTableSize - 1);
    // The grid first gets room for every entry, plus title row 0, because FillRow drops rows
    // beyond GetRows. Null entries take no row, so the count is cut to n afterwards.
    m_grid->SetRows(count + 1);
    int n = 0;
    for (int i = 1; i <= count; ++i)
        if (SPrdPara_Entry* entry = set->GetEntry(i))
            FillRow(*entry, ++n);
    m_grid->SetRows(n + 1);
    m_grid->SetRedraw(true);
}

void CPrmChartEditPage::FillRow(SPrdPara_Entry& entry, int row) {
    if (row <= 0 || row >= kRowTableSize || row >= m_grid->GetRows())
        return;
    m_grid->SetRow(row);
    m_rowTable[static_cast<std::size_t>(row)] = &entry;
    const QString valueText = CPrmDataSet::FormatEntryField(entry, CPrmDataSet::kValueField);
    const QString defaultText = CPrmDataSet::FormatEntryField(entry, CPrmDataSet::kDefaultField);
    // Compared as formatted texts, so a value that differs from its default only beyond the digits
    // shown gets no triangle. A marked entry shows its own sign instead.
    QString mark = valueText != defaultText ? QStringLiteral("△") : QStringLiteral(" ");
    if (entry.marked)
        mark = QStringLiteral("！");
    m_grid->SetTextMatrix(row, 1, mark);
    m_grid->SetTextMatrix(row, 2,
                          QString::fromStdString(MakeFunctionCodeName(
                              std::string(entry.code, qstrnlen(entry.code, sizeof entry.code)))));
    m_grid->SetTextMatrix(row, 3, FirstLine(entry.name, sizeof entry.name));
    m_grid->SetTextMatrix(row, 4, valueText);
    // SetCellForeColor names no cell and works on the current one, set by SetRow above and SetCol
    // here. A refused write wins over a waiting change.
    m_grid->SetCol(4);
    m_grid->SetCellForeColor(entry.writeStatus != 0 ? kWrittenColor
                             : entry.changed != 0   ? kChangedColor
                                                    : kUnchangedColor);
    // Column 5 is skipped because ShowCompareValue fills it, in ShowRows just before this call.
    m_grid->SetTextMatrix(row, 6, FirstLine(entry.rangeText, sizeof entry.rangeText));
    m_grid->SetTextMatrix(row, 7, defaultText);
    m_grid->SetTextMatrix(row, 8,
                          platform::resString(entry.column8 ? kAttributeOnTextId : kAttributeOffTextId));
    m_grid->SetTextMatrix(row, 9, CPrmDataSet::FormatEntryField(entry, CPrmDataSet::kMinimumField));
    m_grid->SetTextMatrix(row, 10, CPrmDataSet::FormatEntryField(entry, CPrmDataSet::kMaximumField));
    m_grid->SetTextMatrix(row, 11, AddressText(entry.index));
}

// d is the entry's position in the set, counted from 1, not its grid row. The method relies on
// ShowRows having made sure that the set exists.
bool CPrmChartEditPage::RowShownInMode(const SPrdPara_Entry& entry, int d, int mode, int argument) const {
    const bool access = AccessRule(entry);
    const SPrdPara_Data& record = *const_cast<CPrmChartEditPage*>(this)->DataSet()->Record();
    switch (mode) {
    case kAll:
        return access;
    case kGroup:
        if (!access)
            return false;
        // Without a header block the group is the code's hundreds: code 312 belongs to group 3.
        // With one, the entry's own group field decides and the header entries stay out.
        if (record.headerBlock == 0)
            return std::atoi(entry.code) / 100 == argument;
        return d > record.headerBlockEnd && entry.group == argument;
    case kUserList:
        return access && GetListKind(entry.index) >= 0;
    case kChangedFromDefault:
        return CPrmDataSet::FormatEntryField(entry, CPrmDataSet::kValueField) !=
                   CPrmDataSet::FormatEntryField(entry, CPrmDataSet::kDefaultField) &&
               (access || !IsLevelled(entry));
    case kCompareResult: {
        const CPrmChartHost::CompareRow* rows = m_pView ? m_pView->GetRowTable() : nullptr;
        // Entry d sits in compare row d - 1, so entries above 1510 are not shown here, nor is
        // anything when the host has no table.
        return access && rows && d - 1 < CPrmChartHost::kCompareRows &&
               rows[d - 1].result == CPrmChartHost::kCompareDifferent;
    }
    case kSearchResult:
        // An empty search text would be contained in every name, so it is turned away first. The
        // match respects case.
        return access && !m_strSearch.isEmpty() &&
               FirstLine(entry.name, sizeof entry.name).contains(m_strSearch);
    case kHeaderBlock:
        return d <= record.headerBlockEnd;
    case kModified:
        return entry.changed != 0 && (access || !IsLevelled(entry));
    case kLevel1:
        return access && entry.accessLevel == 1;
    case kLevel2:
        return access && entry.accessLevel == 2;
    case kMarked:
        return access && entry.marked != 0;
    // kNone ends here, which hides every row.
    default:
        return false;
    }
}

void CPrmChartEditPage::SetCompareColumn(bool shown) {
    m_grid->SetColWidth(5, shown ? kCompareColWidth : 0);
    m_grid->SetTextMatrix(0, 4, platform::resString(shown ? kCompareValueTitleTextId : kValueTitleTextId));
    g_bCompareColumnShown = shown;
}

void CPrmChartEditPage::ShowCompareValue(int d, int row) {
    const CPrmChartHost::CompareRow* rows = m_pView ? m_pView->GetRowTable() : nullptr;
    SPrdPara_Entry* entry = DataSet() ? DataSet()->GetEntry(d) : nullptr;
    if (!rows || !entry || d < 1 || d > CPrmChartHost::kCompareRows)
        return;
    const QString& line = rows[d - 1].line2;
    // Takes what follows the last tab, or the whole line if there is no tab. A line ending in
    // "0x1F" and a blank gives the text 0x1F and a compareValue of 31; text that is no number
    // gives 0.
    QString text = line.mid(line.lastIndexOf(QLatin1Char('\t')) + 1);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    m_grid->SetTextMatrix(row, 5, text);
    const int x = text.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
    if (x >= 0)
        entry->compareValue = static_cast<double>(text.mid(x + 1).toUInt(nullptr, 16));
    else
        entry->compareValue = text.toDouble();
}

void CPrmChartEditPage::ShowRows(int mode, int argument, bool refill) {
    // Asking again for all rows keeps the current row and scroll position; the other modes are
    // worked out anew each time because what they select can change.
    if (mode == 0 && m_nViewMode == 0 && !refill)
        return;
    CPrmDataSet* set = DataSet();
    if (!set)
        return;
    if (g_bCompareColumnShown)
        SetCompareColumn(false);
    m_grid->SetRedraw(false);
    const int count = std::min(set->GetEntryCount(), m_grid->GetRows() - 1);
    int first = 0;
    int shownCount = 0;
    int r = 0;
    for (int d = 1; d <= count; ++d) {
        SPrdPara_Entry* entry = set->GetEntry(d);
        if (!entry)
            continue;
        // r skips null entries just as FillGrid does, so both reach the same row for an entry.
        ++r;
        entry->rowShown = 0;
        const bool shown = RowShownInMode(*entry, d, mode, argument);
        if (mode == kCompareResult && shown)
            ShowCompareValue(d, r);
        // Hidden rows are refilled too, so a later view can unhide them without a refill.
        if (refill)
            FillRow(*entry, r);
        if (!shown) {
            // Hidden rows stay in the grid at height 0, which keeps the row numbers and m_rowTable
            // valid in every view.
            m_grid->SetRowHeight(r, 0);
            continue;
        }
        m_grid->SetRowHeight(r, kRowHeight);
        if (first == 0)
            first = r;
        m_grid->SetRow(r);
        // Stripes follow the count of shown rows, not the row number, so they alternate across
        // hidden ones.
        const flexgrid::OleColor back = shownCount % 2 == 0 ? kShadedRow : kPlainRow;
        for (int c = 1; c <= kLastColumn; ++c) {
            m_grid->SetCol(c);
            m_grid->SetCellBackColor(back);
        }
        ++shownCount;
        entry->rowShown = 1;
    }
    if (mode == kCompareResult)
        SetCompareColumn(true);
    m_nViewMode = mode;
    m_nViewArgument = argument;
    m_nFirstVisibleRow = std::max(first, 1);
    if (first > 0)
        m_grid->SetTopRow(first);
    // Must follow the loop, which moves the grid's current row. When nothing is shown, first is 0:
    // the title row becomes current and the scroll position is left as it was.
    m_grid->SetRow(first);
    m_nCurrentEntry = first;
    m_pCurrentEntry = RowEntry(first);
    PointInfoWindow(first);
    m_grid->SetRedraw(true);
}
