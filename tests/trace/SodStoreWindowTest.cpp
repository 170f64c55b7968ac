// Saving only the window the plot shows: which samples are stored, where the
// trigger index goes, and the windows that store nothing.
#include "SodStoreWindow.h"
#include "SodFile.h"
#include "SodFixture.h"

#include "ByteOrder.h"

#include <gtest/gtest.h>

namespace {

// Each row holds a capture, a plot window and the plan PlanSodStore must return for them. The
// parameterized test builds a live header from the row, plans the store and compares the results,
// while the last test carries a plan on into SodFileBytes and looks at the bytes. The window
// begins at sample windowStartMs / periodMs and runs for spanMs / periodMs samples, cut where the
// capture ends: from 1500 ms with 300 samples, 150 are left of 200.
struct WindowCase {
    const char* what;
    std::int16_t saveWindowOnly;
    std::int32_t available;
    std::int32_t windowStartMs;
    int periodMs;
    int spanMs;
    std::int32_t triggerIndex; // TriggerSeen 1 when >= 0
    // Index into the whole capture. A window that begins before 0 or past the samples expects
    // start equal to available, with count 0.
    std::int32_t start;
    std::int32_t count;
    std::int32_t storedTriggerSeen;
    std::int32_t storedTriggerIndex;
    // The stored window starts at the file's first sample when only the
    // window is stored.
    std::int32_t storedWindowStartMs;
};

class SodStoreWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SodStoreWindow, StoresTheWindowsSamplesWithTheTriggerMovedIntoThem) {
    const WindowCase& c = GetParam();
    // Only the header is used, so one sample is enough; the row's count then replaces the
    // fixture's.
    SSodHeader live = tracetest::MakeCapture(2, 0, 1).header;
    live.SampleCount = c.available;
    live.WindowStartMs = c.windowStartMs;
    live.TriggerSeen = c.triggerIndex >= 0 ? 1 : 0;
    // Index 0 is a valid sample too, so TriggerSeen alone tells whether there is a trigger.
    live.TriggerIndex = c.triggerIndex >= 0 ? c.triggerIndex : 0;
    live.TraceConfig.SaveWindowOnly = c.saveWindowOnly;

    const SodStorePlan plan = PlanSodStore(live, c.available, c.saveWindowOnly, c.periodMs, c.spanMs);
    EXPECT_EQ(plan.start, c.start);
    EXPECT_EQ(plan.header.SampleCount, c.count);
    EXPECT_EQ(plan.header.TriggerSeen, c.storedTriggerSeen);
    EXPECT_EQ(plan.header.TriggerIndex, c.storedTriggerIndex);
    EXPECT_EQ(plan.header.TraceConfig.SaveWindowOnly, c.saveWindowOnly);
    EXPECT_EQ(plan.header.WindowStartMs, c.storedWindowStartMs);
    // The live header keeps the whole capture.
    EXPECT_EQ(live.SampleCount, c.available);
    EXPECT_EQ(live.TriggerIndex, c.triggerIndex >= 0 ? c.triggerIndex : 0);
}

// The window is half open, 150 up to but not including 350: a trigger at 349 is stored as 199, one
// at 350 or 149 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Windows, SodStoreWindow,
    ::testing::Values(
        // 2000 ms at 10 ms from 1500 ms: samples 150..349, trigger 180 stored as 30.
        WindowCase{"example", 1, 400, 1500, 10, 2000, 180, 150, 200, 1, 30, 0},
        WindowCase{"capture ends in the window", 1, 300, 1500, 10, 2000, 180, 150, 150, 1, 30, 0},
        WindowCase{"trigger before the window", 1, 400, 1500, 10, 2000, 149, 150, 200, 0, 0, 0},
        WindowCase{"trigger after the window", 1, 400, 1500, 10, 2000, 350, 150, 200, 0, 0, 0},
        WindowCase{"trigger on the window's last sample", 1, 400, 1500, 10, 2000, 349, 150, 200, 1, 199, 0},
        WindowCase{"no trigger", 1, 400, 1500, 10, 2000, -1, 150, 200, 0, 0, 0},
        WindowCase{"window beyond the samples", 1, 400, 5000, 10, 2000, 180, 400, 0, 0, 0, 0},
        WindowCase{"negative window start", 1, 400, -10, 10, 2000, 180, 400, 0, 0, 0, 0},
        WindowCase{"window shorter than a sample", 1, 400, 0, 200, 100, 0, 0, 0, 0, 0, 0},
        WindowCase{"whole capture", 0, 400, 1500, 10, 2000, 180, 0, 400, 1, 180, 1500},
        WindowCase{"whole capture, trigger outside it", 0, 400, 0, 10, 2000, 400, 0, 400, 0, 0, 0}),
    [](const ::testing::TestParamInfo<WindowCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a test name, and the names
        // must differ after the replacement too.
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(SodStoreWindowFile, TheFileHoldsTheWindowsSamples) {
    const tracetest::CaptureFixture capture = tracetest::MakeCapture(2, 0, 400);
    SSodHeader live = capture.header;
    live.WindowStartMs = 1500;
    const SodStorePlan plan = PlanSodStore(live, 400, 1, 10, 2000);
    const std::string bytes = SodFileBytes(plan.header, capture.Buffers(), plan.start);
    ASSERT_EQ(bytes.size(), kSodHeaderBytes + 200 * (8 + 2));
    const auto image = drivecall::AsBytes(bytes);
    EXPECT_EQ(drivecall::GetI32LE(image, kSodHeaderBytes), capture.channel[0][150]);
    // Analog values are interleaved at 8 bytes a sample: 199 * 8 + 4 is the second channel of the
    // last stored sample. The other 2 bytes per sample follow after that block.
    EXPECT_EQ(drivecall::GetI32LE(image, kSodHeaderBytes + 199 * 8 + 4), capture.channel[1][349]);
}

} // namespace
