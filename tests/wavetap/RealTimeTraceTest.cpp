// The real-time acquisition end to end: the library's own thread reads the
// simulated drives over the pseudo-terminal into a caller's area.
#include "Log.h"
#include "TestFolder.h"
#include "ThreadPriority.h"
#include "TraceLine.h"

#include <QString>
#include <QStringList>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace tracetest {
namespace {

using wavetap::LoadBank;
using wavetap::LoadCount;
using wavetap::LoadSample;
using wavetap::LoadState;

struct RingCase {
    const char* name;
    int bufferBytes;
    int shifts; // shifts to see before the capture ends
};

class RealTimeRing : public TraceLine, public ::testing::WithParamInterface<RingCase> {};

// Once full, the area always keeps its newest half, with the block that
// filled it: a capture running past the buffer loses only its oldest part.
TEST_P(RealTimeRing, StoresTheDrivesSampleStreamWholeAcrossShifts) {
    const RingCase& ring = GetParam();
    StartDrives({1}, CounterRecord());
    STrgCommand command = Command({1, 1, 1, 1}, {}, ring.bufferBytes);
    ASSERT_EQ(Start(command), 1);
    EXPECT_EQ(area.Capacity, ring.bufferBytes / 4);
    const int half = ring.bufferBytes / 8;

    int shifts = 0;
    int leastAfterShift = area.Capacity;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (getTrgStatus(nullptr, nullptr) & WAVETAP_FLAG_SHIFTED) {
                ++shifts;
                ResetOffRingBuffSts();
                EXPECT_FALSE(getTrgStatus(nullptr, nullptr) & WAVETAP_FLAG_SHIFTED);
            }
            if (shifts > 0)
                leastAfterShift = std::min(leastAfterShift, LoadCount(area));
            return shifts >= ring.shifts;
        },
        testsupport::kHungTest));
    EXPECT_GE(leastAfterShift, half) << "the area was emptied";
    EXPECT_EQ(wavetap::LoadDriveCount(command), 1);
    ASSERT_EQ(TrgNetClose(net), 1); // ends the thread and waits for it
    EXPECT_EQ(getStatus(), 0);
    EXPECT_EQ(LoadState(area), WAVETAP_AREA_STOPPED);

    const int count = LoadCount(area);
    EXPECT_GE(count, half);
    EXPECT_LE(count, area.Capacity);
    EXPECT_EQ(area.Start, 0);
    EXPECT_EQ(area.Write, count - 1);
    const std::vector<std::int32_t> first = Samples(0);
    EXPECT_TRUE(Consecutive(first));
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(Samples(c), first) << "channel " << c;
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(LoadBank(getBankBuff(), i), 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Sizes, RealTimeRing,
                         ::testing::Values(RingCase{"Least800", 800, 3}, RingCase{"Shift1004", 1004, 3},
                                           RingCase{"Blocks51200", 51200, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TraceLine, SamplesTheDriveLostLeaveOneGapBlockThenData) {
    StartDrives({1}, Every5Ms(CounterRecord()));
    // Room for minutes of samples: a busy machine may close late.
    STrgCommand command = Command({1, 1}, {}, 400000);
    ASSERT_EQ(Start(command), 1);
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 100; }));
    ASSERT_TRUE(simulator->LoseSamples(1, 20));
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 400; }));
    ASSERT_EQ(TrgNetClose(net), 1);
    ASSERT_FALSE(getTrgStatus(nullptr, nullptr) & WAVETAP_FLAG_SHIFTED) << "the area was not to fill";

    const std::vector<std::int32_t> samples = Samples(1);
    std::vector<int> gaps;
    for (int i = 0; i < static_cast<int>(samples.size()); ++i)
        if (LoadBank(getBankBuff(), i) == 1)
            gaps.push_back(i);
    ASSERT_EQ(gaps.size(), 50u);
    const int first = gaps.front();
    EXPECT_EQ(gaps.back(), first + 49);
    for (int i : gaps) {
        EXPECT_EQ(samples[static_cast<std::size_t>(i)], -1);
        EXPECT_EQ(LoadSample(area.Data[0], i), -1);
    }
    ASSERT_GT(first, 0);
    // Around the gap the stream is whole but for the 20 lost numbers, which
    // are missing once, in the block the gap stands before (the simulator
    // loses them after the samples it had queued already).
    EXPECT_TRUE(Consecutive({samples.begin(), samples.begin() + first}));
    std::vector<std::int32_t> after(samples.begin() + first + 50, samples.end());
    after.insert(after.begin(), samples[static_cast<std::size_t>(first - 1)]);
    int jumps = 0, missing = 0, at = -1;
    for (std::size_t i = 1; i < after.size(); ++i) {
        const int step = static_cast<std::uint16_t>(Counter(after[i]) - Counter(after[i - 1]));
        if (step != 1) {
            ++jumps;
            missing += step - 1;
            at = static_cast<int>(i) - 1;
        }
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(missing, 20);
    EXPECT_LT(at, 50) << "the loss lies in the block the gap marks";
}

TEST_F(TraceLine, SeveralDrivesFillTheirOwnSlotsInStepRoundByRound) {
    // Digital bits from the input terminals: station 1 all on, station 2 all off.
    STraceParam record = CounterRecord(true);
    for (int k = 0; k < 8; ++k)
        record.bytes[15 + k] = static_cast<std::uint8_t>(0x10 | k);
    ASSERT_TRUE(simulator->SetInputs(1, 0xFFFF));
    ASSERT_TRUE(simulator->SetInputs(2, 0x0000));
    StartDrives({2, 1}, record);
    // Analog slots on stations 2 and 1; digital slots 0 and 2 on station 1, slot 1 on station 2.
    STrgCommand command = Command({2, 1}, {1, 2, 1});
    ASSERT_EQ(Start(command), 1);
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 300; }));
    EXPECT_EQ(wavetap::LoadDriveCount(command), 2);
    ASSERT_EQ(TrgNetClose(net), 1);

    const std::vector<std::int32_t> two = Samples(0), one = Samples(1);
    EXPECT_TRUE(Consecutive(two));
    EXPECT_TRUE(Consecutive(one));
    // In step: the two drives' counters keep the distance their starts gave them.
    for (std::size_t i = 1; i < one.size(); ++i)
        ASSERT_EQ(Counter(one[i]) - Counter(two[i]), Counter(one[0]) - Counter(two[0])) << i;
    for (int i = 0; i < LoadCount(area); ++i) {
        ASSERT_EQ(LoadSample(area.Data[2], i), 0) << "no slot is on channel 3";
        // Bits 0 and 2 and the remaining bits from station 1, bit 1 from station 2.
        ASSERT_EQ(LoadSample(area.Data[3], i), 0xFD) << i;
    }
}

TEST_F(TraceLine, SeveralDrivesEndTheCaptureWhenOneLosesSamples) {
    StartDrives({1, 2}, CounterRecord());
    STrgCommand command = Command({1, 2});
    ASSERT_EQ(Start(command), 1);
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 100; }));
    ASSERT_TRUE(simulator->LoseSamples(2, 10));
    ASSERT_TRUE(WaitFor([] { return getStatus() != 0; }));
    EXPECT_EQ(getStatus(), WAVETAP_STATUS_DRIVE_ERROR);
    ASSERT_EQ(TrgNetClose(net), 1);
    const std::vector<std::int32_t> one = Samples(0), two = Samples(1);
    EXPECT_GE(one.size(), 100u);
    EXPECT_TRUE(Consecutive(one));
    EXPECT_TRUE(Consecutive(two));
}

TEST_F(TraceLine, SingleShotFillsTheAreaAndEnds) {
    StartDrives({1}, CounterRecord());
    STrgCommand command = Command({1}, {}, 800);
    command.SingleShot = 1;
    ASSERT_EQ(Start(command), 1);
    ASSERT_TRUE(WaitFor([&] { return LoadState(area) != WAVETAP_AREA_RUNNING; }));
    EXPECT_EQ(LoadState(area), WAVETAP_AREA_FULL);
    EXPECT_EQ(wavetap::LoadFull(command), 1);
    EXPECT_TRUE(getTrgStatus(nullptr, nullptr) & WAVETAP_FLAG_STOPPED);
    EXPECT_EQ(getStatus(), 0);
    EXPECT_EQ(LoadCount(area), 200);
    EXPECT_TRUE(Consecutive(Samples(0)));
}

// At 50 ms sampling a block comes every 2.5 s, longer than the library gives a
// drive that reports its trace stopped: a slow drive whose trace runs keeps
// its capture going.
TEST_F(TraceLine, ASlowDriveKeepsItsCaptureGoing) {
    STraceParam record = CounterRecord();
    record.bytes[1] = 0xE8; // sampling code 8: 50 ms
    StartDrives({1}, record);
    STrgCommand command = Command({1});
    ASSERT_EQ(Start(command), 1);
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 100 || getStatus() != 0; }));
    EXPECT_EQ(getStatus(), 0);
    EXPECT_EQ(LoadState(area), WAVETAP_AREA_RUNNING);
    ASSERT_EQ(TrgNetClose(net), 1); // the thread writes the command block until it has ended
    EXPECT_TRUE(Consecutive(Samples(0)));
}

// What a fresh thread of this process may take: a real-time policy, or else
// a lower nice value than the process's.
struct RaiseAllowed {
    bool realTime = false;
    bool nice = false;
};

RaiseAllowed ProbeRaiseAllowed() {
    RaiseAllowed allowed;
    std::thread([&] {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        allowed.realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
        const auto tid = static_cast<id_t>(gettid());
        errno = 0;
        const int current = getpriority(PRIO_PROCESS, tid);
        allowed.nice = errno == 0 && current > -20 && setpriority(PRIO_PROCESS, tid, current - 1) == 0;
    }).join();
    return allowed;
}

// The thread of this process named `name`, if one runs.
std::optional<pid_t> ThreadNamed(const std::string& name) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            return static_cast<pid_t>(std::stoi(task.path().filename().string()));
    }
    return std::nullopt;
}

// A busy machine must not delay the polls: the acquisition thread stands
// above ordinary work as far as the process may raise it.
TEST_F(TraceLine, TheAcquisitionThreadRunsAboveOrdinaryWorkWhereTheProcessMayRaiseIt) {
    const RaiseAllowed allowed = ProbeRaiseAllowed();
    if (!allowed.realTime && !allowed.nice)
        GTEST_SKIP() << "this process may not raise a thread";
    StartDrives({1}, CounterRecord());
    STrgCommand command = Command({1});
    ASSERT_EQ(Start(command), 1);
    std::optional<pid_t> tid;
    ASSERT_TRUE(WaitFor([&] {
        tid = ThreadNamed(wavetap::kRealTimeThreadName);
        return tid.has_value();
    }));
    const int policy = sched_getscheduler(*tid);
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(*tid));
    ASSERT_EQ(errno, 0);
    if (allowed.realTime)
        EXPECT_EQ(policy, SCHED_FIFO);
    else
        EXPECT_LT(nice, getpriority(PRIO_PROCESS, 0));
    // The simulated drive answers above ordinary work too, but never under
    // the real-time policy: beside the acquisition thread it would leave the
    // machine's ordinary threads no core.
    if (allowed.nice) {
        const std::optional<pid_t> drive = ThreadNamed(sim::kServingThreadName);
        ASSERT_TRUE(drive.has_value());
        EXPECT_EQ(sched_getscheduler(*drive), SCHED_OTHER);
        errno = 0;
        const int driveNice = getpriority(PRIO_PROCESS, static_cast<id_t>(*drive));
        ASSERT_EQ(errno, 0);
        EXPECT_LT(driveNice, getpriority(PRIO_PROCESS, 0));
    }
    // Still capturing: the raise changed nothing of the samples.
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 100 || getStatus() != 0; }));
    EXPECT_EQ(getStatus(), 0);
    ASSERT_EQ(TrgNetClose(net), 1);
    EXPECT_TRUE(Consecutive(Samples(0)));
}

TEST_F(TraceLine, RefusesWhatItCannotTakeBeforeAnythingIsAllocatedOrSent) {
    const std::vector<std::pair<const char*, std::function<void(STrgCommand&, STraceArea&)>>> cases = {
        {"buffer below 800", [](STrgCommand& c, STraceArea&) { c.BufferBytes = 799; }},
        {"buffer above 64 MiB", [](STrgCommand& c, STraceArea&) { c.BufferBytes = 64 * 1024 * 1024 + 4; }},
        {"five analog slots", [](STrgCommand& c, STraceArea&) { c.AnalogCount = 5; }},
        {"nine digital slots", [](STrgCommand& c, STraceArea&) { c.DigitalCount = 9; }},
        {"no slot", [](STrgCommand& c, STraceArea&) { c.AnalogCount = 0; }},
        {"station 0 (broadcast)", [](STrgCommand& c, STraceArea&) { c.Drive[1] = 0; }},
        {"station 256", [](STrgCommand& c, STraceArea&) { c.Drive[0] = 256; }},
        {"name R0", [](STrgCommand&, STraceArea& a) { std::memcpy(a.Name, "R0", 3); }},
        {"name S1", [](STrgCommand&, STraceArea& a) { std::memcpy(a.Name, "S1", 3); }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        STrgCommand command = Command({1, 1});
        STraceArea fresh{};
        std::memcpy(fresh.Name, "R1", 3);
        spoil(command, fresh);
        area = fresh;
        const std::uint64_t before = simulator->RequestsFor(1);
        EXPECT_EQ(Start(command), 0);
        EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT);
        EXPECT_EQ(area.Data[0], nullptr);
        EXPECT_EQ(simulator->RequestsFor(1), before);
    }
}

// How the thread ends, one case each: what breaks, and the status it leaves.
struct EndCase {
    const char* name;
    std::function<void(sim::DriveSimulator&)> cause;
    int status;
    int state;
    int errorCode;       // -1: not looked at
    bool silent = false; // the drive falls silent: waited out with a short time-out
};

class RealTimeEnd : public TraceLine, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RealTimeEnd, EndsOneWayWithItsStatusAndTheThreadJoined) {
    const EndCase& end = GetParam();
    testsupport::TempProgramFolder folder; // the log goes here
    // A drive that answers keeps the full time-out, which a busy machine cannot miss.
    std::optional<linktest::ShortTimeout> quick;
    if (end.silent)
        quick.emplace();
    StartDrives({1}, CounterRecord());
    STrgCommand command = Command({1});
    ASSERT_EQ(Start(command), 1);
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 50; }));
    end.cause(*simulator);
    ASSERT_TRUE(WaitFor([&] { return getStatus() != 0 || LoadState(area) != WAVETAP_AREA_RUNNING; }));
    ASSERT_EQ(TrgNetClose(net), 1); // returns once the thread has ended
    EXPECT_EQ(static_cast<std::uint16_t>(getStatus()), end.status);
    EXPECT_EQ(LoadState(area), end.state);
    if (end.errorCode >= 0) {
        EXPECT_EQ(getErrStatus(), end.errorCode);
    }
    EXPECT_TRUE(Consecutive(Samples(0))) << "the samples so far stay";

    cindral::FlushLog();
    const QStringList lines =
        QString::fromStdString(testsupport::ReadFile(folder.FilePath(cindral::kLogFileName)))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QStringLiteral("] TRGACS:RealProc")).size(), 1);
    if (std::string(end.name) == "CorruptedReads") { // one line per failed read, the result as level
        EXPECT_EQ(lines.filter(QStringLiteral("[-1] TRGACS:Real_Trace1")).size(), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RealTimeEnd,
    ::testing::Values(EndCase{"StopRequest", [](sim::DriveSimulator&) { setTraceStopFlg(1); }, 0,
                              WAVETAP_AREA_STOPPED, -1},
                      EndCase{"StopWhileTheDriveHasNoData",
                              [](sim::DriveSimulator&) {
                                  std::uint8_t reply[256] = {};
                                  ASSERT_EQ(Onc_Ploter_Stop(1, reply), kDcOk);
                                  setTraceStopFlg(1);
                              },
                              0, WAVETAP_AREA_STOPPED, -1},
                      EndCase{"DriveErrorFlag", [](sim::DriveSimulator& s) { s.RaiseAlarm(1, 5); },
                              WAVETAP_STATUS_DRIVE_ERROR, WAVETAP_AREA_RUNNING, -1},
                      EndCase{"RefusedRead", [](sim::DriveSimulator& s) { s.RefuseCommand(1, 0x14, 0x802E); },
                              WAVETAP_STATUS_REFUSED, WAVETAP_AREA_RUNNING, -1},
                      EndCase{"NoReply", [](sim::DriveSimulator& s) { s.SetOffline(1, true); },
                              WAVETAP_STATUS_NO_REPLY, WAVETAP_AREA_RUNNING, -1, true},
                      EndCase{"CorruptedReads", [](sim::DriveSimulator& s) { s.CorruptReplies(1000000); },
                              WAVETAP_STATUS_NO_REPLY, WAVETAP_AREA_RUNNING, -1},
                      EndCase{"PortGone", [](sim::DriveSimulator& s) { s.Stop(); },
                              WAVETAP_STATUS_READ_FAILED, WAVETAP_AREA_RUNNING, 5},
                      // The drive's silence while it restarts is absorbed by the
                      // link's repetition; the restarted drive's trace is stopped.
                      EndCase{"DriveReset",
                              [](sim::DriveSimulator&) {
                                  const std::int32_t reset = 9999;
                                  ASSERT_EQ(drivecall::WriteParams(1, 3, 98, 1, &reset, nullptr), kDcOk);
                              },
                              WAVETAP_STATUS_READ_FAILED, WAVETAP_AREA_RUNNING, kDcNoCapture},
                      EndCase{"DriveStoppedWithoutAStopRequest",
                              [](sim::DriveSimulator&) {
                                  std::uint8_t reply[256] = {};
                                  ASSERT_EQ(Onc_Ploter_Stop(1, reply), kDcOk);
                              },
                              WAVETAP_STATUS_READ_FAILED, WAVETAP_AREA_RUNNING, kDcNoCapture}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace tracetest
