// The script page online against simulated drives: the pictures, the blink,
// the poll's requests and what each result changes on the page.
#include "ScriptCommandsFixture.h"

#include "CommSetting.h"
#include "PollCycle.h"
#include "ScintillaCtrl.h"
#include "ScriptOnlinePoll.h"
#include "ScriptPageBitmaps.h"
#include "WaitBound.h"

#include <Qsci/qsciscintillabase.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <chrono>

namespace {

// Drives the script page against a simulated drive and reads back what each poll asked for and
// what it changed on the page. Button 3005 switches online and off again; while online, ticks of
// the page's timer lead to polls, and each evaluated result is announced by the cycle's
// PollApplied signal, which the tests count to keep step. The simulator numbers its requests, so a
// test notes LastRequest first and later lists the sub-commands sent since then. Lamps and the
// button are checked by picture, the output pane by its lines. The derived fixtures change one
// condition, the debug setting or the station, before the page comes up.
struct ScriptOnlinePollTest : ScriptCommandsFixture {
    QTimer& Tick() const { return *Page().findChild<QTimer*>(QStringLiteral("scriptTick")); }
    CUiePollCycle& Cycle() const { return *Page().findChild<CUiePollCycle*>(); }
    QLabel& Label(int id) const { return *Page().findChild<QLabel*>(QStringLiteral("c%1").arg(id)); }
    // Compares the pixels of the two pictures, since two pixmaps loaded separately are different
    // objects even when they show the same thing.
    bool Shows(int id, int bitmap) const {
        return Label(id).pixmap().toImage() == ScriptPageBitmap(bitmap).toImage();
    }
    // Both sides go through a QIcon at the bitmap's own size, so any scaling done by the icon
    // affects the two alike and only a different picture makes them unequal.
    bool ButtonShows(int bitmap) const {
        auto* button = Page().findChild<QToolButton*>(QStringLiteral("c3005"));
        return button->icon().pixmap(ScriptPageBitmap(bitmap).size()).toImage() ==
               QIcon(ScriptPageBitmap(bitmap)).pixmap(ScriptPageBitmap(bitmap).size()).toImage();
    }
    // Waits for `count` more poll results to be evaluated.
    ::testing::AssertionResult WaitForPolls(int count, int timeoutMs = testsupport::kHungTestMs) {
        // The spy starts here, so results evaluated before the call don't count, while a poll
        // already under way does count once its result is applied. Failed polls, and polls that
        // end after the page went offline, raise the signal too.
        QSignalSpy applied(&Cycle(), &CUiePollCycle::PollApplied);
        if (!QTest::qWaitFor([&] { return applied.count() >= count; }, timeoutMs))
            return ::testing::AssertionFailure() << "only " << applied.count() << " of " << count << " polls";
        return ::testing::AssertionSuccess();
    }
    // The transaction time-out in effect: how long one request may wait.
    static int ResponseTimeoutMs() {
        SCommSetting setting;
        EXPECT_EQ(getCommSetting(&setting), 0);
        return setting.responseTimeoutMs;
    }
    // Counts lines equal to the whole text; CountOutputContaining below counts lines that hold the
    // text somewhere, and a line holding it twice still counts once.
    int CountOutput(const QString& text) const { return static_cast<int>(OutputLines().count(text)); }
    int CountOutputContaining(const QString& text) const {
        int n = 0;
        for (const QString& line : OutputLines())
            n += line.contains(text) ? 1 : 0;
        return n;
    }
};

TEST_F(ScriptOnlinePollTest, OnlineAndOfflineByTheButtonShowTheirPicturesAndStopThePoll) {
    ASSERT_TRUE(ClickPageButton(3005));
    EXPECT_TRUE(Page().IsOnline());
    EXPECT_TRUE(ButtonShows(kScriptOnlineBitmap));
    EXPECT_TRUE(Shows(3065, kScriptLampLit));
    // Everything after this request number belongs to the polls awaited next. Two results must
    // have cost exactly two requests with sub-command 5, one for each poll.
    const std::uint64_t before = simulator->LastRequest();
    ASSERT_TRUE(WaitForPolls(2));
    const std::vector<int> subs = SubCommands(before);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 5), 2);

    ASSERT_TRUE(ClickPageButton(3005));
    EXPECT_FALSE(Page().IsOnline());
    EXPECT_TRUE(ButtonShows(kScriptOfflineBitmap));
    EXPECT_TRUE(Shows(3065, kScriptLampDark));
    EXPECT_TRUE(Shows(3066, kScriptLampDark));
    EXPECT_TRUE(Shows(3067, kScriptLampNoError));
    // Let a poll under way end, then the page's ticks ask for nothing more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Page().Poll().IsBusy(); }, testsupport::kHungTestMs));
    const std::uint64_t offline = simulator->LastRequest();
    // Emitting the timer's signal by hand runs the page's tick handler at once, without waiting.
    // Sixty ticks are two whole blink periods of thirty, and none of them may bring a request to
    // the drive.
    for (int i = 0; i < 60; ++i)
        QMetaObject::invokeMethod(&Tick(), "timeout");
    QApplication::processEvents();
    EXPECT_TRUE(SubCommands(offline).empty());
}

TEST_F(ScriptOnlinePollTest, TheLampBlinksFifteenTicksLitAndFifteenDark) {
    // The timeout signal can still be emitted by hand after the stop, but no tick of its own can
    // slip in between two counted ones and shift the phase.
    Tick().stop(); // the test counts the ticks itself
    ASSERT_TRUE(ClickPageButton(3005));
    std::vector<bool> lit;
    for (int tick = 1; tick <= 62; ++tick) {
        QMetaObject::invokeMethod(&Tick(), "timeout");
        lit.push_back(Shows(3065, kScriptLampLit));
        // The lamp must show one of its two pictures after each tick, so a false entry in the list
        // means dark and not some third picture.
        ASSERT_TRUE(lit.back() || Shows(3065, kScriptLampDark)) << "tick " << tick;
    }
    for (int tick = 1; tick <= 62; ++tick) {
        // 1..14 lit, 15..29 dark, 30 keeps dark (the count restarts), 31..44 lit...
        const int phase = tick <= 30 ? tick : tick - 30;
        // For ticks 61 and 62 the phase is 31 and 32, outside the first period, so the second half
        // of the condition makes them lit. Tick 44 has phase 14 and is lit, tick 45 has phase 15
        // and is dark.
        const bool expected = phase < 15 || (tick > 60 && tick - 60 < 15);
        EXPECT_EQ(lit[static_cast<std::size_t>(tick - 1)], tick == 30 || tick == 60 ? false : expected)
            << "tick " << tick;
    }
}

TEST_F(ScriptOnlinePollTest, ThreeWaitingPrintRecordsAppearInOnePoll) {
    for (const char* text : {"first", "second", "third"})
        ASSERT_TRUE(simulator->EnqueuePrint(kScriptStation, text));
    // The records are already waiting when the page goes online, so the first poll meets all
    // three. It asks for the state once (5) and then fetches one record with each request 7.
    const std::uint64_t before = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(WaitForPolls(1));
    const std::vector<int> subs = SubCommands(before);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 5), 1);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 7), 3);
    const QString output = Output().toPlainText();
    EXPECT_TRUE(output.contains(QStringLiteral("first")));
    EXPECT_TRUE(output.contains(QStringLiteral("second")));
    EXPECT_TRUE(output.contains(QStringLiteral("third")));
}

// The drive hands its printed text over once: a poll that ends after the
// page went offline still writes what it read, though the rest of its result
// is dropped.
TEST_F(ScriptOnlinePollTest, TextReadByAPollThatEndsOfflineIsNotLost) {
    // Half the time-out makes the poll long enough to go offline in the middle of it, yet each
    // reply still arrives in time, so the poll succeeds.
    simulator->SetExtraDelay(std::chrono::milliseconds(ResponseTimeoutMs() / 2));
    ASSERT_TRUE(simulator->EnqueuePrint(kScriptStation, "late words"));
    const std::uint64_t before = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Page().Poll().IsBusy(); }, testsupport::kHungTestMs));
    ASSERT_TRUE(ClickPageButton(3005));
    // Without a poll still under way the test would prove nothing about a result that arrives
    // offline, so it stops here.
    ASSERT_TRUE(Page().Poll().IsBusy()) << "the poll ended before the page went offline";
    ASSERT_TRUE(WaitForPolls(1));
    const std::vector<int> subs = SubCommands(before);
    // One request 7 shows that the record was really taken from the drive, and taken once; nothing
    // could fetch it again if the page dropped it.
    ASSERT_EQ(std::count(subs.begin(), subs.end(), 7), 1);
    EXPECT_EQ(CountOutputContaining(QStringLiteral("late words")), 1);
    EXPECT_FALSE(Page().IsOnline());
    EXPECT_TRUE(Shows(3067, kScriptLampNoError));
}

TEST_F(ScriptOnlinePollTest, AScriptErrorIsWrittenAndItsLineSelectedOnce) {
    SetScript("a = 1\nb = 2\nc = nil + 1\nd = 4\n");
    ASSERT_TRUE(simulator->RaiseScriptError(kScriptStation, 3));
    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(WaitForPolls(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountOutputContaining(QStringLiteral("Line 3:")) > 0; },
                                testsupport::kHungTestMs));
    EXPECT_TRUE(Shows(3067, kScriptLampError));
    EXPECT_TRUE(Shows(3066, kScriptLampDark));
    CScintillaCtrl& ctrl = *Page().Editor().GetCtrl();
    const auto selectionStart = [&] { return ctrl.Send(QsciScintillaBase::SCI_GETSELECTIONSTART); };
    const auto selectionEnd = [&] { return ctrl.Send(QsciScintillaBase::SCI_GETSELECTIONEND); };
    EXPECT_EQ(ctrl.Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<uintptr_t>(selectionStart())),
              2);
    EXPECT_NE(selectionStart(), selectionEnd());

    // The user goes on typing at the end of line 1 while the error stays.
    QWidget* editor = Page().Editor().Widget();
    editor->setFocus();
    ctrl.Send(QsciScintillaBase::SCI_GOTOPOS, 5);
    QTest::keyClicks(editor, QStringLiteral("0"));
    ASSERT_TRUE(WaitForPolls(3));
    QTest::keyClicks(editor, QStringLiteral("7"));
    EXPECT_TRUE(Page().Editor().GetText().startsWith("a = 107\n")) << Page().Editor().GetText().toStdString();
    EXPECT_EQ(selectionStart(), selectionEnd());
    EXPECT_EQ(CountOutputContaining(QStringLiteral("Line 3:")), 1);
    EXPECT_TRUE(Shows(3067, kScriptLampError));
}

// Going offline and online again is a new look at the drive: a script that
// still stands on its error has it written, and its line selected, once more,
// and then once only again.
TEST_F(ScriptOnlinePollTest, AnErrorStillHeldIsWrittenOnceMoreAfterOfflineAndOnline) {
    SetScript("a = 1\nb = 2\nc = nil + 1\nd = 4\n");
    ASSERT_NO_FATAL_FAILURE(Download(*this, true, QMessageBox::Ok));
    const auto errorLines = [&] { return CountOutputContaining(QStringLiteral("Line 3:")); };
    CScintillaCtrl& ctrl = *Page().Editor().GetCtrl();
    // Gives -1 for an empty selection, so a caret that merely stands in the line doesn't pass for
    // a selected line.
    const auto selectedLine = [&] {
        const intptr_t start = ctrl.Send(QsciScintillaBase::SCI_GETSELECTIONSTART);
        if (start == ctrl.Send(QsciScintillaBase::SCI_GETSELECTIONEND))
            return intptr_t{-1};
        return ctrl.Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<uintptr_t>(start));
    };

    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(QTest::qWaitFor([&] { return errorLines() == 1; }, testsupport::kHungTestMs)) << errorLines();
    EXPECT_EQ(selectedLine(), 2);
    ctrl.Send(QsciScintillaBase::SCI_GOTOPOS, 0); // the person moves on
    ASSERT_TRUE(WaitForPolls(2));
    EXPECT_EQ(errorLines(), 1);

    ASSERT_TRUE(ClickPageButton(3005));
    EXPECT_TRUE(Shows(3067, kScriptLampNoError));
    // The poll begun before the click may still be running. Waiting for it keeps its result apart
    // from the second time online.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Page().Poll().IsBusy(); }, testsupport::kHungTestMs));
    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(QTest::qWaitFor([&] { return errorLines() == 2; }, testsupport::kHungTestMs))
        << "the error the drive still holds is not written again: " << errorLines() << " lines";
    EXPECT_EQ(selectedLine(), 2);
    EXPECT_TRUE(Shows(3067, kScriptLampError));
    ASSERT_TRUE(WaitForPolls(2));
    EXPECT_EQ(errorLines(), 2);
}

TEST_F(ScriptOnlinePollTest, TheScanCycleIsNeverAskedForWithoutTheDebugKey) {
    // Three polls must send three requests 5 and no request 32, which is the one the scan cycle is
    // read with when the debug setting is on.
    const std::uint64_t before = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(WaitForPolls(3));
    const std::vector<int> subs = SubCommands(before);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 5), 3);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 32), 0);
    EXPECT_FALSE(Label(3093).isVisibleTo(&Page()));
}

TEST_F(ScriptOnlinePollTest, ARefusedOpenLeavesThePageTimerAndTheOnlineModeWorking) {
    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(WaitForPolls(1));
    folder.WriteFile("bad.SSC", "CFX not a script at all, but long enough for a header.......");
    const QString bad = QString::fromStdString(folder.FilePath("bad.SSC"));
    // Queues the file that the open dialog will answer with. The refused file leaves the script
    // alone, but the page has gone offline by the time the message appears.
    fileAnswers << bad;
    ASSERT_TRUE(RunMenuCommand(cmd::FileOpen));
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountOutput(Text(29062)) == 1; }, testsupport::kHungTestMs));
    // Offline, and showing it.
    EXPECT_FALSE(Page().IsOnline());
    EXPECT_TRUE(ButtonShows(kScriptOfflineBitmap));
    EXPECT_TRUE(Shows(3065, kScriptLampDark));
    // The same timer serves the page after the refused open, so it has to be running still; the
    // edit and the new poll below show that its work goes on as well.
    EXPECT_TRUE(Tick().isActive());

    // The title marker follows an edit.
    QWidget* editor = Page().Editor().Widget();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("x"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Document().GetTitle().endsWith(QLatin1Char('*')); },
                                testsupport::kHungTestMs))
        << Document().GetTitle().toStdString();

    // And the page goes online and polls again.
    const std::uint64_t before = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(3005));
    EXPECT_TRUE(ButtonShows(kScriptOnlineBitmap));
    ASSERT_TRUE(WaitForPolls(1));
    const std::vector<int> subs = SubCommands(before);
    EXPECT_NE(std::find(subs.begin(), subs.end(), 5), subs.end());
}

TEST_F(ScriptOnlinePollTest, ASlowDriveCountsEachFailedPollOnce) {
    // Every reply comes after the time-out, so each poll fails and takes
    // longer than a poll cycle: the page must still make six polls before
    // it goes offline, not count one slow poll on several cycles.
    simulator->SetExtraDelay(std::chrono::milliseconds(2 * ResponseTimeoutMs()));
    const QString offline = Text(29001);
    const std::uint64_t before = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Page().IsOnline(); }, testsupport::kHungTestMs));
    const std::vector<int> subs = SubCommands(before);
    // Six requests for six failures: a cycle that comes round while a poll is still waiting must
    // neither send another request nor count the same failure again.
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 5), 6);
    EXPECT_EQ(CountOutput(offline), 1);
}

struct ScriptScanCyclePollTest : ScriptOnlinePollTest {
    // The setting has to be in the ini file before the base SetUp brings up the page, because the
    // page decides by it whether the scan cycle is shown.
    void SetUp() override {
        ASSERT_TRUE(WriteMainIniInt("Debug", "ScanCycle", 1));
        ScriptOnlinePollTest::SetUp();
    }
};

TEST_F(ScriptScanCyclePollTest, TheScanCycleIsShownAfterEachGoodPoll) {
    const std::uint64_t before = simulator->LastRequest();
    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(WaitForPolls(2));
    const std::vector<int> subs = SubCommands(before);
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 32), 2);
    EXPECT_TRUE(Label(3093).isVisibleTo(&Page()));
    bool number = false;
    // The value itself depends on the run, so only its form is checked: an empty label or any
    // other text leaves the flag false.
    Label(3093).text().toInt(&number);
    EXPECT_TRUE(number) << Label(3093).text().toStdString();
}

struct ScriptSilentPollTest : ScriptOnlinePollTest {
    // Googletest constructs the fixture before it calls SetUp, so the station is already the
    // silent one when the page is set up.
    ScriptSilentPollTest() { initialStation = kSilentStation; }
};

TEST_F(ScriptSilentPollTest, FiveFailedPollsStayOnlineTheSixthGoesOfflineOnce) {
    const QString offline = Text(29001);
    ASSERT_TRUE(ClickPageButton(3005));
    // A failed poll counts as an applied result too. Five in a row are tolerated without a
    // message; the next one takes the page offline.
    ASSERT_TRUE(WaitForPolls(5));
    EXPECT_TRUE(Page().IsOnline());
    EXPECT_EQ(CountOutput(offline), 0);
    ASSERT_TRUE(WaitForPolls(1));
    EXPECT_FALSE(Page().IsOnline());
    EXPECT_TRUE(ButtonShows(kScriptOfflineBitmap));
    EXPECT_TRUE(Shows(3065, kScriptLampDark));
    for (int i = 0; i < 60; ++i)
        QMetaObject::invokeMethod(&Tick(), "timeout");
    EXPECT_TRUE(QTest::qWaitFor([&] { return CountOutput(offline) >= 1; }, testsupport::kHungTestMs));
    // Gives a second message that might still be queued the chance to be written, so that the
    // count of one is final.
    testsupport::LetPostedWorkRun();
    EXPECT_EQ(CountOutput(offline), 1);
}

TEST_F(ScriptSilentPollTest, AGoodPollResetsTheCount) {
    const QString offline = Text(29001);
    ASSERT_TRUE(ClickPageButton(3005));
    ASSERT_TRUE(WaitForPolls(4));
    // Four failures, one success and five more failures make nine in all, but never six in a row.
    // Without the reset the second failure after the good poll would already be the sixth and take
    // the page offline.
    simulator->SetOffline(kSilentStation, false);
    ASSERT_TRUE(WaitForPolls(1));
    simulator->SetOffline(kSilentStation, true);
    ASSERT_TRUE(WaitForPolls(5));
    EXPECT_TRUE(Page().IsOnline());
    EXPECT_EQ(CountOutput(offline), 0);
    ASSERT_TRUE(WaitForPolls(1));
    EXPECT_FALSE(Page().IsOnline());
    EXPECT_EQ(CountOutput(offline), 1);
}

} // namespace
