// The jog tab of the trial-run window: the jog buttons by mouse and keyboard
// against a simulated drive, and the speed's read, entry, steps and write.
#include "Beep.h"
#include "SimulatedParams.h"
#include "TrialWindowFixture.h"
#include "WaitBound.h"

#include <QTimer>

#include <functional>
#include <string>

using namespace trialtest;

namespace {

struct TrialJogTest : TrialWindowTest {
    // Opens the window and switches the servo on, as a jog needs.
    CTrialPage* OpenWithServoOn() {
        CTrialPage* page = Open();
        if (page)
            QTest::mouseClick(Control<CUieFormsToggleButton>(page, "c3035"), Qt::LeftButton);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; callers check the page for null.
        EXPECT_TRUE(ServoOnAtDrive(1));
        return page;
    }
    static int Count(const Steps& steps, std::pair<int, int> step) {
        return static_cast<int>(std::count(steps.begin(), steps.end(), step));
    }
};

} // namespace

TEST(TrialJogSpeed, TheSpeedOfAParameterValue) {
    // The value is divided by 100 and cut towards zero, so -2050 gives -20. A result of 0 becomes
    // 1, also from below: -99 gives 1, while -100 gives -1.
    const std::pair<int, int> cases[] = {{99, 1},      {250, 2},        {300000, 3000}, {100, 1},
                                         {0, 1},       {-99, 1},        {-100, -1},     {-2000, -20},
                                         {-2050, -20}, {-300000, -3000}};
    for (const auto& [value, speed] : cases)
        EXPECT_EQ(JogSpeedOfParameter(value), speed) << value;
}

TEST_F(TrialJogTest, AHeldButtonJogsWithHeartbeatsAndTheWatchdogStopsTheDriveAfterRelease) {
    CTrialPage* page = OpenWithServoOn();
    ASSERT_NE(page, nullptr);
    auto* forward = Control<CUieFormsToggleButton>(Jog(page), "c3018");
    const std::int32_t start = PositionAtDrive(1);
    // Taken before the press, so that the start command is the first step found behind it.
    const std::uint64_t mark = simulator->LastRequest();
    QTest::mousePress(forward, Qt::LeftButton);
    // Held through two heartbeats, however late a loaded machine fires them.
    Steps held;
    // Waits with the event loop running, which the heartbeat timer needs. The time limit only
    // bounds a hung run.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            held = TrialSteps(mark);
            return Count(held, {64, 0}) >= 2;
        },
        testsupport::kHungTestMs));
    EXPECT_EQ(held.front(), std::make_pair(9, 1));
    EXPECT_EQ(Count(held, {64, 1}), 0);
    EXPECT_NE(PositionAtDrive(1), start);

    QTest::mouseRelease(forward, Qt::LeftButton);
    EXPECT_FALSE(forward->Value()); // a jog button never stays down
    EXPECT_FALSE(Jog(page)->IsJogging(true));
    // Everything the window sends from here on counts against the empty list expected at the end.
    const std::uint64_t released = simulator->LastRequest();
    // The drive's watchdog stops it on its own, however late a loaded machine
    // runs the simulator: the position comes to rest between two looks.
    std::int32_t last = PositionAtDrive(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::int32_t now = PositionAtDrive(1);
            const bool resting = now == last;
            last = now;
            return resting;
        },
        testsupport::kHungTestMs))
        << "the watchdog never stopped the jog";
    EXPECT_TRUE(TrialSteps(released).empty()) << "no stop and no heartbeat after the release";
}

TEST_F(TrialJogTest, AButtonLetGoWhileItsStartIsUnderWaySendsNoHeartbeat) {
    CTrialPage* page = OpenWithServoOn();
    ASSERT_NE(page, nullptr);
    auto* forward = Control<CUieFormsToggleButton>(Jog(page), "c3018");
    struct Case {
        const char* what;
        std::function<void()> press, release;
    };
    const Case cases[] = {
        {"mouse", [&] { QTest::mousePress(forward, Qt::LeftButton); },
         [&] { QTest::mouseRelease(forward, Qt::LeftButton); }},
        {"space", [&] { QTest::keyPress(forward, Qt::Key_Space); },
         [&] { QTest::keyRelease(forward, Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The jog ends when the keyboard leaves the page, so the button holds the focus before it
        // is pressed.
        forward->setFocus();
        const std::uint64_t mark = simulator->LastRequest();
        // The release comes while the start waits for the drive's answer.
        QTimer::singleShot(0, forward, c.release);
        // The press handler runs events while it waits for the answer, so the queued release is
        // handled inside this call.
        c.press();
        EXPECT_FALSE(Jog(page)->IsJogging(true));
        // The start alone: the release during the wait must keep the heartbeat from being started
        // afterwards.
        EXPECT_EQ(TrialSteps(mark), (Steps{{9, 1}}));
    }
}

TEST_F(TrialJogTest, PressingTheOtherButtonLeavesOnlyItsHeartbeat) {
    CTrialPage* page = OpenWithServoOn();
    ASSERT_NE(page, nullptr);
    CTrialJogDlg* jog = Jog(page);
    QTest::mousePress(Control<CUieFormsToggleButton>(jog, "c3018"), Qt::LeftButton);
    // The first button is not released before this press, so the second press itself has to end
    // the forward jog.
    QTest::mousePress(Control<CUieFormsToggleButton>(jog, "c3003"), Qt::LeftButton);
    EXPECT_FALSE(jog->IsJogging(true));
    EXPECT_TRUE(jog->IsJogging(false));
    // Both starts lie before this mark, which leaves heartbeats as the only steps to expect.
    const std::uint64_t mark = simulator->LastRequest();
    Steps steps;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            steps = TrialSteps(mark);
            return !steps.empty();
        },
        testsupport::kHungTestMs));
    // Compares with a list of the same length filled with the reverse heartbeat, so one stray {64,
    // 0} fails.
    EXPECT_EQ(steps, Steps(steps.size(), {64, 1}));
    QTest::mouseRelease(Control<CUieFormsToggleButton>(jog, "c3003"), Qt::LeftButton);
    EXPECT_FALSE(jog->IsJogging(false));
}

TEST_F(TrialJogTest, TheRightButtonSendsNothing) {
    CTrialPage* page = OpenWithServoOn();
    ASSERT_NE(page, nullptr);
    auto* forward = Control<CUieFormsToggleButton>(Jog(page), "c3018");
    const std::uint64_t mark = simulator->LastRequest();
    QTest::mousePress(forward, Qt::RightButton);
    EXPECT_FALSE(Jog(page)->IsJogging(true));
    // Leaves time for a jog started by mistake to show itself in the log.
    QTest::qWait(900);
    QTest::mouseRelease(forward, Qt::RightButton);
    EXPECT_TRUE(TrialSteps(mark).empty());
}

TEST_F(TrialJogTest, TheKeyboardLeavingThePageOrTheWindowLosingActivationStopsTheJog) {
    CTrialPage* page = OpenWithServoOn();
    ASSERT_NE(page, nullptr);
    CTrialJogDlg* jog = Jog(page);
    auto* reverse = Control<CUieFormsToggleButton>(jog, "c3003");
    QTest::mousePress(reverse, Qt::LeftButton);
    ASSERT_TRUE(jog->IsJogging(false));
    // This control lies outside the jog tab, so the focus leaves it while the mouse button is
    // still down.
    Control<QComboBox>(page, "c11030")->setFocus();
    EXPECT_FALSE(jog->IsJogging(false));
    // Completes the press, so that the second half begins with the mouse button up.
    QTest::mouseRelease(reverse, Qt::LeftButton);

    frame->activateWindow();
    // The window has to be active first, or there would be no activation to lose further down.
    QApplication::setActiveWindow(frame);
    QTest::mousePress(reverse, Qt::LeftButton);
    ASSERT_TRUE(jog->IsJogging(false));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_FALSE(jog->IsJogging(false));
    QTest::mouseRelease(reverse, Qt::LeftButton);
}

TEST_F(TrialJogTest, SpaceOnAFocusedJogButtonJogsAsTheLeftButtonDoes) {
    CTrialPage* page = OpenWithServoOn();
    ASSERT_NE(page, nullptr);
    auto* forward = Control<CUieFormsToggleButton>(Jog(page), "c3018");
    forward->setFocus();
    const std::uint64_t mark = simulator->LastRequest();
    QTest::keyPress(forward, Qt::Key_Space);
    EXPECT_TRUE(Jog(page)->IsJogging(true));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Count(TrialSteps(mark), {64, 0}) >= 1;
        },
        testsupport::kHungTestMs));
    QTest::keyRelease(forward, Qt::Key_Space);
    EXPECT_FALSE(Jog(page)->IsJogging(true));
    EXPECT_FALSE(forward->Value());
    const Steps steps = TrialSteps(mark);
    // Guards the lines below: with no steps, begin() + 1 would be out of range and size() - 1
    // would wrap to a huge count.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), std::make_pair(9, 1));
    EXPECT_EQ(Steps(steps.begin() + 1, steps.end()), Steps(steps.size() - 1, {64, 0}));
}

TEST_F(TrialJogTest, TheSpeedIsReadAtTheStartAndWhenTheTabComesBack) {
    // Set before the window opens, because opening reads it: -2000 / 100 shows as -20.
    testsupport::SetSimulatedParam(*simulator, 1, 1, 41, -2000);
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto* edit = Control<QLineEdit>(Jog(page), "c3019");
    EXPECT_EQ(edit->text(), QStringLiteral("-20"));
    EXPECT_EQ(Jog(page)->Speed(), -20);
    testsupport::SetSimulatedParam(*simulator, 1, 1, 41, 25000);
    auto* tabs = Control<QTabWidget>(page, "c2996");
    tabs->setCurrentIndex(1);
    // Leaving the tab reads nothing; the new value 25000 shows as 250 only once the tab is back.
    EXPECT_EQ(edit->text(), QStringLiteral("-20"));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(edit->text(), QStringLiteral("250"));
}

TEST_F(TrialJogTest, TheSpeedEntryIsHeldToItsRangeAndTheArrowsStepOverZero) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    CTrialJogDlg* jog = Jog(page);
    auto* edit = Control<QLineEdit>(jog, "c3019");
    struct Case {
        const char* typed;
        const char* shown;
        int speed;
    };
    // The entry is held to -3000 to 3000 without 0. An empty text stays empty in the edit, but the
    // speed then counts as 1.
    for (const Case& c : {Case{"5000", "3000", 3000}, Case{"-4000", "-3000", -3000}, Case{"0", "1", 1},
                          Case{"", "", 1}, Case{"-20", "-20", -20}, Case{"12", "12", 12}}) {
        TypeInto(*edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(jog->Speed(), c.speed) << c.typed;
    }
    TypeInto(*edit, QStringLiteral("1"));
    // Zero is not a valid speed, so one step down from 1 goes to -1 and one step up returns to 1.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("-1"));
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(jog->Speed(), 2);
    TypeInto(*edit, QStringLiteral("3000"));
    // A step beyond the limit leaves the value at 3000.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("3000"));
}

TEST_F(TrialJogTest, WriteStoresTheSpeedTimesAHundredInP141) {
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    TypeInto(*Control<QLineEdit>(Jog(page), "c3019"), QStringLiteral("-20"));
    MessageBoxRecorder boxes;
    ASSERT_TRUE(ClickButton(*Jog(page), QStringLiteral("c3005")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(65013u));

    // Without an answer from the drive the write fails and shows the other message.
    simulator->SetOffline(1, true);
    ASSERT_TRUE(ClickButton(*Jog(page), QStringLiteral("c3005")));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, platform::resString(65012u));
    // Back on line, since the independent read at the end needs a drive that answers.
    simulator->SetOffline(1, false);

    // The window goes, and with it its poll; an independent master reads P1.41.
    QPointer<QWidget> window = frame->GetActiveView()->Frame();
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, testsupport::kHungTestMs));
    // Frees the port before the other program opens it; two masters on one line would disturb each
    // other.
    drivecall::ClosePort();
    // P1.41 is i = 41, and 0x4000 + 2 × 41 = 0x4052.
    const int p141 = 0x4052; // docs/link-protocol.md 4.1
    const linktest::MbpollRun run =
        linktest::Mbpoll(simulator->PortPath(), "-a 1 -t 4:int -B -r " + std::to_string(p141) + " -c 1", "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.values.at(p141), "-2000") << run.output;
}

// Write takes only a text that is a whole number: any other ("7x" once sent
// 700, "1bc" 100) beeps, stays in the edit and sends nothing.
TEST_F(TrialJogTest, WriteSendsOnlyASpeedThatIsANumber) {
    testsupport::SetSimulatedParam(*simulator, 1, 1, 41, 2500);
    CTrialPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto* edit = Control<QLineEdit>(Jog(page), "c3019");
    MessageBoxRecorder boxes;
    for (const char* typed : {"1x5", "abc", "1bc", "-", "", "7x", "0x1G", " -20 "}) {
        SCOPED_TRACE(typed);
        // Blanks around a number are accepted. This is the last text in the list, so the counts
        // before it stay at the untouched value and at no box.
        const bool number = std::string(typed) == " -20 ";
        TypeInto(*edit, QString::fromLatin1(typed));
        // Taken after typing and before the click, because typing may itself change the text; the
        // click must not.
        const QString shown = edit->text(); // "0" of "0x1G" was held to the range as typed
        const std::uint64_t beeps = platform::beepCount();
        ASSERT_TRUE(ClickButton(*Jog(page), QStringLiteral("c3005")));
        if (!number) {
            EXPECT_EQ(platform::beepCount() - beeps, 1u); // the written message sounds its own
        }
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(boxes.Boxes().size(), number ? 1u : 0u);
        // A turned-down text leaves the 2500 set at the start; -20 is stored as -2000.
        EXPECT_EQ(testsupport::SimulatedParam(*simulator, 1, 1, 41), number ? -2000 : 2500);
    }
}
