// The drive monitor's alarm page in its sheet, offscreen, against simulated
// drives on a pseudo-terminal: entry 3 is station 1, an EtherCAT drive
// (QE600, model code 4970) with a current alarm and a history of three
// records put in verbatim.
#include "../app/ConnectionsFixture.h"

#include "DriveBreakDownMntPage.h"
#include "DriveMonitorPropSheet.h"
#include "EnglishPack.h"
#include "FileDialog.h"
#include "FileSizeLimit.h"
#include "FlexGrid.h"
#include "TestEnvironment.h"
#include "UnprivilegedUser.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <memory>

namespace {

using testsupport::MessageBoxRecorder;

constexpr int kStation = 1;

// Lays the words out low byte first from offset 0 and leaves the rest zero. At most 16 words fit
// into the 32 bytes; {200, 1, 0, 1} sets code, hours, an unused word and the time alone.
std::array<std::uint8_t, 32> RecordBytes(std::initializer_list<std::uint16_t> words) {
    std::array<std::uint8_t, 32> bytes{};
    int at = 0;
    for (const std::uint16_t w : words) {
        bytes[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(w & 0xFF);
        bytes[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(w >> 8);
        at += 2;
    }
    return bytes;
}

// SetUp starts the simulator, points the connection table and the port at it, and then gives the
// drive its alarm and records. The sheet is not made until a test calls Open, so a test can choose
// the poll period and change the drive beforehand.
struct AlarmPage : ::testing::Test {
    void SetUp() override {
        sim::SimulatorOptions options;
        options.stations = {{kStation, "QE600"}};
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        // An ASSERT inside a helper leaves that helper alone. The wrapper makes its failure end
        // the caller as well, which is why the tests wrap their calls to Open and the waits.
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{3, kStation, "Axis E"}}, 3));
        CConnectedSetData().setnState();
        ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator));
        // WaitUntilRead waits for the English name of this code, "Ecat lost link", so the two have
        // to be changed together.
        ASSERT_TRUE(simulator->SetCurrentAlarm(kStation, 50));
        // code, hours, -, time, values 1..7, value 8, count high/low, status
        ASSERT_TRUE(simulator->PutAlarmRecord(
            kStation, 1, RecordBytes({50, 120, 0, 0x8007, 8192, 4096, 0, 4096, 0, 0, 512, 9, 1, 2, 0x0101})));
        // Negative values are given as their raw words: 0xE000 is -8192, 0xF000 is -4096 and
        // 0xFE00 is -512. The two 0xFFFF words make a count of -1, and the status 0x0302 means
        // state 2 and mode 3.
        ASSERT_TRUE(simulator->PutAlarmRecord(kStation, 2,
                                              RecordBytes({57, 3, 0, 0x0010, 0xE000, 0, 8192, 0, 0xF000, 4096,
                                                           0xFE00, 65535, 0xFFFF, 0xFFFF, 0x0302})));
        // Code 200 has no name in either place. The time word 1 has bit 15 clear and so means one
        // second; the words left out are zero.
        ASSERT_TRUE(simulator->PutAlarmRecord(kStation, 3, RecordBytes({200, 1, 0, 1})));
    }
    // The sheet goes first because its poll worker uses the port, then the port is closed, and the
    // simulator at its other end goes last.
    void TearDown() override {
        sheet.reset();
        drivecall::ClosePort();
        simulator.reset();
    }

    // The sheet polling every `periodMs`, its first page shown.
    void Open(int periodMs = CDriveMonitorPropSheet::kPollPeriodMs) {
        sheet = std::make_unique<CDriveMonitorPropSheet>();
        sheet->CreateMonitor(periodMs);
        // The cast gives null when the sheet has another kind of page at this index, and the
        // ASSERT then stops the test before `page` is used.
        page = dynamic_cast<CDriveBreakDownMntPage*>(sheet->Page(CDriveMonitorPropSheet::kAlarmPage));
        ASSERT_NE(page, nullptr);
    }
    // The alarm tab clicked as a person does.
    void ShowAlarmTab() {
        QTabBar* bar = sheet->Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(CDriveMonitorPropSheet::kAlarmPage).center());
        ASSERT_EQ(sheet->Tabs()->currentIndex(), CDriveMonitorPropSheet::kAlarmPage);
    }
    // Waits until the first poll (of the first page) has ended.
    void WaitForFirstPoll() {
        // Both conditions are needed: the status text changes from "?" once a result is shown, and
        // the idle worker means that no poll is still on the bus.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return sheet->StatusText()->text() != QStringLiteral("?") && !sheet->IsWorkerRunning();
            },
            testsupport::kHungTestMs));
    }
    // Waits until the page shows the drive's current alarm.
    void WaitUntilRead() {
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return Label(2942) == "Ecat lost link"; }, testsupport::kHungTestMs))
            << Label(2942).toStdString();
    }
    // The usual start of a test that needs the drive's data on the page: open the sheet, go to the
    // alarm tab, wait for the current alarm.
    void OpenAndRead() {
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_NO_FATAL_FAILURE(ShowAlarmTab());
        ASSERT_NO_FATAL_FAILURE(WaitUntilRead());
    }
    // A missing control gives a text such as "<no c2942>", so a comparison fails with the
    // control's number in the message where a null pointer would crash.
    QString Label(int id) const {
        auto* label = page->findChild<QLabel*>(QStringLiteral("c%1").arg(id));
        return label ? label->text() : QStringLiteral("<no c%1>").arg(id);
    }
    QPushButton* Button(int id) const { return page->findChild<QPushButton*>(QStringLiteral("c%1").arg(id)); }
    // Keeps the order of the page's DetailLabels, which the tests rely on: state first, then mode,
    // values 1 to 8, count, and the record number last.
    QStringList DetailTexts() const {
        QStringList texts;
        for (QLabel* label : page->DetailLabels())
            texts << label->text();
        return texts;
    }
    // Clicks cell (row, 1) of the grid.
    void ClickRow(int row) {
        // The click goes to the viewport, which is the widget of a scrolling view that receives
        // the mouse, and not to the grid around it.
        CUieFlexGrid* grid = page->Grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(row, 1).center());
    }
    // The grid leaves the wheel to the page; a person's wheel over the grid
    // reaches the page.
    void Wheel(int notches) {
        // Negative notches turn the wheel towards the user and move the list down. Qt counts 120
        // for one notch, and each notch is sent as events of its own, so Wheel(-3) is three
        // separate turns.
        CUieFlexGrid* grid = page->Grid();
        for (int i = 0; i < std::abs(notches); ++i) {
            const QPoint delta(0, notches < 0 ? -120 : 120);
            const QPointF inGrid(grid->viewport()->width() / 2.0, grid->viewport()->height() / 2.0);
            QWheelEvent toGrid(inGrid, grid->viewport()->mapToGlobal(inGrid), {}, delta, Qt::NoButton, {},
                               Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &toGrid);
            // The grid must leave the event unaccepted; if it took the wheel for itself, a
            // person's turn would never reach the page.
            ASSERT_FALSE(toGrid.isAccepted());
            // The pass from the grid to the page is played by hand: a second event goes to the
            // page, at the grid's centre in the page's own coordinates.
            const QPointF inPage = grid->geometry().center();
            QWheelEvent toPage(inPage, page->mapToGlobal(inPage), {}, delta, Qt::NoButton, {},
                               Qt::NoScrollPhase, false);
            QApplication::sendEvent(page, &toPage);
        }
    }
    // Trial commands the drive got since `mark`, as "code=value".
    QStringList TrialsSince(std::uint64_t mark) const {
        QStringList trials;
        // A request with a negative trialCode is not a trial command, so polls that happen after
        // the mark are left out of the list.
        for (const sim::LoggedRequest& r : simulator->RequestLogSince(mark))
            if (r.trialCode >= 0)
                trials << QStringLiteral("%1=%2").arg(r.trialCode).arg(r.trialValue);
        return trials;
    }

    EnglishPack pack;
    testsupport::TempProgramFolder folder{false};
    // Records the boxes of the whole test, so a test that runs several commands has to compare
    // with the count it noted before.
    MessageBoxRecorder boxes;
    std::unique_ptr<sim::DriveSimulator> simulator;
    std::unique_ptr<CDriveMonitorPropSheet> sheet;
    // Belongs to `sheet`: null until Open has run, and not to be used after TearDown has dropped
    // the sheet.
    CDriveBreakDownMntPage* page = nullptr;
};

} // namespace

TEST_F(AlarmPage, InitialTextsAndGrid) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The drive already has alarm 50, but the page has not been read yet, so it shows its starting
    // texts.
    EXPECT_EQ(Label(2942), "No Alarm");
    EXPECT_EQ(Label(2943), "--");
    EXPECT_EQ(DetailTexts(), QStringList(12, QStringLiteral("--")));
    CUieFlexGrid* grid = page->Grid();
    // One title row and 20 records; row 1, the first record, is selected from the start.
    EXPECT_EQ(grid->GetRows(), 21);
    EXPECT_EQ(grid->GetCols(), 5);
    EXPECT_EQ(grid->GetRow(), 1);
    const char* titles[] = {"No.", "Alarm", "Details", "Hours", "Time"};
    // In twips. 350 twips are 23.3 pixels at 96 dpi; kept as 23 pixels they read back as 345,
    // which is why the check below allows 15 less.
    const int widths[] = {350, 1960, 560, 1050, 910};
    const int alignments[] = {7, 1, 4, 7, 7};
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(grid->GetTextMatrix(0, col), titles[col]) << col;
        // The designed widths are the least a column takes (kept in whole
        // pixels: 15 twips at 96 dpi).
        EXPECT_GE(grid->GetColWidth(col), widths[col] - 15) << col;
        EXPECT_EQ(grid->GetColAlignment(col), alignments[col]) << col;
    }
    for (int row = 1; row <= 20; ++row) {
        // The numbers are there before any read, while the names stay empty until the drive has
        // answered.
        EXPECT_EQ(grid->GetTextMatrix(row, 0), QString::number(row));
        EXPECT_EQ(grid->GetTextMatrix(row, 1), QString());
    }
}

// With a poll period far longer than the test waits, only the first
// activation's own poll can show the drive; the tab switch returns at once
// even while the drive is silent, the read running on the poll worker.
TEST_F(AlarmPage, FirstActivationReadsAtOnceOffTheGuiThread) {
    ASSERT_NO_FATAL_FAILURE(Open(60000));
    // The first page's own poll must be over before the drive goes silent; otherwise the running
    // worker seen below could be that poll and not the one asked for by the tab.
    ASSERT_NO_FATAL_FAILURE(WaitForFirstPoll());
    // The silent drive keeps the poll on the bus for long beside the steps
    // below, however slowly a loaded machine takes them.
    ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator, 3000));
    ASSERT_TRUE(simulator->SetOffline(kStation, true));
    ASSERT_NO_FATAL_FAILURE(ShowAlarmTab());
    // The tab switch has returned; the read is the worker's.
    EXPECT_TRUE(QTest::qWaitFor([this] { return sheet->IsWorkerRunning(); }, testsupport::kHungTestMs))
        << "the tab switch waited on the drive";
    // The GUI keeps handling events while the poll waits on the silent drive.
    bool ticked = false;
    // The timer can fire only if the event loop is free. The worker still running right after it
    // shows that both went on at the same time.
    QTimer::singleShot(20, [&ticked] { ticked = true; });
    EXPECT_TRUE(QTest::qWaitFor([&ticked] { return ticked; }, testsupport::kHungTestMs));
    EXPECT_TRUE(sheet->IsWorkerRunning());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sheet->IsWorkerRunning(); }, testsupport::kHungTestMs));
    // A poll that got no answer leaves the starting text in place.
    EXPECT_EQ(Label(2942), "No Alarm");

    // Once the drive answers, a second activation asks no poll of its own.
    ASSERT_TRUE(simulator->SetOffline(kStation, false));
    // From here the log must stay empty through both tab switches, to the other page and back. The
    // period of 60000 ms keeps the regular poll out of it.
    const std::uint64_t mark = simulator->LastRequest();
    sheet->Tabs()->setCurrentIndex(CDriveMonitorPropSheet::kIoPage);
    ASSERT_NO_FATAL_FAILURE(ShowAlarmTab());
    // A fixed wait, because there is no event to wait for when the point is that nothing is sent.
    QTest::qWait(500);
    EXPECT_TRUE(simulator->RequestLogSince(mark).empty());
}

TEST_F(AlarmPage, FirstActivationShowsTheDrive) {
    // The long period rules out the regular poll, so the text can come only from the read that the
    // first activation asks for.
    ASSERT_NO_FATAL_FAILURE(Open(60000));
    ASSERT_NO_FATAL_FAILURE(WaitForFirstPoll());
    ASSERT_NO_FATAL_FAILURE(ShowAlarmTab());
    ASSERT_NO_FATAL_FAILURE(WaitUntilRead());
}

// The first activation comes while the first page's poll still waits on the
// drive: the alarm page is read as soon as that poll ends, not a period later.
TEST_F(AlarmPage, FirstActivationDuringAPollReadsRightAfterIt) {
    ASSERT_NO_FATAL_FAILURE(Open(60000));
    ASSERT_NO_FATAL_FAILURE(WaitForFirstPoll());
    // The drive goes silent before the poll is asked for, so that the poll is still waiting when
    // the tab is clicked.
    ASSERT_TRUE(simulator->SetOffline(kStation, true));
    sheet->PollNow();
    ASSERT_TRUE(sheet->IsWorkerRunning());
    ASSERT_NO_FATAL_FAILURE(ShowAlarmTab());
    // Brought back after the click, so that the read following the held-up poll finds a drive that
    // answers.
    ASSERT_TRUE(simulator->SetOffline(kStation, false));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sheet->IsWorkerRunning(); }, testsupport::kHungTestMs));
    ASSERT_NO_FATAL_FAILURE(WaitUntilRead());
}

TEST_F(AlarmPage, CurrentAlarmGridAndDetails) {
    ASSERT_NO_FATAL_FAILURE(OpenAndRead());
    EXPECT_EQ(Label(2943), "AL50 Network link lost");
    CUieFlexGrid* grid = page->Grid();
    // The columns are 1 to 4, since column 0 holds the number. No record was put in fourth place,
    // so that row shows an all-zero record: code 0 and times of zero.
    const char* rows[][4] = {
        {"Ecat lost link", "AL50 Network link lost", "120 h", "7 h"},
        {"Esm change error", "AL57 Invalid network state change during motion", "3 h", "16 s"},
        {"Undefined", "--", "1 h", "1 s"},
        {"No Alarm", "AL00 No alarm", "0 h", "0 s"},
    };
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 4; ++col)
            EXPECT_EQ(grid->GetTextMatrix(row, col), rows[row - 1][col - 1]) << row << "," << col;
    EXPECT_EQ(grid->GetTextMatrix(20, 1), "No Alarm");
    // Record 1 in the control order: state, mode, values 1, 2, 3, 4, 5, 6, 7, 8, count, number.
    EXPECT_EQ(DetailTexts(), QStringList({"Servo on", "Speed control", "2000", "1000", "0", "150", "0", "0",
                                          "275", "9", "65538", "1"}));
    ClickRow(2);
    EXPECT_EQ(grid->GetRow(), 2);
    // The scaled values show the rounding: -8192 scales to -2000, and adding 0.5 before the
    // fraction is cut off gives -1999. The mode text is taken from the page itself, and the next
    // check requires it to differ from record 1's.
    EXPECT_EQ(DetailTexts(), QStringList({"Alarm", page->DetailLabels()[1]->text(), "-1999", "0", "2000", "0",
                                          "-149", "150", "-274", "65535", "-1", "2"}));
    EXPECT_NE(page->DetailLabels()[1]->text(), "Speed control");
    ClickRow(3);
    // The last detail is the record number and the first is the state; record 3 has a status word
    // of zero, which reads "Servo off".
    EXPECT_EQ(DetailTexts().back(), "3");
    EXPECT_EQ(DetailTexts().front(), "Servo off");
}

TEST_F(AlarmPage, WheelMovesTheTopRowByOneWithinTheRecords) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ShowAlarmTab());
    CUieFlexGrid* grid = page->Grid();
    // Room for less than one row, so the grid itself would let the top row
    // go to the last one.
    grid->resize(grid->width(), 30);
    // Lets the grid handle its new size before the top row is looked at.
    QApplication::processEvents();
    ASSERT_EQ(grid->GetTopRow(), 1);
    ASSERT_NO_FATAL_FAILURE(Wheel(-1));
    EXPECT_EQ(grid->GetTopRow(), 2);
    Wheel(-3);
    EXPECT_EQ(grid->GetTopRow(), 5);
    // 30 notches from row 5 would lead to row 35, but the last record is row 20. The two notches
    // back must then give 18, so the surplus turns are not kept.
    Wheel(-30);
    EXPECT_EQ(grid->GetTopRow(), 20);
    Wheel(2);
    EXPECT_EQ(grid->GetTopRow(), 18);
    // The other end: 40 notches up from row 18 stop at row 1, the first record.
    Wheel(40);
    EXPECT_EQ(grid->GetTopRow(), 1);
}

// The texts with a Chinese branch, on the page with the tests' Chinese pack:
// the initial current alarm, the built-in names and the hour and time units.
struct AlarmPageChinese : AlarmPage {
    void SetUp() override {
        // The base sets up first, with its English pack in force, and the Chinese pack is laid
        // over it before the sheet is made. TearDown goes the other way round, so the sheet is
        // gone before the Chinese pack is taken off.
        AlarmPage::SetUp();
        pack = std::make_unique<testsupport::LanguagePackScope>(true);
    }
    void TearDown() override {
        AlarmPage::TearDown();
        pack.reset();
    }
    // Hides the base's member of the same name, the English pack, which stays alive underneath. A
    // pointer, so that it can be created and dropped at a chosen moment.
    std::unique_ptr<testsupport::LanguagePackScope> pack;
};

TEST_F(AlarmPageChinese, InitialTextsGridAndDetailsInChinese) {
    // The long period keeps the regular poll out while the starting texts are checked.
    ASSERT_NO_FATAL_FAILURE(Open(60000));
    EXPECT_EQ(Label(2942).toStdString(), "无报警");
    EXPECT_EQ(Label(2943), "--");
    ASSERT_NO_FATAL_FAILURE(WaitForFirstPoll());
    ASSERT_NO_FATAL_FAILURE(ShowAlarmTab());
    // WaitUntilRead looks for the English name and would never succeed here, so the test waits for
    // the Chinese name itself.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Label(2942).toStdString() == "ECAT断线"; }, testsupport::kHungTestMs))
        << Label(2942).toStdString();
    CUieFlexGrid* grid = page->Grid();
    const char* rows[][3] = {
        {"ECAT断线", "120小时", "7小时"},
        {"动作中ESM跳转异常", "3小时", "16秒"},
        {"未定义", "1小时", "1秒"},
        {"无报警", "0小时", "0秒"},
    };
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(grid->GetTextMatrix(row, 1).toStdString(), rows[row - 1][0]) << row;
        EXPECT_EQ(grid->GetTextMatrix(row, 3).toStdString(), rows[row - 1][1]) << row;
        EXPECT_EQ(grid->GetTextMatrix(row, 4).toStdString(), rows[row - 1][2]) << row;
    }
    EXPECT_EQ(grid->GetTextMatrix(3, 2), "--");
    // Record 1 has state 1, hence the id 15001. The second check makes sure that the text is not
    // the English one, which comparing with the pack alone would not show.
    EXPECT_EQ(DetailTexts().front(), platform::resString(15001u));
    EXPECT_NE(DetailTexts().front(), "Servo on");
}

namespace {

// The alarm page in English and with the tests' Chinese pack.
struct AlarmGridTexts : AlarmPage, ::testing::WithParamInterface<bool> {
    // Built with the fixture, so the language is already in force during SetUp, unlike in
    // AlarmPageChinese, which adds its pack afterwards.
    testsupport::LanguagePackScope language{GetParam()};
};

} // namespace

// Every title and every text of a read history shows whole in its column,
// and no column is narrower than designed.
TEST_P(AlarmGridTexts, EveryTextShowsWholeInItsColumn) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ShowAlarmTab());
    CUieFlexGrid* grid = page->Grid();
    // Waits on a grid cell and not on the current alarm, whose text depends on the language. Cell
    // (2, 2) is empty until record 2 has been read.
    ASSERT_TRUE(
        QTest::qWaitFor([grid] { return !grid->GetTextMatrix(2, 2).isEmpty(); }, testsupport::kHungTestMs));
    ASSERT_NE(grid->GetTextMatrix(2, 2), "--") << "the record's library text is the long one";
    const int least[] = {350, 1960, 560, 1050, 910};
    const QFontMetrics metrics(grid->font());
    for (int col = 0; col < grid->GetCols(); ++col) {
        EXPECT_GE(grid->GetColWidth(col), least[col] - 15) << col;
        for (int row = 0; row < grid->GetRows(); ++row) {
            const QString text = grid->GetTextMatrix(row, col);
            // Strictly less, so a text that exactly fills its cell fails as well. Row 0 is
            // included, which covers the titles.
            EXPECT_LT(metrics.horizontalAdvance(text), grid->CellRect(row, col).width())
                << row << "," << col << " " << text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AlarmGridTexts, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // Gives the two runs readable endings, /English and /Chinese, in
                             // place of /0 and /1.
                             return param.param ? "Chinese" : "English";
                         });

namespace {

// One press of a command button: which button, how the user answers the question, how the drive
// behaves, and what must follow. `code` is the trial code the drive should receive with the value
// 1.
struct CommandCase {
    const char* what;
    int button;
    int code;
    QMessageBox::StandardButton answer;
    bool refused;        // the drive refuses the command
    bool silent;         // the drive does not answer
    bool sent;           // the command reaches the drive
    const char* failure; // the failure message, or null
};

} // namespace

TEST_F(AlarmPage, ResetAndClearCommands) {
    // Kept in variables for the whole test because the table stores bare pointers into these
    // strings.
    const std::string resetFailed = "The alarm could not be reset. Remove its cause and try again.";
    const std::string clearFailed = "The alarm history could not be cleared. Please try again.";
    const CommandCase cases[] = {
        {"reset OK", 13450, 23, QMessageBox::Ok, false, false, true, nullptr},
        {"reset Cancel", 13450, 23, QMessageBox::Cancel, false, false, false, nullptr},
        {"reset refused", 13450, 23, QMessageBox::Ok, true, false, true, resetFailed.c_str()},
        {"reset silent", 13450, 23, QMessageBox::Ok, false, true, true, resetFailed.c_str()},
        {"clear OK", 13451, 35, QMessageBox::Ok, false, false, true, nullptr},
        {"clear Cancel", 13451, 35, QMessageBox::Cancel, false, false, false, nullptr},
        {"clear refused", 13451, 35, QMessageBox::Ok, true, false, true, clearFailed.c_str()},
        {"clear silent", 13451, 35, QMessageBox::Ok, false, true, true, clearFailed.c_str()},
    };
    ASSERT_NO_FATAL_FAILURE(OpenAndRead());
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case: 0 lifts a refusal left by the case before, and any other number
        // makes the drive refuse this code.
        ASSERT_TRUE(simulator->RefuseTrialCode(kStation, c.code, c.refused ? 0x802D : 0));
        ASSERT_TRUE(simulator->SetOffline(kStation, c.silent));
        // Waits until no poll is running, so that the command does not have to share the bus with
        // a poll begun before the drive was changed.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !sheet->IsWorkerRunning(); }, testsupport::kHungTestMs));
        const std::size_t before = boxes.Boxes().size();
        // Queued before the click, because the question is asked and answered while the click is
        // still being handled.
        boxes.QueueAnswer(c.answer);
        const std::uint64_t mark = simulator->LastRequest();
        QPushButton* button = Button(c.button);
        ASSERT_NE(button, nullptr);
        button->setFocus();
        // The focus starts on another button, so finding it on the clicked one afterwards is a
        // result of the click.
        Button(13452)->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_GE(boxes.Boxes().size(), before + 1);
        const platform::MessageBoxRequest& question = boxes.Boxes()[before];
        EXPECT_EQ(question.icon, QMessageBox::Question);
        EXPECT_EQ(question.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(question.text, platform::resString(c.code == 23 ? 13455 : 13456));
        // What a silent drive heard is not checked. For those rows `sent` matters only for the
        // focus check further down.
        if (!c.silent) {
            // One command, which the link asks once more when its reply
            // was lost or came late.
            const QStringList heard = TrialsSince(mark);
            const QString command = QStringLiteral("%1=1").arg(c.code);
            // Equal numbers mean that no trial command other than the expected one, such as
            // "23=1", was among those received.
            EXPECT_EQ(heard.count(command), heard.size()) << heard.join(' ').toStdString();
            EXPECT_TRUE(c.sent ? heard.size() == 1 || heard.size() == 2 : heard.empty()) << heard.size();
        }
        if (c.failure) {
            // The failure message is the second box after the question; without a failure the
            // question must stay the only one.
            ASSERT_EQ(boxes.Boxes().size(), before + 2);
            EXPECT_EQ(boxes.Boxes()[before + 1].text.toStdString(), c.failure);
        } else {
            EXPECT_EQ(boxes.Boxes().size(), before + 1);
        }
        if (c.sent) {
            EXPECT_EQ(QApplication::focusWidget(), button);
        }
        // By the time the click returns the command must be over, whether it was carried out,
        // refused, unanswered or cancelled.
        EXPECT_FALSE(page->IsCommandRunning());
    }
    // The last case left the drive silent; the polls that the next checks wait for need it to
    // answer again.
    ASSERT_TRUE(simulator->SetOffline(kStation, false));
    ASSERT_TRUE(simulator->RefuseTrialCode(kStation, 35, 0));
    // The drive carried out the reset and the clear: the next polls show it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Label(2942) == "No Alarm"; }, testsupport::kHungTestMs))
        << Label(2942).toStdString();
    // The row changes because the history was cleared: a record of zeros has code 0, which is
    // named "No Alarm".
    EXPECT_TRUE(QTest::qWaitFor([this] { return page->Grid()->GetTextMatrix(1, 1) == "No Alarm"; },
                                testsupport::kHungTestMs));
}

namespace {

// Answers the file dialog with `path` and notes the proposed name, so a test saves without a
// dialog on the screen. `path` is built from `dir`, which must stay declared before it.
struct CsvExport : AlarmPage {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("alarms.csv"));
    QString proposedName;
    platform::FileDialogAnswerer previous;

    void SetUp() override {
        AlarmPage::SetUp();
        // Reads `path` at the moment of the request, so a test can change it after SetUp. It holds
        // a pointer to the fixture, so TearDown has to take it out again.
        previous = platform::setFileDialogAnswerer([this](const platform::FileDialogRequest& request) {
            proposedName = request.fileName;
            return path;
        });
    }
    void TearDown() override {
        // Removed before the fixture goes away. The chmod that follows gives the folder its write
        // permission back, so the temporary folder can be deleted.
        platform::setFileDialogAnswerer(previous);
        ::chmod(dir.path().toLocal8Bit().constData(), 0700);
        AlarmPage::TearDown();
    }
    void Save() { QTest::mouseClick(Button(13452), Qt::LeftButton); }
    void WriteOld() const {
        // The file is closed when the function returns, so its text is on disk before a test saves
        // over it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old file\r\n");
    }
};

} // namespace

TEST_F(CsvExport, WritesTheHoldersRecords) {
    ASSERT_NO_FATAL_FAILURE(OpenAndRead());
    Save();
    // The proposed name is this Chinese text although the English pack is loaded, so it does not
    // follow the language.
    EXPECT_EQ(proposedName, QString::fromUtf8("报警历史"));
    EXPECT_TRUE(boxes.Boxes().empty());
    const std::string header = platform::resString(10819).toStdString();
    // The header string brings its own line end, so none is added here. The text stops within
    // record 2, just before its mode.
    std::string expected =
        header + "1,Ecat lost link,AL50 Network link lost,120 h,7 h,Servo on,Speed control,"
                 "2000,1000,0,150,0,0,275,9,65538\r\n"
                 "2,Esm change error,AL57 Invalid network state change during motion,3 h,16 s,Alarm,";
    const std::string bytes = testsupport::ReadFile(path.toStdString());
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    // Starting the search text with a line end makes sure that "3," is the beginning of a line and
    // not the end of some number.
    EXPECT_NE(bytes.find("\r\n3,Undefined,--,1 h,1 s,Servo off,Position control,0,0,0,0,0,0,0,0,0\r\n"),
              std::string::npos);
    const std::string last =
        "\r\n20,No Alarm,AL00 No alarm,0 h,0 s,Servo off,Position control,0,0,0,0,0,0,0,0,0\r\n";
    // Guards the subtraction below: with a shorter file the unsigned difference would wrap round
    // and substr would throw.
    ASSERT_GT(bytes.size(), last.size());
    EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
}

TEST_F(CsvExport, BeforeAnyReadTheRecordsAreZero) {
    // The alarm tab is never opened and the period is long, so the page has read nothing when its
    // records are saved.
    ASSERT_NO_FATAL_FAILURE(Open(60000));
    Save();
    const std::string bytes = testsupport::ReadFile(path.toStdString());
    // rfind with position 0 can match at the start alone, so this checks that the file begins with
    // the header.
    EXPECT_EQ(bytes.rfind(platform::resString(10819).toStdString(), 0), 0u);
    EXPECT_NE(
        bytes.find("\r\n1,No Alarm,AL00 No alarm,0 h,0 s,Servo off,Position control,0,0,0,0,0,0,0,0,0\r\n"),
        std::string::npos);
}

TEST_F(CsvExport, CancelledNameWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // An empty name is what a cancelled file dialog returns.
    path.clear();
    Save();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(CsvExport, ReadOnlyFolderShowsTheOpenErrorAndKeepsTheOldFile) {
    ASSERT_NO_FATAL_FAILURE(OpenAndRead());
    ASSERT_NO_FATAL_FAILURE(WriteOld());
    // Done after the old file is in place and before the save, so the folder refuses new files
    // while the old one can still be read.
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0555), 0);
    {
        // Root would get past the folder's permission bits, so the click runs as an ordinary user,
        // for the length of this block alone.
        const testsupport::AsUnprivilegedUser user;
        Save();
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("The file could not be opened."));
    EXPECT_EQ(testsupport::ReadFile(path.toStdString()), "old file\r\n");
}

TEST_F(CsvExport, FailingWriteShowsTheSaveErrorAndKeepsTheOldFile) {
    ASSERT_NO_FATAL_FAILURE(OpenAndRead());
    ASSERT_NO_FATAL_FAILURE(WriteOld());
    {
        // The 17 records of zeros alone take more than 1300 bytes, so the export passes 512 and
        // fails while writing. The old file was written before the limit applied.
        const testsupport::FileSizeLimit limit(512);
        ASSERT_TRUE(limit.Active());
        Save();
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("The file could not be saved."));
    EXPECT_EQ(testsupport::ReadFile(path.toStdString()), "old file\r\n");
    // The old file alone may remain in the folder, with no half-written helper file beside it,
    // hidden or not.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("alarms.csv")});
}
