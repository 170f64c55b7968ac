/*
 * Runs tables of texts and codes through the rules that parse and format script variables, with no
 * drive or dialog involved. Parsing is checked first for addresses, names, type texts and ranges,
 * then for values in both directions, and at last the two directions are joined: a shown text must
 * read back as its value. Values are 32-bit integers throughout, floats being carried as their bit
 * pattern. The last test changes the process locale and Qt's default one, and has to put both back
 * for the tests after it.
 */
#include "ScriptVarRules.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <bit>
#include <clocale>

namespace {

// An address is digits only, from 0 to 127, and -1 stands for no address. Blanks and signs are
// refused, but leading zeros do not matter however many there are: the twenty-digit text still
// gives 127, so a limit on length would break it.
TEST(ScriptVarRules, Addresses) {
    const struct {
        const char* text;
        int address;
    } cases[] = {{"127", 127}, {"128", -1}, {"-1", -1},   {" 5", -1},
                 {"5 ", -1},   {"5a", -1},  {"", -1},     {"0000", 0},
                 {"007", 7},   {"+5", -1},  {"1000", -1}, {"00000000000000000127", 127}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseScriptVarAddress(QString::fromLatin1(c.text)), c.address) << '"' << c.text << '"';
}

// 30 characters are the limit. Letters mean ASCII letters: the Chinese name is refused although
// its characters count as letters in Unicode.
TEST(ScriptVarRules, Names) {
    const struct {
        QString text;
        bool valid;
    } cases[] = {{QString(30, u'a'), true},
                 {QString(31, u'a'), false},
                 {"_x", true},
                 {"1x", false},
                 {"a-b", false},
                 {"", false},
                 {"x1_Y", true},
                 {"a b", false},
                 {QString::fromUtf8("变量"), false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidScriptVarName(c.text), c.valid) << c.text.toStdString();
}

// Texts must match exactly, in case and blanks. Codes 4 to 6 exist for variables but not for
// initial values, hence the second column's -1 for GD, GH and GF.
TEST(ScriptVarRules, TypeTexts) {
    const struct {
        const char* text;
        int code;
        int initCode;
    } cases[] = {{"M", 0, 0},   {"DD", 1, 1},  {"DH", 2, 2},  {"DF", 3, 3},   {"GD", 4, -1},
                 {"GH", 5, -1}, {"GF", 6, -1}, {"m", -1, -1}, {"dd", -1, -1}, {"  ", -1, -1},
                 {"", -1, -1},  {"D", -1, -1}, {"M ", -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptVarTypeFromText(QString::fromLatin1(c.text)), c.code) << c.text;
        EXPECT_EQ(ScriptInitVarTypeFromText(QString::fromLatin1(c.text)), c.initCode) << c.text;
    }
    // The prefix table's ten texts; codes a damaged file may hold stay inside it.
    const char* const expected[] = {"M", "DD", "DH", "DF", "GD", "GH", "GF", "  ", "", ""};
    for (int i = 0; i < kScriptVarAreaNameCount; ++i)
        EXPECT_EQ(ScriptVarAreaName(i), QString::fromLatin1(expected[i]));
    // -1 and 10 lie just outside the table on either side; the far values make sure that the index
    // is checked and not merely masked.
    for (int damaged : {-1, 10, 255, -2147483647})
        EXPECT_TRUE(ScriptVarAreaName(damaged).isEmpty()) << damaged;
}

// The span counts both ends, so 0-49 fits 50 and 0-50 does not. The first address must be below
// the last, which rules out 10-10, and the last may not pass 127 even when the span is short, as
// 120-128 shows.
TEST(ScriptVarRules, Ranges) {
    const struct {
        const char* text;
        int maxSpan;
        int first, last; // -1: no range
    } cases[] = {{"0-49", 50, 0, 49},    {"0-50", 50, -1, -1},    {"5-9", 100, 5, 9},
                 {"10-10", 100, -1, -1}, {"0-100", 100, -1, -1},  {"0-99", 100, 0, 99},
                 {"9-5", 100, -1, -1},   {"-5", 100, -1, -1},     {"5-", 100, -1, -1},
                 {"a-9", 100, -1, -1},   {"5-9-12", 100, -1, -1}, {"120-127", 50, 120, 127},
                 {"120-128", 50, -1, -1}};
    for (const auto& c : cases) {
        const auto range = ParseScriptVarRange(QString::fromLatin1(c.text), c.maxSpan);
        EXPECT_EQ(range.has_value(), c.first >= 0) << c.text;
        if (range && c.first >= 0) {
            EXPECT_EQ(range->first, c.first) << c.text;
            EXPECT_EQ(range->last, c.last) << c.text;
        }
    }
    // This looser check asks only for a dash with something before it. "x-" therefore counts as a
    // range text although ParseScriptVarRange would find no range in such a text.
    EXPECT_TRUE(IsScriptVarRangeText(u"x-"));
    EXPECT_FALSE(IsScriptVarRangeText(u"-5"));
    EXPECT_FALSE(IsScriptVarRangeText(u"12"));
}

// Only a text that is a number of the code, as a whole, is a value: a
// leading number, a sign before hexadecimal digits or one beyond the range
// is none.
TEST(ScriptVarRules, TextToValuePerCode) {
    const std::optional<std::int32_t> none;
    // The same text can differ by code: "12abc" is 0x12ABC for DH but no value for DD. M turns any
    // whole number other than 0 into 1. The lowest value is written as -2147483647 - 1 because
    // 2147483648 does not fit an int before the minus is applied.
    const struct {
        int code;
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {kScriptVarDD, "12abc", none},
        {kScriptVarDD, "xyz", none},
        {kScriptVarDD, "", none},
        {kScriptVarDD, "-", none},
        {kScriptVarDD, "2147483647", 2147483647},
        {kScriptVarDD, "2147483648", none},
        {kScriptVarDD, "-2147483648", -2147483647 - 1},
        {kScriptVarDD, "-2147483649", none},
        {kScriptVarDD, "  -42", -42},
        {kScriptVarDD, "+7", 7},
        {kScriptVarDD, "0xFFFFFFFF", none},
        {kScriptVarDD, "1.5", none},
        {kScriptVarDD, "1e3", none},
        {kScriptVarGD, "99999999999999999999999", none},
        {kScriptVarM, "12abc", none},
        {kScriptVarM, "xyz", none},
        {kScriptVarM, "-3", 1},
        {kScriptVarM, "0", 0},
        {kScriptVarM, "ON", 1},
        {kScriptVarM, "OFF", 0},
        // A hexadecimal text is a 32-bit pattern: what the monitor shows
        // writes back as the same value.
        {kScriptVarDH, "0xFFFFFFFF", -1},
        {kScriptVarDH, "FFFFFFFF", -1},
        {kScriptVarDH, "0x7fffffff", 2147483647},
        {kScriptVarDH, "0x80000000", -2147483647 - 1},
        {kScriptVarDH, "-0x1", none},
        {kScriptVarDH, "0x123456789", none},
        {kScriptVarDH, "12abc", 0x12ABC},
        {kScriptVarDH, "xyz", none},
        {kScriptVarDH, "0x", none},
        {kScriptVarDH, "0xg", none},
        {kScriptVarDH, "0x1G", none},
        {kScriptVarGH, " 0X1f", 0x1F},
        {kScriptVarGH, "1.5", none},
        {kScriptVarDF, "1.5", std::bit_cast<std::int32_t>(1.5f)},
        {kScriptVarGF, " -22.5 ", std::bit_cast<std::int32_t>(-22.5f)},
        {kScriptVarGF, " -2.25e1x", none},
        {kScriptVarDF, "xyz", none},
        {kScriptVarGF, "12abc", none},
        {kScriptVarDF, "0xFFFFFFFF", none},
        {kScriptVarDF, "1e100", none},
        {kScriptVarDF, "-350000000000000000000000000000000000000", none},
        {7, "1", none},
        {kScriptVarNone, "1", none},
    };
    // Compares the optionals as a whole, so a refused text is told apart from one that reads as 0.
    for (const auto& c : cases)
        EXPECT_EQ(ReadScriptVarValue(c.code, QString::fromLatin1(c.text)), c.value)
            << "code " << c.code << " \"" << c.text << '"';
}

// Short hexadecimal applies to DH only: GH keeps its eight digits even when it is asked for.
// Floats get six decimals, and an unknown code gives an empty text.
TEST(ScriptVarRules, ValueToText) {
    const struct {
        int code;
        std::int32_t value;
        bool shortHex;
        const char* text;
    } cases[] = {{kScriptVarM, 1, false, "ON"},
                 {kScriptVarM, 0, false, "OFF"},
                 {kScriptVarM, -5, false, "ON"},
                 {kScriptVarDD, -42, false, "-42"},
                 {kScriptVarGD, 2147483647, false, "2147483647"},
                 {kScriptVarDH, -1, false, "0xFFFFFFFF"},
                 {kScriptVarDH, 0x1F, false, "0x0000001F"},
                 {kScriptVarDH, 0x1F, true, "0x1F"},
                 {kScriptVarGH, 0x1F, true, "0x0000001F"},
                 {kScriptVarDF, std::bit_cast<std::int32_t>(1.5f), false, "1.500000"},
                 {kScriptVarGF, std::bit_cast<std::int32_t>(-0.25f), false, "-0.250000"},
                 {7, 1, false, ""},
                 {-1, 1, false, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ScriptVarValueText(c.code, c.value, c.shortHex), QString::fromLatin1(c.text))
            << "code " << c.code << " value " << c.value;
    // A negative third argument replaces the value by the error text; with 0 the text is the same
    // as for any other variable.
    EXPECT_EQ(ScriptGlobalValueText(kScriptVarGD, 5, -2), QStringLiteral("error!"));
    EXPECT_EQ(ScriptGlobalValueText(kScriptVarGF, 5, 0), ScriptVarValueText(kScriptVarGF, 5));
}

// Every text shown reads back as the value it shows, for every code.
TEST(ScriptVarRules, ShownTextsReadBack) {
    // These four integer codes keep all 32 bits. M would not survive the round trip, since -1
    // shows as ON and reads back as 1.
    for (int code : {kScriptVarDD, kScriptVarDH, kScriptVarGD, kScriptVarGH})
        for (std::int32_t value : {0, 1, -1, 2147483647, -2147483647 - 1, 0x12345678})
            EXPECT_EQ(ReadScriptVarValue(code, ScriptVarValueText(code, value)), value)
                << "code " << code << " value " << value;
}

// A decimal comma locale neither changes the texts made nor the texts read.
TEST(ScriptVarRules, CLocaleWhateverTheUsersLocale) {
    // The returned pointer may be overwritten by the next setlocale call, so the name is copied
    // before the locale changes.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(ScriptVarValueText(kScriptVarDF, std::bit_cast<std::int32_t>(1.5f)),
              QStringLiteral("1.500000"));
    EXPECT_EQ(ReadScriptVarValue(kScriptVarDF, QStringLiteral("1.5")), std::bit_cast<std::int32_t>(1.5f));
    // A comma is refused even while German is the default, so a text means the same on every
    // machine.
    EXPECT_EQ(ReadScriptVarValue(kScriptVarDF, QStringLiteral("1,5")), std::nullopt);
    // Both locales are process-wide and would leak into later tests. The checks above use EXPECT,
    // so this point is reached even when one of them fails.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed: only Qt's default locale was changed";
}

} // namespace
