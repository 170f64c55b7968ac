// The tuning dialog's exact decimal conversion: texts to scaled integers
// without binary rounding, the clamp on the exact number, and the texts back.
#include "DecimalText.h"

#include <gtest/gtest.h>

TEST(DecimalText, ScaledExactlyWithDigitsBeyondTheScaleCut) {
    const struct {
        const char* text;
        int decimals;
        long long value;
        bool cut;
    } cases[] = {
        {"1.15", 2, 115, false},      {"0.29", 2, 29, false},
        {"4.35", 2, 435, false},      {"250", 2, 25000, false},
        {"0.005", 2, 0, true},        {"1.999", 2, 199, true},
        {"1.990", 2, 199, false},     {"-1.15", 2, -115, false},
        {"-0.019", 2, -1, true},      {" 12.5 ", 1, 125, false},
        {"+7", 3, 7000, false},       {".5", 1, 5, false},
        {"3.", 1, 30, false},         {"", 2, 0, false},
        {"abc", 2, 0, false},         {"2.5kg", 1, 25, false},
        {"1.2.3", 1, 12, false},      {"99999.95", 1, 999999, true},
        {"300000", 0, 300000, false}, {"0.0001", 9, 100000, false},
    };
    for (const auto& c : cases) {
        const ScaledDecimal d = ParseScaledDecimal(QString::fromUtf8(c.text), c.decimals);
        EXPECT_EQ(d.value, c.value) << '"' << c.text << "\" at " << c.decimals;
        EXPECT_EQ(d.cut, c.cut) << '"' << c.text << "\" at " << c.decimals;
    }
}

TEST(DecimalText, ClampOnTheExactNumber) {
    const struct {
        const char* text;
        int decimals;
        long long minimum, maximum;
        long long value;
        bool clamped;
    } cases[] = {
        {"250", 2, 1, 20000, 20000, true},     // rewritten to 200.00
        {"0.005", 2, 1, 20000, 1, true},       // rewritten to 0.01
        {"0.019", 2, 1, 20000, 1, false},      // in range: the cut value, text kept
        {"200.001", 2, 1, 20000, 20000, true}, // beyond 200 only by a cut digit
        {"200", 2, 1, 20000, 20000, false},    {"-0.0", 3, 0, 5000, 0, false},
        {"-0.0001", 3, 0, 5000, 0, true}, // below 0 only by a cut digit
        {"0.0001", 3, 0, 5000, 0, false},      {"5.0009", 3, 0, 5000, 5000, true},
    };
    for (const auto& c : cases) {
        bool clamped = !c.clamped;
        const ScaledDecimal d = ParseScaledDecimal(QString::fromUtf8(c.text), c.decimals);
        EXPECT_EQ(ClampScaledDecimal(d, c.minimum, c.maximum, &clamped), c.value) << c.text;
        EXPECT_EQ(clamped, c.clamped) << c.text;
    }
}

TEST(DecimalText, TextOfAScaledValue) {
    const struct {
        long long value;
        int decimals;
        const char* text;
    } cases[] = {
        {20000, 2, "200.00"}, {1, 2, "0.01"},  {1500, 3, "1.500"},     {1000, 1, "100.0"}, {0, 3, "0.000"},
        {-115, 2, "-1.15"},   {-5, 1, "-0.5"}, {999999, 1, "99999.9"}, {42, 0, "42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledDecimalText(c.value, c.decimals).toStdString(), c.text) << c.value;
    // Every value of the widest range comes back as itself.
    for (long long v = 0; v <= 300000; v += 7)
        ASSERT_EQ(ParseScaledDecimal(ScaledDecimalText(v, 2), 2).value, v);
}
