// The stored trace files of tests/data (see its README.md), one per record
// layout: each reads as the capture it was written from, and writing that
// capture anew gives the stored bytes, so a change of the format shows.
#include "SodFile.h"
#include "SodFixture.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

namespace {

const std::string kDataFolder = QUILLMARK_SOURCE_DIR "/tests/data/";

struct StoredTrace {
    const char* name; // in tests/data
    int analog;
    int digital;
};

// A triggered capture of 8 samples with its trigger at sample 5 on channel
// 2, the machine type "QA100", gaps at samples 2 and 3.
tracetest::CaptureFixture StoredCapture(const StoredTrace& stored) {
    tracetest::CaptureFixture capture = tracetest::MakeCapture(stored.analog, stored.digital, 8);
    capture.header.CaptureKind = kSodTriggered;
    capture.header.TriggerSeen = 1;
    capture.header.TriggerIndex = 5;
    capture.header.TriggerChannelNo = 2;
    capture.header.WindowStartMs = 20;
    tracetest::SetText(capture.header.MachineType, "QA100");
    return capture;
}

class SodStoredSample : public ::testing::TestWithParam<StoredTrace> {};

TEST_P(SodStoredSample, ReadsAsTheCaptureItWasWrittenFrom) {
    const tracetest::CaptureFixture capture = StoredCapture(GetParam());
    SSodCapture read;
    ASSERT_TRUE(ReadSodFile(kDataFolder + GetParam().name, 8, read).ok());
    EXPECT_EQ(read.header.SampleCount, 8);
    EXPECT_EQ(read.header.TriggerIndex, 5);
    EXPECT_EQ(read.header.TraceConfig.AnalogCount, GetParam().analog);
    EXPECT_EQ(read.header.TraceConfig.DigitalCount, GetParam().digital);
    EXPECT_EQ(read.channel, capture.channel);
    EXPECT_EQ(read.bank, capture.bank);
}

TEST_P(SodStoredSample, WritingItsCaptureAnewGivesTheStoredBytes) {
    const std::string stored = testsupport::ReadFile(kDataFolder + GetParam().name);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(StoredCapture(GetParam()).FileBytes(), stored);
}

// Writes the files into tests/data: run it once after a deliberate change of
// the format (--gtest_also_run_disabled_tests), and commit the new bytes
// with the change.
TEST_P(SodStoredSample, DISABLED_WriteTheSampleAnew) {
    const tracetest::CaptureFixture capture = StoredCapture(GetParam());
    ASSERT_TRUE(SaveSodFile(kDataFolder + GetParam().name, capture.header, capture.Buffers(), 0));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, SodStoredSample,
                         ::testing::Values(StoredTrace{"Trace2A3D.SOD", 2, 3},
                                           StoredTrace{"Trace4A.SOD", 4, 0}, StoredTrace{"Trace1D.SOD", 0, 1},
                                           StoredTrace{"TraceNoChannel.SOD", 0, 0}),
                         [](const ::testing::TestParamInfo<StoredTrace>& row) {
                             std::string name = row.param.name;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
