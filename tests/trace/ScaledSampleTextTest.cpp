// A sample's physical value as the CSV writes it: every product that is
// exact in decimal written exactly, whether the float32 scale stands for a
// decimal or for a binary ratio, then rounded or truncated.
#include "ScaledSampleText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ValueCase {
    std::int32_t raw;
    float scale;
    float offset;
    int decimals;
    const char* text;
};

TEST(ScaledSampleText, WritesTheExactProductAtTheSlotsDecimals) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ValueCase cases[] = {
        {4096, 1000.0F / 4096, 0.0F, 0, "1000"},  // 1000 rpm of a 1000/4096 speed, not 999
        {8192, 1000.0F / 4096, 0.0F, 0, "2000"},  //
        {24576, 1000.0F / 4096, 0.0F, 0, "6000"}, // the +-6000 full scale
        {-24576, 1000.0F / 4096, 0.0F, 2, "-6000.00"},
        {4095, 1000.0F / 4096, 0.0F, 0, "999"},  // still truncated below a whole number
        {8192, 1000.0F / 8192, 0.0F, 0, "1000"}, // a ratio of more digits than a float shows
        {-3, 0.5F, 0.0F, 0, "-1"},               // truncated toward zero
        {-3, 0.5F, 0.0F, 2, "-1.50"},            //
        {10, 0.7F, 0.0F, 0, "7"},                // not 6.99999988
        {100, 0.29F, 0.0F, 0, "29"},             // double arithmetic truncates this to 28
        {3, 0.7F, 0.0F, 0, "2"},                 //
        {16777217, 1.0F, 0.0F, 0, "16777217"},   // beyond float32's whole numbers
        {2147483647, 0.001F, 0.0F, 3, "2147483.647"},
        {-2147483647 - 1, 0.001F, 0.0F, 3, "-2147483.648"},
        {1, 0.125F, 0.0F, 2, "0.13"},   // half away from zero
        {-1, 0.125F, 0.0F, 2, "-0.13"}, //
        {1, 0.005F, 0.0F, 0, "0"},      //
        {-1, 0.5F, 0.0F, 0, "0"},       // no negative zero
        {-1, 0.001F, 0.0F, 2, "0.00"},  //
        {-1, 0.01F, 0.0F, 2, "-0.01"},  //
        {0, 0.5F, 0.0F, 9, "0.000000000"},
        {7, 1e-30F, 0.0F, 9, "0.000000000"},
        {5, 1.0F, 0.25F, 2, "5.25"}, // the offset with decimals
        {5, 1.0F, 0.25F, 0, "5"},    // and not without
        {123, 12.5F, 0.0F, 1, "1537.5"},
        {5, 3e20F, 0.0F, 0, "1500000000000000000000"}, // beyond the exact form
        {1, nan, 0.0F, 2, "nan"},
    };
    for (const ValueCase& c : cases) {
        std::string text = "x";
        AppendScaledSample(text, c.raw, c.scale, c.offset, c.decimals);
        EXPECT_EQ(text, std::string("x") + c.text) << c.raw << " x " << c.scale << " at " << c.decimals;
    }
}

TEST(ScaledSampleText, ValueFormatDecimalsIgnoreTheSignFlagAndStopAtNine) {
    EXPECT_EQ(ValueFormatDecimals(0x8002), 2);
    EXPECT_EQ(ValueFormatDecimals(9), 9);
    EXPECT_EQ(ValueFormatDecimals(10), 9);
    EXPECT_EQ(ValueFormatDecimals(0xFFFF), 9);
}

} // namespace
