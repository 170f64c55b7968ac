// The triggered read-out end to end: a capture of the simulated drive read
// out on the caller's thread into a caller's area.
#include "TraceLine.h"

#include <future>

namespace tracetest {
namespace {

using wavetap::LoadCount;
using wavetap::LoadState;

class Triggered : public TraceLine {
protected:
    void SetUp() override {
        TraceLine::SetUp();
        std::memcpy(area.Name, "S1", 3);
    }
    // Arms a capture of the counter wave on station 1: with `never` its
    // trigger (an analog level above the wave's range) never comes.
    void Arm(bool never = false) {
        STraceParam record = CounterRecord();
        record.bytes[23] = 99; // post-trigger samples
        if (never) {
            record.bytes[8] = 32;    // a sine of amplitude 10000
            record.bytes[2] = 0x11;  // analog trigger on channel 1, rising
            record.bytes[25] = 0x4E; // at 20000, high byte first
            record.bytes[26] = 0x20;
        }
        StartDrives({1}, record, 0);
    }
    STrgCommand Capture(int samples) {
        STrgCommand command = Command({1});
        command.Kind = 0;
        command.TriggerSamples = samples;
        return command;
    }
    int ReadOut(STrgCommand& command) { return TrgHistoricalTrace(&command, 0, &area, nullptr, nullptr, 0); }
};

struct LengthCase {
    int samples;
    int stored; // the capture holds 500
};

class CaptureLength : public Triggered, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(CaptureLength, ReadsTheCaptureSampleForSample) {
    Arm();
    STrgCommand command = Capture(GetParam().samples);
    ASSERT_EQ(ReadOut(command), 1);
    EXPECT_EQ(LoadCount(area), GetParam().stored);
    EXPECT_EQ(area.Capacity, GetParam().samples);
    EXPECT_EQ(LoadState(area), WAVETAP_AREA_RUNNING);
    const std::vector<std::int32_t> samples = Samples(0);
    EXPECT_TRUE(Consecutive(samples));
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(Samples(c), samples);
    EXPECT_EQ(getTrgStatus(nullptr, nullptr) & 3, 3);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CaptureLength,
                         ::testing::Values(LengthCase{25, 25}, LengthCase{8, 8}, LengthCase{500, 500},
                                           LengthCase{600, 500}),
                         [](const auto& param) { return "N" + std::to_string(param.param.samples); });

// The trigger report after a read-out: what kind of trigger the record set,
// the channel WriteSourceInf named, and the position it gave, which is the
// sample the drive triggered on (498 - post-trigger count).
struct ReportCase {
    const char* name;
    bool digital;
    int samples;
    int postTrigger;
    std::uint16_t flags;
    std::int16_t channel;
    int position;
};

class TriggerReport : public Triggered, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(TriggerReport, GivesTheKindChannelAndPositionOfTheDrivesTrigger) {
    const ReportCase& c = GetParam();
    STraceParam record = CounterRecord(c.digital);
    record.bytes[23] = static_cast<std::uint8_t>(c.postTrigger);
    constexpr int kLevel = 700; // the counter wave's sample 700
    if (c.digital) {
        record.bytes[2] = 0x02;  // digital trigger
        record.bytes[5] = 0x01;  // on an edge of bit 0
        record.bytes[6] = 0x01;  // rising
        record.bytes[15] = 0x10; // bit 0: input 0
        ASSERT_TRUE(simulator->SetInputs(1, 0));
    } else {
        record.bytes[2] = 0x11; // analog trigger on channel 1, rising
        record.bytes[25] = kLevel >> 8;
        record.bytes[26] = kLevel & 0xFF;
    }
    // The view sends the record through the library, which keeps it for the report.
    ASSERT_EQ(WriteTraceParameter(net, 1, 0, nullptr, &record), 1);
    StartDrives({1}, record, 0);
    if (c.digital) {
        sim::TraceCounters counters;
        ASSERT_TRUE(WaitFor([&] { return simulator->TraceCountersOf(1, counters) && counters.taken > 600; }));
        ASSERT_TRUE(simulator->SetInputs(1, 1));
    }
    const std::int16_t pre = static_cast<std::int16_t>(499 - c.postTrigger);
    ASSERT_EQ(WriteSourceInf(1, 0, 0, 0, 0.0f, 1, pre, static_cast<std::int16_t>(c.postTrigger), 0, nullptr,
                             nullptr),
              0);
    STrgCommand command = Capture(c.samples);
    ASSERT_EQ(ReadOut(command), 1);

    std::int16_t channel = -1, position = -1;
    EXPECT_EQ(getTrgStatus(&channel, &position), c.flags);
    EXPECT_EQ(channel, c.channel);
    EXPECT_EQ(position, c.position);
    ASSERT_LT(position, LoadCount(area));
    const int trigger = 498 - c.postTrigger;
    if (trigger >= c.samples)
        return; // the trigger sample lies past the read-out: the position is the newest sample
    if (c.digital) {
        EXPECT_EQ(wavetap::LoadSample(area.Data[3], position) & 1, 1);
        EXPECT_EQ(wavetap::LoadSample(area.Data[3], position - 1) & 1, 0);
    } else {
        EXPECT_EQ(Counter(wavetap::LoadSample(area.Data[0], position)), kLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerReport,
                         ::testing::Values(ReportCase{"Analog", false, 500, 99, 0x0003, 1, 399},
                                           ReportCase{"Digital", true, 500, 99, 0x8003, 0, 399},
                                           // Position 300 would point past the last of 300 samples.
                                           ReportCase{"PositionClampedToTheNewest", false, 300, 198, 0x0003,
                                                      1, 299}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Triggered, AnAlarmDuringTheCaptureIsRecordedAndTheReadOutGoesOn) {
    Arm();
    ASSERT_TRUE(simulator->RaiseAlarm(1, 5));
    STrgCommand command = Capture(100);
    ASSERT_EQ(ReadOut(command), 1);
    EXPECT_EQ(getErrStatus(), 1);
    EXPECT_EQ(LoadCount(area), 100);
}

TEST_F(Triggered, ACaptureThatNeverCompletesEndsOnTheStop) {
    for (int samples : {25, 8}) {
        SCOPED_TRACE(samples);
        Arm(true);
        STrgCommand command = Capture(samples);
        const std::uint64_t before = simulator->RequestsFor(1);
        std::future<int> result = std::async(std::launch::async, [&] { return ReadOut(command); });
        // It keeps asking while the drive waits for its trigger.
        ASSERT_TRUE(WaitFor([&] { return simulator->RequestsFor(1) >= before + 3; }));
        const std::int16_t error = getErrStatus();
        // The program's stop: the request, then the drive's stop, after which
        // the drive has no capture to read.
        setTraceStopFlg(0);
        std::uint8_t reply[256] = {};
        ASSERT_EQ(Onc_Ploter_Stop(1, reply), kDcOk);
        ASSERT_EQ(result.wait_for(testsupport::kHungTest), std::future_status::ready);
        EXPECT_EQ(result.get(), 1);
        EXPECT_EQ(LoadState(area), WAVETAP_AREA_STOPPED);
        EXPECT_EQ(getErrStatus(), error) << "a stop is no error";
        EXPECT_EQ(LoadCount(area), 0);
    }
}

TEST_F(Triggered, FreeingTheAreaStopsTheReadOutFirst) {
    Arm(true);
    STrgCommand command = Capture(50);
    std::future<int> result = std::async(std::launch::async, [&] { return ReadOut(command); });
    ASSERT_TRUE(WaitFor([&] { return LoadState(area) == WAVETAP_AREA_RUNNING && area.Data[0] != nullptr; }));
    EXPECT_EQ(DeleteIDTraceArea(1, 0), 1); // returns once the read-out has left
    // The read-out's last act, before it leaves: the future itself becomes
    // ready a moment after the call has returned.
    EXPECT_EQ(LoadState(area), WAVETAP_AREA_STOPPED);
    ASSERT_EQ(result.wait_for(testsupport::kHungTest), std::future_status::ready);
    EXPECT_EQ(result.get(), 1);
    EXPECT_EQ(area.Data[0], nullptr);
}

TEST_F(Triggered, AReadTheDriveRefusesFailsWithItsCode) {
    // No capture armed: the drive has nothing to read.
    STrgCommand command = Capture(20);
    EXPECT_EQ(ReadOut(command), 0);
    EXPECT_EQ(getErrStatus(), kDcNoCapture);
}

TEST_F(Triggered, ACaptureLengthOutside1To32767IsRefusedUnsent) {
    for (int samples : {0, -5, 32768, 0x10000}) {
        SCOPED_TRACE(samples);
        STrgCommand command = Capture(samples);
        const std::uint64_t before = simulator->RequestsFor(1);
        EXPECT_EQ(ReadOut(command), 0);
        EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT);
        EXPECT_EQ(simulator->RequestsFor(1), before);
    }
}

// The read-out's drive is the trigger slot's: a slot naming no drive (0, or
// 256, which the link would send as the broadcast address) or a number
// beyond 255 (300 would reach station 44) is refused before anything is sent.
TEST_F(Triggered, ATriggerSlotNamingNoDriveIsRefusedUnsent) {
    for (int drive : {0, 256, 300, -1}) {
        SCOPED_TRACE(drive);
        STrgCommand command = Capture(20);
        command.Drive[command.TriggerSlot] = drive;
        const std::uint64_t before = simulator->RequestsFor(1);
        EXPECT_EQ(ReadOut(command), 0);
        EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT);
        EXPECT_EQ(simulator->RequestsFor(1), before);
    }
}

} // namespace
} // namespace tracetest
