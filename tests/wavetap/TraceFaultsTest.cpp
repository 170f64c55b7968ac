// Line faults during a trace: noise that the link absorbs loses no sample,
// a fault it cannot absorb ends the capture or the read-out with its reason
// and keeps what was read, and the program's own exchanges share the line
// with the acquisition without breaking a frame.
#include "Cindral.h"
#include "TraceLine.h"

#include <functional>
#include <future>
#include <optional>
#include <string>

namespace tracetest {
namespace {

using wavetap::LoadCount;
using wavetap::LoadState;

// Noise on the line while a real-time capture runs.
struct NoiseCase {
    const char* name;
    std::function<void(sim::DriveSimulator&)> inject;
    std::uint64_t faults; // replies the noise spoils
    bool spoilsARepeat;   // a request fails on both tries
};

class RealTimeNoise : public TraceLine, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(RealTimeNoise, LosesNoSampleAndTheCaptureGoesOn) {
    const NoiseCase& noise = GetParam();
    StartDrives({1}, Every5Ms(CounterRecord()));
    STrgCommand command = Command({1}, {}, 51200); // no shift within the test
    ASSERT_EQ(Start(command), 1);
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 100; }));
    // Replies slower than the drive's blocks until it holds two blocks: the
    // first reply the noise spoils then carries a block, and every repeat
    // the same kept block. The noise itself is answered at once, so however
    // slowly a loaded machine runs the test, the drive's backlog stays far
    // from the end of its ring.
    simulator->SetExtraDelay(400ms);
    sim::TraceCounters drive;
    ASSERT_TRUE(WaitFor([&] { return simulator->TraceCountersOf(1, drive) && drive.queued >= 100; }));
    const sim::SimulatorCounters before = simulator->Counters();
    noise.inject(*simulator);
    simulator->SetExtraDelay(0ms);
    ASSERT_TRUE(WaitFor([&] { return simulator->Counters().faults >= before.faults + noise.faults; }));
    const int atNoise = LoadCount(area);
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= atNoise + 300 || getStatus() != 0; }));
    EXPECT_EQ(getStatus(), 0) << "noise ended the capture";
    if (noise.spoilsARepeat) {
        EXPECT_GT(simulator->Counters().faultsOnRepeats, before.faultsOnRepeats);
    }
    ASSERT_EQ(TrgNetClose(net), 1);
    EXPECT_EQ(LoadState(area), WAVETAP_AREA_STOPPED);
    EXPECT_TRUE(Consecutive(Samples(0))) << "a sample was lost or repeated";
    sim::TraceCounters counters;
    ASSERT_TRUE(simulator->TraceCountersOf(1, counters));
    EXPECT_EQ(counters.dropped, 0u);
    EXPECT_GT(counters.blocksResent, 0u) << "the block of a spoilt reply is sent again";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RealTimeNoise,
    ::testing::Values(
        NoiseCase{"TwoCorruptedRepliesInARow", [](sim::DriveSimulator& s) { s.CorruptReplies(2); }, 2, true},
        NoiseCase{"BurstOfCorruptedReplies", [](sim::DriveSimulator& s) { s.CorruptReplies(9); }, 9, true},
        NoiseCase{"BurstOfGarbledReplies", [](sim::DriveSimulator& s) { s.GarbleReplies(9); }, 9, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A fault during the triggered read-out of a complete 500-sample capture:
// before the read-out starts (`midway` false) or once it has read a part.
struct ReadoutFault {
    const char* name;
    bool midway;
    std::function<void(sim::DriveSimulator&)> inject;
    int result;
    int errorCode;       // 0: unchanged
    bool silent = false; // the drive falls silent: waited out with a short time-out
};

class ReadoutFaults : public TraceLine, public ::testing::WithParamInterface<ReadoutFault> {
protected:
    void SetUp() override {
        TraceLine::SetUp();
        std::memcpy(area.Name, "S1", 3);
    }
};

TEST_P(ReadoutFaults, EndsWithItsCodeAndKeepsWhatItRead) {
    const ReadoutFault& fault = GetParam();
    // A drive that answers keeps the full time-out, which a busy machine cannot miss.
    std::optional<linktest::ShortTimeout> quick;
    if (fault.silent)
        quick.emplace();
    // No trigger condition: the capture completes 500 samples after its start.
    StartDrives({1}, CounterRecord(), 0);
    // Until the drive has its 500 samples and stops sampling.
    sim::TraceCounters counters;
    std::uint64_t last = 0;
    ASSERT_TRUE(WaitFor([&] {
        const bool steady =
            simulator->TraceCountersOf(1, counters) && counters.taken >= 500 && counters.taken == last;
        last = counters.taken;
        return steady;
    }));
    STrgCommand command = Command({1});
    command.Kind = 0;
    command.TriggerSamples = 500;
    const std::int16_t errorBefore = getErrStatus();
    if (!fault.midway)
        fault.inject(*simulator);
    else
        simulator->SetExtraDelay(10ms); // time to step in between requests
    std::future<int> result = std::async(
        std::launch::async, [&] { return TrgHistoricalTrace(&command, 0, &area, nullptr, nullptr, 0); });
    if (fault.midway) {
        ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 100; }));
        fault.inject(*simulator);
    }
    ASSERT_EQ(result.wait_for(testsupport::kHungTest), std::future_status::ready);
    EXPECT_EQ(result.get(), fault.result);
    EXPECT_EQ(getErrStatus(), fault.errorCode ? fault.errorCode : errorBefore);
    const std::vector<std::int32_t> samples = Samples(0);
    EXPECT_TRUE(Consecutive(samples)) << "the samples read stay, in order";
    if (fault.result == 1) {
        EXPECT_EQ(samples.size(), 500u);
    } else {
        EXPECT_GE(samples.size(), fault.midway ? 100u : 0u);
        EXPECT_LT(samples.size(), 500u) << "a failed read-out reads as complete";
        EXPECT_FALSE(getTrgStatus(nullptr, nullptr) & WAVETAP_FLAG_STOPPED);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadoutFaults,
    // One corrupted reply is repeated and absorbed; a request whose repeat
    // is corrupted too fails, and nothing is skipped over.
    ::testing::Values(
        ReadoutFault{"OneCorruptedReply", true, [](sim::DriveSimulator& s) { s.CorruptReplies(1); }, 1, 0},
        ReadoutFault{"TwoCorruptedRepliesInARow", true, [](sim::DriveSimulator& s) { s.CorruptReplies(2); },
                     0, kDcCorrupted},
        ReadoutFault{"DriveStopsAnswering", false, [](sim::DriveSimulator& s) { s.SilenceAfter(1, 12); }, 0,
                     kDcNoReply, true},
        ReadoutFault{"BurstOfGarbledReplies", true, [](sim::DriveSimulator& s) { s.GarbleReplies(12); }, 0,
                     kDcCorrupted},
        ReadoutFault{"PortGone", true, [](sim::DriveSimulator& s) { s.Stop(); }, 0, kDcPortGone}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TraceLine, ParameterReadsBesideARealTimeTraceNeverBreakAFrame) {
    StartDrives({1}, CounterRecord());
    STrgCommand command = Command({1}, {}, 51200);
    ASSERT_EQ(Start(command), 1);
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= 100; }));
    const sim::SimulatorCounters before = simulator->Counters();
    // The program's monitor and editor read parameters while the view traces.
    std::future<int> failures = std::async(std::launch::async, [] {
        int failed = 0;
        for (int i = 0; i < 150; ++i) {
            int value = 0;
            const int station = 1 + i % 2;
            const short result = readParaValue(station, 1, 1 + i % 5, &value, nullptr);
            if (result != 0) {
                ADD_FAILURE() << "P1." << 1 + i % 5 << " of station " << station << ": " << result;
                ++failed;
            }
        }
        return failed;
    });
    ASSERT_EQ(failures.wait_for(testsupport::kHungTest), std::future_status::ready);
    EXPECT_EQ(failures.get(), 0);
    const int during = LoadCount(area);
    ASSERT_TRUE(WaitFor([&] { return LoadCount(area) >= during + 100; }));
    ASSERT_EQ(TrgNetClose(net), 1);
    EXPECT_EQ(getStatus(), 0);
    const sim::SimulatorCounters after = simulator->Counters();
    EXPECT_EQ(after.framesDropped, before.framesDropped) << "a frame was broken";
    EXPECT_GE(after.requests, before.requests + 150);
    EXPECT_TRUE(Consecutive(Samples(0)));
}

} // namespace
} // namespace tracetest
