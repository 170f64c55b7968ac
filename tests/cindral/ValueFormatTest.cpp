// Conversion between raw drive values and display values by value format.
#include "ValueFormat.h"
#include "ResultCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace cindral;

namespace {

// These tests run convertParaValue in both directions over tables of formats and check getDecimals
// against the same raw-to-display rows. RawToDisplay and DisplayToRaw each make one call and
// gather the return code and outputs in a Converted. Its fields start at marker values, so an
// output that was never written stays recognisable, and the refusal test relies on that. The last
// two tests call convertParaValue directly, to reach the step-only form and to leave out optional
// outputs.
struct Converted {
    short result = 99;
    double value = -1;
    int raw = -1;
    int info = -1;
    double step = -1;
    char text[kValueTextBytes] = "untouched";
};

// The raw output pointer is null and the display input is a plain 0, so the call can only fill the
// display side: value, info, step and text.
Converted RawToDisplay(unsigned short format, int raw) {
    Converted c;
    c.result = convertParaValue(format, raw, &c.value, 0, nullptr, &c.info, &c.step, c.text, 0, 0, 0);
    return c;
}

// This is the mirror of RawToDisplay: the display value and text outputs are null, so text keeps
// "untouched" and raw receives the result.
Converted DisplayToRaw(unsigned short format, double value) {
    Converted c;
    c.result = convertParaValue(format, 0, nullptr, value, &c.raw, &c.info, &c.step, nullptr, 0, 0, 0);
    return c;
}

} // namespace

TEST(ConvertParaValue, RawToDisplayWithText) {
    const struct {
        unsigned short format;
        int raw;
        double value;
        const char* text;
        int decimals;
    } cases[] = {
        {1, 7, 7, "7", 0},
        {4, 12345, 123.45, "123.45", 2}, // jog speed in hundredths of rpm
        {4, -300000, -3000, "-3000.00", 2},
        {14, 480, 48.0, "48.0", 1}, // position loop gain in tenths
        {15, 84, 0.84, "0.84", 2},
        {11, -32768, -32768, "-32768", 0}, // a trace sample passes unchanged
        {6, 2147483647, 2147483647.0, "2147483647", 0},
        {15, -1, -0.01, "-0.01", 2},
        {13, 0, 0, "0.0", 1},
    };
    for (const auto& c : cases) {
        const Converted out = RawToDisplay(c.format, c.raw);
        EXPECT_EQ(out.result, kOk) << c.format;
        EXPECT_DOUBLE_EQ(out.value, c.value) << c.format << " " << c.raw;
        EXPECT_STREQ(out.text, c.text) << c.format << " " << c.raw;
        // Bits 8 to 11 of info carry the number of decimals, 2 for format 4. An info still at its
        // marker -1 would give 15 here, which no row expects.
        EXPECT_EQ((out.info >> 8) & 0x0F, c.decimals) << c.format;
        EXPECT_EQ(getDecimals(c.format), c.decimals) << c.format;
    }
}

TEST(ConvertParaValue, DisplayToRawRoundsToTheNearestStep) {
    // The value is scaled by the format's decimals and then rounded: 48.04 in format 14 is 480.4
    // tenths and gives 480, while 48.05 is 480.5 and gives 481. The last two rows are the ends of
    // the 32-bit range, which must still convert.
    const struct {
        unsigned short format;
        double value;
        int raw;
    } cases[] = {
        {4, 123.45, 12345},
        {4, -1.0, -100},
        {4, 0.004, 0},
        {4, 0.005, 1},
        {14, 48.04, 480},
        {14, 48.05, 481},
        {1, 2.4, 2},
        {1, -2.6, -3},
        {15, 0.84, 84},
        {1, 2147483647.0, 2147483647},
        {1, -2147483648.0, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        const Converted out = DisplayToRaw(c.format, c.value);
        EXPECT_EQ(out.result, kOk) << c.format << " " << c.value;
        EXPECT_EQ(out.raw, c.raw) << c.format << " " << c.value;
    }
}

TEST(ConvertParaValue, RefusalsWriteNothing) {
    const struct {
        unsigned short format;
        double value;
        short result;
    } cases[] = {
        {0, 1.0, kUnknownValueFormat},
        {999, 1.0, kUnknownValueFormat},
        {1, 2147483648.0, kValueNotConvertible},
        {4, 30000000.0, kValueNotConvertible}, // 3e9 raw does not fit 32 bits
        {1, std::numeric_limits<double>::quiet_NaN(), kValueNotConvertible},
        {1, std::numeric_limits<double>::infinity(), kValueNotConvertible},
    };
    for (const auto& c : cases) {
        const Converted out = DisplayToRaw(c.format, c.value);
        EXPECT_EQ(out.result, c.result) << c.format << " " << c.value;
        // No accepted row yields a raw of -1, so finding it here means the refused call left the
        // output alone.
        EXPECT_EQ(out.raw, -1);
    }
    const Converted unknown = RawToDisplay(0, 5);
    EXPECT_EQ(unknown.result, kUnknownValueFormat);
    EXPECT_EQ(unknown.value, -1);
    EXPECT_STREQ(unknown.text, "untouched");
    // getDecimals has no separate status, so for an unknown format the error code takes the place
    // of the count.
    EXPECT_EQ(getDecimals(0), kUnknownValueFormat);
}

TEST(ConvertParaValue, StepIsOneRawStepInEitherDirection) {
    // With a preset of 1.0 alone, formats 1 and 11 would pass even if step were never written. No
    // format here has a step of 2.0, so the second round catches that.
    for (double preset : {1.0, 2.0}) {
        const struct {
            unsigned short format;
            double step;
        } cases[] = {{1, 1.0}, {4, 0.01}, {14, 0.1}, {11, 1.0}};
        for (const auto& c : cases) {
            double step = preset;
            int raw = 0;
            EXPECT_EQ(convertParaValue(c.format, 0, nullptr, 12.0, &raw, nullptr, &step, nullptr, 0, 0, 0),
                      kOk);
            EXPECT_DOUBLE_EQ(step, c.step) << c.format;
            // The step-only form leaves the value alone.
            step = preset;
            // The only other change from the call above is the -1 in the next-to-last argument,
            // which selects the step-only form. A normal conversion of 12.0 would store 12, 120 or
            // 1200, never -7.
            int untouched = -7;
            EXPECT_EQ(
                convertParaValue(c.format, 0, nullptr, 12.0, &untouched, nullptr, &step, nullptr, 0, -1, 0),
                kOk);
            EXPECT_DOUBLE_EQ(step, c.step);
            EXPECT_EQ(untouched, -7);
        }
    }
}

TEST(ConvertParaValue, SelectionBecomesTheListValue) {
    // The model variant list: selection i is the value i of the identity format.
    double value = -1;
    // Info, step and text are all null here, so a caller that wants only the value may leave them
    // out.
    EXPECT_EQ(convertParaValue(11, 3, &value, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0), kOk);
    EXPECT_EQ(value, 3.0);
}
