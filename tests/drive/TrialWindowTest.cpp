// The trial-run window: opening, the poll's texts and labels, servo on and
// off, closing, and the station combo, used as a person uses them.
#include "TrialWindowFixture.h"

#include "ConfigFiles.h"
#include "ErrorTexts.h"
#include "FileSizeLimit.h"
#include "MessageBox.h"
#include "PaintsWhileAsked.h"
#include "ResultCodes.h"
#include "TrialMonitorItems.h"
#include "WaitBound.h"
#include "WhenShown.h"

#include <sys/stat.h>

#include <QMessageBox>
#include <QScopeGuard>

#include <functional>

#include <tuple>

using namespace trialtest;

namespace {
// A failed servo on whose off sequence did not get through either.
const QString kOnAndOffFailed = QStringLiteral(
    "The servo could not be switched on, and the drive did not take the command to switch it off "
    "again either. Check the drive and its connection.");
} // namespace

TEST_F(TrialWindowTest, TheTrialRunCommandOpensOneWindowThatFitsThePageAndPollsTheShownDrive) {
    ASSERT_TRUE(simulator->PinMonitorSlot(1, 14, 1024)); // 550 V
    frame->resize(1200, 900);
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto* subWindow = qobject_cast<QMdiSubWindow*>(frame->GetActiveView()->Frame());
    ASSERT_NE(subWindow, nullptr);
    EXPECT_EQ(subWindow->widget()->size(), page->size());
    // Titled by the kind's document name alone.
    EXPECT_EQ(subWindow->windowTitle(),
              theApp.FindTemplateByExt(QStringLiteral(".AFR"))->GetDocString(CUieDocTemplate::docName));

    auto* tabs = Control<QTabWidget>(page, "c2996");
    ASSERT_EQ(tabs->count(), 5);
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(tabs->tabText(tab), platform::resString(15200u + static_cast<unsigned>(tab)));
    EXPECT_EQ(tabs->currentIndex(), 0);

    EXPECT_EQ(Control<QComboBox>(page, "c11030")->currentText().left(5), QStringLiteral("No. 3"));
    EXPECT_EQ(page->ShownStation(), 1);
    EXPECT_EQ(Control<QLabel>(page, "c2995")->text(), platform::resString(14422u));
    EXPECT_EQ(Caption(page, "c2998"), platform::resString(15000u)); // servo off
    EXPECT_EQ(Caption(page, "c3005"), QStringLiteral("No Alarm"));
    EXPECT_EQ(Caption(page, "c3029"), QStringLiteral("550 V"));
    EXPECT_EQ(Caption(page, "c3030"), QStringLiteral("0 r/min"));
    // Index 25 of the file reads outside the table: slot 4 shows item 0.
    EXPECT_EQ(Control<QComboBox>(page, "c3028")->currentIndex(), 0);

    // Only one trial window: the command brings it forward.
    ASSERT_TRUE(RunCommand(*frame, cmd::TrialRun));
    EXPECT_EQ(theApp.FindTemplateByExt(QStringLiteral(".AFR"))->GetDocuments().size(), 1u);
    // Nothing of it is saved or printed.
    for (const int id :
         {cmd::FileSave, cmd::FileSaveAs, cmd::FilePrint, cmd::FilePrintPreview, cmd::FilePrintSetup})
        EXPECT_FALSE(frame->QueryCommandState(id).IsEnabled()) << id;
}

TEST_F(TrialWindowTest, AConnectionListThatCannotBeSavedSaysSoAndTheWindowStillOpens) {
    {
        // The trial run clears the states in the list before it opens.
        testsupport::FileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.Active());
        MessageBoxRecorder boxes;
        ASSERT_TRUE(RunCommand(*frame, cmd::TrialRun));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  QString::fromStdString(cindral::ErrorText(cindral::kListFileNotWritten, false)));
    }
    EXPECT_NE(qobject_cast<CTrialView*>(frame->GetActiveView()), nullptr);
}

TEST_F(TrialWindowTest, TheItemChoicesAreKeptForTheNextWindowWithoutASaveAtEveryPoll) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    // The first poll stored item 0 for the out-of-table index 25 of slot 4.
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index4", 0, -9), 0);
    // Every save replaces the file by a new one; polls with the same
    // choices leave it alone (each save is synced, on the GUI thread).
    const auto fileId = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(folder.FilePath("Servo0.ini").c_str(), &info), 0);
        return std::make_tuple(info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    };
    const auto before = fileId();
    ASSERT_TRUE(WaitPolls(page, 2));
    EXPECT_EQ(fileId(), before);

    auto* combo = Control<QComboBox>(page, "c3025");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    const int chosen = combo->currentIndex();
    ASSERT_TRUE(WaitPolls(page));
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index1", 0, -9), chosen);
    EXPECT_EQ(LoadTrialMonitorItems().shown[0].index, chosen);
}

TEST_F(TrialWindowTest, StatusTextsFollowThePollAndTheLabelsKeepTheLastGoodValues) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(simulator->RaiseAlarm(1, 13));
    ASSERT_TRUE(simulator->PinMonitorSlot(1, 14, 2048)); // 1100 V
    ASSERT_TRUE(WaitPolls(page));
    EXPECT_EQ(Caption(page, "c3029"), QStringLiteral("1100 V"));
    EXPECT_EQ(Caption(page, "c2998"), platform::resString(15002u)); // alarm
    const QString alarm = Caption(page, "c3005");
    EXPECT_NE(alarm, QStringLiteral("No Alarm"));
    EXPECT_FALSE(alarm.isEmpty());

    // A drive that does not answer (the time-out) shows "no answer", as any
    // other failure does; the last values stay.
    ASSERT_TRUE(simulator->PinMonitorSlot(1, 14, 1024));
    simulator->SetOffline(1, true);
    ASSERT_TRUE(WaitPolls(page, 2));
    EXPECT_EQ(Control<QLabel>(page, "c2995")->text(), platform::resString(14421u));
    EXPECT_EQ(Caption(page, "c3029"), QStringLiteral("1100 V"));
    EXPECT_EQ(Caption(page, "c3005"), alarm);
    simulator->SetOffline(1, false);
    ASSERT_TRUE(simulator->RefuseCommand(1, 0x07, 0x0101)); // the monitor read
    ASSERT_TRUE(WaitPolls(page, 2));
    EXPECT_EQ(Control<QLabel>(page, "c2995")->text(), platform::resString(14421u));
    EXPECT_EQ(Caption(page, "c3029"), QStringLiteral("1100 V"));
    ASSERT_TRUE(simulator->RefuseCommand(1, 0x07, 0));
    ASSERT_TRUE(WaitPolls(page, 2));
    EXPECT_EQ(Control<QLabel>(page, "c2995")->text(), platform::resString(14422u));
    EXPECT_EQ(Caption(page, "c3029"), QStringLiteral("550 V"));
}

// A tick stores a changed item choice and re-reads the connection list
// another window changed.
TEST_F(TrialWindowTest, EachTickStoresTheChosenItemsAndFollowsTheListAnotherWindowChanged) {
    ASSERT_TRUE(simulator->PinMonitorSlot(1, 14, 2048)); // 1100 V
    ASSERT_TRUE(simulator->PinMonitorSlot(7, 14, 1024)); // 550 V
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto* slot2 = Control<QComboBox>(page, "c3026");
    ASSERT_EQ(slot2->currentIndex(), 0);
    slot2->setFocus();
    QTest::keyClick(slot2, Qt::Key_Down);
    ASSERT_EQ(slot2->currentIndex(), 1);
    ASSERT_TRUE(WaitPolls(page, 2));
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index2", 0, -1), 1);
    EXPECT_EQ(Caption(page, "c3030"), QStringLiteral("1100 V"));

    // Another window gives entry 3 the station of Axis Z.
    ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{3, 7, "Axis X"}, {7, 2, "Axis Y"}, {9, 7, "Axis Z"}}, 3));
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(WaitPolls(page, 2));
    EXPECT_EQ(page->ShownEntry(), 3);
    EXPECT_EQ(page->ShownStation(), 7);
    EXPECT_EQ(Caption(page, "c3030"), QStringLiteral("550 V"));
    const std::vector<sim::LoggedRequest> since = simulator->RequestLogSince(mark);
    EXPECT_TRUE(std::any_of(since.begin(), since.end(), [](const auto& r) { return r.station == 7; }));
}

TEST_F(TrialWindowTest, ServoOnLatchesTheButtonAndServoOffReleasesIt) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto* on = Control<CUieFormsToggleButton>(page, "c3035");
    auto* off = Control<CUieFormsToggleButton>(page, "c3036");
    MessageBoxRecorder boxes;

    std::uint64_t mark = simulator->LastRequest();
    QTest::mouseClick(on, Qt::LeftButton);
    EXPECT_EQ(TrialSteps(mark), (Steps{{0, 0}, {54, 1}, {1, 1}}));
    EXPECT_TRUE(on->Value());
    EXPECT_TRUE(on->Locked());
    EXPECT_TRUE(page->IsServoOn());
    EXPECT_TRUE(ServoOnAtDrive(1));
    // Locked: a second click does nothing.
    mark = simulator->LastRequest();
    QTest::mouseClick(on, Qt::LeftButton);
    EXPECT_TRUE(on->Value());
    EXPECT_TRUE(TrialSteps(mark).empty());
    ASSERT_TRUE(WaitPolls(page));
    EXPECT_EQ(Caption(page, "c2998"), platform::resString(15001u));

    mark = simulator->LastRequest();
    QTest::mouseClick(off, Qt::LeftButton);
    EXPECT_EQ(TrialSteps(mark), (Steps{{1, 0}, {54, 0}, {0, 1}}));
    EXPECT_FALSE(off->Value());
    EXPECT_FALSE(on->Value());
    EXPECT_FALSE(on->Locked());
    EXPECT_FALSE(page->IsServoOn());
    EXPECT_FALSE(ServoOnAtDrive(1));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TrialWindowTest, TheWindowPaintsWhileServoOnWaitsForASilentDrive) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    MessageBoxRecorder boxes;
    const std::uint64_t mark = simulator->LastRequest();
    testsupport::PaintsWhileAsked paints(*page, *simulator, 1);
    QTest::mouseClick(Control<CUieFormsToggleButton>(page, "c3035"), Qt::LeftButton);
    EXPECT_TRUE(paints.Painted());
    // Once the drive answers, the command ends as it would have at once.
    EXPECT_EQ(TrialSteps(mark), (Steps{{0, 0}, {54, 1}, {1, 1}}));
    EXPECT_TRUE(page->IsServoOn());
    EXPECT_TRUE(ServoOnAtDrive(1));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TrialWindowTest, ARefusedServoOnStepStopsTheSequenceAndSendsTheOffSequence) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto* on = Control<CUieFormsToggleButton>(page, "c3035");
    ASSERT_TRUE(simulator->RefuseTrialCode(1, 54, 0x0101));
    MessageBoxRecorder boxes;
    const std::uint64_t mark = simulator->LastRequest();
    QTest::mouseClick(on, Qt::LeftButton);
    // On stops at its refused step; off is sent up to its own refused step,
    // and the one message says the drive did not take it.
    EXPECT_EQ(TrialSteps(mark), (Steps{{0, 0}, {54, 1}, {1, 0}, {54, 0}}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, kOnAndOffFailed);
    EXPECT_FALSE(on->Value());
    EXPECT_FALSE(on->Locked());
    EXPECT_FALSE(page->IsServoOn());

    // A refused off sequence says so and leaves the servo-on state.
    ASSERT_TRUE(simulator->RefuseTrialCode(1, 54, 0));
    QTest::mouseClick(on, Qt::LeftButton);
    ASSERT_TRUE(page->IsServoOn());
    ASSERT_TRUE(simulator->RefuseTrialCode(1, 1, 0x0101));
    QTest::mouseClick(Control<CUieFormsToggleButton>(page, "c3036"), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, platform::resString(65011u));
    EXPECT_TRUE(page->IsServoOn());
    EXPECT_TRUE(on->Value());
    EXPECT_TRUE(on->Locked());
}

// A failed servo on sends the off sequence before it says anything: the
// message tells whether the drive took it.
TEST_F(TrialWindowTest, AFailedServoOnSaysWhetherTheDriveTookTheOffSequence) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        Steps sent;
        QString text;
    } cases[] = {
        {"alarm: on refused, off taken", [this] { ASSERT_TRUE(simulator->RaiseAlarm(1, 13)); },
         Steps{{0, 0}, {54, 1}, {1, 1}, {1, 0}, {54, 0}, {0, 1}}, platform::resString(65010u)},
        {"silent drive", [this] { ASSERT_TRUE(simulator->SetOffline(1, true)); }, Steps{}, kOnAndOffFailed},
    };
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto* on = Control<CUieFormsToggleButton>(page, "c3035");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        MessageBoxRecorder boxes;
        const std::uint64_t mark = simulator->LastRequest();
        QTest::mouseClick(on, Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.text);
        if (!c.sent.empty()) {
            EXPECT_EQ(TrialSteps(mark), c.sent);
        }
        EXPECT_FALSE(on->Value());
        EXPECT_FALSE(on->Locked());
        EXPECT_FALSE(page->IsServoOn());
        EXPECT_FALSE(ServoOnAtDrive(1));
    }
}

// Enter on the question about closing with the servo on keeps the window:
// a hurried Enter must not leave the motor powered with its window gone.
TEST_F(TrialWindowTest, EnterOnTheCloseQuestionWithTheServoOnKeepsTheWindow) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(Control<CUieFormsToggleButton>(page, "c3035"), Qt::LeftButton);
    ASSERT_TRUE(page->IsServoOn());
    QPointer<QWidget> window = frame->GetActiveView()->Frame();
    // The real box, answered from the keyboard.
    const platform::MessageBoxAnswerer previous = platform::setMessageBoxAnswerer({});
    const auto restore = qScopeGuard([&] { platform::setMessageBoxAnswerer(previous); });
    testsupport::ModalActionQueue queue;
    QString asked;
    bool enterClosedIt = false;
    queue.WhenShown<QMessageBox>([&](QMessageBox& box) {
        asked = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
        enterClosedIt = !box.isVisible();
        if (!enterClosedIt)
            box.reject();
    });
    ASSERT_TRUE(ClickButton(*page, QStringLiteral("c2997")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, testsupport::kHungTestMs));
    EXPECT_EQ(asked, platform::resString(65038u));
    EXPECT_TRUE(enterClosedIt) << "Enter answers the question";
    QApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(ServoOnAtDrive(1));
}

TEST_F(TrialWindowTest, ClosingWithTheServoOnAsksAndNeverSwitchesItOff) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(Control<CUieFormsToggleButton>(page, "c3035"), Qt::LeftButton);
    ASSERT_TRUE(page->IsServoOn());
    QPointer<QWidget> window = frame->GetActiveView()->Frame();
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Cancel);
    // The page's own close button; the poll may be under way, so the close
    // waits for it.
    ASSERT_TRUE(ClickButton(*page, QStringLiteral("c2997")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Boxes().empty(); }, testsupport::kHungTestMs));
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(65038u));
    QTest::qWait(50);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());

    boxes.QueueAnswer(QMessageBox::Ok);
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(ClickButton(*page, QStringLiteral("c2997")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, testsupport::kHungTestMs));
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(TrialSteps(mark).empty());
    EXPECT_TRUE(ServoOnAtDrive(1));
}

// Another window takes the shown entry out of use: the refilled combo shows
// nothing, and no command goes to the drive it no longer shows.
TEST_F(TrialWindowTest, AVisitAfterTheShownEntryWentOutOfUseShowsNoDriveAndCommandsNone) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->ShownStation(), 1);
    {
        CConnectedSetData list;
        ASSERT_EQ(list.readData(), 0);
        stConnectedSet record{};
        ASSERT_EQ(list.getInformation(3, &record), 0);
        record.inUse = 0;
        ASSERT_EQ(list.setConntectionInf(3, &record, 0), 0);
        ASSERT_EQ(list.writeData(), 0);
    }
    auto* combo = Control<QComboBox>(page, "c11030");
    Control<QLineEdit>(Jog(page), "c3019")->setFocus();
    combo->setFocus();
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(page->ShownEntry(), 0);
    EXPECT_EQ(page->ShownStation(), 0);
    MessageBoxRecorder boxes;
    const std::uint64_t mark = simulator->LastRequest();
    QTest::mouseClick(Control<CUieFormsToggleButton>(page, "c3035"), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, kOnAndOffFailed) << "no drive was told anything";
    EXPECT_TRUE(TrialSteps(mark).empty());
    EXPECT_FALSE(ServoOnAtDrive(1));
}

namespace {
struct TrialWindowNoCurrentTest : TrialWindowTest {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Begin(0)); }
};
struct TrialWindowEmptyListTest : TrialWindowTest {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Begin(7));
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({}, 7));
    }
};
} // namespace

TEST_F(TrialWindowNoCurrentTest, TheLastListedEntryIsShownAndMadeCurrent) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ShownEntry(), 9);
    EXPECT_EQ(page->ShownStation(), 7);
}

// Nothing is shown, a visit writes no current entry, and a command fails
// without reaching a drive.
TEST_F(TrialWindowEmptyListTest, NothingIsShownAndAVisitWritesNoCurrentEntry) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto* combo = Control<QComboBox>(page, "c11030");
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(page->ShownStation(), 0);
    // No drive to ask: "not checked", as the drive monitor says it.
    EXPECT_EQ(Control<QLabel>(page, "c2995")->text(), platform::resString(14420u));
    const std::string path = CConnectedSetData().getPath() + "Tandel.CST";
    const std::string before = testsupport::ReadFile(path);
    combo->setFocus();
    EXPECT_EQ(testsupport::ReadFile(path), before);
    MessageBoxRecorder boxes;
    const std::uint64_t mark = simulator->LastRequest();
    QTest::mouseClick(Control<CUieFormsToggleButton>(page, "c3035"), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, kOnAndOffFailed) << "no drive was told anything";
    EXPECT_TRUE(simulator->RequestLogSince(mark).empty());
}

namespace {
struct TrialWindowChineseTest : TrialWindowTest {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Begin(3, kItems, true)); }
};
} // namespace

// The labels in the Chinese pack: the servo-off state by its id and no
// alarm as "无报警".
TEST_F(TrialWindowChineseTest, TheModeStateAndAlarmLabelsFollowTheirRules) {
    ASSERT_TRUE(platform::isChineseLanguage());
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Caption(page, "c3005"), QStringLiteral("无报警"));
    EXPECT_EQ(Caption(page, "c2998"), platform::resString(15000u));
    EXPECT_EQ(Control<QLabel>(page, "c2995")->text(), platform::resString(14422u));
    EXPECT_FALSE(platform::resString(14422u).isEmpty());
}

using testsupport::TabRound;

TEST_F(TrialWindowTest, TheKeyboardWalksThePageInOrderSwitchesTabsAndPressesTheButtons) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto* combo = Control<QComboBox>(page, "c11030");
    auto* tabs = Control<QTabWidget>(page, "c2996");
    const std::string window = "c11030 c3025 c3026 c3027 c3028 c3035 c3036 qt_tabwidget_tabbar ";
    // Through the shown page, then the close button, then round again.
    EXPECT_EQ(TabRound(combo), window + "c3019 c3005 c3003 c3018 c2997");

    // Ctrl+Tab from a control of the page shows the next page, Ctrl+Shift+Tab
    // the previous one, wrapping round; the keyboard stays in the window.
    Control<QLineEdit>(Jog(page), "c3019")->setFocus(Qt::TabFocusReason);
    const int steps[] = {1, 2, 3};
    for (const int tab : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), tab);
        EXPECT_EQ(page->CurrentTab(), tab);
        EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(TabRound(combo), window + "c2631 c3022 c3023 c3005 c2997");
    Control<QWidget>(page->ModePage(CTrialPage::kEasyTuning), "c3022")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_EQ(TabRound(combo), window + "c3018 c3024 c3037 c3019 c2997");

    // Space on the focused servo-on button switches the servo on.
    const std::uint64_t mark = simulator->LastRequest();
    auto* on = Control<CUieFormsToggleButton>(page, "c3035");
    on->setFocus(Qt::TabFocusReason);
    QTest::keyClick(on, Qt::Key_Space);
    EXPECT_EQ(TrialSteps(mark), (Steps{{0, 0}, {54, 1}, {1, 1}}));
    EXPECT_TRUE(on->Value());
    EXPECT_TRUE(page->IsServoOn());
}

// The positioning page's auto button in the Chinese pack.
TEST_F(TrialWindowChineseTest, ThePositioningAutoButtonReadsInChinese) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    Control<QTabWidget>(page, "c2996")->setCurrentIndex(CTrialPage::kPositioning);
    auto* autoButton = Control<QPushButton>(page->ModePage(CTrialPage::kPositioning), "c3097");
    EXPECT_EQ(autoButton->text(), QString::fromUtf8("自动启动"));
    QTest::mouseClick(autoButton, Qt::LeftButton);
    EXPECT_EQ(autoButton->text(), QString::fromUtf8("自动关闭"));
    QTest::mouseClick(autoButton, Qt::LeftButton);
    EXPECT_EQ(autoButton->text(), QString::fromUtf8("自动启动"));
}
