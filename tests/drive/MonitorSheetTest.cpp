// The drive monitor's sheet in the program: opening, the poll and its status
// texts, tab switches, the connection combo, page commands and closing, used
// as a person uses them, with test pages that read through the page base.
#include "MonitorSheetFixture.h"

#include "ConnectionCheck.h"
#include "WaitBound.h"

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QTimer>

using namespace monitortest;

namespace {
constexpr auto kPeriod = std::chrono::milliseconds(300);
// The simulator stamps a request when its reader wakes to the first byte,
// which may lag the program's send by a scheduling slice.
constexpr auto kStampLag = std::chrono::milliseconds(5);

using testsupport::TabRound;
} // namespace

TEST_F(MonitorSheetTest, TheCommandOpensOneWindowThatFitsTheSheetAndPollsAtOnce) {
    frame->resize(1200, 900);
    const std::uint64_t mark = simulator->LastRequest();
    CDriveMonitorPropSheet* sheet = OpenWindow();
    ASSERT_NE(sheet, nullptr);
    // Before the first poll ends the status text is "?".
    EXPECT_EQ(sheet->StatusText()->text(), QStringLiteral("?"));
    // The page's read follows the drives' states at once, not a period
    // later: with a period longer than the wait, only an immediate read
    // can arrive.
    sheet->PollCycle().SetPeriod(10 * testsupport::kHungTestMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Page(sheet, 0)->shows >= 1; }, testsupport::kHungTestMs));
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14422u));

    auto* subWindow = qobject_cast<QMdiSubWindow*>(frame->GetActiveView()->Frame());
    ASSERT_NE(subWindow, nullptr);
    EXPECT_EQ(subWindow->widget()->size(), sheet->size());
    EXPECT_EQ(subWindow->windowTitle(),
              theApp.FindTemplateByExt(QStringLiteral(".MN2"))->GetDocString(CUieDocTemplate::docName));
    EXPECT_EQ(sheet->windowTitle(), platform::resString(12292u));
    ASSERT_EQ(sheet->Tabs()->count(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(sheet->Tabs()->widget(k), sheet->Page(k));
    // The tabs take the largest page (page 5: 610 × 300).
    EXPECT_GE(sheet->Tabs()->currentWidget()->width(), 610);
    EXPECT_GE(sheet->Tabs()->currentWidget()->height(), 300);
    EXPECT_EQ(sheet->CloseButton()->text(), platform::resString(12304u));
    EXPECT_EQ(sheet->ConnectionLabel()->text(), platform::resString(15488u));
    EXPECT_EQ(sheet->StatusText()->font().family(), platform::resString(14468u));
    EXPECT_EQ(sheet->ConnectionCombo()->font().pointSize(), 9);

    // Every drive in use is asked first, then the page's read.
    const auto log = simulator->RequestLogSince(mark);
    const std::vector<sim::LoggedRequest> reads = PageReads(mark, 0);
    ASSERT_FALSE(reads.empty());
    bool askedStation7 = false;
    for (const sim::LoggedRequest& request : log) {
        if (request.sequence == reads.front().sequence)
            break;
        askedStation7 = askedStation7 || request.station == 7;
    }
    EXPECT_TRUE(askedStation7);
    // Every page learnt the drive type before its first read.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Page(sheet, k)->driveTypes, std::vector<int>{0}) << k;
        EXPECT_EQ(Page(sheet, k)->preparedBeforeDriveType, 0) << k;
    }

    // One window: the command brings it forward.
    ASSERT_TRUE(RunCommand(*frame, cmd::DriveMonitor));
    EXPECT_EQ(theApp.FindTemplateByExt(QStringLiteral(".MN2"))->GetDocuments().size(), 1u);
    // Nothing of it is saved or printed, but Print Direct is left alone.
    for (const int id :
         {cmd::FileSave, cmd::FileSaveAs, 57605, cmd::FilePrintSetup, cmd::FilePrint, cmd::FilePrintPreview})
        EXPECT_FALSE(frame->QueryCommandState(id).IsEnabled()) << id;
    CUieCmdUI printDirect;
    EXPECT_FALSE(frame->GetActiveView()->OnUpdateCmdUI(cmd::FilePrintDirect, printDirect));
    EXPECT_FALSE(printDirect.Answered());
}

TEST_F(MonitorSheetTest, PollsComeAPeriodAfterTheEndOfTheLastOneAndNeverTwoAtOnce) {
    CDriveMonitorPropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    // A drive that answers late stretches each poll; the pause still follows
    // its end.
    simulator->SetExtraDelay(std::chrono::milliseconds(120));
    ASSERT_TRUE(WaitPolls(sheet));
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(WaitPolls(sheet, 3));
    simulator->SetExtraDelay(std::chrono::milliseconds(0));
    const std::vector<sim::LoggedRequest> reads = PageReads(mark, 0);
    // A request that came before the one ahead of it was answered is the
    // link's repetition of that exchange (its reply was late on a busy
    // machine), not a new poll: the pause runs from the exchange's last reply.
    struct Exchange {
        sim::LineClock::time_point start;
        std::optional<sim::LineClock::time_point> replied;
    };
    std::vector<Exchange> polls;
    for (const sim::LoggedRequest& read : reads) {
        const bool repetition =
            !polls.empty() && (!polls.back().replied || read.arrival < *polls.back().replied);
        if (repetition)
            polls.back().replied = read.replied;
        else
            polls.push_back({read.arrival, read.replied});
    }
    ASSERT_GE(polls.size(), 3u);
    for (std::size_t i = 1; i < polls.size(); ++i) {
        ASSERT_TRUE(polls[i - 1].replied.has_value());
        // A lower bound only: a busy machine can stretch the pause, never shorten it.
        EXPECT_GE(polls[i].start - *polls[i - 1].replied, kPeriod - kStampLag) << i;
    }
    EXPECT_EQ(g_mostReadsInFlight.load(), 1);
}

// The status text of each state of the current entry; no drive call for an
// entry that is not ready.
TEST_F(MonitorSheetTest, TheStatusTextFollowsTheEntrysStateAndTheRead) {
    CDriveMonitorPropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14422u));
    const int valueBefore = Page(sheet, 0)->shown.value;
    // A read that gets no answer: result 1, and the page keeps what it showed.
    simulator->SetOffline(1, true);
    ASSERT_TRUE(WaitPolls(sheet));
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14421u));
    EXPECT_EQ(Page(sheet, 0)->shown.value, valueBefore);
    simulator->SetOffline(1, false);

    // Entry 7's drive stayed silent when every drive was asked: state 1, no read.
    const std::uint64_t mark = simulator->LastRequest();
    ChooseEntry(sheet->ConnectionCombo(), QStringLiteral("No. 7"));
    ASSERT_EQ(sheet->GetConnNo(), 7);
    ASSERT_TRUE(WaitPolls(sheet, 2));
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14421u));
    EXPECT_TRUE(PageReads(mark, -1, 2).empty());

    // The states forgotten (0): 14420, and no read either.
    CConnectedSetData().setnState();
    ChooseEntry(sheet->ConnectionCombo(), QStringLiteral("No. 9"));
    ASSERT_TRUE(WaitPolls(sheet, 2));
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14420u));
    EXPECT_TRUE(PageReads(mark, -1, 7).empty());
}

TEST_F(MonitorSheetTest, OnlyTheActivePageIsPolledAndTheStatusDisplayFollowsTheTabs) {
    CDriveMonitorPropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CTestMonitorPage* first = Page(sheet, 0);
    CTestMonitorPage* third = Page(sheet, 2);
    first->holder.RequestAbort();
    ClickTab(sheet, 2);
    ASSERT_EQ(sheet->ActivePage(), third);
    // The page left stopped its holder and switched the display off; the
    // page shown switched it on again.
    EXPECT_FALSE(first->holder.IsAbortRequested());
    EXPECT_EQ(first->statusAfterKill, 0);
    EXPECT_EQ(sheet->IsStatusEnabled(), 1);

    ASSERT_TRUE(WaitPolls(sheet)); // a poll under way may still be the first page's
    const int firstShows = first->shows;
    const std::uint64_t mark = simulator->LastRequest();
    ASSERT_TRUE(WaitPolls(sheet, 2));
    EXPECT_EQ(PageReads(mark).size(), PageReads(mark, 2).size());
    EXPECT_GE(PageReads(mark, 2).size(), 2u);
    EXPECT_EQ(first->shows, firstShows);
    EXPECT_GE(third->shows, 2);
    for (int k : {1, 3, 4, 5})
        EXPECT_EQ(Page(sheet, k)->shows, 0) << k;

    // With the display off the status text stays as it is.
    sheet->StatusText()->setText(QStringLiteral("kept"));
    sheet->SetStatusEnabled(0);
    ASSERT_TRUE(WaitPolls(sheet));
    EXPECT_EQ(sheet->StatusText()->text(), QStringLiteral("kept"));
    sheet->SetStatusEnabled(1);
    ASSERT_TRUE(WaitPolls(sheet));
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14422u));
}

TEST_F(MonitorSheetTest, APollRunningAcrossATabSwitchEndsOnThePageItStartedWith) {
    CDriveMonitorPropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    simulator->SetExtraDelay(std::chrono::milliseconds(150));
    const int firstShows = Page(sheet, 0)->shows;
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->IsWorkerRunning(); }, testsupport::kHungTestMs));
    const std::uint64_t mark = simulator->LastRequest();
    ClickTab(sheet, 1);
    ASSERT_TRUE(WaitPolls(sheet));
    simulator->SetExtraDelay(std::chrono::milliseconds(0));
    EXPECT_EQ(Page(sheet, 0)->shows, firstShows + 1);
    EXPECT_EQ(Page(sheet, 1)->shows, 0);
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14422u));
    ASSERT_TRUE(WaitPolls(sheet));
    EXPECT_EQ(Page(sheet, 1)->shows, 1);
    EXPECT_FALSE(PageReads(mark, 1).empty());
}

TEST_F(MonitorSheetTest, APageCommandKeepsThePagesPollsOutAndPausesItsHolder) {
    CDriveMonitorPropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CTestMonitorPage* page = Page(sheet, 0);
    ASSERT_TRUE(WaitPolls(sheet));
    const std::uint64_t mark = simulator->LastRequest();
    const int shows = page->shows;
    sheet->StatusText()->setText(QStringLiteral("before"));
    QSignalSpy applied(&sheet->PollCycle(), &CUiePollCycle::PollApplied);
    // The command starts between two polls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->PollCycle().IsBusy(); }, testsupport::kHungTestMs));
    EXPECT_EQ(page->RunCommandFor(800), 0);
    // The ticks that came while the command had the bus waited their turn:
    // no read, nothing shown.
    EXPECT_EQ(applied.count(), 0);
    EXPECT_TRUE(PageReads(mark).empty());
    EXPECT_EQ(page->shows, shows);
    EXPECT_EQ(sheet->StatusText()->text(), QStringLiteral("before"));
    EXPECT_TRUE(page->pausedDuringCommand);
    EXPECT_FALSE(page->holder.IsPaused());
    EXPECT_EQ(QApplication::focusWidget(), page->m_button);
    EXPECT_FALSE(page->IsCommandRunning());
    ASSERT_TRUE(WaitPolls(sheet));
    EXPECT_FALSE(PageReads(mark).empty());
}

TEST_F(MonitorSheetTest, TheKeyboardWalksTheTabsThePageAndTheBandAndCtrlTabSwitchesPages) {
    CDriveMonitorPropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    // From the tab row through the shown page to the combo and the close
    // button, and round again.
    EXPECT_EQ(TabRound(sheet->Tabs()->tabBar()), "qt_tabwidget_tabbar run c32885 c12303");
    Page(sheet, 0)->m_button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 1);
    EXPECT_EQ(sheet->ActivePage(), Page(sheet, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 5);
    EXPECT_EQ(Page(sheet, 0)->statusAfterKill, 0);
}

namespace {
struct MonitorSheetNoCurrentTest : MonitorSheetTest {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Begin(0)); }
};
struct MonitorSheetEmptyListTest : MonitorSheetTest {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Begin(7));
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({}, 7));
    }
};
// The program's own six pages.
struct MonitorSheetRealPagesTest : MonitorSheetTest {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Begin(3, "[Connect]\nConnectionCheck=0\n", CreateMonitorPages));
    }
};
struct MonitorSheetAlarmTest : MonitorSheetTest {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Begin(3, "[Connect]\nConnectionCheck=1\nC_CheckInterval=60000\n"));
    }
};
} // namespace

TEST_F(MonitorSheetNoCurrentTest, TheLastListedEntryBecomesCurrentWithoutAWrite) {
    CDriveMonitorPropSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetConnNo(), 9);
    EXPECT_TRUE(sheet->ConnectionCombo()->currentText().startsWith(QStringLiteral("No. 9")));
    EXPECT_EQ(StoredEntryNo(), 0); // the fill writes nothing
    // Station 7's drive answered when asked: its type goes to every page.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Page(sheet, k)->driveTypes.size(), 1u) << k;
}

TEST_F(MonitorSheetEmptyListTest, NoEntryMeansDriveType0AndTheNotCheckedText) {
    CDriveMonitorPropSheet* sheet = OpenWindow();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitPolls(sheet, 2));
    EXPECT_EQ(sheet->ConnectionCombo()->count(), 0);
    EXPECT_EQ(sheet->GetConnNo(), 0);
    EXPECT_EQ(sheet->StatusText()->text(), platform::resString(14420u));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Page(sheet, k)->driveTypes, std::vector<int>{0}) << k;
    // A visit of the empty combo writes nothing.
    sheet->ConnectionCombo()->setFocus();
    EXPECT_EQ(StoredEntryNo(), 7);
}

TEST_F(MonitorSheetAlarmTest, TheConnectionChecksAlarmOfferOpensTheMonitor) {
    CConnectionCheck& check = frame->ConnectionCheck();
    ASSERT_TRUE(simulator->RaiseAlarm(1, 13));
    // The check's blink timer makes the offer once the check has heard the
    // alarm, which may be while the test still waits for the check.
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Yes);
    check.TickCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Boxes().empty(); }, testsupport::kHungTestMs));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              platform::resString(14413u).replace(QStringLiteral("%d"), QStringLiteral("3")));
    auto* view = qobject_cast<CMonitor2View*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Page(view->Sheet(), 0)->shows >= 1; }, testsupport::kHungTestMs));
}

// In a main window of the size it opens at, the monitor's window shows the
// whole of every page and the band: no control lies outside the window, and
// the window lies where the main window's area can show it.
TEST_F(MonitorSheetRealPagesTest, TheWindowShowsTheWholeOfEveryPage) {
    // The size the main window opens at on a 1366 x 768 screen.
    frame->resize(1024, 576);
    CDriveMonitorPropSheet* sheet = OpenWindow();
    ASSERT_NE(sheet, nullptr);
    auto* subWindow = qobject_cast<QMdiSubWindow*>(frame->GetActiveView()->Frame());
    ASSERT_NE(subWindow, nullptr);
    QMdiArea* area = subWindow->mdiArea();
    ASSERT_NE(area, nullptr);
    QApplication::processEvents();
    const QRect shown = subWindow->widget()->geometry();
    const QRect reachable(-area->horizontalScrollBar()->value(), -area->verticalScrollBar()->value(),
                          area->viewport()->width() + area->horizontalScrollBar()->maximum(),
                          area->viewport()->height() + area->verticalScrollBar()->maximum());
    EXPECT_TRUE(reachable.contains(subWindow->geometry()))
        << "window " << subWindow->geometry().width() << "x" << subWindow->geometry().height();
    for (int k = 0; k < CDriveMonitorPropSheet::kPages; ++k) {
        ClickTab(sheet, k);
        ASSERT_EQ(sheet->Tabs()->currentIndex(), k);
        QApplication::processEvents();
        QList<QWidget*> controls = sheet->Page(k)->findChildren<QWidget*>();
        controls << sheet->StatusText() << sheet->ConnectionCombo() << sheet->CloseButton();
        for (QWidget* control : controls) {
            if (!control->isVisibleTo(sheet))
                continue;
            const QRect inFrame(control->mapTo(subWindow, QPoint(0, 0)), control->size());
            EXPECT_TRUE(shown.contains(inFrame))
                << k << " " << control->objectName().toStdString() << " at " << inFrame.x() << ","
                << inFrame.y() << " " << inFrame.width() << "x" << inFrame.height() << ", shown "
                << shown.width() << "x" << shown.height();
        }
    }
}
