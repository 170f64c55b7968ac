// The main window's periodic connection check against simulated drives.
#include "ConnectionCheck.h"
#include "Cindral.h"
#include "CommSetting.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "ConnectionsFixture.h"
#include "DriveCommand.h"
#include "DriveSimulator.h"
#include "LanguagePack.h"
#include "Link.h"
#include "LinkFixture.h"
#include "MainFrame.h"
#include "ProgramFixture.h"
#include "TestDocument.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"
#include "WorkerWait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <utility>

using testsupport::MessageBoxRecorder;

namespace {

// Long beside the few steps the tests take while a check waits on the silent
// drive, so the check is still on the bus when they look, however loaded.
constexpr int kSilentDriveTimeoutMs = 3000;

struct ConnectionCheckTest : ProgramFixture {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine({{1, ""}, {2, ""}, {7, ""}}, simulator, 300));

        // Entries 3 and 7 in use: stations 1 and 2 (2 is silent); entry 5 is the broadcast.
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[Connect]\nConnectionCheck=1\n"
                                          "C_CheckInterval=60000\n");
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{3, 1, "Axis X"}, {7, 2, "Axis Y"}}, 3));
        simulator->SetOffline(2, true);
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeTestTemplate(doc::Monitor), MakeTestTemplate(doc::Trial)));
    }
    // One tick of the check, and its result.
    bool CheckOnce() {
        CConnectionCheck& check = frame->ConnectionCheck();
        QSignalSpy done(&check, &CConnectionCheck::checked);
        check.TickCheck();
        return done.wait(testsupport::kHungTestMs);
    }

    // Starts the run that asks entry 7, whose drive is silent, and returns
    // once its request is on the line: the run then waits out the time-out.
    void StartCheckOfTheSilentDrive() {
        CConnectionCheck& check = frame->ConnectionCheck();
        const auto before = simulator->RequestsFor(2);
        check.TickCheck();
        ASSERT_TRUE(check.WorkerRunning());
        ASSERT_TRUE(linktest::WaitFor([&] { return simulator->RequestsFor(2) > before; }))
            << "the silent drive was never asked";
    }
};

} // namespace

TEST_F(ConnectionCheckTest, VisitsTheEntriesInUseInTurnAndShowsTheirStates) {
    CConnectionCheck& check = frame->ConnectionCheck();
    ASSERT_TRUE(CheckOnce());
    EXPECT_EQ(check.CurrentEntry(), 2); // entry 3 (0-based 2)
    EXPECT_EQ(check.State(2), 2);
    EXPECT_EQ(frame->GetPaneText(2), "No.3: " + platform::resString(14422u));
    ASSERT_TRUE(CheckOnce());
    EXPECT_EQ(check.CurrentEntry(), 6); // entry 7
    EXPECT_EQ(check.State(6), 1);       // its drive does not answer
    EXPECT_EQ(frame->GetPaneText(2), "No.7: " + platform::resString(14421u));
    ASSERT_TRUE(CheckOnce()); // past the last entry in use: this run finds none
    EXPECT_EQ(check.CurrentEntry(), 6);
    ASSERT_TRUE(CheckOnce());
    EXPECT_EQ(check.CurrentEntry(), 2); // round again
}

TEST_F(ConnectionCheckTest, ADriveWithItsServoOnIsShownSo) {
    int link = 0;
    ASSERT_EQ(openStation(1, &link), 0);
    unsigned char reply[4] = {};
    for (const auto& [code, value] : {std::pair{0, 0}, {54, 1}, {1, 1}}) // servo on
        ASSERT_EQ(Onc_Trial_Run(1, code, value, reply), 0);
    Onc_Net_Close(link);
    ASSERT_TRUE(CheckOnce());
    EXPECT_EQ(frame->ConnectionCheck().State(2), 3);
    EXPECT_EQ(frame->GetPaneText(2), "No.3: " + platform::resString(14423u));
}

// The window's own blink timer asks and blinks: the answerer is in place
// before the check that finds the alarm, whenever the timer comes.
TEST_F(ConnectionCheckTest, AnAlarmBlinksAndTheMonitorIsOfferedOnce) {
    MessageBoxRecorder boxes;
    boxes.QueueAnswer(QMessageBox::Yes);
    ASSERT_TRUE(simulator->RaiseAlarm(1, 13));
    ASSERT_TRUE(CheckOnce());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Boxes().empty(); }, testsupport::kHungTestMs));
    EXPECT_EQ(boxes.Boxes()[0].text, "Drive No.3 reports an alarm. Open the drive monitor?");
    ASSERT_TRUE(theApp.FindTemplateByExt(".MN2")->HasDocument()); // Yes opened the monitor
    const QString alarm = QStringLiteral("Alarm on drive No.3");
    for (const QString& pane : {alarm, QString(), alarm, QString()})
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->GetPaneText(1) == pane; }, testsupport::kHungTestMs))
            << "the pane stays at \"" << frame->GetPaneText(1).toStdString() << '"';
    EXPECT_EQ(boxes.Boxes().size(), 1u); // asked once per alarm
}

TEST_F(ConnectionCheckTest, SwitchedOffTheDrivesAreNotAsked) {
    MessageBoxRecorder boxes;
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::ConnectionCheck));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, platform::resString(11800u));
    const auto before = simulator->RequestsFor(1);
    ASSERT_TRUE(CheckOnce());
    EXPECT_EQ(simulator->RequestsFor(1), before);
    EXPECT_EQ(frame->ConnectionCheck().State(2), 0);
    EXPECT_EQ(frame->GetPaneText(2), "No.3: " + platform::resString(14420u));
    EXPECT_FALSE(frame->QueryCommandState(cmd::ConnectionCheck).IsChecked());
}

TEST_F(ConnectionCheckTest, PausesDuringATransferAndWhileATrialRunIsOpen) {
    CConnectionCheck& check = frame->ConnectionCheck();
    frame->SuspendConnectionCheck(true);
    check.TickCheck();
    EXPECT_FALSE(check.WorkerRunning());
    frame->SuspendConnectionCheck(false);
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::TrialRun));
    check.TickCheck();
    EXPECT_FALSE(check.WorkerRunning());
    EXPECT_FALSE(frame->GetPaneText(2).isEmpty()); // the pane is still written
}

// A tick that comes while a window's drive command has the bus starts no
// check; the next tick after the command does.
TEST_F(ConnectionCheckTest, PausesWhileADriveCommandHasTheBus) {
    CConnectionCheck& check = frame->ConnectionCheck();
    std::atomic<bool> ticked{false};
    bool startedDuring = true;
    RunDriveCommand([&] {
        QMetaObject::invokeMethod(
            &check,
            [&] {
                check.TickCheck();
                startedDuring = check.WorkerRunning();
                ticked = true;
            },
            Qt::QueuedConnection);
        EXPECT_TRUE(testsupport::WorkerWaitsFor([&] { return ticked.load(); }));
    });
    EXPECT_FALSE(startedDuring);
    ASSERT_TRUE(CheckOnce());
    EXPECT_EQ(check.CurrentEntry(), 2);
}

TEST_F(ConnectionCheckTest, ASuspendNeverWaitsForACheckOnTheBusAndTheTransferFollowsIt) {
    SCommSetting setting;
    ASSERT_EQ(getCommSetting(&setting), 0);
    setting.responseTimeoutMs = kSilentDriveTimeoutMs;
    ASSERT_EQ(setCommSetting(&setting), 0);
    CConnectionCheck& check = frame->ConnectionCheck();
    ASSERT_TRUE(CheckOnce()); // entry 3; the next run asks the silent drive of entry 7
    ASSERT_NO_FATAL_FAILURE(StartCheckOfTheSilentDrive());

    bool idle = false;
    bool checkRanAtIdle = true;
    frame->SuspendConnectionCheck(true, [&] {
        idle = true;
        checkRanAtIdle = check.WorkerRunning();
    });
    // The check waits out its time-out on its own thread; the window goes on.
    EXPECT_FALSE(idle) << "the suspend waited for the bus";
    EXPECT_TRUE(check.WorkerRunning());

    QTRY_VERIFY_WITH_TIMEOUT(idle, testsupport::kHungTestMs);
    EXPECT_FALSE(checkRanAtIdle);
    EXPECT_EQ(check.State(6), 1); // the run under way finished and was kept

    // The transfer has the line to itself: ticks start no check.
    const auto heard = simulator->RequestsFor(1) + simulator->RequestsFor(2);
    for (int i = 0; i < 3; ++i) {
        check.TickCheck();
        EXPECT_FALSE(check.WorkerRunning());
    }
    QTest::qWait(50);
    EXPECT_EQ(simulator->RequestsFor(1) + simulator->RequestsFor(2), heard);

    frame->SuspendConnectionCheck(false);
    ASSERT_TRUE(CheckOnce()); // past the last entry in use
    ASSERT_TRUE(CheckOnce());
    EXPECT_EQ(check.CurrentEntry(), 2);
    EXPECT_EQ(check.State(2), 2);
}

TEST_F(ConnectionCheckTest, TheCheckRunsAgainOnlyWhenEveryTransferHasEnded) {
    CConnectionCheck& check = frame->ConnectionCheck();
    int idle = 0;
    frame->SuspendConnectionCheck(true, [&] { ++idle; });
    frame->SuspendConnectionCheck(true, [&] { ++idle; });
    EXPECT_EQ(idle, 2); // no check was under way: both go on at once
    frame->SuspendConnectionCheck(false);
    EXPECT_FALSE(frame->IsConnectionCheckAllowed()) << "the other transfer still runs";
    check.TickCheck();
    EXPECT_FALSE(check.WorkerRunning());
    frame->SuspendConnectionCheck(false);
    EXPECT_TRUE(frame->IsConnectionCheckAllowed());
    ASSERT_TRUE(CheckOnce());
}

TEST_F(ConnectionCheckTest, ClosingDuringACheckOnTheBusNeverHoldsUpTheWindow) {
    SCommSetting setting;
    ASSERT_EQ(getCommSetting(&setting), 0);
    setting.responseTimeoutMs = kSilentDriveTimeoutMs;
    ASSERT_EQ(setCommSetting(&setting), 0);
    ASSERT_TRUE(CheckOnce());
    ASSERT_NO_FATAL_FAILURE(StartCheckOfTheSilentDrive());
    EXPECT_FALSE(frame->close()) << "closes once the check has ended, never waiting for the bus";
    EXPECT_TRUE(frame->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!frame->isVisible(), testsupport::kHungTestMs);
    EXPECT_FALSE(frame->ConnectionCheck().WorkerRunning());
}

// The program ends while a check is under way, caught at any point of its
// run: nothing of the frame is reached once the frame has begun to go.
TEST_F(ConnectionCheckTest, TheProgramEndsCleanlyWhileACheckRuns) {
    SCommSetting setting;
    ASSERT_EQ(getCommSetting(&setting), 0);
    setting.responseTimeoutMs = 200;
    ASSERT_EQ(setCommSetting(&setting), 0);
    for (int round = 0; round < 20; ++round) {
        // Even rounds ask the answering drive of entry 3, odd ones the silent one of entry 7.
        if (round % 2 == 1) {
            ASSERT_TRUE(CheckOnce());
        }
        frame->ConnectionCheck().TickCheck();
        ASSERT_TRUE(frame->ConnectionCheck().WorkerRunning());
        theApp.ExitInstance();
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeTestTemplate(doc::Monitor), MakeTestTemplate(doc::Trial)));
    }
}

TEST_F(ConnectionCheckTest, ResettingTheStatesNeverOverwritesAnUnreadableList) {
    folder.WriteFile("Tandel.CST", "garbage that is not a connection list\n");
    const std::string before = testsupport::ReadFile(folder.FilePath("Tandel.CST"));
    MessageBoxRecorder boxes;
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::ResetConnectionStates));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(testsupport::ReadFile(folder.FilePath("Tandel.CST")), before);
}

namespace {
// The check starts off in every test of this suite: its settings say so.
struct ConnectionCheckSettingTest : ConnectionCheckTest {
    void SetUp() override {
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[Connect]\nConnectionCheck=0\n");
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeTestTemplate(doc::Monitor)));
    }
    void TearDown() override { theApp.ExitInstance(); }
    bool CheckShownOn() const { return frame->QueryCommandState(cmd::ConnectionCheck).IsChecked(); }
};
} // namespace

// Run in one process in either order: the test that switches the check on
// leaves nothing that the other finds.
TEST_F(ConnectionCheckSettingTest, SwitchedOnItIsOnForThisRunOnly) {
    ASSERT_FALSE(CheckShownOn());
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::ConnectionCheck));
    EXPECT_TRUE(CheckShownOn());
    EXPECT_EQ(ReadMainIniInt("Connect", "ConnectionCheck", -1), 1);
}

TEST_F(ConnectionCheckSettingTest, ANewRunStartsFromItsOwnSettings) {
    EXPECT_FALSE(CheckShownOn());
    EXPECT_EQ(frame->ConnectionCheck().Settings().IsEnabled(), 0);
    EXPECT_EQ(ReadMainIniInt("Connect", "ConnectionCheck", -1), 0);
}
