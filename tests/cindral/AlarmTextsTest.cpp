// The library's alarm texts: every code 0..63 of every family has one, codes
// a family does not use say so, and anything else gives a defined text in
// place of what the buffer held.
#include "AlarmTexts.h"
#include "ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks getAlarmName with used codes, reserved codes and requests out of range. The calls with a
// buffer go through AlarmName, which fills that buffer with junk first and passes on both the text
// and the return code. One test compares exact texts for chosen pairs, the other sweeps families 0
// to 2 and checks the number each text starts with.
std::string AlarmName(int family, int code, short* result = nullptr) {
    char text[cindral::kAlarmNameBytes];
    std::memset(text, 'x', sizeof text); // old contents, without a NUL
    const short r = getAlarmName(family, code, text);
    if (result)
        *result = r;
    EXPECT_NE(std::memchr(text, '\0', sizeof text), nullptr) << family << '/' << code;
    return text;
}

} // namespace

TEST(AlarmTexts, CodesAndFamilies) {
    // Codes 30, 31 and 59 appear under two families each, because the same code can have a meaning
    // in one and be reserved in another.
    const struct {
        int family;
        int code;
        short result;
        const char* text;
    } cases[] = {
        {0, 0, 0, "AL00 No alarm"},
        {2, 0, 0, "AL00 No alarm"},
        {1, 1, 0, "AL01 Output current above the first limit (power stage)"},
        {0, 30, 0, "AL30 Deviation between motor and load encoder too large"},
        {1, 30, 0, "AL30 Reserved (not used by this drive family)"},
        {1, 31, 0, "AL31 External alarm input is active"},
        {2, 31, 0, "AL31 Reserved (not used by this drive family)"},
        {1, 59, 0, "AL59 Network controller access failed"},
        {0, 59, 0, "AL59 Reserved (not used by this drive family)"},
        {2, 20, 0, "AL20 Reserved (not used by this drive family)"},
        {0, 63, 0, "AL63 Reserved (not used by this drive family)"},
        {0, 64, cindral::kInvalidRequest, "Unknown alarm code 64"},
        {1, -1, cindral::kInvalidRequest, "Unknown alarm code -1"},
        {2, 255, cindral::kInvalidRequest, "Unknown alarm code 255"},
        {3, 5, cindral::kInvalidRequest, "Unknown alarm code 5"},
        {-1, 5, cindral::kInvalidRequest, "Unknown alarm code 5"},
    };
    for (const auto& c : cases) {
        // Starts at 1, so a result that was never assigned cannot pass for 0.
        short result = 1;
        EXPECT_EQ(AlarmName(c.family, c.code, &result), c.text) << c.family << '/' << c.code;
        EXPECT_EQ(result, c.result) << c.family << '/' << c.code;
    }
}

TEST(AlarmTexts, EveryCodeOfEveryFamilyHasItsOwnNumber) {
    for (int family = 0; family <= 2; ++family) {
        for (int code = 0; code <= 63; ++code) {
            char prefix[8];
            // Code 5 gives "AL05 ", five characters and a NUL, which fits the eight bytes.
            std::snprintf(prefix, sizeof prefix, "AL%02d ", code);
            short result = 1;
            const std::string text = AlarmName(family, code, &result);
            EXPECT_EQ(result, 0);
            // rfind from position 0 can match only at the start, so this is a starts-with test.
            EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
            // The prefix takes five characters, so a longer text has words after the number.
            EXPECT_GT(text.size(), 5u);
        }
    }
    // A null buffer is refused even though family 0 and code 1 are valid.
    EXPECT_EQ(getAlarmName(0, 1, nullptr), cindral::kInvalidRequest);
}
