/*
 * Compares the document's parameter set with a second one and shows the entries that differ.
 * StartCompare stores the source and the two names, then RunCompare, which the window's button
 * also calls, has DoCompare load the other set and CompareSets fill the row table, and
 * FillResultList copies the differing rows into the list. The table belongs to the view, while the
 * counters kept here say how much of it and of the list is in use. Each listed item carries its
 * entry's number, which leads from a selected row back to the document's set.
 */
#include "UieCmpExecDlg.h"
#include "ui_D10153.h"

#include "CheckedFormat.h"
#include "Cindral.h"
#include "DriveCommand.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ParaSet.h"
#include "PrmCompareHost.h"
#include "PrmDataSet.h"
#include "PrmEditDoc.h"
#include "PrmInfoDlg.h"
#include "PrmTransferRun.h"
#include "ResultCodes.h"
#include "TextUtil.h"
#include "UieCmpExecPrint.h"
#include "WaitCursor.h"

#include <QFile>
#include <QHeaderView>
#include <QPointer>

#include <array>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

namespace {

constexpr unsigned kColumnTitleIds[] = {14819, 15391, 15392};
constexpr int kColumnWidths[] = {200, 100, 100};
constexpr unsigned kUnnamedSetId = 14208;
constexpr unsigned kNamesId = 15390;
constexpr unsigned kCaptionId = 15383;
constexpr unsigned kComparingId = 15384;
constexpr unsigned kListedCountId = 15469;
constexpr unsigned kPrintLineId = 15475;
constexpr unsigned kFileFailedId = 15387;
constexpr unsigned kDriveFailedId = 15388;
constexpr unsigned kNoMemoryId = 19101;
constexpr int kEntryRole = Qt::UserRole;

// The field may fill its array without a terminating zero, so the length is bounded by the array's
// size.
QString FieldText(const char* field, std::size_t size) {
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, size)));
}

// The key by which CompareSets pairs entries; both sets must build it the same way, again bounded
// by the size of the field.
std::string EntryCode(const SPrdPara_Entry& entry) {
    return std::string(entry.code, strnlen(entry.code, sizeof entry.code));
}

// "n parameters differ."; a single one takes the singular, which the
// pack's text does not have.
QString ListedCountText(int listed) {
    if (listed == 1)
        return platform::langText("1 parameter differs.", "共有 1 个参数不同。");
    return platform::checkedFormat(platform::resString(kListedCountId),
                                   {platform::FormatArg::integer(listed)});
}

QString TrimmedRight(const QString& text) {
    int end = static_cast<int>(text.size());
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

CUieCmpExecDlg::CUieCmpExecDlg(int kind, CPrmCompareHost* view, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D10153>()), m_pView(view),
      m_pViewWidget(view ? view->CompareHostWidget() : nullptr), m_nKind(kind),
      m_pPrint(std::make_unique<CUieCmpExecPrint>(
          [this](int row, char* buffer, int capacity) { return FormatResultLine(row, buffer, capacity); })) {
    m_ui->setupUi(this);
    // A tool window of the document's window, not a dialog of its own in the task bar.
    setWindowFlag(Qt::Tool);
    m_pRowTable = view ? view->GetRowTable() : nullptr;
    // Without a table the window still gets built, but DoCompare then refuses every run.
    if (!m_pRowTable)
        ReportMemoryError();
    else
        for (int r = 0; r < CPrmChartHost::kCompareRows; ++r) {
            m_pRowTable[r].result = 0;
            m_pRowTable[r].spare1 = 0;
            m_pRowTable[r].spare2 = 0;
        }
    m_nStation = view ? view->GetConnectionKNo() : 0;

    QTreeWidget* list = m_ui->c11029;
    QStringList titles;
    for (const unsigned id : kColumnTitleIds)
        titles << platform::resString(id);
    list->setHeaderLabels(titles);
    for (int c = 0; c < 3; ++c) {
        list->setColumnWidth(c, kColumnWidths[c]);
        list->headerItem()->setTextAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The list and the button stay hidden until a first run succeeds; RunCompare then swaps them
    // for the progress bar.
    list->hide();
    m_ui->c10004->hide();
    m_ui->c11020->setRange(0, 100);
    m_ui->c11020->setValue(0);
    connect(&m_timer, &QTimer::timeout, this, &CUieCmpExecDlg::OnTimer);
    m_timer.start(kProgressIntervalMs);
    connect(list, &QTreeWidget::currentItemChanged, this, &CUieCmpExecDlg::OnCurrentRowChanged);
    connect(m_ui->c10004, &QPushButton::clicked, this, [this] { RunCompare(); });
}

// Defined here because the form and print classes are only forward-declared in the header, and
// unique_ptr needs the complete types to delete them.
CUieCmpExecDlg::~CUieCmpExecDlg() = default;

// The bar follows the clock, not the compare: 5 per tick of 70 ms takes it from 0 to 100 in 20
// ticks, about 1.4 seconds. The next tick finds it at 100 and stops the timer.
void CUieCmpExecDlg::OnTimer() {
    const int before = m_ui->c11020->value();
    m_ui->c11020->setValue(std::min(before + kProgressStep, m_ui->c11020->maximum()));
    if (before > 99)
        m_timer.stop();
}

// Keeps the set, path and target as members so that the button can repeat the compare without
// asking again. The set is not owned and has to outlive its use here.
bool CUieCmpExecDlg::StartCompare(CPrmDataSet* set, const QString& path, int target) {
    m_pDataSet = set;
    m_strFilePath = path;
    m_nTarget = target;
    if (!set)
        return false;
    SPrdPara_Data* record = set->Record();
    m_strDocumentName = FieldText(record->path, sizeof record->path);
    if (m_strDocumentName.isEmpty())
        m_strDocumentName = platform::resString(kUnnamedSetId);
    if (!path.isEmpty()) {
        m_strOtherName = path;
    } else {
        int current = 0;
        (void)getCurrentStation(&current);
        struct DriveName {
            short read = 0;
            std::array<char, 32> text{};
        };
        const QPointer<CUieCmpExecDlg> self(this);
        // The station is captured by value and the reply is returned by value, so the command
        // needs no member of a window that may be closed while it runs.
        const DriveName name = RunDriveCommand([station = m_nStation] {
            DriveName asked;
            asked.read = getDriveName(static_cast<short>(station), asked.text.data());
            return asked;
        });
        // The window goes with its document's window: gone, there is nothing to compare.
        if (!self)
            return false;
        // A drive that does not give its name leaves the other name empty, and the compare goes
        // on. A name that was read is also stored in the document's record.
        if (name.read == cindral::kOk) {
            const char* text = name.text.data();
            m_strOtherName = QString::fromUtf8(text, static_cast<int>(strnlen(text, name.text.size())));
            cindral::CopyToBuffer(text, record->setName, sizeof record->setName);
        } else {
            m_strOtherName.clear();
        }
    }
    m_ui->c11019->setText(
        platform::checkedFormat(platform::resString(kNamesId), {platform::FormatArg::text(m_strDocumentName),
                                                                platform::FormatArg::text(m_strOtherName)}));
    return RunCompare();
}

bool CUieCmpExecDlg::RunCompare() {
    setWindowTitle(platform::resString(kCaptionId));
    m_ui->c11010->setText(platform::resString(kComparingId));
    m_strFailure.clear();
    const bool ok = DoCompare();
    if (ok) {
        FillResultList();
        m_ui->c11029->show();
        m_ui->c11020->hide();
        m_ui->c10004->show();
        m_ui->c11010->setText(ListedCountText(m_nListed));
    } else {
        // A run that failed is not left looking as if it were still going.
        m_ui->c11010->setText(m_strFailure);
    }
    // The view is told after a failed run too, and View() gives null once its widget has gone.
    if (CPrmCompareHost* view = View())
        view->CompareRowsChanged();
    return ok;
}

bool CUieCmpExecDlg::DoCompare() {
    // Set before the first check so that each early return leaves a text for RunCompare to show;
    // running out of memory replaces it with its own.
    m_strFailure = platform::resString(m_strFilePath.isEmpty() ? kDriveFailedId : kFileFailedId);
    if (!m_pDataSet || !m_pRowTable)
        return false;
    const int n = m_pDataSet->GetEntryCount();
    std::unique_ptr<CPrmDataSet> other;
    try {
        // The second set starts as a copy of the document's record, and the file or drive is then
        // read into this copy, so the document's entries are not overwritten by the load.
        other = std::make_unique<CPrmDataSet>(m_nKind, AppTransferBuffer());
        other->CopyFrom(m_pDataSet->Record());
    } catch (const std::bad_alloc&) {
        m_strFailure = platform::resString(kNoMemoryId);
        ShowInfoMessage(kNoMemoryId);
        return false;
    }
    int rc = cindral::kOk;
    if (!m_strFilePath.isEmpty()) {
        // The file is read as the kind it holds: a set of another series is
        // compared by code once the user agreed to it. The read holds the
        // window without a dialog of its own.
        const CUieWaitCursor wait;
        int type = 0;
        int fileKind = -1;
        char text[260] = {};
        const QByteArray path = QFile::encodeName(m_strFilePath);
        rc = getParaFileInfo(path.constData(), &type, &fileKind, text, nullptr);
        // A file whose kind is still negative after a successful query is turned into an error
        // here, before SetKind could receive that value.
        if (rc == cindral::kOk && fileKind < 0)
            rc = cindral::kInvalidRequest;
        if (rc == cindral::kOk) {
            // The kind has to be set before loading, since the file is read as the kind the set
            // has at that moment.
            other->SetKind(fileKind);
            rc = other->LoadFromFile(m_strFilePath);
        }
        char info[260] = {};
        if (rc == cindral::kOk && getSetInfoText(other->Record(), 3, nullptr, info) == cindral::kOk)
            cindral::CopyToBuffer(std::string(info, strnlen(info, sizeof info)),
                                  m_pDataSet->Record()->setName, sizeof m_pDataSet->Record()->setName);
    } else {
        rc = prmtransfer::RunUnderProgressDialog(*other, other->MakeReadJob(m_nTarget, 0));
    }
    // A partly read set counts as good enough to compare; any other code but kOk ends the run.
    if (rc != cindral::kOk && rc != cindral::kPartlyRead) {
        ShowInfoMessageText(m_strFailure);
        return false;
    }
    // A failed load has returned before this point, so the table and the row count of an earlier
    // run stay as they were.
    m_nRowsWritten = 0;
    if (n < 0)
        return false;
    CompareSets(*m_pDataSet, *other);
    show();
    activateWindow();
    return true;
}

int CUieCmpExecDlg::CompareSets(const CPrmDataSet& document, const CPrmDataSet& other) {
    m_nRowsWritten = 0;
    if (!m_pRowTable)
        return 0;
    // Entries pair by their code: in a set of another model the same
    // position holds another parameter.
    std::unordered_map<std::string, const SPrdPara_Entry*> byCode;
    // The table offers room for the capped number of entries, so both sets are cut to it. A
    // negative count would become a huge size in reserve, hence the lower bound of 0 there.
    const int otherCount = std::min(other.GetEntryCount(), kMaxComparedEntries);
    byCode.reserve(static_cast<std::size_t>(std::max(otherCount, 0)));
    // emplace keeps the first entry when a code occurs twice. The stored pointers lead into the
    // other set, which must live as long as this map.
    for (int i = 1; i <= otherCount; ++i)
        byCode.emplace(EntryCode(*other.GetEntry(i)), other.GetEntry(i));
    const int n = std::min(document.GetEntryCount(), kMaxComparedEntries);
    for (int i = 1; i <= n; ++i) {
        // One row is written for each entry, matched or not, so row r always belongs to entry r +
        // 1. FillResultList relies on this.
        CPrmChartHost::CompareRow& row = m_pRowTable[m_nRowsWritten];
        const SPrdPara_Entry& entry = *document.GetEntry(i);
        const auto match = byCode.find(EntryCode(entry));
        if (match == byCode.end()) {
            // An entry without a partner still takes its row, and its lines are cleared because
            // the table may hold texts of an earlier compare.
            row.result = CPrmDataSet::kNotComparable;
            row.line1.clear();
            row.line2.clear();
        } else {
            row.result = CPrmDataSet::CompareEntries(entry, *match->second, &row.line1, &row.line2);
        }
        ++m_nRowsWritten;
    }
    return m_nRowsWritten;
}

void CUieCmpExecDlg::FillResultList() {
    // Clearing and filling the list can change the current item; the flag keeps
    // OnCurrentRowChanged from acting on that.
    m_bFilling = true;
    m_nListed = 0;
    QTreeWidget* list = m_ui->c11029;
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    for (int r = 0; r < m_nRowsWritten; ++r) {
        const CPrmChartHost::CompareRow& row = m_pRowTable[r];
        if (row.result == CPrmDataSet::kNotComparable || row.result == CPrmDataSet::kSame)
            continue;
        ++m_nListed;
        // The first line holds the columns separated by tabs. Parts beyond the third are dropped,
        // and missing ones leave their column blank.
        const QStringList parts = row.line1.split(QLatin1Char('\t'));
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < 3 && c < parts.size(); ++c)
            item->setText(c, TrimmedRight(parts.at(c)));
        // Stores the entry number, not the list position: if table rows 0 and 4 differ, the two
        // items carry 1 and 5.
        item->setData(0, kEntryRole, r + 1);
        items.append(item);
    }
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
    // Lowered before setCurrentItem below, so that making the first row current already updates
    // the information window.
    m_bFilling = false;
    list->setFocus();
    if (list->topLevelItemCount() > 0) {
        const QList<QTreeWidgetItem*> selected = list->selectedItems();
        // NoUpdate makes the row current without selecting it.
        list->setCurrentItem(selected.isEmpty() ? list->topLevelItem(0) : selected.front(), 0,
                             QItemSelectionModel::NoUpdate);
    }
}

void CUieCmpExecDlg::OnCurrentRowChanged() {
    // The information window is served for sets of kind 0 and 1 only.
    if (m_bFilling || (m_nKind != 0 && m_nKind != 1))
        return;
    const QTreeWidgetItem* item = m_ui->c11029->currentItem();
    if (!item || !g_pPrmInfoDlg || !m_pDataSet)
        return;
    g_pPrmInfoDlg->Show(item->data(0, kEntryRole).toInt(), m_pDataSet);
}

// Here row counts the listed items from 0, not the rows of the compare table.
std::uint16_t CUieCmpExecDlg::FormatResultLine(int row, char* buffer, int capacity) const {
    if (!buffer || capacity < 1)
        return 0;
    // From here on the buffer holds a valid string, so a return of 0 leaves it empty rather than
    // undefined.
    buffer[0] = '\0';
    if (row < 0 || row >= m_nListed)
        return 0;
    const QTreeWidgetItem* item = m_ui->c11029->topLevelItem(row);
    if (!item)
        return 0;
    QString label = item->text(0);
    // Only the first colon of the label becomes a space: "A:B:C" is printed as "A B:C".
    if (const int colon = static_cast<int>(label.indexOf(QLatin1Char(':'))); colon >= 0)
        label[colon] = QLatin1Char(' ');
    const QString text = platform::checkedFormat(platform::resString(kPrintLineId),
                                                 {platform::FormatArg::text(label),
                                                  platform::FormatArg::text(item->text(1).trimmed()),
                                                  platform::FormatArg::text(item->text(2).trimmed())});
    cindral::CopyToBuffer(text.toStdString(), buffer, static_cast<std::size_t>(capacity));
    return buffer[0] != '\0' ? 1 : 0;
}
