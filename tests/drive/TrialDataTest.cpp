// The trial drive-command wrapper and the mode pages' common poll against
// simulated drives on a pseudo-terminal: what each sends, in which order,
// and where a failure stops it, read from the simulator's request log.
#include "TrialPoll.h"

#include "../app/ConnectionsFixture.h"

#include "Cindral.h"
#include "CommandCodes.h"
#include "SimulatedParams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the trial command classes and RunTrialPoll against two simulated drives and compares the
// requests that arrived with a list of expected steps. StepOf turns a logged request into a short
// name; Sent collects the names since `mark` and moves `mark` on, so a second call sees just what
// came later. Several tests preset fields of TrialPollData, because a step that fails must leave
// its fields as they were.
constexpr int kQA100 = 1; // station of a drive of model QA100
constexpr int kQE600 = 2; // station of a drive of model QE600

// A request as the steps below name it: "monitor", "seqmode", "alarm",
// "positioning", "servo 0x50/1/0/0/0x40", "trial 51=1", "read P3.99",
// "write P1.41=2000"; mailbox reply reads and others by their codes.
std::string StepOf(const sim::LoggedRequest& r) {
    char text[64];
    if (r.command == drivecall::kMonitorData)
        return "monitor";
    if (r.command == drivecall::kCommandSequenceMode)
        return "seqmode";
    if (r.command == drivecall::kCurrentAlarm)
        return "alarm";
    if (r.command == drivecall::kPositioningStatus)
        return "positioning";
    if (r.command == drivecall::kServoAccess) {
        std::snprintf(text, sizeof text, "servo 0x%02X/%d/%d/%d/0x%02X", r.access, r.area, r.subArea, r.index,
                      r.item);
        return text;
    }
    if (r.command == drivecall::kTrialRun)
        return "trial " + std::to_string(r.trialCode) + "=" + std::to_string(r.trialValue);
    // A positive paramGroup marks a parameter write. The first value follows \"=\" and later ones
    // a comma, so two values 5 and 6 from P1.20 on read \"write P1.20=5,6\".
    if (r.paramGroup > 0) {
        std::string step = "write P" + std::to_string(r.paramGroup) + "." + std::to_string(r.paramNumber);
        for (std::size_t i = 0; i < r.paramValues.size(); ++i)
            step += (i ? "," : "=") + std::to_string(r.paramValues[i]);
        return step;
    }
    if (r.function == 0x03 && r.startRegister >= 0x4000 && r.startRegister < 0x8000) {
        // docs/link-protocol.md 4.1: i = 99 × (group − 1) + number at 0x4000 + 256 × (i ÷ 99) + 2 × (i mod
        // 99).
        const int offset = r.startRegister - 0x4000;
        // Undoes the address formula above. P3.99 has i = 297 and lies at 0x4000 + 768; back
        // again, 768 / 256 × 99 = 297 and the remainder adds 0.
        const int i = offset / 256 * 99 + offset % 256 / 2;
        // Numbers run from 1 to 99, so one is taken off before dividing: i = 99 stays P1.99, and i
        // = 297 gives 296 / 99 + 1 = 3 and 297 - 198 = 99.
        return "read P" + std::to_string((i - 1) / 99 + 1) + "." + std::to_string(i - 99 * ((i - 1) / 99));
    }
    // A negative command means the request carries none; what is left then gets the empty name
    // that Sent skips.
    if (r.command >= 0) {
        std::snprintf(text, sizeof text, "command 0x%02X", r.command);
        return text;
    }
    return {}; // the mailbox's reply reads
}

struct TrialData : ::testing::Test {
    void SetUp() override {
        // A fatal assertion in a helper leaves only that helper; the wrapper makes SetUp stop too.
        ASSERT_NO_FATAL_FAILURE(
            testsupport::StartSimulatedLine({{kQA100, "QA100"}, {kQE600, "QE600"}}, simulator, 300));
        // Entry 4 (station 2) is the list's current entry.
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{3, kQA100, "Axis A"}, {4, kQE600, "Axis E"}}, 4));
        // Taken last, so that requests made while the line starts do not count as a test's own.
        mark = simulator->LastRequest();
    }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }
    // The requests since the last look, by step; the mailbox's reply reads
    // left out.
    std::vector<std::string> Sent() {
        std::vector<std::string> steps;
        for (const auto& r : simulator->RequestLogSince(mark)) {
            if (std::string step = StepOf(r); !step.empty())
                steps.push_back(step);
            // Moves on for unnamed requests too, so the next call starts behind everything looked
            // at here.
            mark = r.sequence;
        }
        return steps;
    }
    std::string LogText() const { return simulator->RequestLogText(); }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;
    std::uint64_t mark = 0;
    const u8 items[4] = {0, 1, 5, 255};
};

using Steps = std::vector<std::string>;

} // namespace

TEST_F(TrialData, MoreThanFourMonitorItemsSendsNothing) {
    CTrialJogData data;
    std::int32_t out[5] = {7, 7, 7, 7, 7};
    const u8 five[5] = {0, 1, 2, 3, 4};
    EXPECT_EQ(data.ReadMonitorData(kQA100, five, 5, out), kTrialTooManyItems);
    // The call is turned down before it touches the output, so the preset 7 stays.
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(data.ReadMonitorData(kQA100, five, 4, out), 0);
    // A single monitor request, from the call with four items; the one with five left no trace at
    // the drive.
    EXPECT_EQ(Sent(), Steps{"monitor"});
}

TEST_F(TrialData, TheCommonPollInItsOrder) {
    const struct {
        TrialOwnStep own;
        // The page's own step comes after the alarm read and before the model code read of P3.99,
        // which ends the poll.
        Steps steps;
    } cases[] = {
        {TrialOwnStep::None, {"monitor", "seqmode", "alarm", "read P3.99"}},
        {TrialOwnStep::PositioningStatus, {"monitor", "seqmode", "alarm", "positioning", "read P3.99"}},
        {TrialOwnStep::OtherMonitor, {"monitor", "seqmode", "alarm", "monitor", "read P3.99"}},
        {TrialOwnStep::TuningStatus, {"monitor", "seqmode", "alarm", "servo 0x50/1/0/0/0x40", "read P3.99"}},
    };
    // Slot 1 is the second entry of `items`, so its value is expected in values[1].
    ASSERT_TRUE(simulator->PinMonitorSlot(kQE600, 1, -123456));
    ASSERT_TRUE(simulator->PinMonitorSlot(kQE600, 17, 4242));
    ASSERT_TRUE(simulator->RaiseAlarm(kQE600, 38));
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.own));
        // New objects for each case, so that no value left from the case before can satisfy the
        // checks.
        CTrialPositioningData data;
        TrialPollData poll;
        EXPECT_EQ(RunTrialPoll(data, kQE600, items, c.own, poll), 0);
        EXPECT_EQ(Sent(), c.steps) << LogText();
        EXPECT_EQ(poll.modelCode, 4970);
        EXPECT_EQ(poll.values[1], -123456);
        EXPECT_EQ(poll.alarmReply[0], 38);
        if (c.own == TrialOwnStep::OtherMonitor) {
            EXPECT_EQ(poll.otherValues[2], 4242); // item 17
        }
    }
}

TEST_F(TrialData, AFailedOpenSendsNothing) {
    CTrialHomingData data;
    TrialPollData poll;
    // A marker value: if it is still there afterwards, the failed poll did not write the field.
    poll.modelCode = 77;
    // Station 0 cannot be opened, and neither the poll nor the single command gets as far as a
    // request.
    EXPECT_EQ(RunTrialPoll(data, 0, items, TrialOwnStep::None, poll), kTrialOpenFailed);
    EXPECT_EQ(data.SendTrialCommand(0, 0, 0), kTrialOpenFailed);
    EXPECT_EQ(Sent(), Steps{});
    EXPECT_EQ(poll.modelCode, 77);
    // The line gone: the open fails the same way.
    simulator->Stop();
    // This time the station is a good one and the port behind it is gone; the result code is the
    // same.
    EXPECT_EQ(RunTrialPoll(data, kQA100, items, TrialOwnStep::None, poll), kTrialOpenFailed);
}

TEST_F(TrialData, ARefusedAlarmReadEndsThePollBeforeTheModelCode) {
    CTrialJogData data;
    TrialPollData poll;
    poll.modelCode = 1234;
    poll.alarmReply[0] = 9;
    ASSERT_TRUE(simulator->PinMonitorSlot(kQA100, 0, 555));
    ASSERT_TRUE(simulator->RefuseCommand(kQA100, drivecall::kCurrentAlarm, 0x8000 + 46));
    // The own step asked for would follow the alarm read, so the list below must lack both it and
    // P3.99.
    EXPECT_NE(RunTrialPoll(data, kQA100, items, TrialOwnStep::TuningStatus, poll), 0);
    EXPECT_EQ(Sent(), (Steps{"monitor", "seqmode", "alarm"})) << LogText();
    EXPECT_EQ(poll.modelCode, 1234);
    EXPECT_EQ(poll.alarmReply[0], 9);
    EXPECT_EQ(poll.values[0], 555); // the steps before it took their values
}

// A refusing status word in the command-sequence and tuning replies fails
// the step: the zero-filled reply is not taken as data.
TEST_F(TrialData, RefusedStatusRepliesFailTheirStep) {
    CTrialEasyTunningData data;
    TrialPollData poll;
    poll.driveState = 2;
    poll.controlMode = 8;
    ASSERT_TRUE(simulator->RefuseCommand(kQE600, drivecall::kCommandSequenceMode, 0x8000 + 45));
    // The refusing status comes back as a negative result without its top bit: 0x8000 + 45 gives
    // -45.
    EXPECT_EQ(RunTrialPoll(data, kQE600, items, TrialOwnStep::TuningStatus, poll), -45);
    EXPECT_EQ(Sent(), (Steps{"monitor", "seqmode"}));
    EXPECT_EQ(poll.driveState, 2);
    EXPECT_EQ(poll.controlMode, 8);

    // Status 0 lifts the refusal, so the second poll passes this step and fails at the tuning
    // status instead.
    ASSERT_TRUE(simulator->RefuseCommand(kQE600, drivecall::kCommandSequenceMode, 0));
    ASSERT_TRUE(simulator->RefuseCommand(kQE600, drivecall::kServoAccess, 0x8000 + 46));
    poll.tuningStatus[3] = 0x40;
    EXPECT_EQ(RunTrialPoll(data, kQE600, items, TrialOwnStep::TuningStatus, poll), -46);
    EXPECT_EQ(Sent(), (Steps{"monitor", "seqmode", "alarm", "servo 0x50/1/0/0/0x40"}));
    EXPECT_EQ(poll.tuningStatus[3], 0x40);
}

TEST_F(TrialData, TheStopFlagEndsThePollBetweenCalls) {
    CTrialOtherData data;
    TrialPollData poll;
    std::atomic<bool> stop{true};
    // The flag is set before the poll starts, so not even the monitor request goes out.
    EXPECT_EQ(RunTrialPoll(data, kQA100, items, TrialOwnStep::None, poll, &stop), kTrialAborted);
    EXPECT_EQ(Sent(), Steps{});
    stop = false;
    EXPECT_EQ(RunTrialPoll(data, kQA100, items, TrialOwnStep::None, poll, &stop), 0);
    EXPECT_EQ(poll.modelCode, 1010);
}

// The poll closes the handle it opened, also after a failure: the next
// poll of the same drive runs whole.
TEST_F(TrialData, ASilentDriveCostsOneTimeOutAndTheNextPollRuns) {
    CTrialJogData data;
    TrialPollData poll;
    ASSERT_TRUE(simulator->SetOffline(kQA100, true));
    EXPECT_EQ(RunTrialPoll(data, kQA100, items, TrialOwnStep::None, poll), kDcNoReply);
    // Called for its side effect: it moves the mark past the failed poll's requests, which the
    // list below must not contain.
    Sent();
    ASSERT_TRUE(simulator->SetOffline(kQA100, false));
    EXPECT_EQ(RunTrialPoll(data, kQA100, items, TrialOwnStep::None, poll), 0);
    EXPECT_EQ(Sent(), (Steps{"monitor", "seqmode", "alarm", "read P3.99"}));
}

TEST_F(TrialData, CommandsAndParameters) {
    CTrialJogData data;
    EXPECT_EQ(data.SendTrialCommand(kQA100, 0, 0), 0);
    ASSERT_TRUE(simulator->RefuseTrialCode(kQA100, 54, 0x8000 + 45));
    // The refused command still reaches the drive and shows in the log; the refusal is in its
    // reply.
    EXPECT_EQ(data.SendTrialCommand(kQA100, 54, 1), -45);
    EXPECT_EQ(Sent(), (Steps{"trial 0=0", "trial 54=1"}));

    int net = 0;
    ASSERT_EQ(data.OpenStation(kQA100, &net), 0);
    const int speed[1] = {-2000};
    EXPECT_EQ(data.WriteParameters(kQA100, 1, 41, 1, speed), 0);
    int values[10] = {};
    EXPECT_EQ(data.ReadParameters(kQA100, 1, 41, 1, values), 0);
    EXPECT_EQ(values[0], -2000);
    // Counts of 11 and 0 are turned down before sending: the list of steps below has one read,
    // from the valid call.
    EXPECT_EQ(data.ReadParameters(kQA100, 1, 41, 11, values), cindral::kInvalidRequest);
    EXPECT_EQ(data.ReadParameters(kQA100, 1, 41, 0, values), cindral::kInvalidRequest);
    const int outside[1] = {999999999};
    // This value does go out, as the list below shows, and the drive refuses it; P1.41 keeps the
    // -2000 written before.
    EXPECT_NE(data.WriteParameters(kQA100, 1, 41, 1, outside), 0);
    data.CloseStation(net);
    EXPECT_EQ(Sent(), (Steps{"write P1.41=-2000", "read P1.41", "write P1.41=999999999"}));
    EXPECT_EQ(testsupport::SimulatedParam(*simulator, kQA100, 1, 41), -2000);

    int station = 0;
    EXPECT_EQ(data.GetCurrentStation(&station), 0);
    // The connection table's current entry is 4, which is station 2, although the calls above went
    // to station 1.
    EXPECT_EQ(station, kQE600);
}

TEST_F(TrialData, AnAbortRequestFailsTheNextOperationOnly) {
    CTrialJogData data;
    std::int32_t out[4] = {};
    data.RequestAbort();
    // A request made while nothing runs waits for the next operation, which uses it up: the same
    // call succeeds right after.
    EXPECT_EQ(data.ReadMonitorData(kQA100, items, 4, out), kTrialAborted);
    EXPECT_FALSE(data.IsBusy());
    EXPECT_EQ(data.ReadMonitorData(kQA100, items, 4, out), 0);
    data.RequestAbort();
    data.Release(); // clears the request
    EXPECT_EQ(data.ReadMonitorData(kQA100, items, 4, out), 0);
    data.RequestAbort();
    // Reset drops a waiting request as Release does, so the read below succeeds.
    data.Reset();
    EXPECT_EQ(data.ReadMonitorData(kQA100, items, 4, out), 0);
    // Three reads for four calls, since the aborted one sent nothing.
    EXPECT_EQ(Sent(), (Steps{"monitor", "monitor", "monitor"}));

    // Paused, a parameter read waits for Resume.
    data.Pause();
    // Atomic because this thread looks at it while the reader may be setting it.
    std::atomic<bool> done{false};
    int value = 0;
    std::thread reader([&] {
        (void)data.ReadParameters(kQA100, 3, 99, 1, &value);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load());
    // Must come before join, which would otherwise wait for a reader that is still held by the
    // pause.
    data.Resume();
    reader.join();
    // Read after join, so the reader's write to the plain int is complete and visible.
    EXPECT_EQ(value, 1010);
}
