// Trace sampling of the simulated drive on simulated time.
#include "DriveTestFixture.h"

#include <QTemporaryDir>

#include <fstream>

using namespace simtest;

namespace {

struct Record {
    sim::Bytes bytes = sim::Bytes(27, 0);
    Record(int samplingCode, std::uint8_t ch1, std::uint8_t ch2, std::uint8_t ch3) {
        bytes[1] = static_cast<std::uint8_t>(0xC0 | samplingCode);
        bytes[8] = ch1;
        bytes[10] = ch2;
        bytes[12] = ch3;
    }
    Record& Trigger(int source, int channel, bool rising, std::int16_t level, std::uint16_t post) {
        bytes[2] = static_cast<std::uint8_t>(source | channel << 2 | (rising ? 0x10 : 0));
        bytes[23] = static_cast<std::uint8_t>(post);
        bytes[24] = static_cast<std::uint8_t>(post >> 8);
        bytes[25] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(level) >> 8); // high byte first
        bytes[26] = static_cast<std::uint8_t>(level);
        return *this;
    }
    Record& DigitalBit(int bit, std::uint8_t word, std::uint8_t position) {
        bytes[15 + static_cast<std::size_t>(bit)] = static_cast<std::uint8_t>(word << 4 | position);
        return *this;
    }
};

struct SimDriveTrace : DriveFixture {
    using DriveFixture::DriveFixture;

    sim::Bytes Block(std::uint16_t wanted) {
        return Run(0x14, {static_cast<std::uint8_t>(wanted >> 8), static_cast<std::uint8_t>(wanted)});
    }
    static int BlockNumber(const sim::Bytes& reply) { return reply[2] << 8 | reply[3]; }
    // Channel 1 of the 50 samples of a block reply.
    static std::vector<int> Counts(const sim::Bytes& reply) {
        std::vector<int> counts;
        for (std::size_t g = 0; g < 50 && 6 + 8 * g + 1 < reply.size(); ++g)
            counts.push_back(U16LE(reply, 6 + 8 * g));
        return counts;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> values;
        for (int v = from; v < to; ++v)
            values.push_back(v);
        return values;
    }
    void StartTrace(const Record& record, std::uint8_t type) {
        ASSERT_EQ(Status(Run(0x12)), 0);
        ASSERT_EQ(Status(Run(0x13, record.bytes)), 0);
        ASSERT_EQ(Status(Run(0x10, {type})), 0);
        ASSERT_EQ(Status(Run(0x11)), 0);
    }
    sim::Bytes Capture(int count, int first) {
        return Run(0x15, {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(first >> 8),
                          static_cast<std::uint8_t>(first)});
    }
    // The whole capture, channel c of sample j at [j][c].
    std::vector<std::array<std::int16_t, 4>> ReadCapture() {
        std::vector<std::array<std::int16_t, 4>> samples;
        for (int first = 1;; first += 10) {
            const sim::Bytes reply = Capture(10, first);
            EXPECT_EQ(Status(reply), 0);
            const int n = reply[2];
            for (int j = 0; j < n; ++j) {
                std::array<std::int16_t, 4> s{};
                for (std::size_t c = 0; c < 4; ++c)
                    s[c] =
                        static_cast<std::int16_t>(U16LE(reply, 6 + 8 * static_cast<std::size_t>(j) + 2 * c));
                samples.push_back(s);
            }
            if ((U16LE(reply, 4) & 0x2000) || n == 0 || samples.size() > 1000)
                return samples;
        }
    }
};

TEST_F(SimDriveTrace, RealTimeStreamDeliversBlocksOfFiftyAsTimeGoesOn) {
    EXPECT_EQ(Status(Block(0)), 0x8030); // never started
    ASSERT_TRUE(ServoOnSequence());
    ASSERT_EQ(Write(1, 41, {12000}), sim::kAccessOk);
    ASSERT_EQ(Trial(9, 1), 0);
    ASSERT_EQ(Trial(64, 0), 0);
    // 5 ms sampling: speed, servo-on bit in the digital word.
    StartTrace(Record(5, 0, 14, 26).DigitalBit(0, 0, 0), 1);
    EXPECT_EQ(Status(Run(0x13, Record(5, 0, 0, 0).bytes)), 0x802D); // not while tracing

    Advance(245ms); // 49 samples
    sim::Bytes block = Block(0);
    ASSERT_EQ(block.size(), 6u); // no block yet: st, number, flags only
    EXPECT_EQ(BlockNumber(block), 0);
    EXPECT_EQ(block[5], 0x20);
    Advance(5ms);
    block = Block(0);
    ASSERT_EQ(block.size(), 406u);
    EXPECT_EQ(Status(block), 0);
    EXPECT_EQ(BlockNumber(block), 0);
    EXPECT_EQ(block[4], 0);
    EXPECT_EQ(block[5], 0);
    for (std::size_t g = 0; g < 50; ++g) {
        EXPECT_EQ(U16LE(block, 6 + 8 * g), 492) << g;       // 120 rpm
        EXPECT_EQ(U16LE(block, 6 + 8 * g + 4), 57) << g;    // power-on count
        EXPECT_EQ(U16LE(block, 6 + 8 * g + 6) & 1, 1) << g; // servo on
    }
    block = Block(1);
    EXPECT_EQ(block[5], 0x20);
    EXPECT_EQ(BlockNumber(block), 1);

    // Six seconds unread overflow the drive's ring of 1000 samples.
    Advance(6s);
    block = Block(1);
    EXPECT_EQ(block[4] & 0x10, 0x10);
    EXPECT_EQ(Block(2)[4] & 0x10, 0);
    sim::TraceCounters counters = drive.GetTraceCounters(now);
    EXPECT_EQ(counters.taken, 1250u);
    EXPECT_EQ(counters.dropped, 200u);
    EXPECT_EQ(counters.queued, 1000u - 100u);
    EXPECT_EQ(counters.blocksSent, 3u);

    drive.RaiseAlarm(now, 5);
    block = Block(3);
    EXPECT_EQ(block[4] & 0x40, 0x40);

    EXPECT_EQ(Status(Run(0x12)), 0);
    block = Block(4); // a reader still polling after the stop learns that no block will come
    EXPECT_EQ(Status(block), 0);
    EXPECT_EQ(block.size(), 6u);
    EXPECT_EQ(block[5], 0x60);
}

// A block is sent again while its number is asked for, so a reply the line
// lost costs no samples; numbering starts afresh with each start.
TEST_F(SimDriveTrace, KeptBlockIsSentAgainUntilAnotherNumberIsAsked) {
    StartTrace(Record(3, sim::kTraceCounterSource, 0, 0), 1);
    Advance(100ms);
    const sim::Bytes first = Block(0);
    ASSERT_EQ(first.size(), 406u);
    EXPECT_EQ(Counts(first), Range(0, 50));
    EXPECT_EQ(Block(0), first); // the reply was lost: the same block again
    const sim::Bytes second = Block(1);
    EXPECT_EQ(BlockNumber(second), 1);
    EXPECT_EQ(Counts(second), Range(50, 100));
    EXPECT_EQ(Block(1), second);
    sim::Bytes empty = Block(2);
    EXPECT_EQ(empty.size(), 6u);
    EXPECT_EQ(BlockNumber(empty), 2);
    // Asked for another number, the drive lets the kept block go: a number
    // it did not expect takes the next block whatever it is.
    Advance(50ms);
    EXPECT_EQ(Counts(Block(40)), Range(100, 150));
    const sim::TraceCounters counters = drive.GetTraceCounters(now);
    EXPECT_EQ(counters.blocksSent, 3u);
    EXPECT_EQ(counters.blocksResent, 2u);
    EXPECT_EQ(counters.dropped, 0u);

    // A restart numbers from 0 again and keeps nothing of the last trace.
    StartTrace(Record(3, sim::kTraceCounterSource, 0, 0), 1);
    Advance(50ms);
    const sim::Bytes restarted = Block(2);
    EXPECT_EQ(BlockNumber(restarted), 0);
    EXPECT_EQ(Counts(restarted), Range(0, 50));
    EXPECT_EQ(drive.GetTraceCounters(now).taken, 50u);
}

TEST_F(SimDriveTrace, LostSamplesLeaveAGapInTheCounterWaveAndAreFlagged) {
    StartTrace(Record(3, sim::kTraceCounterSource, 0, 0), 1);
    drive.LoseSamples(now, 30);
    Advance(80ms);
    const sim::Bytes block = Block(0);
    EXPECT_EQ(block[4] & 0x10, 0x10);
    EXPECT_EQ(Counts(block), Range(30, 80));
    Advance(50ms);
    EXPECT_EQ(Block(1)[4] & 0x10, 0);
    const sim::TraceCounters counters = drive.GetTraceCounters(now);
    EXPECT_EQ(counters.taken, 130u);
    EXPECT_EQ(counters.dropped, 30u);
    EXPECT_EQ(counters.queued, 0u);
}

// The trigger sample of a capture lies at index 498 − post-trigger count.
TEST_F(SimDriveTrace, AnalogTriggerSitsWhereThePostTriggerCountPutsIt) {
    for (std::uint16_t post : {0, 99, 250, 498}) {
        // Channel 1: the 1 s sine; trigger on its rising zero crossing.
        StartTrace(Record(3, 32, 0, 0).Trigger(1, 0, true, 0, post), 0);
        EXPECT_EQ(U16LE(Capture(10, 1), 4) & 0x1000, 0) << post;
        Advance(3s);
        const auto samples = ReadCapture();
        ASSERT_EQ(samples.size(), 500u) << post;
        const std::size_t at = 498u - post;
        EXPECT_LT(samples[at - (at > 0 ? 1 : 0)][0], at > 0 ? 0 : 1) << post;
        EXPECT_GE(samples[at][0], 0) << post;
        EXPECT_GT(samples[at + 1][0], samples[at][0]) << post;
        EXPECT_EQ(Status(Run(0x12)), 0);
        EXPECT_EQ(Status(Capture(10, 1)), 0x8030) << post; // stopped: no capture
    }
}

TEST_F(SimDriveTrace, CaptureReportsTriggerThenCompletionAndItsEnd) {
    // A falling trigger on a constant source never fires until forced.
    StartTrace(Record(3, 26, 32, 33).Trigger(1, 0, false, 1000, 99), 0);
    Advance(2s);
    sim::Bytes reply = Capture(10, 1);
    EXPECT_EQ(U16LE(reply, 4), 0);
    EXPECT_EQ(reply[2], 0);
    drive.ForceTrigger(now);
    Advance(50ms);
    EXPECT_EQ(U16LE(Capture(10, 1), 4), 0x0400); // triggered, filling the post-trigger part
    Advance(60ms);
    reply = Capture(10, 491);
    EXPECT_EQ(U16LE(reply, 4), 0x3400);
    EXPECT_EQ(reply[2], 10);
    EXPECT_EQ(Capture(10, 481)[2], 10);
    EXPECT_EQ(U16LE(Capture(10, 481), 4) & 0x2000, 0);
    reply = Capture(10, 495);
    EXPECT_EQ(reply[2], 6);
    EXPECT_EQ(reply.size(), 6u + 6 * 8);
    EXPECT_EQ(Status(Capture(11, 1)), 0x802B);

    // The mode for the next start changes nothing of the capture taken.
    ASSERT_EQ(Status(Run(0x10, {1})), 0);
    Advance(1s);
    EXPECT_EQ(ReadCapture().size(), 500u);
    EXPECT_EQ(Status(Block(0)), 0x8030); // no stream was started
}

TEST_F(SimDriveTrace, DigitalEdgeTriggersOnItsBit) {
    // Digital bit 0 = test bit 0 of status word 3 (toggles every 100 ms); rising edge.
    Record record(3, 32, 0, 0);
    record.Trigger(2, 0, false, 0, 200).DigitalBit(0, 3, 0);
    record.bytes[5] = 0x01; // edge mask
    record.bytes[6] = 0x01; // rising
    StartTrace(record, 0);
    Advance(2s);
    const auto samples = ReadCapture();
    ASSERT_EQ(samples.size(), 500u);
    EXPECT_EQ(samples[297][3] & 1, 0);
    EXPECT_EQ(samples[298][3] & 1, 1);
}

// A QS700 whose model file gives its capture 300 samples.
std::shared_ptr<const cindral::ModelDef> ShortCaptureModel() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("QS700.model").toStdString();
    {
        std::ifstream shipped(QUILLMARK_SOURCE_DIR "/data/models/QS700.model", std::ios::binary);
        std::ofstream copy(path, std::ios::binary);
        copy << shipped.rdbuf() << "\nmodel.capture=300\n";
    }
    std::string error;
    auto model = cindral::LoadModelDef(path, &error);
    if (!model)
        ADD_FAILURE() << error;
    return std::make_shared<const cindral::ModelDef>(model ? *model : cindral::ModelDef{});
}

struct SimDriveShortCapture : SimDriveTrace {
    SimDriveShortCapture() : SimDriveTrace(ShortCaptureModel()) {}
};

// The capture holds the model's 300 samples: the trigger sits at 298 − the
// post-trigger count, the read-out ends at sample 300, and the drive stops
// sampling once it has them.
TEST_F(SimDriveShortCapture, CaptureHoldsTheModelsLength) {
    for (const std::uint16_t post : {0, 99, 298}) {
        // Channel 1: the sample counter; the trigger is forced.
        StartTrace(Record(3, 35, 0, 0).Trigger(1, 0, false, -30000, post), 0);
        Advance(1s);
        drive.ForceTrigger(now);
        Advance(1s);
        const sim::Bytes last = Capture(10, 291);
        EXPECT_EQ(U16LE(last, 4), 0x3400) << post; // triggered, complete, the end in this reply
        EXPECT_EQ(last[2], 10) << post;
        EXPECT_EQ(Capture(10, 301)[2], 0) << post;
        EXPECT_EQ(U16LE(Capture(10, 281), 4) & 0x2000, 0) << post;

        const auto samples = ReadCapture();
        ASSERT_EQ(samples.size(), 300u) << post;
        for (std::size_t j = 1; j < samples.size(); ++j)
            ASSERT_EQ(static_cast<std::uint16_t>(samples[j][0] - samples[j - 1][0]), 1)
                << post << " at " << j;
        // The forced trigger came about 1 s (1000 samples) after the start;
        // the samples after it follow the post-trigger count.
        const auto trigger = static_cast<std::size_t>(298 - post);
        EXPECT_NEAR(static_cast<std::uint16_t>(samples[trigger][0]), 1000, 2) << post;
        // Complete, the drive samples no more.
        const std::uint64_t taken = drive.GetTraceCounters(now).taken;
        Advance(1s);
        EXPECT_EQ(drive.GetTraceCounters(now).taken, taken) << post;
        EXPECT_EQ(Status(Run(0x12)), 0);
    }
}

} // namespace
