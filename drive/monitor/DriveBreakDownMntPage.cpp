/*
 * Shows the drive's current alarm and alarm history, and sends the reset and clear commands. A
 * poll reads over a copy of the holder's data; ShowRead stores that copy back and then refills the
 * current alarm, the grid and the details. Selecting a row and saving the CSV both work from the
 * records already in the holder. Grid row r shows record r - 1, because row 0 holds the titles.
 * OnInitDialog must run before the first read is shown, since it gives the grid its rows and
 * columns.
 */
#include "DriveBreakDownMntPage.h"

#include "AlarmHistoryCsv.h"
#include "AlarmNames.h"
#include "FlexGrid.h"
#include "GetTrialData.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "TovrelApp.h"
#include "WaitCursor.h"
#include "ui_D12290.h"

#include <QFile>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// One row more than there are records, for the title row.
constexpr int kGridRows = kAlarmHistoryRecords + 1;
constexpr int kGridCols = 5;
// The five column titles are consecutive strings, 13470 to 13474.
constexpr unsigned kColumnTitleBase = 13470;
// Widths in units of 14 twips, and alignments (right, left, centre, right,
// right; all vertically centred).
constexpr int kColumnWidths[kGridCols] = {25, 140, 40, 75, 65};
constexpr int kTwipsPerWidthUnit = 14;
constexpr int kColumnAlignments[kGridCols] = {7, 1, 4, 7, 7};

constexpr unsigned kResetQuestionId = 13455;
constexpr unsigned kClearQuestionId = 13456;
constexpr unsigned kResetFailedId = 19402;
constexpr unsigned kCsvHeaderId = 10819;
constexpr int kResetAlarmCode = 23;
constexpr int kClearHistoryCode = 35;

const char* const kNoValue = "--";

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

CDriveBreakDownMntPage::CDriveBreakDownMntPage(CMonitorPageHost* owner, QWidget* parent)
    : CDMInterfacePropertyPage(owner, kTemplateId, parent), m_ui(std::make_unique<Ui::D12290>()) {
    m_ui->setupUi(this);
    connect(m_ui->c11029, &CUieFlexGrid::RowColChange, this, &CDriveBreakDownMntPage::ShowDetail);
    connect(m_ui->c13450, &QPushButton::clicked, this, &CDriveBreakDownMntPage::OnResetAlarm);
    connect(m_ui->c13451, &QPushButton::clicked, this, &CDriveBreakDownMntPage::OnClearHistory);
    connect(m_ui->c13452, &QPushButton::clicked, this, &CDriveBreakDownMntPage::OnSaveCsv);
}

CDriveBreakDownMntPage::~CDriveBreakDownMntPage() = default;

CUieFlexGrid* CDriveBreakDownMntPage::Grid() const {
    return m_ui->c11029;
}

// ShowDetail pairs these labels with its texts by position, so both lists must keep the same
// order. The control numbers are not in sequence: c2935 comes before c2934, and c2941 before
// c2940.
std::array<QLabel*, CDriveBreakDownMntPage::kDetailFields> CDriveBreakDownMntPage::DetailLabels() const {
    return {m_ui->c2931, m_ui->c2932, m_ui->c2933, m_ui->c2935, m_ui->c2934, m_ui->c2941,
            m_ui->c2940, m_ui->c2939, m_ui->c2936, m_ui->c2937, m_ui->c2938, m_ui->c2944};
}

// Can be called while a read is running; ShowRead keeps the value stored here rather than the one
// in the read's copy.
void CDriveBreakDownMntPage::SetDriveType(int driveType) {
    m_holder.data().driveType = driveType;
}

void CDriveBreakDownMntPage::OnInitDialog() {
    CDMInterfacePropertyPage::OnInitDialog();
    // The base call above must come first, because it sets the holder's station that is copied
    // here.
    m_holder.data().station = m_holder.Station();
    m_ui->c2942->setText(platform::langText("No Alarm", "无报警"));
    m_ui->c2943->setText(Utf8(kNoValue));
    SetUpGrid();
    // Done after SetUpGrid, because moving the grid's current cell can trigger ShowDetail, which
    // would fill these labels from records not yet read.
    for (QLabel* label : DetailLabels())
        label->setText(Utf8(kNoValue));
}

void CDriveBreakDownMntPage::SetUpGrid() {
    CUieFlexGrid* grid = Grid();
    grid->SetCols(kGridCols);
    grid->SetRows(kGridRows);
    // SetText writes to the current cell, so row 0 is made current here and the column inside the
    // loop.
    grid->SetRow(0);
    for (int col = 0; col < kGridCols; ++col) {
        grid->SetCol(col);
        grid->SetText(platform::resString(kColumnTitleBase + static_cast<unsigned>(col)));
        grid->SetColAlignment(col, kColumnAlignments[col]);
    }
    for (int row = 1; row < kGridRows; ++row)
        grid->SetTextMatrix(row, 0, QString::number(row));
    FitColumns();
    // Leaves the first record selected. On row 0 ShowDetail would return at once and the details
    // would stay at "--".
    grid->SetRow(1);
}

void CDriveBreakDownMntPage::FitColumns() {
    // A column is never narrower than its widest text, so a long alarm name
    // or title shows whole; the designed width is the least it takes.
    CUieFlexGrid* grid = Grid();
    // For column 1 the least width is 14 × 140 = 1960 twips; a wider text raises it. The width is
    // worked out anew on each call, so a column can also shrink back when a long name goes.
    for (int col = 0; col < kGridCols; ++col)
        grid->SetColWidth(col, std::max(kTwipsPerWidthUnit * kColumnWidths[col], grid->GetColTextWidth(col)));
}

bool CDriveBreakDownMntPage::OnSetActive() {
    if (!m_activated) {
        // The first look at the page shows the drive at once, read by the
        // poll worker like every later poll.
        m_activated = true;
        // This has an effect only if the sheet already names this page as its active one.
        RequestRefreshNow();
    }
    return CDMInterfacePropertyPage::OnSetActive();
}

CDMInterfacePropertyPage::PageRead CDriveBreakDownMntPage::MakeRead() {
    // The show step captures the page itself; the base calls it only after finding the page still
    // alive.
    return ReadOverCopy(m_holder.data(), &CDMBreakDownData::Read,
                        [this](short result, const CDMBreakDownData::Data& data) { ShowRead(result, data); });
}

void CDriveBreakDownMntPage::ShowRead(short result, const CDMBreakDownData::Data& data) {
    // What the read got is kept even when a later step failed: the export
    // writes what the holder has.
    const int driveType = m_holder.data().driveType;
    m_holder.data() = data;
    // The copy carries the drive type from the start of the poll. If that was 3 and SetDriveType
    // has stored 5 since then, the 5 is put back here.
    m_holder.data().driveType = driveType;
    // After a failed read the current alarm and the grid keep their last texts, while the holder
    // already has the new data. Selecting another row then shows details from that newer data.
    if (result != 0)
        return;
    const AlarmNames current = LookupAlarmNames(data.modelCode, data.CurrentAlarmCode());
    m_ui->c2942->setText(current.builtIn);
    m_ui->c2943->setText(current.library);
    const int row = Grid()->GetRow();
    if (row >= 1 && row <= kAlarmHistoryRecords)
        ShowRows();
    ShowDetail();
}

void CDriveBreakDownMntPage::ShowRows() {
    CUieFlexGrid* grid = Grid();
    const CDMBreakDownData::Data& data = m_holder.data();
    for (int row = 1; row <= kAlarmHistoryRecords; ++row) {
        const SAlarmHistoryRec& record = data.records[static_cast<std::size_t>(row - 1)];
        const AlarmNames names = LookupAlarmNames(data.modelCode, record.alarmCode);
        grid->SetTextMatrix(row, 1, names.builtIn);
        grid->SetTextMatrix(row, 2, names.library);
        grid->SetTextMatrix(row, 3, AlarmHourText(record));
        grid->SetTextMatrix(row, 4, AlarmTimeText(record));
    }
    // Comes after the rows are filled, because the widths depend on the texts now in the columns.
    FitColumns();
}

// Runs both when the grid's current cell changes and after a successful read, so the details
// follow the selection as well as new data.
void CDriveBreakDownMntPage::ShowDetail() {
    const int row = Grid()->GetRow();
    if (row < 1 || row > kAlarmHistoryRecords)
        return;
    const SAlarmHistoryRec& record = m_holder.data().records[static_cast<std::size_t>(row - 1)];
    // The order is that of DetailLabels. The last text is the grid row, which is also the record's
    // number counted from 1.
    const QString texts[kDetailFields] = {
        AlarmStateText(record),
        AlarmModeText(record),
        QString::number(AlarmRecordedValue(record, 1)),
        QString::number(AlarmRecordedValue(record, 2)),
        QString::number(AlarmRecordedValue(record, 3)),
        QString::number(AlarmRecordedValue(record, 4)),
        QString::number(AlarmRecordedValue(record, 5)),
        QString::number(AlarmRecordedValue(record, 6)),
        QString::number(AlarmRecordedValue(record, 7)),
        QString::number(AlarmRecordedValue(record, 8)),
        QString::number(AlarmRecordCount(record)),
        QString::number(row),
    };
    const auto labels = DetailLabels();
    for (int i = 0; i < kDetailFields; ++i)
        labels[static_cast<std::size_t>(i)]->setText(texts[i]);
}

void CDriveBreakDownMntPage::wheelEvent(QWheelEvent* event) {
    CUieFlexGrid* grid = Grid();
    const int top = grid->GetTopRow();
    // One event moves one row, whatever the size of its delta. The top row is kept from 1 to
    // kAlarmHistoryRecords, so the title row does not become the scrolled top row.
    grid->SetTopRow(event->angleDelta().y() < 0 ? std::min(top + 1, kAlarmHistoryRecords)
                                                : std::max(top - 1, 1));
    event->accept();
}

bool CDriveBreakDownMntPage::RunAlarmCommand(unsigned questionId, int code, QPushButton* button) {
    // Cancel returns true because the callers show their failure message on false.
    if (ShowMessageText(platform::resString(questionId), QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Question) != QMessageBox::Ok)
        return true;
    // Taken after the question is answered and captured by value, because the command runs on a
    // worker and must not ask the page.
    const int station = CurrentStation();
    return RunPageCommand([station, code] { return SendTrialCommandTo(station, code, 1); }, button) == 0;
}

// Nothing after the command uses a page member, because the page may have been destroyed while the
// drive was asked.
void CDriveBreakDownMntPage::OnResetAlarm() {
    if (!RunAlarmCommand(kResetQuestionId, kResetAlarmCode, m_ui->c13450))
        ShowInfoMessage(kResetFailedId);
}

void CDriveBreakDownMntPage::OnClearHistory() {
    if (!RunAlarmCommand(kClearQuestionId, kClearHistoryCode, m_ui->c13451))
        ShowInfoMessageText(platform::langText("The alarm history could not be cleared. Please try again.",
                                               "报警历史初始化失败，请重试"));
}

void CDriveBreakDownMntPage::OnSaveCsv() {
    const QString name = theApp.PromptCsvFileName();
    if (name.isEmpty())
        return;
    // Taken after the file name is chosen, so the export holds what the holder has at that moment,
    // with no new read of the drive.
    const CDMBreakDownData::Data& data = m_holder.data();
    const std::string bytes =
        AlarmHistoryCsvBytes(platform::resString(kCsvHeaderId), data.records, data.modelCode);
    AlarmCsvSaveResult saved = AlarmCsvSaveResult::kNotSaved;
    {
        // The inner block ends the wait cursor before a message box can open.
        CUieWaitCursor wait;
        saved = SaveAlarmHistoryCsv(QFile::encodeName(name).toStdString(), bytes);
    }
    if (saved == AlarmCsvSaveResult::kNotOpened)
        ShowInfoMessageText(platform::langText("The file could not be opened.", "文件打开错误"));
    else if (saved == AlarmCsvSaveResult::kNotSaved)
        ShowInfoMessageText(platform::langText("The file could not be saved.", "文件保存错误"));
}
