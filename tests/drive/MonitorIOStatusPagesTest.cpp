// The drive monitor's I/O terminal pages and drive status page in the
// program against simulated drives on a pseudo-terminal: station 1 a QS700
// (8 inputs / 5 outputs) as entry 3, station 5 a QS800 (16/16) as entry 4.
// mbpoll, an independent master, writes the assignments the pages must
// follow and reads back what the status page wrote to P1.24.
#include "AlarmTexts.h"
#include "Beep.h"
#include "CommandIds.h"
#include "ConnectedSetData.h"
#include "ConnectionsFixture.h"
#include "DMInterfacePropertyPage.h"
#include "DriveMonitorPropSheet.h"
#include "EnglishPack.h"
#include "Link.h"
#include "MainFrame.h"
#include "MbpollRun.h"
#include "Mnt2DocTemplate.h"
#include "Monitor2View.h"
#include "MonitorPages.h"
#include "PollCycle.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <climits>
#include <optional>

namespace {

constexpr int k85 = 1; // QS700
constexpr int k16 = 5; // QS800

// EIControls=4 is below the 8 inputs of the QS700, so the 8/5 page has rows that must stay empty.
// EOControls is not set, and output rows are shown all the same.
const char* const kServoType = "[IOMonitorItem]\nEIControls=4\nEIValName3=Forward limit\n"
                               "EIValName7=Emergency stop\nEIValName55=Edit permit\nEOValName75=Ready\n"
                               "EOValName76=No alarm\n";

// Register of P<group>.<number> (docs/link-protocol.md 4.1).
int RegisterOf(int group, int number) {
    // A parameter takes two registers and a block of 99 starts every 256. P3.01 has index 199,
    // which is block 2 and remainder 1, so register 0x4000 + 512 + 2 = 0x4202; P1.24 is 0x4030.
    // Number 99 falls on the start of the next block: P1.99 is 0x4100.
    const int index = 99 * (group - 1) + number;
    return 0x4000 + 256 * (index / 99) + 2 * (index % 99);
}

// The usual order in a test is to write parameters with Mbpoll and set inputs on the simulator,
// start the program with Open, let WaitPolls bring the display up to date, and then read labels by
// page index and control number.
struct MonitorPagesTest : ::testing::Test {
    void SetUp() override {
        sim::SimulatorOptions options;
        options.stations = {{k85, "QS700"}, {k16, "QS800"}};
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        std::string ini = "[FileSerive]\nInitialDialog=0\n[Connect]\nConnectionCheck=0\n[INIFILE]\n";
        // Ten servo types all lead to t.ini in both languages, so the names and counts do not
        // depend on the type a drive reports.
        for (int i = 0; i < 10; ++i)
            ini += "IniFile" + std::to_string(i) + "_ENG=t.ini\nIniFile" + std::to_string(i) + "=t.ini\n";
        folder.WriteFile("BrenloSRV.ini", ini);
        folder.WriteFile("t.ini", kServoType);
        // An ASSERT inside the helper leaves just the helper; the wrapper stops SetUp as well.
        ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator));
    }
    void TearDown() override {
        // The program goes first, while its port and drives still exist, then the port, then the
        // simulator at its other end. The write button test has already called ExitInstance by
        // this point, so it runs twice there.
        theApp.ExitInstance();
        // ChineseTextsOnTheEightFivePage switches the pack without a scope object, so the English
        // one is put back here for the tests that follow.
        testsupport::UseEnglishPack();
        drivecall::ClosePort();
        simulator.reset();
    }

    // mbpoll writes (or, without a value, reads) one 32-bit parameter; it takes
    // the line for its run, so no window may poll meanwhile.
    linktest::MbpollRun Mbpoll(int station, int group, int number, const std::string& value = "") {
        // Gives up this process's hold on the line before mbpoll opens the same pseudo-terminal.
        // Call this before Open or after ExitInstance.
        drivecall::ClosePort();
        auto run = linktest::Mbpoll(simulator->PortPath(),
                                    "-a " + std::to_string(station) + " -t 4:int -B -r " +
                                        std::to_string(RegisterOf(group, number)),
                                    value);
        // The function returns a value, so a failed run is recorded without ending the test; its
        // output is added to explain the failure.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run;
    }

    // The window on entry `entry`, the program started with the real pages.
    CDriveMonitorPropSheet* Open(int entry) {
        // Both drives are in the table in every test, and `entry` chooses the one the window
        // starts on: 3 for the QS700, 4 for the QS800.
        EXPECT_NO_FATAL_FAILURE(WriteConnectionTable({{3, k85, "Axis A"}, {4, k16, "Axis B"}}, entry));
        CConnectedSetData().setnState();
        // The template has to be registered before InitInstance and the command below, as it is
        // what supplies the real pages when the monitor opens.
        theApp.AddDocTemplate(MakeMnt2DocTemplate(CreateMonitorPages));
        EXPECT_TRUE(theApp.InitInstance({}));
        frame = theApp.GetMainWnd();
        EXPECT_TRUE(testsupport::RunCommand(*frame, cmd::DriveMonitor));
        auto* view = qobject_cast<CMonitor2View*>(frame->GetActiveView());
        EXPECT_NE(view, nullptr);
        // Null tells the caller that no monitor view opened, which is why the tests assert the
        // result before using it.
        return view ? view->Sheet() : nullptr;
    }
    // Counts polls applied after the call, since the spy is created here. The default is two
    // because the first may have been read before the change a test has just made; the second
    // shows the new state. False means the time limit passed.
    static bool WaitPolls(CDriveMonitorPropSheet* sheet, int count = 2) {
        QSignalSpy applied(&sheet->PollCycle(), &CUiePollCycle::PollApplied);
        return QTest::qWaitFor([&] { return applied.count() >= count; }, testsupport::kHungTestMs);
    }
    static void ClickTab(CDriveMonitorPropSheet* sheet, int index) {
        QTabBar* bar = sheet->Tabs()->tabBar();
        // Clicks the middle of the tab as a user would, so the page change goes through the tab
        // bar's own handling.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    static QString Text(CDriveMonitorPropSheet* sheet, int page, int control) {
        // Labels are found by the object name c<number>. A missing one fails the test and reads as
        // empty, so a check for an empty text cannot pass unnoticed on a wrong number.
        auto* label = sheet->Page(page)->findChild<QLabel*>(QStringLiteral("c%1").arg(control));
        EXPECT_NE(label, nullptr) << control;
        return label ? label->text() : QString();
    }
    static bool Active(CDriveMonitorPropSheet* sheet, int page, int control) {
        auto* label = sheet->Page(page)->findChild<QLabel*>(QStringLiteral("c%1").arg(control));
        EXPECT_NE(label, nullptr) << control;
        // A lit row is recognised by comparing its picture with the active bitmap. The static is
        // filled on the first call because a QPixmap needs the application object to exist.
        static const QImage active = QPixmap(QStringLiteral(":/bitmaps/10386.png")).toImage();
        return label && label->pixmap().toImage() == active;
    }

    testsupport::TempProgramFolder folder{false};
    std::unique_ptr<sim::DriveSimulator> simulator;
    // Belongs to the program, not to the fixture; set by Open and never deleted here.
    CMainFrame* frame = nullptr;
};

TEST_F(MonitorPagesTest, EightFivePageFollowsTheAssignmentsAndInputs) {
    testsupport::EnglishPack pack;
    // Rows 1 and 3 hold the same function with opposite contacts, 107 and 7, so a contact shown on
    // the wrong row would be caught.
    Mbpoll(k85, 3, 1, "107");
    Mbpoll(k85, 3, 2, "3");
    Mbpoll(k85, 3, 3, "7");
    Mbpoll(k85, 3, 51, "76");
    Mbpoll(k85, 3, 52, "175");
    // 0x1E sets bits 1 to 4 and leaves bit 0 clear, so row 1 must be off. Input 5 is on to test
    // the row just past EIControls.
    ASSERT_TRUE(simulator->SetInputs(k85, 0x1E)); // inputs 2..5
    CDriveMonitorPropSheet* sheet = Open(3);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitPolls(sheet));
    // Row n of this page has its level at 12100 + n, its name at 12140 + n and its contact at
    // 12160 + n; outputs use 12180, 12220 and 12240 in the same way.
    EXPECT_EQ(Text(sheet, 0, 12141), QString("Emergency stop"));
    EXPECT_EQ(Text(sheet, 0, 12161), QString("OPEN"));
    EXPECT_EQ(Text(sheet, 0, 12142), QString("Forward limit"));
    EXPECT_EQ(Text(sheet, 0, 12162), QString("OPEN"));
    EXPECT_EQ(Text(sheet, 0, 12143), QString("Emergency stop"));
    EXPECT_EQ(Text(sheet, 0, 12163), QString("CLOSE"));
    EXPECT_FALSE(Active(sheet, 0, 12101));
    EXPECT_TRUE(Active(sheet, 0, 12102));
    EXPECT_TRUE(Active(sheet, 0, 12104));
    // EIControls = 4: row 5 stays inactive and empty though its input is on.
    EXPECT_FALSE(Active(sheet, 0, 12105));
    EXPECT_EQ(Text(sheet, 0, 12145), QString());
    EXPECT_EQ(Text(sheet, 0, 12165), QString());
    // Output 1 "no alarm" is on and a closed contact; output 2 inverted ready.
    EXPECT_EQ(Text(sheet, 0, 12221), QString("No alarm"));
    EXPECT_EQ(Text(sheet, 0, 12241), QString("CLOSE"));
    EXPECT_TRUE(Active(sheet, 0, 12181));
    EXPECT_EQ(Text(sheet, 0, 12222), QString("Ready"));
    EXPECT_EQ(Text(sheet, 0, 12242), QString("CLOSE"));

    // The read: the levels, then P3.01×8, then P3.51×8.
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(WaitPolls(sheet, 1));
    std::vector<std::string> steps;
    // Keeps the servo requests and the reads of registers 0x4000 to 0x7FFF, in the order they were
    // sent; other traffic is left out of the comparison.
    for (const sim::LoggedRequest& r : simulator->RequestLogSince(mark)) {
        if (r.access >= 0)
            steps.push_back("servo " + std::to_string(r.access) + "/" + std::to_string(r.area) + "/" +
                            std::to_string(r.item));
        else if (r.function == 0x03 && r.startRegister >= 0x4000 && r.startRegister < 0x8000)
            steps.push_back("read " + std::to_string(r.startRegister) + "×" +
                            std::to_string(r.registerCount));
    }
    // Eight parameters of two registers give the ×16 in both reads.
    const std::vector<std::string> want = {"servo 82/2/18",
                                           "read " + std::to_string(RegisterOf(3, 1)) + "×16",
                                           "read " + std::to_string(RegisterOf(3, 51)) + "×16"};
    // The length is asserted first so that begin() + 3 is valid. Later steps are ignored, as the
    // log may already run into the next poll.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 3), want);
}

TEST_F(MonitorPagesTest, SixteenPageFollowsItsOwnAssignmentsAndLayout) {
    testsupport::EnglishPack pack;
    // On this drive the inputs start at P3.09 and the outputs at P3.56, so input 16 is P3.24 and
    // output 16 is P3.71.
    Mbpoll(k16, 3, 9, "103");  // input 1
    Mbpoll(k16, 3, 71, "175"); // output 16: inverted ready, off while ready
    Mbpoll(k16, 3, 24, "55");  // input 16, edit permit: written last, as it locks writes while off
    ASSERT_TRUE(simulator->SetInputs(k16, 0x8000)); // input 16
    CDriveMonitorPropSheet* sheet = Open(4);
    ASSERT_NE(sheet, nullptr);
    ClickTab(sheet, 1);
    // Two polls are waited for after the click, since the first may still have been made for the
    // page shown before.
    ASSERT_TRUE(WaitPolls(sheet));
    EXPECT_EQ(Text(sheet, 1, 12141), QString("Forward limit"));
    EXPECT_FALSE(Active(sheet, 1, 12101));
    EXPECT_EQ(Text(sheet, 1, 12156), QString("Edit permit"));
    EXPECT_TRUE(Active(sheet, 1, 12116));
    // Output 6 is "no alarm" (76) as shipped: on.
    EXPECT_EQ(Text(sheet, 1, 12226), QString("No alarm"));
    EXPECT_TRUE(Active(sheet, 1, 12191));
    EXPECT_EQ(Text(sheet, 1, 12236), QString("Ready"));
    // Every row is filled on this page, whatever EIControls says.
    EXPECT_EQ(Text(sheet, 1, 2926), QString("Undefined")); // input 13
}

TEST_F(MonitorPagesTest, RefusedIOReadFailsAndKeepsTheDisplay) {
    testsupport::EnglishPack pack;
    Mbpoll(k85, 3, 2, "3");
    ASSERT_TRUE(simulator->SetInputs(k85, 0x02));
    CDriveMonitorPropSheet* sheet = Open(3);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitPolls(sheet));
    ASSERT_TRUE(Active(sheet, 0, 12102));
    ASSERT_TRUE(simulator->RefuseServoArea(k85, 2, 0x8005));
    // The input goes off while reads are refused, so the drive and the kept display now disagree;
    // a lit row 2 can come from nothing but the last good poll.
    ASSERT_TRUE(simulator->SetInputs(k85, 0x00));
    const std::uint64_t mark = simulator->LastRequest();
    // PollApplied also comes for a poll that failed, otherwise this wait would time out.
    ASSERT_TRUE(WaitPolls(sheet, 2));
    EXPECT_TRUE(Active(sheet, 0, 12102)) << "a refusal shown as levels";
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14421u));
    // Nothing after the refused read but the close: no assignment read.
    for (const sim::LoggedRequest& r : simulator->RequestLogSince(mark))
        EXPECT_FALSE(r.function == 0x03 && r.startRegister >= 0x4000 && r.startRegister < 0x8000);
    // Code 0 lifts the refusal. The row then goes dark and the status text changes, so one failed
    // read does not stop later polls.
    ASSERT_TRUE(simulator->RefuseServoArea(k85, 2, 0));
    ASSERT_TRUE(WaitPolls(sheet, 2));
    EXPECT_FALSE(Active(sheet, 0, 12102));
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14422u));
}

TEST_F(MonitorPagesTest, StatusPageShowsScaledValuesAndTheAlarmText) {
    testsupport::EnglishPack pack;
    // Each item has its own scale and number of decimals: raw 4096 shows as 1000, 8192 as 300.00
    // and 256 as 1.0.
    ASSERT_TRUE(simulator->PinMonitorSlot(k85, 0, 4096)); // item 0, offset 3
    ASSERT_TRUE(simulator->PinMonitorSlot(k85, 2, 8192)); // item 2, offset 11
    ASSERT_TRUE(simulator->PinMonitorSlot(k85, 13, 256)); // item 13, offset 55
    ASSERT_TRUE(simulator->SetCurrentAlarm(k85, 22));
    CDriveMonitorPropSheet* sheet = Open(3);
    ASSERT_NE(sheet, nullptr);
    ClickTab(sheet, 2);
    ASSERT_TRUE(WaitPolls(sheet));
    EXPECT_EQ(Text(sheet, 2, 2885), QString("1000"));
    EXPECT_EQ(Text(sheet, 2, 2887), QString("300.00"));
    EXPECT_EQ(Text(sheet, 2, 2898), QString("1.0"));
    char text[cindral::kAlarmNameBytes] = {};
    // The expected text is asked for at run time, so the test follows the alarm table in use.
    // Alarm 100 below must show dashes, not the text left from alarm 22.
    ASSERT_EQ(getAlarmName(0, 22, text), 0);
    EXPECT_EQ(Text(sheet, 2, 11027), QString::fromUtf8(text));
    ASSERT_TRUE(simulator->SetCurrentAlarm(k85, 100));
    ASSERT_TRUE(WaitPolls(sheet));
    EXPECT_EQ(Text(sheet, 2, 11027), QString("--"));
}

TEST_F(MonitorPagesTest, WriteButtonSendsOnlyAWholeNumberTheBoxHoldsToP124) {
    testsupport::EnglishPack pack;
    testsupport::MessageBoxRecorder boxes;
    // The drive is given 555 so that the box's starting 0 is clearly not a value read from it.
    Mbpoll(k85, 1, 24, "555");
    CDriveMonitorPropSheet* sheet = Open(3);
    ASSERT_NE(sheet, nullptr);
    ClickTab(sheet, 2);
    ASSERT_TRUE(WaitPolls(sheet, 1));
    auto* box = sheet->Page(2)->findChild<QLineEdit*>("c3106");
    auto* write = sheet->Page(2)->findChild<QPushButton*>("c3005");
    ASSERT_TRUE(box && write);
    EXPECT_EQ(box->text(), QString("0"));
    struct Case {
        const char* typed;
        std::optional<std::int32_t> written; // as the request log shows the write; none: refused with a beep
        bool fails = false;
    };
    // Blanks around the number and a plus sign are accepted; letters, a fraction, an empty box and
    // a number beyond 32 bits are not. The lowest 32-bit value passes the page's check and is
    // sent, so its failure comes from the drive.
    const Case cases[] = {
        {"abc", std::nullopt},
        {"  -42x", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"99999999999", std::nullopt}, // beyond what the parameter holds
        {" -42 ", -42},
        {"+7", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN, true}, // below P1.24's range: the drive refuses it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->clear();
        QTest::keyClicks(box, c.typed);
        // Log position, box count and beep count are taken just before the click, so what follows
        // is measured for this case alone. The log is read with no wait, so the write must be
        // finished when the click returns.
        const std::uint64_t mark = simulator->LastRequest();
        const std::size_t before = boxes.Boxes().size();
        const std::uint64_t beeps = platform::beepCount();
        QTest::mouseClick(write, Qt::LeftButton);
        std::vector<std::vector<std::int32_t>> written;
        for (const sim::LoggedRequest& r : simulator->RequestLogSince(mark))
            if (r.paramGroup == 1 && r.paramNumber == 24)
                written.push_back(r.paramValues);
        if (!c.written) {
            EXPECT_TRUE(written.empty()) << "nothing is sent";
            EXPECT_EQ(platform::beepCount() - beeps, 1u);
            EXPECT_EQ(box->text(), QString::fromUtf8(c.typed)) << "the box keeps what was typed";
            EXPECT_EQ(boxes.Boxes().size(), before);
            continue;
        }
        // Exactly one write with one value is expected. Success shows no message box, while a
        // refusal by the drive adds one.
        EXPECT_EQ(written, std::vector<std::vector<std::int32_t>>{{*c.written}});
        ASSERT_EQ(boxes.Boxes().size(), before + (c.fails ? 1 : 0));
        if (c.fails) {
            EXPECT_EQ(boxes.Boxes().back().text, QStringLiteral("Switching failed!"));
        }
    }
    // A drive that does not answer fails the same way, in the user's language.
    ASSERT_TRUE(simulator->SetOffline(k85, true));
    box->setText(QStringLiteral("1"));
    for (const auto& [chinese, text] :
         {std::pair{false, "Switching failed!"}, std::pair{true, "切换失败！"}}) {
        testsupport::LanguagePackScope language(chinese);
        QTest::mouseClick(write, Qt::LeftButton);
        EXPECT_EQ(boxes.Boxes().back().text, QString::fromUtf8(text));
    }
    // One box from the refused lowest value and two from the offline drive, one for each language.
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    ASSERT_TRUE(simulator->SetOffline(k85, false));

    // The drive holds what the page wrote last with success.
    theApp.ExitInstance();
    // The program has been closed so that mbpoll can have the line. The refused lowest value and
    // the 1 sent while offline left no trace, so the drive still holds the last accepted number.
    const auto run = Mbpoll(k85, 1, 24);
    EXPECT_EQ(run.values.begin() != run.values.end() ? run.values.begin()->second : "", "2147483647");
}

TEST_F(MonitorPagesTest, ChineseTextsOnTheEightFivePage) {
    Mbpoll(k85, 3, 1, "7");
    // Code 9 has no name in the servo type's section, so row 2 shows the word for undefined; its
    // contact is open, while code 7 in row 1 is closed.
    Mbpoll(k85, 3, 2, "9");
    // The pack has to be in place before Open, because the program loads its texts as it starts.
    testsupport::UseChinesePack(); // the program loads the tests' Chinese pack
    CDriveMonitorPropSheet* sheet = Open(3);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitPolls(sheet));
    EXPECT_EQ(Text(sheet, 0, 12161), QString::fromUtf8("常闭"));
    EXPECT_EQ(Text(sheet, 0, 12142), QString::fromUtf8("未定义"));
    EXPECT_EQ(Text(sheet, 0, 12162), QString::fromUtf8("常开"));
}

} // namespace
