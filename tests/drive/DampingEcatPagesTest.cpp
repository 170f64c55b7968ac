// The damping-learning and EtherCAT pages in the drive monitor of the
// program, offscreen, against simulated drives on a pseudo-terminal: entry 3
// is station 1, an EtherCAT drive (QE600); entry 4 station 2, a drive of
// another family (QA100). The pages are reached by clicking their tabs and
// driven through their buttons, radios and boxes.
#include "Beep.h"
#include "CommandCodes.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "ConnectionsFixture.h"
#include "DocTemplate.h"
#include "DriveDampingMntPage.h"
#include "DriveEcatMntPage.h"
#include "DriveMonitorPropSheet.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "MbpollRun.h"
#include "Mnt2DocTemplate.h"
#include "Monitor2View.h"
#include "PollCycle.h"
#include "ProgramFixture.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

using testsupport::MessageBoxRecorder;
using testsupport::RunCommand;
using testsupport::TypeInto;

namespace {

// Both numbers are used twice: as the addresses the simulated drives answer to and as the stations
// in the connection table, so entry and drive match only while both sides use these constants.
constexpr int kEcatStation = 1;
constexpr int kOtherStation = 2;
// Handed to mbpoll in decimal: 0x409A becomes 16538. The same number is the key under which the
// value is looked up in mbpoll's result.
constexpr int kP177Register = 0x409A; // docs/link-protocol.md 4.1

// The fixture behind each test here. DampingPage and EcatPage are aliases of it, so they differ in
// suite name and not in setup. Begin does the preparation, Open brings up one page, and the
// remaining helpers read controls or the simulator's request log.
struct MonitorPagesTest : ProgramFixture {
    MonitorPagesTest() : ProgramFixture(true) {}
    // A fatal assertion leaves just the function it stands in. The wrapper repeats the stop at
    // each level, so a failed Begin ends the test before its body runs.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Begin(false)); }
    // The order matters: the simulated line, the ini files, the connection table and the language
    // are all in place before StartProgram, so the program starts up with them. The language is a
    // parameter because it has to be settled by then.
    void Begin(bool chinese) {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine(
            {{kEcatStation, "QE600"}, {kOtherStation, "QA100"}}, simulator, 300));
        // IniFile0_ENG and IniFile0 both name Servo0.ini, so the step names come from one file
        // whichever of the two keys is used.
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[ServoType]\nNumOfServo=1\n"
                                          "[INIFILE]\nIniFile0_ENG=Servo0.ini\nIniFile0=Servo0.ini\n");
        // Seven names, Step0 to Step6, in agreement with NumOfLearningStep. Each carries its own
        // number, so a displayed name tells which key it was taken from.
        std::string names = "[DampingMonitorItem]\nNumOfLearningStep=7\n";
        for (int d = 0; d < 7; ++d)
            names += "Step" + std::to_string(d) + "=Step name " + std::to_string(d) + "\n";
        folder.WriteFile("Servo0.ini", names);
        ASSERT_NO_FATAL_FAILURE(
            WriteConnectionTable({{3, kEcatStation, "Axis E"}, {4, kOtherStation, "Axis A"}}, 3));
        CConnectedSetData().setnState();
        // Comes before StartProgram, so that the window titles, headers and texts are created with
        // the Chinese pack already chosen.
        if (chinese)
            testsupport::UseChinesePack();
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeMnt2DocTemplate()));
    }

    // Opens the monitor with its command, clicks the page's tab and waits
    // for a poll of that page.
    CDriveMonitorPropSheet* Open(int pageIndex) {
        // The checks here are EXPECT and not ASSERT because gtest's fatal assertions need a void
        // function. Callers therefore test the returned pointer with ASSERT_NE before using it.
        EXPECT_TRUE(RunCommand(*frame, cmd::DriveMonitor));
        auto* view = qobject_cast<CMonitor2View*>(frame->GetActiveView());
        EXPECT_NE(view, nullptr);
        // Without the monitor view there is no sheet to ask for. The null return lets the caller
        // stop instead of crashing on the next line.
        if (!view)
            return nullptr;
        CDriveMonitorPropSheet* sheet = view->Sheet();
        QTabBar* bar = sheet->Tabs()->tabBar();
        // The click position is relative to the tab bar, as is tabRect. Clicking there takes the
        // user's route to the page, and the check below confirms that the click hit the intended
        // tab.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pageIndex).center());
        EXPECT_EQ(sheet->Tabs()->currentIndex(), pageIndex);
        EXPECT_TRUE(WaitPolls(sheet, 1));
        return sheet;
    }
    // Looks for a label first and then for an edit box of that object name. A name found as
    // neither records a non-fatal failure and yields an empty string, so a misspelt name inside a
    // qWaitFor condition fails repeatedly until the wait runs out.
    static std::string TextOf(QWidget* page, const char* name) {
        if (auto* label = page->findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text().toStdString();
        if (auto* box = page->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return box->text().toStdString();
        ADD_FAILURE() << "no text control " << name;
        return {};
    }
    // Flattens the top-level items to "column 0|column 1" so a whole list can be compared at once.
    // The separator row has a single space in column 0 and nothing in column 1, hence the " |" in
    // the expected lists.
    static std::vector<std::string> Rows(QTreeWidget* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(
                (list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1)).toStdString());
        return rows;
    }
    // The P1.77 writes the simulator heard since `from`.
    std::vector<int> LearningWrites(std::uint64_t from) const {
        // Values are collected in the order of the log, so comparing the vector checks both how
        // many requests there were and what they carried. Using at(0) makes a matching request
        // without values throw instead of slipping through.
        std::vector<int> values;
        for (const sim::LoggedRequest& r : simulator->RequestLogSince(from))
            if (r.paramGroup == 1 && r.paramNumber == 77)
                values.push_back(r.paramValues.at(0));
        return values;
    }
    // Adds the comparison result as 0 or 1 for each logged request. The station is part of the
    // condition so that traffic to one drive can be told from traffic to the other.
    int EcatRequests(std::uint64_t from, int station) const {
        int count = 0;
        for (const sim::LoggedRequest& r : simulator->RequestLogSince(from))
            count += r.command == drivecall::kEthercatMonitor && r.station == station;
        return count;
    }
};

using DampingPage = MonitorPagesTest;
using EcatPage = MonitorPagesTest;

// Replaces SetUp completely, so Begin runs once, with Chinese, and the base's English start does
// not happen first.
struct EcatPageChinese : MonitorPagesTest {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Begin(true)); }
};

} // namespace

// The displayed name lies one below the drive's step number: step 2 shows "Step name 1" and step 1
// shows "Step name 0".
TEST_F(DampingPage, ShowsTheLearningSteps) {
    // Set before the page is opened, so the values are already there for its first poll.
    ASSERT_TRUE(simulator->SetDampingStatus(kEcatStation, 2, 40, 1500));
    CDriveMonitorPropSheet* sheet = Open(CDriveMonitorPropSheet::kDampingPage);
    ASSERT_NE(sheet, nullptr);
    QWidget* page = sheet->Page(CDriveMonitorPropSheet::kDampingPage);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return TextOf(page, "c2991") == "Step name 1"; }, testsupport::kHungTestMs));
    EXPECT_EQ(TextOf(page, "c2992"), "40");
    EXPECT_EQ(TextOf(page, "c2993"), "1500");

    // Step 0 and step 6 are the idle state: name 5 without a measured value.
    for (int step : {0, 6}) {
        // The 7 marks the new state: once c2992 shows it, a poll has brought this status in. The
        // third value stays at 1500 on purpose, so the "--" below comes from the step and not from
        // a missing number.
        ASSERT_TRUE(simulator->SetDampingStatus(kEcatStation, step, 7, 1500));
        ASSERT_TRUE(QTest::qWaitFor([&] { return TextOf(page, "c2992") == "7"; }, testsupport::kHungTestMs))
            << step;
        EXPECT_EQ(TextOf(page, "c2991"), "Step name 5");
        EXPECT_EQ(TextOf(page, "c2993"), "--");
        // Moves the display away from 7 before the next round. Otherwise the wait for "7" in the
        // step 6 round would be met at once by what step 0 had left, and the checks would look at
        // old text. It also leaves "Step name 0" for the check after the loop.
        ASSERT_TRUE(simulator->SetDampingStatus(kEcatStation, 1, 8, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return TextOf(page, "c2991") == "Step name 0"; },
                                    testsupport::kHungTestMs));
    }

    // The names were read once: a changed file shows only in a new window.
    ASSERT_TRUE(WriteModelIniString("DampingMonitorItem", "Step0", "Changed", 0));
    // Gives a page that reread the file time to show "Changed". The drive is still at step 1, so
    // the name on display is the one whose key was altered.
    ASSERT_TRUE(WaitPolls(sheet, 2));
    EXPECT_EQ(TextOf(page, "c2991"), "Step name 0");
}

// Each case clicks a button, answers the question and compares the simulator's log and the message
// boxes. The last part reads the result back from the drive by a separate program.
TEST_F(DampingPage, LearningCommands) {
    CDriveMonitorPropSheet* sheet = Open(CDriveMonitorPropSheet::kDampingPage);
    ASSERT_NE(sheet, nullptr);
    QWidget* page = sheet->Page(CDriveMonitorPropSheet::kDampingPage);
    auto* start = Control<QPushButton>(page, "c2988");
    auto* stop = Control<QPushButton>(page, "c2989");
    // An empty `writes` means that no P1.77 request may appear, as after Cancel, and an empty
    // `failure` means that the question is the sole box. `silent` has a default, so just the last
    // row needs to give it.
    const struct {
        const char* what;
        QPushButton* button;
        QMessageBox::StandardButton answer;
        bool lacking; // the drive does not take P1.77
        std::vector<int> writes;
        QString question;
        QString failure;
        bool silent = false;
    } cases[] = {
        {"start, OK", start, QMessageBox::Ok, false, {1}, platform::resString(15050), {}},
        {"stop, OK", stop, QMessageBox::Ok, false, {0}, platform::resString(15051), {}},
        {"start, Cancel", start, QMessageBox::Cancel, false, {}, platform::resString(15050), {}},
        {"stop, Cancel", stop, QMessageBox::Cancel, false, {}, platform::resString(15051), {}},
        {"start, the drive fails",
         start,
         QMessageBox::Ok,
         true,
         {1},
         platform::resString(15050),
         platform::resString(15052)},
        {"start, the drive is silent",
         start,
         QMessageBox::Ok,
         false,
         {},
         platform::resString(15050),
         platform::resString(15052),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both conditions are set in every round, also to false, so a refusing or silent drive
        // from one case does not carry over into the next.
        ASSERT_TRUE(simulator->LackParam(kEcatStation, 1, 77, c.lacking));
        ASSERT_TRUE(simulator->SetOffline(kEcatStation, c.silent));
        MessageBoxRecorder boxes;
        // The answer has to be queued before the click, because the question is opened and
        // answered while mouseClick is still running. The checks after the click do not wait
        // either: the whole command has to be finished when it returns.
        boxes.QueueAnswer(c.answer);
        // Taken right before the click, so the writes of earlier cases are left out of the
        // comparison.
        const std::uint64_t from = simulator->LastRequest();
        QTest::mouseClick(c.button, Qt::LeftButton);
        // With the drive offline the log is not compared. That case rests on the boxes alone, the
        // question followed by the failure text, and its empty `writes` is not checked.
        if (!c.silent) {
            EXPECT_EQ(LearningWrites(from), c.writes);
        }
        // Fatal, because the next lines index the first box. The count check further down is not
        // fatal, which is why the second box is indexed behind its own size test.
        ASSERT_GE(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.question);
        EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Question);
        EXPECT_EQ(boxes.Boxes().size(), c.failure.isEmpty() ? 1u : 2u);
        if (!c.failure.isEmpty() && boxes.Boxes().size() == 2) {
            EXPECT_EQ(boxes.Boxes()[1].text, c.failure);
        }
        // The focus is expected on the start button after either command, also when stop was the
        // button clicked.
        EXPECT_EQ(QApplication::focusWidget(), start);
    }
    // The last case left the drive offline. It has to answer again before the closing write and
    // the outside read.
    ASSERT_TRUE(simulator->LackParam(kEcatStation, 1, 77, false));
    ASSERT_TRUE(simulator->SetOffline(kEcatStation, false));

    // An independent master reads what the page wrote.
    {
        // The one box is the question; a failed write would add a second. The last value the drive
        // accepted before this was the 0 of "stop, OK", so the 1 read at the end comes from this
        // click.
        MessageBoxRecorder boxes;
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
    }
    // The QPointer turns null when the window is destroyed. Waiting for that before closing the
    // port keeps the page from polling while mbpoll has the line. The sheet, the page and the
    // buttons must not be used from here on.
    QPointer<QWidget> window = frame->GetActiveView()->Frame();
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, testsupport::kHungTestMs));
    drivecall::ClosePort();
    // "4:int" reads holding registers as a 32-bit integer and -B puts the high word first, so the
    // count of 1 is one value spread over two registers.
    const linktest::MbpollRun run = linktest::Mbpoll(
        simulator->PortPath(),
        "-a " + std::to_string(kEcatStation) + " -t 4:int -B -r " + std::to_string(kP177Register) + " -c 1",
        "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.values.at(kP177Register), "1") << run.output;
}

// The state is taken from the low four bits: 0x12 gives 2, which is Pre-Operation in EtherCAT, and
// the 0x10 bit does not disturb the text. The second number appears converted in c3164: 16 gives
// 1000 and 1 gives 62, which fits 62.5 a unit with the fraction dropped.
TEST_F(EcatPage, InitialBoxesAndStatusDisplay) {
    ASSERT_TRUE(simulator->SetEthercatStatus(kEcatStation, 0x12, 16, 7));
    CDriveMonitorPropSheet* sheet = Open(CDriveMonitorPropSheet::kEcatPage);
    ASSERT_NE(sheet, nullptr);
    QWidget* page = sheet->Page(CDriveMonitorPropSheet::kEcatPage);
    // These are the values the page starts with, not polled ones, so they are checked without
    // waiting.
    EXPECT_EQ(TextOf(page, "c11907"), "0x6041");
    EXPECT_EQ(TextOf(page, "c11908"), "0");
    EXPECT_EQ(TextOf(page, "c11909"), "0");
    // c2631 is the decimal choice; c2632, used in later tests, is the hexadecimal one.
    EXPECT_TRUE(Control<QRadioButton>(page, "c2631")->isChecked());

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return TextOf(page, "c3160") == "Pre-Operation"; }, testsupport::kHungTestMs));
    EXPECT_EQ(TextOf(page, "c3164"), "1000");
    EXPECT_EQ(TextOf(page, "c3165"), "7");
    EXPECT_EQ(TextOf(page, "c3161"), "Cyclic Sync Position"); // the drive's mode 8
    EXPECT_EQ(TextOf(page, "c3162"), "SWITCH_ON_DISABLED");
    EXPECT_EQ(TextOf(page, "c3163"), "Servo OFF");
    ASSERT_TRUE(simulator->SetEthercatStatus(kEcatStation, 8, 1, 0));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return TextOf(page, "c3160") == "Operation"; }, testsupport::kHungTestMs));
    EXPECT_EQ(TextOf(page, "c3164"), "62");

    auto* rx = Control<QTreeWidget>(page, "c3166");
    auto* tx = Control<QTreeWidget>(page, "c3167");
    EXPECT_EQ(rx->headerItem()->text(0), "RxPDO Mapping Data");
    EXPECT_EQ(rx->headerItem()->text(1), "RxPDO Size");
    EXPECT_EQ(tx->headerItem()->text(0), "TxPDO Mapping Data");
    EXPECT_EQ(tx->headerItem()->text(1), "TxPDO Size");
    EXPECT_EQ(rx->columnWidth(0), 200);
    // The second column follows the width of the list: with the first fixed at 200, the two
    // together stay 85 pixels short of the contents.
    EXPECT_EQ(rx->columnWidth(1), rx->contentsRect().width() - 285);
    EXPECT_EQ(rx->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(EcatPage, ListsRebuiltOnlyWhenSomethingChanged) {
    // 0x1600 and 0x1A00 keep the simulator's own mappings and just 0x1601 is given one. Two RxPDO
    // objects against one TxPDO object show that each list follows its own assignment.
    ASSERT_TRUE(simulator->SetEthercatAssignments(kEcatStation, {0x1600, 0x1601}, {0x1A00}));
    ASSERT_TRUE(simulator->SetEthercatMapping(kEcatStation, 0x1601, {0x60FF0020}));
    CDriveMonitorPropSheet* sheet = Open(CDriveMonitorPropSheet::kEcatPage);
    ASSERT_NE(sheet, nullptr);
    auto* page = static_cast<CDriveEcatMntPage*>(sheet->Page(CDriveMonitorPropSheet::kEcatPage));
    auto* rx = Control<QTreeWidget>(page, "c3166");
    auto* tx = Control<QTreeWidget>(page, "c3167");
    // The wait looks at the Rx list alone, yet the Tx list is compared right after it, so one
    // rebuild has to fill both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rx->topLevelItemCount() > 0; }, testsupport::kHungTestMs));
    // A mapping entry holds the object index in its upper 16 bits, then the subindex, then the
    // length in bits in the lowest byte. 0x60400010 is thus 0x10 = 16 bits and 0x607A0020 is 0x20
    // = 32 bits, which makes the total of 48 for two entries.
    EXPECT_EQ(Rows(rx), (std::vector<std::string>{"Mapping 1: 0x1600, Total:2|48[Bits]",
                                                  "    0x60400010|16[Bits]", "    0x607A0020|32[Bits]", " |",
                                                  "Mapping 2: 0x1601, Total:1|32[Bits]",
                                                  "    0x60FF0020|32[Bits]", " |"}));
    EXPECT_EQ(Rows(tx),
              (std::vector<std::string>{"Mapping 1: 0x1A00, Total:2|48[Bits]", "    0x60410010|16[Bits]",
                                        "    0x60640020|32[Bits]", " |"}));
    EXPECT_EQ(rx->topLevelItem(0)->textAlignment(1), int(Qt::AlignRight | Qt::AlignVCenter));

    // A person selects an entry row; the same data polled again leaves the
    // lists, and the selection, alone.
    const int rebuilds = page->ListRebuilds();
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // tree widget itself. Item 2 is the 0x607A0020 row. Its selection would be lost if the rows
    // were cleared and added again.
    const QRect row = rx->visualItemRect(rx->topLevelItem(2));
    QTest::mouseClick(rx->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(rx->topLevelItem(2)->isSelected());
    ASSERT_TRUE(WaitPolls(sheet, 3));
    EXPECT_EQ(page->ListRebuilds(), rebuilds);
    EXPECT_TRUE(rx->topLevelItem(2)->isSelected());

    // A changed mapping rebuilds both.
    ASSERT_TRUE(simulator->SetEthercatMapping(kEcatStation, 0x1A00, {0x60410010}));
    // Dropping one entry takes the Tx list from four rows to three: heading, entry and separator.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tx->topLevelItemCount() == 3; }, testsupport::kHungTestMs));
    // Exactly one more rebuild for one change, even though polls kept arriving during the wait.
    EXPECT_EQ(page->ListRebuilds(), rebuilds + 1);
    EXPECT_EQ(Rows(tx), (std::vector<std::string>{"Mapping 1: 0x1A00, Total:1|16[Bits]",
                                                  "    0x60410010|16[Bits]", " |"}));

    // A mapping object beyond 0x1603 is listed empty and never asked for.
    ASSERT_TRUE(simulator->SetEthercatAssignments(kEcatStation, {0x1604}, {}));
    // Two rows are the heading and the separator with no entries between them. The Tx list has no
    // assignment at all and so gets not even a heading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rx->topLevelItemCount() == 2; }, testsupport::kHungTestMs));
    EXPECT_EQ(Rows(rx), (std::vector<std::string>{"Mapping 1: 0x1604, Total:0|0[Bits]", " |"}));
    EXPECT_EQ(tx->topLevelItemCount(), 0);
    const std::uint64_t from = simulator->LastRequest();
    ASSERT_TRUE(WaitPolls(sheet, 2));
    // A read of 0x1604 would raise the count above one per poll. The exact number also depends on
    // taking the count as soon as two polls are done.
    EXPECT_EQ(EcatRequests(from, kEcatStation), 2); // the status block of each poll, nothing else
}

TEST_F(EcatPage, RefusedMappingReadKeepsItsRecordAndShowsNothing) {
    // With no TxPDO assigned, the RxPDO mapping is the last read of each poll. Its four rows are
    // the record that the later steps expect to be kept.
    ASSERT_TRUE(simulator->SetEthercatAssignments(kEcatStation, {0x1600}, {}));
    CDriveMonitorPropSheet* sheet = Open(CDriveMonitorPropSheet::kEcatPage);
    ASSERT_NE(sheet, nullptr);
    QWidget* page = sheet->Page(CDriveMonitorPropSheet::kEcatPage);
    auto* rx = Control<QTreeWidget>(page, "c3166");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rx->topLevelItemCount() == 4; }, testsupport::kHungTestMs));

    // The drive refuses mapping object 0x1602, the last read: the poll
    // fails (string 14421) and shows nothing.
    ASSERT_TRUE(simulator->SetEthercatStatus(kEcatStation, 4, 16, 0));
    ASSERT_TRUE(simulator->SetEthercatAssignments(kEcatStation, {0x1602}, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->StatusText()->text() == platform::resString(14421); },
                                testsupport::kHungTestMs));
    // Lets further failing polls go by, so the old display has to survive repeated failures and
    // not just the first.
    ASSERT_TRUE(WaitPolls(sheet, 2));
    EXPECT_EQ(TextOf(page, "c3160"), "Operation");
    EXPECT_EQ(rx->topLevelItemCount(), 4);

    // Once a later read succeeds, the kept record shows under the new index.
    ASSERT_TRUE(simulator->SetEthercatAssignments(kEcatStation, {0x1602}, {0x1A00}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return TextOf(page, "c3160") == "Safe-Operation"; }, testsupport::kHungTestMs));
    EXPECT_EQ(Rows(rx),
              (std::vector<std::string>{"Mapping 1: 0x1602, Total:2|48[Bits]", "    0x60400010|16[Bits]",
                                        "    0x607A0020|32[Bits]", " |"}));
}

TEST_F(EcatPage, DriveOfAnotherFamilyLeavesThePage) {
    CDriveMonitorPropSheet* sheet = Open(CDriveMonitorPropSheet::kEcatPage);
    ASSERT_NE(sheet, nullptr);
    QWidget* page = sheet->Page(CDriveMonitorPropSheet::kEcatPage);
    auto* rx = Control<QTreeWidget>(page, "c3166");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return TextOf(page, "c3160") == "Operation"; }, testsupport::kHungTestMs));
    // The display must be filled before the switch; otherwise the unchanged values at the end
    // would show nothing.
    ASSERT_EQ(rx->topLevelItemCount(), 4);

    ChooseEntry(sheet->ConnectionCombo(), QStringLiteral("No. 4"));
    // Taken after the choice, so requests from before the switch are not counted.
    const std::uint64_t from = simulator->LastRequest();
    ASSERT_TRUE(WaitPolls(sheet, 2));
    // Makes the zero below meaningful: station 2 has to have been polled in this span, just
    // without any EtherCAT request.
    bool polledOther = false;
    for (const sim::LoggedRequest& r : simulator->RequestLogSince(from))
        polledOther = polledOther || r.station == kOtherStation;
    ASSERT_TRUE(polledOther);
    EXPECT_EQ(EcatRequests(from, kOtherStation), 0);
    // The status line tells the user why nothing new arrives, while state, number and list keep
    // what the first drive had delivered.
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14422));
    EXPECT_EQ(TextOf(page, "c3160"), "Operation");
    EXPECT_EQ(TextOf(page, "c3164"), "1000");
    EXPECT_EQ(rx->topLevelItemCount(), 4);
}

TEST_F(EcatPage, ObjectReadAndWriteInBothNotations) {
    CDriveMonitorPropSheet* sheet = Open(CDriveMonitorPropSheet::kEcatPage);
    ASSERT_NE(sheet, nullptr);
    QWidget* page = sheet->Page(CDriveMonitorPropSheet::kEcatPage);
    auto* index = Control<QLineEdit>(page, "c11907");
    auto* sub = Control<QLineEdit>(page, "c11908");
    auto* value = Control<QLineEdit>(page, "c11909");
    auto* read = Control<QPushButton>(page, "c2986");
    auto* write = Control<QPushButton>(page, "c2987");
    auto* hex = Control<QRadioButton>(page, "c2632");

    // The status word, 0x6041 as the boxes start.
    {
        // A successful read puts up no box, whereas a successful write reports string 31055.
        // Failures have their own texts, 31053 for reading and 31054 for writing.
        MessageBoxRecorder boxes;
        QTest::mouseClick(read, Qt::LeftButton);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(value->text(), "592"); // 0x0250: switch on disabled
    }
    // Target position -1000, typed in decimal, written; read back by its
    // decimal index in hexadecimal, then in decimal.
    {
        MessageBoxRecorder boxes;
        TypeInto(*index, "0x607a");
        TypeInto(*sub, "0");
        TypeInto(*value, "-1000");
        QTest::mouseClick(write, Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(31055));
    }
    {
        // 24698 is 0x607A in decimal, so both notations must reach the same object. The value box
        // is set to 0 first, so the result has to come from the drive: -1000 as 32 bits is
        // 0xFFFFFC18.
        MessageBoxRecorder boxes;
        TypeInto(*index, "24698");
        TypeInto(*value, "0");
        QTest::mouseClick(hex, Qt::LeftButton);
        QTest::mouseClick(read, Qt::LeftButton);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(value->text(), "0xFFFFFC18");
        // Converts the text already in the box back to a signed number without a read; the read
        // that follows must agree with it.
        QTest::mouseClick(Control<QRadioButton>(page, "c2631"), Qt::LeftButton);
        EXPECT_EQ(value->text(), "-1000");
        QTest::mouseClick(read, Qt::LeftButton);
        EXPECT_EQ(value->text(), "-1000");
    }
    // A value typed in hexadecimal: profile velocity 0x186A0.
    {
        // Decimal is the chosen notation here, so the prefix alone makes the value hexadecimal,
        // and the index shows that a capital X is accepted too. Emptying the box before the read
        // leaves the drive as the source of 100000.
        MessageBoxRecorder boxes;
        TypeInto(*index, "0X6081");
        TypeInto(*value, "0x186A0");
        QTest::mouseClick(write, Qt::LeftButton);
        TypeInto(*value, "");
        QTest::mouseClick(read, Qt::LeftButton);
        EXPECT_EQ(value->text(), "100000");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(31055));
    }
    // Refused: an object the drive does not have, a read-only one.
    {
        MessageBoxRecorder boxes;
        TypeInto(*index, "0x2000");
        QTest::mouseClick(read, Qt::LeftButton);
        // A failed read leaves the value box as it was. That 100000 is then what the next click
        // tries to write to the read-only status word.
        EXPECT_EQ(value->text(), "100000");
        TypeInto(*index, "0x6041");
        QTest::mouseClick(write, Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(31053));
        EXPECT_EQ(boxes.Boxes()[1].text, platform::resString(31054));
    }
    // A box that holds no number, or one beyond its width, sends nothing: a
    // beep, and the text stays to be corrected.
    {
        // The numbers are the first ones too large: 0x10000 for a 16-bit index, 256 for an 8-bit
        // subindex and 4294967296 for a 32-bit value. "1x" has trailing text, and "FFFF" has no
        // prefix while decimal is chosen.
        const struct {
            QLineEdit* box;
            const char* typed;
        } refused[] = {{index, "abc"}, {index, "0x10000"}, {sub, "256"},         {sub, "1x"},
                       {value, "abc"}, {value, "FFFF"},    {value, "4294967296"}};
        // Starts from three valid boxes, and each round puts its box back at the end, so one bad
        // text at a time is the cause of the refusal. The 5 would show up in the final read if any
        // of these writes got through.
        TypeInto(*index, "0x6081");
        TypeInto(*sub, "0");
        TypeInto(*value, "5");
        for (const auto& c : refused) {
            SCOPED_TRACE(c.typed);
            const QString kept = c.box->text();
            TypeInto(*c.box, c.typed);
            MessageBoxRecorder boxes;
            // The beep counter runs on for the whole program, so the difference is checked and not
            // the count itself.
            const std::uint64_t beeps = platform::beepCount();
            QTest::mouseClick(write, Qt::LeftButton);
            EXPECT_TRUE(boxes.Boxes().empty()) << "no write, so neither success nor failure";
            EXPECT_EQ(platform::beepCount() - beeps, 1u);
            EXPECT_EQ(c.box->text(), QString::fromUtf8(c.typed));
            TypeInto(*c.box, kept);
        }
        MessageBoxRecorder boxes;
        QTest::mouseClick(read, Qt::LeftButton);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(value->text(), "100000") << "the profile velocity keeps what was written last";
    }
    // The drive does not answer at all: the same messages after its time-out.
    {
        // Stands last because the drive stays offline afterwards. The click returns once the
        // attempt has been given up, so the box can be checked straight away.
        ASSERT_TRUE(simulator->SetOffline(kEcatStation, true));
        MessageBoxRecorder boxes;
        QTest::mouseClick(read, Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(31053));
    }
}

TEST_F(EcatPage, RadioConversions) {
    CDriveMonitorPropSheet* sheet = Open(CDriveMonitorPropSheet::kEcatPage);
    ASSERT_NE(sheet, nullptr);
    QWidget* page = sheet->Page(CDriveMonitorPropSheet::kEcatPage);
    auto* value = Control<QLineEdit>(page, "c11909");
    auto* decimal = Control<QRadioButton>(page, "c2631");
    auto* hex = Control<QRadioButton>(page, "c2632");
    // Values pass through 32 bits: -1 becomes 0xFFFFFFFF and returns as -1, and 2147483647 is the
    // largest positive one. Text that is no number converts to 0 here, unlike in a write, where it
    // is refused with a beep.
    const struct {
        const char* typed;
        const char* asHex;
        const char* back;
    } cases[] = {
        {"100", "0x64", "100"},
        {"-1", "0xFFFFFFFF", "-1"},
        {"abc", "0x0", "0"},
        {"2147483647", "0x7FFFFFFF", "2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeInto(*value, c.typed);
        QTest::mouseClick(hex, Qt::LeftButton);
        EXPECT_EQ(value->text(), c.asHex);
        // Clicking the checked radio again converts nothing.
        QTest::mouseClick(hex, Qt::LeftButton);
        EXPECT_EQ(value->text(), c.asHex);
        QTest::mouseClick(decimal, Qt::LeftButton);
        EXPECT_EQ(value->text(), c.back);
        QTest::mouseClick(decimal, Qt::LeftButton);
        EXPECT_EQ(value->text(), c.back);
    }
    // A hexadecimal text typed while decimal is chosen is read as decimal.
    TypeInto(*value, "ff");
    // "ff" holds no decimal number, so it becomes 0, as "abc" did.
    QTest::mouseClick(hex, Qt::LeftButton);
    EXPECT_EQ(value->text(), "0x0");
    TypeInto(*value, "ff");
    // Now hexadecimal is the notation being left, so the same text counts without a prefix: 15 *
    // 16 + 15 = 255.
    QTest::mouseClick(decimal, Qt::LeftButton);
    EXPECT_EQ(value->text(), "255");
}

TEST_F(EcatPageChinese, ChineseTextsAndColumns) {
    CDriveMonitorPropSheet* sheet = Open(CDriveMonitorPropSheet::kEcatPage);
    ASSERT_NE(sheet, nullptr);
    // Confirms that the pack took effect, so a failure below points to the page's texts and not to
    // the language setup.
    ASSERT_TRUE(platform::isChineseLanguage());
    QWidget* page = sheet->Page(CDriveMonitorPropSheet::kEcatPage);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return TextOf(page, "c3160") == "运行(OP)"; }, testsupport::kHungTestMs));
    EXPECT_EQ(TextOf(page, "c3161"), "周期同步位置模式");
    EXPECT_EQ(TextOf(page, "c3163"), "伺服OFF");
    // The drive state keeps its English name in both languages, while the mode and the servo text
    // around it are translated.
    EXPECT_EQ(TextOf(page, "c3162"), "SWITCH_ON_DISABLED");
    auto* rx = Control<QTreeWidget>(page, "c3166");
    auto* tx = Control<QTreeWidget>(page, "c3167");
    EXPECT_EQ(rx->headerItem()->text(0), "RxPDO映射数据");
    EXPECT_EQ(rx->headerItem()->text(1), "RxPDO大小");
    EXPECT_EQ(tx->headerItem()->text(0), "TxPDO映射数据");
    EXPECT_EQ(tx->headerItem()->text(1), "TxPDO大小");
    // 220 is taken off here and 285 in English, so for the same list width the size column is 65
    // pixels wider.
    EXPECT_EQ(rx->columnWidth(1), rx->contentsRect().width() - 220);
}
