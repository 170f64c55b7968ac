// The trace file: the header's fields at their offsets, the records of each
// channel layout, the bank words, and a capture written and read back whole.
#include "SodFile.h"
#include "SodDisplayFields.h"
#include "SodFixture.h"

#include "ByteOrder.h"
#include "FileSizeLimit.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using tracetest::AsBytes;
using tracetest::CaptureFixture;
using tracetest::MakeCapture;

const std::string kDataFolder = QUILLMARK_SOURCE_DIR "/tests/data/";

// The string is filled with zeros to its full size first, because first<kSodHeaderBytes>() hands
// the encoder a view of existing bytes and does not grow it. The tests below also use this to
// compare headers: two headers count as equal when they encode to the same bytes.
std::string HeaderBytes(const SSodHeader& header) {
    std::string bytes(kSodHeaderBytes, '\0');
    EncodeSodHeader(header, drivecall::AsWritableBytes(bytes).first<kSodHeaderBytes>());
    return bytes;
}

// One row sets one field of a default header and gives the bytes expected at offset `at`. The
// range from `at` over bytes.size() must stay inside the header, since the test copies it without
// a bounds check.
struct Placement {
    const char* field;
    std::function<void(SSodHeader&)> set;
    std::size_t at;
    std::vector<std::uint8_t> bytes;
};

// Each row relies on a default SSodHeader encoding to zeros. A field given a nonzero default would
// make every row fail, not just its own. As an example, TimeSpanMs 600000 is 0x000927C0, so C0 27
// 09 00 is expected from byte 60.
TEST(SodHeader, EveryFieldLiesAtItsOffsetLittleEndian) {
    const std::vector<Placement> placements{
        {"FormatWord", [](SSodHeader& h) { h.FormatWord = 0x0102; }, 0, {2, 1}},
        {"CaptureKind", [](SSodHeader& h) { h.CaptureKind = 1; }, 2, {1, 0}},
        {"TriggerSeen", [](SSodHeader& h) { h.TriggerSeen = 1; }, 6, {1, 0, 0, 0}},
        {"TriggerIndex", [](SSodHeader& h) { h.TriggerIndex = 0x01020304; }, 10, {4, 3, 2, 1}},
        {"TriggerChannelNo", [](SSodHeader& h) { h.TriggerChannelNo = -2; }, 14, {0xFE, 0xFF}},
        {"MachineType",
         [](SSodHeader& h) { tracetest::SetText(h.MachineType, "QA1"); },
         16,
         {'Q', 'A', '1', 0}},
        {"MachineType[39]", [](SSodHeader& h) { h.MachineType[39] = 'z'; }, 55, {'z'}},
        {"PlotFlag", [](SSodHeader& h) { h.PlotFlag = 1; }, 56, {1, 0}},
        {"SamplingPeriodMs", [](SSodHeader& h) { h.SamplingPeriodMs = 200; }, 58, {200, 0}},
        {"TimeSpanMs", [](SSodHeader& h) { h.TimeSpanMs = 600000; }, 60, {0xC0, 0x27, 0x09, 0}},
        {"TimeDivMs", [](SSodHeader& h) { h.TimeDivMs = 60000; }, 64, {0x60, 0xEA, 0, 0}},
        {"WindowStartMs", [](SSodHeader& h) { h.WindowStartMs = -1; }, 68, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"SampleCount", [](SSodHeader& h) { h.SampleCount = 12800; }, 72, {0x00, 0x32, 0, 0}},
        {"Scale[0]", [](SSodHeader& h) { h.Scale[0] = 1.0F; }, 76, {0, 0, 0x80, 0x3F}},
        {"Scale[3]", [](SSodHeader& h) { h.Scale[3] = -2.0F; }, 88, {0, 0, 0, 0xC0}},
        {"ScaleOffset[3]", [](SSodHeader& h) { h.ScaleOffset[3] = 0.5F; }, 104, {0, 0, 0, 0x3F}},
        {"ValueFormat[0]", [](SSodHeader& h) { h.ValueFormat[0] = 0x8003; }, 108, {3, 0x80}},
        {"ValueFormat[3]", [](SSodHeader& h) { h.ValueFormat[3] = 2; }, 114, {2, 0}},
        {"TriggeredSamples", [](SSodHeader& h) { h.TriggeredSamples = 500; }, 116, {0xF4, 0x01, 0, 0}},
        {"TraceConfig.AnalogCount", [](SSodHeader& h) { h.TraceConfig.AnalogCount = 3; }, 160, {3, 0}},
        {"TraceConfig.CaptureMode", [](SSodHeader& h) { h.TraceConfig.CaptureMode = 1; }, 1546, {1, 0, 0, 0}},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.field);
        SSodHeader header;
        p.set(header);
        const std::string bytes = HeaderBytes(header);
        // Only the field's own bytes are set; the reserved ones stay 0.
        std::string expected(kSodHeaderBytes, '\0');
        std::memcpy(expected.data() + p.at, p.bytes.data(), p.bytes.size());
        // The whole header is compared, not just the field's range, so a field written too wide or
        // at a second place fails as well.
        EXPECT_EQ(bytes, expected);
        // And read back from there.
        EXPECT_EQ(HeaderBytes(DecodeSodHeader(drivecall::AsBytes(bytes).first<kSodHeaderBytes>())), bytes);
    }
}

// The reserved bytes are 4 and 5, between CaptureKind and TriggerSeen, and 120 to 159, between
// TriggeredSamples and TraceConfig. Decoding the altered bytes and encoding again must give the
// original image, which fails if the decoder keeps the junk or the encoder passes it on.
TEST(SodHeader, ReservedBytesAreWrittenZeroAndNotRead) {
    CaptureFixture capture = MakeCapture(2, 0, 1);
    std::string bytes = HeaderBytes(capture.header);
    bytes[4] = 'x';
    bytes[5] = 'y';
    for (std::size_t at = 120; at < 160; ++at)
        bytes[at] = 'r';
    EXPECT_EQ(HeaderBytes(DecodeSodHeader(drivecall::AsBytes(bytes).first<kSodHeaderBytes>())),
              HeaderBytes(capture.header));
}

// recordBytes is 4 for each true entry in `buffers`. The 2-byte bank word is not part of it,
// because bank words are stored after all the records.
struct LayoutCase {
    int analog;
    int digital;
    int recordBytes;
    std::array<bool, 4> buffers;
};

class SodLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SodLayout, RecordsCarryTheBuffersOfTheCountsThenOneBankWordPerSample) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(SodRecordLayoutOf(c.analog, c.digital).bytes, c.recordBytes);
    EXPECT_EQ(SodRecordLayoutOf(c.analog, c.digital).buffer, c.buffers);

    // Five samples are the fewest that hold both gaps, at 2 and 3, and a normal sample after them.
    // Sample 4 differs between buffers, 1004, 2004 and so on, so a swapped buffer is noticed; at
    // the gaps they all hold -1.
    const CaptureFixture capture = MakeCapture(c.analog, c.digital, 5);
    const std::string bytes = capture.FileBytes();
    // A sample costs its record plus 2 bytes: with 2 analog and 3 digital channels that is 5 * (12
    // + 2) = 70 bytes after the header. This is an ASSERT because the reads below index the image
    // by these sizes.
    ASSERT_EQ(bytes.size(), kSodHeaderBytes + 5 * (static_cast<std::size_t>(c.recordBytes) + 2));
    const auto image = drivecall::AsBytes(bytes);
    // Record 4 holds the carried buffers' sample 4 in buffer order.
    std::size_t at = kSodHeaderBytes + 4 * static_cast<std::size_t>(c.recordBytes);
    for (std::size_t b = 0; b < 4; ++b)
        if (c.buffers[b]) {
            // A buffer that is not carried leaves no hole, so `at` moves on only here. With 2
            // analog and 3 digital channels the record holds 1004, 2004 and then buffer 4's
            // digital word 4 * 5 = 20 at byte 8, with buffer 3 skipped.
            EXPECT_EQ(drivecall::GetI32LE(image, at), capture.channel[b][4]) << "buffer " << b + 1;
            at += 4;
        }
    // The bank words follow the records: the gaps at samples 2 and 3.
    const std::size_t bank = kSodHeaderBytes + 5 * static_cast<std::size_t>(c.recordBytes);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(drivecall::GetI16LE(image, bank + 2 * i), i == 2 || i == 3 ? 1 : 0) << "sample " << i;
}

// Buffer 4 carries the fourth analog channel or the one word shared by the digital channels, so 1
// and 7 digital channels cost the same 4 bytes. With no channels the records are empty and only
// the bank words follow the header.
INSTANTIATE_TEST_SUITE_P(Counts, SodLayout,
                         ::testing::Values(LayoutCase{2, 3, 12, {true, true, false, true}},
                                           LayoutCase{4, 0, 16, {true, true, true, true}},
                                           LayoutCase{0, 1, 4, {false, false, false, true}},
                                           LayoutCase{0, 0, 0, {false, false, false, false}},
                                           LayoutCase{3, 0, 12, {true, true, true, false}},
                                           LayoutCase{1, 7, 8, {true, false, false, true}}));

// Headers are compared in encoded form, which leaves out the reserved bytes, while the samples and
// bank words are compared directly.
void ExpectSameCapture(const SSodCapture& read, const CaptureFixture& written) {
    EXPECT_EQ(HeaderBytes(read.header), HeaderBytes(written.header));
    EXPECT_EQ(read.channel, written.channel);
    EXPECT_EQ(read.bank, written.bank);
}

TEST(SodFile, ACaptureSavedReadsBackEqualAndWritesTheSameBytesAgain) {
    const testsupport::TempProgramFolder folder(false);
    // The pairs cover digital channels in buffer 4, an analog channel there, digital alone and no
    // channels at all. The last still saves 20 bank words.
    for (const auto& [analog, digital] : std::vector<std::pair<int, int>>{{2, 3}, {4, 0}, {0, 1}, {0, 0}}) {
        SCOPED_TRACE(testing::Message() << analog << " analog, " << digital << " digital");
        CaptureFixture capture = MakeCapture(analog, digital, 20);
        capture.header.CaptureKind = kSodTriggered;
        capture.header.TriggerSeen = 1;
        // The index must lie below the 20 samples. Loading clears TriggerSeen for a trigger
        // outside them, and the header comparison would then fail.
        capture.header.TriggerIndex = 7;
        capture.header.TriggerChannelNo = 2;
        tracetest::SetText(capture.header.MachineType, "QA100");
        capture.header.WindowStartMs = 150;
        const std::string path = folder.FilePath("capture.SOD");
        ASSERT_TRUE(SaveSodFile(path, capture.header, capture.Buffers(), 0));

        SSodCapture read;
        // The capacity equals the sample count, so this also loads a file that fills the buffers
        // exactly.
        ASSERT_TRUE(ReadSodFile(path, 20, read).ok());
        ExpectSameCapture(read, capture);

        SodSampleBuffers again;
        // A missing buffer is passed as null explicitly, because data() of an empty vector need
        // not be null. The pointers borrow from `read`, which has to stay unchanged until the
        // bytes are built.
        for (std::size_t b = 0; b < 4; ++b)
            again.channel[b] = read.channel[b].empty() ? nullptr : read.channel[b].data();
        again.bank = read.bank.data();
        EXPECT_EQ(SodFileBytes(read.header, again, 0), testsupport::ReadFile(path));
    }
}

// The fixture marks samples 2 and 3 as gaps, so the zeros found here come from the null bank
// pointer and not from its data. Two analog channels make 8-byte records, which puts the four bank
// words in the last 8 bytes.
TEST(SodFile, ACaptureWithoutBankBufferIsSavedWithZeroBankWords) {
    CaptureFixture capture = MakeCapture(2, 0, 4);
    SodSampleBuffers buffers = capture.Buffers();
    buffers.bank = nullptr;
    const std::string bytes = SodFileBytes(capture.header, buffers, 0);
    ASSERT_EQ(bytes.size(), kSodHeaderBytes + 4 * (8 + 2));
    EXPECT_EQ(bytes.substr(kSodHeaderBytes + 4 * 8), std::string(8, '\0'));
}

TEST(SodFile, AFileWithoutBankWordsLoadsWithEverySampleValid) {
    const CaptureFixture capture = MakeCapture(2, 3, 6);
    const std::string whole = capture.FileBytes();
    // The cut falls exactly after the records, 6 * 12 = 72 bytes past the header. It is the one
    // shortened length that loads; the gap marks are lost, and the -1 values at samples 2 and 3
    // then count as ordinary samples.
    const std::string withoutBank = whole.substr(0, kSodHeaderBytes + 6 * 12);
    SSodCapture read;
    ASSERT_TRUE(ReadSodImage(AsBytes(withoutBank), 6, read).ok());
    EXPECT_EQ(read.channel, capture.channel);
    EXPECT_EQ(read.bank, std::vector<std::int16_t>(6, 0));
}

TEST(SodFile, ASampleCountUpToTheCapacityLoads) {
    const CaptureFixture capture = MakeCapture(1, 0, 8);
    SSodCapture read;
    EXPECT_TRUE(ReadSodImage(AsBytes(capture.FileBytes()), 8, read).ok());
}

TEST(SodFile, CheckedSamplesAreCopiedIntoTheBuffersTheRecordsCarry) {
    const CaptureFixture capture = MakeCapture(0, 2, 5);
    SSodCapture read;
    ASSERT_TRUE(ReadSodImage(AsBytes(capture.FileBytes()), 5, read).ok());
    std::array<std::vector<std::int32_t>, 4> live;
    // The targets are longer than the 5 samples and filled with a marker, so a copy into the wrong
    // buffer or past the last sample shows up as a lost 77.
    for (auto& buffer : live)
        buffer.assign(8, 77);
    std::vector<std::int16_t> bank(8, 9);
    // The call passes bare pointers without sizes, so the caller must provide room for the
    // capture's sample count in each buffer that the records carry.
    CopySodSamples(read, {live[0].data(), live[1].data(), live[2].data(), live[3].data()}, bank.data());
    EXPECT_EQ(live[0], std::vector<std::int32_t>(8, 77)); // not carried: untouched
    EXPECT_EQ(std::vector<std::int32_t>(live[3].begin(), live[3].begin() + 5), capture.channel[3]);
    EXPECT_EQ(live[3][5], 77);
    EXPECT_EQ(std::vector<std::int16_t>(bank.begin(), bank.begin() + 5), capture.bank);
}

// These fields affect only how the capture is shown, so bad values are replaced and the load still
// succeeds, unlike the counts and texts that get a file refused.
TEST(SodFile, DisplayFieldsOutOfRangeAreHeldToTheirFallbacks) {
    CaptureFixture capture = MakeCapture(4, 0, 3);
    SSodHeader& h = capture.header;
    // Both indexes fall back to 3, whether the value is too large, as 9 here, or negative, as -1.
    h.TraceConfig.SamplingIndex = 9;
    h.TraceConfig.TimeDivIndex = -1;
    // Gain and offset are held to the nearest end of their range: 25 becomes 19, 900 becomes 800,
    // and negatives become 0. The values 19 and 800 are themselves accepted.
    h.TraceConfig.GainIndex = {25, -1, 19, 0, 0, 0, 0, 0};
    h.TraceConfig.Offset = {900, -5, 800, 0, 0, 0, 0, 0};
    // Position is not held to its upper end. 1200 and 1000 both fall back to 0, while 999 is kept.
    h.TraceConfig.Position = {1200, -3, 999, 1000, 0, 0, 0, 0};
    // The top bit is a flag apart from the decimals and must survive the limit: 0xFFFF becomes
    // 0x8009, not 9.
    h.ValueFormat = {0x8000 | 32767, 10, 9, 0x8001};
    // A scale that is not finite becomes 1, which leaves raw values as they are, and an offset
    // that is not finite becomes 0.
    h.Scale = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.5F, 2.0F};
    h.ScaleOffset = {0.0F, -std::numeric_limits<float>::infinity(), 0.0F, 0.0F};
    h.TriggerSeen = 1;
    h.TriggerIndex = 3; // one past the last sample
    SSodCapture read;
    ASSERT_TRUE(ReadSodImage(AsBytes(capture.FileBytes()), 3, read).ok());
    const SSodHeader& r = read.header;
    EXPECT_EQ(r.TraceConfig.SamplingIndex, 3);
    EXPECT_EQ(r.TraceConfig.TimeDivIndex, 3);
    EXPECT_EQ(r.TraceConfig.GainIndex, (std::array<std::int16_t, 8>{19, 0, 19, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.TraceConfig.Offset, (std::array<std::int16_t, 8>{800, 0, 800, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.TraceConfig.Position, (std::array<std::int16_t, 8>{0, 0, 999, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.ValueFormat, (std::array<std::uint16_t, 4>{0x8009, 9, 9, 0x8001}));
    EXPECT_EQ(r.Scale, (std::array<float, 4>{1.0F, 1.0F, 0.5F, 2.0F}));
    EXPECT_EQ(r.ScaleOffset, (std::array<float, 4>{0.0F, 0.0F, 0.0F, 0.0F}));
    // The trigger is dropped, not moved to the nearest sample, since a moved one would mark a
    // point where nothing triggered.
    EXPECT_EQ(r.TriggerSeen, 0);
}

// With 3 samples, 2 is the last valid index, the other side of the limit from the dropped index 3
// above.
TEST(SodFile, ATriggerInsideTheSamplesIsKept) {
    CaptureFixture capture = MakeCapture(1, 0, 3);
    capture.header.TriggerSeen = 1;
    capture.header.TriggerIndex = 2;
    SSodCapture read;
    ASSERT_TRUE(ReadSodImage(AsBytes(capture.FileBytes()), 3, read).ok());
    EXPECT_EQ(read.header.TriggerSeen, 1);
    EXPECT_EQ(read.header.TriggerIndex, 2);
}

TEST(SodFile, AFailedSaveLeavesTheOldFileAsItWas) {
    const testsupport::TempProgramFolder folder(false);
    const std::string path = folder.FilePath("old.SOD");
    folder.WriteFile("old.SOD", "the old capture");
    // 200 samples of four buffers need 200 * (16 + 2) = 3600 bytes besides the header, well over
    // the 2000-byte limit set below.
    const CaptureFixture capture = MakeCapture(4, 0, 200);
    std::string error;
    platform::SaveFailure failure = platform::SaveFailure::kNone;
    {
        // The limit lives only inside these braces, so the later checks and the second save run
        // without it.
        const testsupport::FileSizeLimit fullDisk(2000);
        ASSERT_TRUE(fullDisk.Active());
        EXPECT_FALSE(SaveSodFile(path, capture.header, capture.Buffers(), 0, &error, &failure));
    }
    EXPECT_EQ(failure, platform::SaveFailure::kNotWritten);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testsupport::ReadFile(path), "the old capture");
    // A missing folder is reported as not opened, apart from a write that fails midway. `failure`
    // still holds kNotWritten here, so the call must set it anew, and null is accepted for the
    // error text.
    EXPECT_FALSE(SaveSodFile(folder.FilePath("no such folder/new.SOD"), capture.header, capture.Buffers(), 0,
                             nullptr, &failure));
    EXPECT_EQ(failure, platform::SaveFailure::kNotOpened);
}

} // namespace
