/*
 * Checks the conversions between raw drive data and what the trial-run steps show or decide: a
 * point number into its code, reply bytes into texts, and tuning status into elapsed time and an
 * end message. The tests run on tables of cases or hand-filled byte arrays, with no drive and no
 * state shared between them. Arrays start zeroed and only the bytes under test are set, so each
 * expected result can be traced to those bytes.
 */
#include "TrialOwnStepDecode.h"

#include <gtest/gtest.h>

#include <cstdint>

// The tens go in the high four bits and the units in the low four: 12 becomes 1 × 16 + 2 = 0x12.
// Points below 10 would look the same in plain binary, so only the cases from 10 up tell the two
// apart.
TEST(TrialOwnStepDecodeTest, PointCodeIsOnePackedDecimalByte) {
    const std::pair<int, int> cases[] = {{1, 0x01}, {5, 0x05}, {9, 0x09}, {10, 0x10}, {12, 0x12}, {15, 0x15}};
    for (const auto& [point, code] : cases)
        EXPECT_EQ(PositioningPointCode(point), code) << point;
}

TEST(TrialOwnStepDecodeTest, PositioningStatusGivesPointModeAndSignedPosition) {
    struct Case {
        // Byte 0 is the point in packed decimal, byte 1 chooses ABS or INC, byte 2 carries the
        // sign, and bytes 3 to 7 hold ten decimal digits, highest first. A sign byte of 2 still
        // reads as positive, and leading zeros are dropped. The 9876543210 case doesn't fit in 32
        // bits.
        std::uint8_t head[8];
        const char* point;
        const char* mode;
        const char* position;
    };
    const Case cases[] = {
        {{0x12, 0x00, 0x01, 0x00, 0x00, 0x01, 0x23, 0x45}, "12", "ABS", "-12345"},
        {{0x07, 0x01, 0x00, 0x00, 0x00, 0x01, 0x23, 0x45}, "7", "INC", "12345"},
        {{0x15, 0x03, 0x02, 0x98, 0x76, 0x54, 0x32, 0x10}, "15", "INC", "9876543210"},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "0", "ABS", "0"},
    };
    for (const Case& c : cases) {
        std::uint8_t reply[49] = {};
        std::copy(std::begin(c.head), std::end(c.head), reply);
        const PositioningStatusTexts texts = DecodePositioningStatus(reply);
        EXPECT_EQ(texts.point, c.point);
        EXPECT_EQ(texts.mode, c.mode);
        EXPECT_EQ(texts.position, c.position);
    }
}

TEST(TrialOwnStepDecodeTest, OtherFunctionValuesAreFloatingPointProducts) {
    struct Case {
        std::int32_t first, second;
        const char* firstText;
        const char* secondText;
    };
    // 200000 × 21353 overflows 32 bits: an integer product would show nonsense.
    const Case cases[] = {
        {2700, 8192, "1.00", "10.68"}, {200000, 0, "74.14", "0.00"}, {-2700, -8192, "-1.00", "-10.68"}};
    for (const Case& c : cases) {
        // The 99s fill the last two values; a second value of 0 must still give "0.00" beside
        // them.
        const std::int32_t extra[4] = {c.first, c.second, 99, 99};
        const auto texts = OtherFunctionValueTexts(extra);
        EXPECT_EQ(texts[0], c.firstText) << c.first;
        EXPECT_EQ(texts[1], c.secondText) << c.second;
    }
}

TEST(TrialOwnStepDecodeTest, TuningValuesReadTheirBytesBigEndian) {
    std::uint8_t status[34] = {};
    status[4] = 15;
    status[5] = 250;
    status[6] = 0x12; // 0x1234 / 64 = 72.8
    status[7] = 0x34;
    status[12] = 0x01; // 0x0100 × 600 / 4096 = 37.5 → "38"
    status[13] = 0x00;
    // The elapsed milliseconds are cut down to seconds, so 2999 gives 2, whereas the two scaled
    // values above are rounded.
    const auto texts = TuningValueTexts(status, 2999);
    EXPECT_EQ(texts[0], "15");
    EXPECT_EQ(texts[1], "250");
    EXPECT_EQ(texts[2], "73");
    EXPECT_EQ(texts[3], "38");
    EXPECT_EQ(texts[4], "2"); // whole seconds
}

// A running tick in mode 2 adds the step, 1000 + 500, and in modes 0 and 1 it resets the time to
// 0. When not running, the time stands still in either mode tried, so the last value stays
// readable.
TEST(TrialOwnStepDecodeTest, ElapsedTimeCountsOnlyInModeTwoWhileRunning) {
    EXPECT_EQ(NextTuningElapsed(2, true, 1000, 500), 1500);
    EXPECT_EQ(NextTuningElapsed(1, true, 1000, 500), 0);
    EXPECT_EQ(NextTuningElapsed(0, true, 1000, 500), 0);
    EXPECT_EQ(NextTuningElapsed(2, false, 1000, 500), 1000);
    EXPECT_EQ(NextTuningElapsed(1, false, 1000, 500), 1000);
}

// Mode 1 looks at byte 2 and takes the first match in the order 0x01, 0x02, 0x04, 0x80: 0x81 gives
// 65024 and 0x06 gives 65025. Mode 0 ignores byte 2 and ends without a message once bit 0x40 of
// byte 3 is clear, which is why 0xbf ends it. The mode 2 case doesn't end.
TEST(TrialOwnStepDecodeTest, TuningTickEndsARunByModeAndFlags) {
    struct Case {
        int mode;
        std::uint8_t byte2, byte3;
        bool ends;
        unsigned messageId;
    };
    const Case cases[] = {
        {1, 0x00, 0x40, false, 0},    {1, 0x01, 0x40, true, 65024}, {1, 0x81, 0x00, true, 65024},
        {1, 0x02, 0x00, true, 65025}, {1, 0x06, 0x00, true, 65025}, {1, 0x04, 0x00, true, 65026},
        {1, 0x80, 0x00, true, 65027}, {1, 0x78, 0x00, false, 0},    {0, 0x00, 0x40, false, 0},
        {0, 0xff, 0xbf, true, 0},     {0, 0x00, 0x00, true, 0},     {2, 0xff, 0x00, false, 0},
    };
    for (const Case& c : cases) {
        std::uint8_t status[34] = {};
        status[2] = c.byte2;
        status[3] = c.byte3;
        const TuningTickOutcome outcome = TuningTick(c.mode, status);
        EXPECT_EQ(outcome.ends, c.ends) << c.mode << " " << int(c.byte2) << " " << int(c.byte3);
        EXPECT_EQ(outcome.messageId, c.messageId) << c.mode << " " << int(c.byte2);
    }
}
