/*
 * Compares the incremental summary of minimum, maximum and gaps with a plain scan of the same
 * samples. A Capture owns the buffers and hands out pointers to them as a SampleSource, Update
 * takes in the first count samples, and Range answers for an inclusive stretch. The main test
 * repeats the comparison after the count grows, falls, moves to another buffer and is cleared.
 * Further tests limit how many samples an update may read. The seeds are fixed, so a failure can
 * be repeated.
 */
#include "PlotSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using plot::CUiePlotSummary;
using plot::RangeSummary;
using plot::SampleSource;

// Random samples with runs of gaps, whose cells hold -1 as the library's do;
// as a digital trace, runs of 0 and 1 (a gap's bit is 1, as the split of a
// gap's word gives).
struct Capture {
    std::vector<std::int32_t> samples;
    std::vector<std::uint8_t> bits;
    std::vector<std::int16_t> bank;
    bool digital = false;

    Capture(int size, unsigned seed, bool digital = false)
        : samples(size), bits(size), bank(size), digital(digital) {
        std::mt19937 random(seed);
        // Valid samples start at 100, so a -1 from a gap or a stray 0 cannot pass for a real
        // minimum.
        std::uniform_int_distribution<std::int32_t> value(100, 1'000'000);
        for (int i = 0; i < size; ++i) {
            samples[i] = value(random);
            // Runs long enough that many blocks hold one value only.
            bits[i] =
                static_cast<std::uint8_t>(i == 0 ? 0 : (random() % 600 == 0 ? 1 - bits[i - 1] : bits[i - 1]));
        }
        // A capture of 20,000 samples gets 40 runs of 1 to 300 cells. Runs may overlap, and one
        // that starts near the end is cut at the size.
        for (int gaps = 0; gaps < size / 500; ++gaps) {
            const int from = static_cast<int>(random() % size);
            const int length = 1 + static_cast<int>(random() % 300);
            for (int i = from; i < std::min(size, from + length); ++i) {
                // The three buffers change together. The bank value 1 alone marks the gap, while
                // the -1 and the 1 are there to spoil the result if the flag is ignored.
                bank[i] = 1;
                samples[i] = -1;
                bits[i] = 1;
            }
        }
    }
    SampleSource Source() const {
        // The pointer that is not null decides the kind of trace, so exactly one of samples and
        // bits is passed.
        return digital ? SampleSource{nullptr, bits.data(), bank.data()}
                       : SampleSource{samples.data(), nullptr, bank.data()};
    }
    void CopyFrom(const Capture& other) {
        samples = other.samples;
        bits = other.bits;
        bank = other.bank;
    }
};

// Relies on a new RangeSummary starting with a minimum and maximum that the first valid sample
// replaces. With gaps alone, hasValid stays false and the two numbers mean nothing.
RangeSummary BruteForce(const Capture& capture, int first, int last) {
    RangeSummary summary;
    for (int i = first; i <= last; ++i) {
        if (capture.bank[i] == 1) {
            summary.hasGap = true;
            continue;
        }
        const std::int32_t value = capture.digital ? capture.bits[i] : capture.samples[i];
        summary.min = std::min(summary.min, value);
        summary.max = std::max(summary.max, value);
        summary.hasValid = true;
    }
    return summary;
}

void ExpectMatches(const CUiePlotSummary& summary, const Capture& capture, std::mt19937& random) {
    const int count = summary.Count();
    for (int probe = 0; probe < 300 && count > 0; ++probe) {
        int first = static_cast<int>(random() % count);
        int last = static_cast<int>(random() % count);
        // Two free picks tend to lie far apart. Every third probe is therefore held to at most 80
        // samples, which tests ranges that start or end inside a block.
        if (probe % 3 == 0)
            last = std::min(count - 1, first + static_cast<int>(random() % 80));
        if (first > last)
            std::swap(first, last);
        const RangeSummary got = summary.Range(first, last);
        const RangeSummary want = BruteForce(capture, first, last);
        ASSERT_EQ(got.hasValid, want.hasValid) << first << ".." << last;
        ASSERT_EQ(got.hasGap, want.hasGap) << first << ".." << last;
        if (want.hasValid) {
            ASSERT_EQ(got.min, want.min) << first << ".." << last;
            ASSERT_EQ(got.max, want.max) << first << ".." << last;
        }
    }
    const RangeSummary whole = summary.Range(0, count - 1);
    // Digital traces are left out because 0 is a proper minimum for them.
    if (whole.hasValid && !capture.digital) {
        EXPECT_GE(whole.min, 100) << "a gap's -1 entered the minimum";
    }
}

class PlotSummaryOfEitherKind : public ::testing::TestWithParam<bool> {};

TEST_P(PlotSummaryOfEitherKind, EqualsBruteForceAsTheCountGrowsFallsAndRebinds) {
    const bool digital = GetParam();
    Capture capture(20'000, 1, digital);
    Capture other(20'000, 2, digital);
    std::mt19937 random(3);
    CUiePlotSummary summary;
    int count = 0;
    // Growth in steps that cross the ends of blocks of every size.
    for (const int step : {1, 63, 1, 64, 4000, 31, 97, 5000, 1}) {
        // The running counts are 1, 64, 65, 129, 4129, 4160, 4257, 9257 and 9258, so updates stop
        // before, on and after multiples of 64.
        count += step;
        summary.Update(capture.Source(), count);
        ASSERT_EQ(summary.Count(), count);
        ExpectMatches(summary, capture, random);
    }
    // A ring reset or shift: the samples moved, and the count fell.
    capture.CopyFrom(other);
    // The count falls from 9258 to 3000 while the contents change too, so nothing summarised from
    // the old samples may remain.
    summary.Update(capture.Source(), 3000);
    ExpectMatches(summary, capture, random);
    summary.Update(capture.Source(), 19'999);
    ExpectMatches(summary, capture, random);
    // Rebound to another buffer of the same count.
    Capture third(20'000, 4, digital);
    // Here the count stays the same and only the pointers differ. A summary that looked at the
    // count alone would keep the values of the old buffer.
    summary.Update(third.Source(), 19'999);
    ExpectMatches(summary, third, random);
    summary.Clear();
    EXPECT_EQ(summary.Count(), 0);
    summary.Update(third.Source(), 12'345);
    ExpectMatches(summary, third, random);
}

INSTANTIATE_TEST_SUITE_P(AnalogAndDigital, PlotSummaryOfEitherKind, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& kind) {
                             // The returned text becomes the end of the test's name in place of an
                             // index.
                             return kind.param ? "Digital" : "Analog";
                         });

TEST(PlotSummary, GrowingCostsInProportionToTheNewSamples) {
    Capture capture(200'000, 5);
    CUiePlotSummary summary;
    summary.Update(capture.Source(), 150'000);
    EXPECT_GE(summary.LastUpdateReads(), 150'000);
    summary.Update(capture.Source(), 150'010);
    // Ten samples are new. Beyond them, an update may read again at most one block of the smallest
    // size, as the last block may have been only partly filled.
    EXPECT_LE(summary.LastUpdateReads(), 10 + CUiePlotSummary::kBlocks[0]);
    summary.Update(capture.Source(), 150'010);
    // With the same source and count there is nothing to read.
    EXPECT_EQ(summary.LastUpdateReads(), 0);
}

TEST(PlotSummary, DigitalBitsAndNoBankWork) {
    std::vector<std::uint8_t> bits(5000, 0);
    bits[4321] = 1;
    CUiePlotSummary summary;
    summary.Update({nullptr, bits.data(), nullptr}, 5000);
    // The range stops one sample short of the single set bit at 4321, so its maximum must still be
    // 0.
    EXPECT_EQ(summary.Range(0, 4320).max, 0);
    EXPECT_EQ(summary.Range(0, 4999).max, 1);
    EXPECT_FALSE(summary.Range(0, 4999).hasGap);
    // An empty source wins over the count of 5000 and drops what was summarised before.
    summary.Update({}, 5000);
    EXPECT_EQ(summary.Count(), 0) << "nothing bound, nothing summarised";
}

} // namespace
