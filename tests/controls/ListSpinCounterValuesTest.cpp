// The pure rules of the list, spin and counter controls, as tables.
#include "CounterSegments.h"
#include "FitTextWithEllipsis.h"
#include "NumSpinValue.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <optional>

namespace {

// A width measure of our own: 'i' and '.' are 2 pixels, 'W' 9, anything
// else 5 (a surrogate pair counts once), and it counts its calls.
struct FakeExtent {
    int calls = 0;
    int operator()(QStringView text) {
        ++calls;
        int width = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // A character outside the basic plane takes two code units. Its high half has already
            // added 5, so the low half is skipped and the pair measures 5, not 10.
            if (c.isLowSurrogate())
                continue;
            width += c == u'i' || c == u'.' ? 2 : c == u'W' ? 9 : 5;
        }
        return width;
    }
};

// The rule as stated: shorten one character at a time from the end until
// the prefix with "..." and the margin fits, or one character is left.
QString ShortenOneAtATime(const QString& text, int width, int margin) {
    FakeExtent extent;
    // A text that fits comes back whole, and no room for the dots is asked of it. An empty text
    // returns before anything is measured, so it never becomes "...", even at width 0.
    if (text.isEmpty() || extent(text) + margin <= width)
        return text;
    QString cut = text;
    const int ellipsis = extent(QStringLiteral("..."));
    // Counting in UCS-4 makes a surrogate pair one character. With size() a text cut down to a
    // single pair would count as 2, and the loop would chop it to nothing.
    auto characters = [](const QString& s) { return s.toUcs4().size(); };
    // "abcde" at width 28 and margin 4: the dots take 6, so the tries cost 25+10=35, 20+10=30 and
    // 15+10=25. The last fits and gives "abc...". The count is tested first, so the last character
    // stays even when it is too wide.
    while (characters(cut) > 1 && extent(cut) + ellipsis + margin > width)
        cut.chop(cut.back().isLowSurrogate() ? 2 : 1);
    return cut + QStringLiteral("...");
}

// Runs the function under test with the fake measure. The lambda holds the extent by reference, so
// the calls are counted in the caller's object; a copy would leave `counted` at zero. Without
// `counted` a local one serves and its count is dropped.
QString Fit(const QString& text, int width, int margin, FakeExtent* counted = nullptr) {
    FakeExtent local;
    FakeExtent& extent = counted ? *counted : local;
    return FitTextWithEllipsis([&extent](QStringView part) { return extent(part); }, text, width, margin);
}

struct FitCase {
    const char* name;
    QString text;
    int width, margin;
    QString expected;
};
// GoogleTest finds this overload through the argument's type and prints the case name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

class FitText : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitText, CutsAsShorteningOneCharacterAtATime) {
    const FitCase& c = GetParam();
    EXPECT_EQ(Fit(c.text, c.width, c.margin), c.expected);
    // The slow reference is held to the same expected text as the real function. The random test
    // below compares only those two, so this line is what ties the reference to answers worked out
    // by hand.
    EXPECT_EQ(ShortenOneAtATime(c.text, c.width, c.margin), c.expected) << "the table itself is wrong";
}

const QString kPair = QString::fromUcs4(U"\U0001F600"); // one character, two code units

// The name generator at the end turns `name` into the test's suffix, so each name must be unique
// and made of letters and digits. In the pair rows 'a', the pair, the dots and the margin need
// 5+5+6+4=20: width 20 keeps the pair, width 19 drops both of its halves together.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitText,
    ::testing::Values(FitCase{"Empty", "", 0, 4, ""},
                      // "abcde" is 25 wide: with the margin of 4 it fits 29 exactly.
                      FitCase{"FitsExactly", "abcde", 29, 4, "abcde"},
                      FitCase{"OnePixelShort", "abcde", 28, 4, "abc..."},
                      // 'a' + "..." + margin = 15: nothing shorter exists.
                      FitCase{"OneCharacterLeft", "abcde", 15, 4, "a..."},
                      FitCase{"NarrowerThanOneCharacter", "abcde", 3, 4, "a..."},
                      FitCase{"NarrowLettersGoFurther", "iiiiiWWW", 30, 4, "iiiiiW..."},
                      FitCase{"VeryLong", QString(1000, u'x'), 106, 0, QString(20, u'x') + "..."},
                      FitCase{"PairIsNotSplit", "a" + kPair + "bcdef", 19, 4, "a..."},
                      FitCase{"PairKeptWhole", "a" + kPair + "bcdef", 20, 4, "a" + kPair + "..."},
                      FitCase{"PairAsFirstCharacter", kPair + kPair + "bcdef", 5, 0, kPair + "..."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FitText, AgreesWithOneAtATimeOnRandomTextsAndWidths) {
    // The fixed seed gives the same texts on each run, so a failing round can be repeated.
    QRandomGenerator random(1234);
    const QString alphabet = QStringLiteral("iW.abc ") + kPair;
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = random.bounded(0, 60);
        for (int i = 0; i < length; ++i) {
            // The alphabet has seven single letters and then the two halves of the pair at 7 and
            // 8. The upper bound is exclusive, so `at` runs from 0 to 7, and 7 stands for the
            // whole pair: at(7) alone would put a lone surrogate in the text.
            const int at = random.bounded(0, 8);
            text += at == 7 ? kPair : QString(alphabet.at(at));
        }
        const int width = random.bounded(0, 250);
        const int margin = random.bounded(0, 8);
        ASSERT_EQ(Fit(text, width, margin), ShortenOneAtATime(text, width, margin))
            << text.toStdString() << " width " << width << " margin " << margin;
    }
}

TEST(FitText, ALongTextTakesAFewDozenMeasurements) {
    FakeExtent extent;
    const QString text(1000, u'x');
    // 58 letters take 290 pixels, and the dots and margin bring that to exactly 300; a 59th would
    // need 305.
    EXPECT_EQ(Fit(text, 300, 4, &extent), QString(58, u'x') + "...");
    // Halving a range of 1000 lengths takes about ten measurements. One for the whole text and one
    // for the dots make twelve, so a search that walks the characters fails here.
    EXPECT_LE(extent.calls, 12) << "one measurement per character would be about 940";
}

struct FormatCase {
    double value;
    int decimals;
    bool trim;
    const char* expected;
};
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.value << " decimals " << c.decimals << (c.trim ? " trimmed" : "");
}

class SpinFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SpinFormat, WritesTheBuddyText) {
    const FormatCase& c = GetParam();
    // Converting to std::string makes the comparison one of contents and gives readable text in a
    // failure.
    EXPECT_EQ(numspin::FormatValue(c.value, c.decimals, c.trim).toStdString(), c.expected);
}

// The rows with -1 decimals show at most six significant digits, as 1234567 becoming 1.23457e+06.
// 2.75 is exact in binary, so its row is a true half, and it goes up to 2.8.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinFormat,
    ::testing::Values(FormatCase{2.5, 4, true, "2.5"}, FormatCase{3.0, 3, true, "3"},
                      FormatCase{2.5, 4, false, "2.5000"}, FormatCase{3.0, -1, true, "3"},
                      FormatCase{0.0001, -1, true, "0.0001"}, FormatCase{-0.5, 2, true, "-0.5"},
                      FormatCase{2.75, 1, true, "2.8"},
                      // Zeros before the point are digits, not padding.
                      FormatCase{100.0, 0, true, "100"}, FormatCase{100.0, -1, true, "100"},
                      FormatCase{100.0, 2, true, "100"}, FormatCase{120.0, 2, false, "120.00"},
                      // Exponent forms: decimals in the mantissa, trimmed there only.
                      FormatCase{1e-7, 3, true, "1e-07"}, FormatCase{1e-7, 3, false, "1.000e-07"},
                      FormatCase{1.25e10, 4, true, "1.25e+10"}, FormatCase{1234567.0, 2, true, "1.23e+06"},
                      FormatCase{1234567.0, -1, true, "1.23457e+06"}, FormatCase{-2e20, 3, true, "-2e+20"}));

// Only zeros after a decimal point may go, and the point goes with them when no digit is left:
// "3.000" gives "3". An exponent is carried over untouched, so "1.500e+10" loses two zeros from
// the mantissa and keeps the one in "+10".
TEST(SpinFormat, TrimZerosKeepsWholeNumbersAndExponents) {
    const std::pair<const char*, const char*> cases[] = {
        {"2.5000", "2.5"}, {"3.000", "3"},           {"0.0", "0"},           {"100", "100"},
        {"10", "10"},      {"1.500e+10", "1.5e+10"}, {"2.000e-05", "2e-05"}, {"1e+10", "1e+10"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(numspin::TrimZeros(in).toStdString(), out) << in;
}

// The count is the span divided by the step, both without sign, cut to a whole number: 1/0.3 gives
// 3, and -1..1 with step -0.5 gives 4. The last row's quotient is 1e60, far beyond an int, so the
// cap has to act before the conversion. A zero step has no quotient and yields no value.
TEST(SpinRange, RangeCountCappedAndNoneForAZeroStep) {
    const struct {
        double minimum, maximum, step;
        std::optional<int> expected;
    } cases[] = {
        {0, 1, 0.001, 1000}, {0, 1, 0.00001, 0x7FFF}, {0, 1, 0, std::nullopt}, {0, 100, 1, 100},
        {10, 0, 1, 10},      {0, 1, 0.3, 3},          {-1, 1, -0.5, 4},        {0, 1e30, 1e-30, 0x7FFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numspin::RangeCount(c.minimum, c.maximum, c.step), c.expected)
            << c.minimum << ".." << c.maximum << " step " << c.step;
}

// The value's share of the range is scaled to the count and rounded: 0.0004 of 1000 is 0.4 and
// gives 0, 0.0006 is 0.6 and gives 1. Values outside the range land on the nearer end. Equal
// bounds would divide by zero, so they give no position.
TEST(SpinRange, PositionOfAValue) {
    const struct {
        double value, minimum, maximum;
        int rangeCount;
        std::optional<int> expected;
    } cases[] = {
        {0.5, 0, 1, 1000, 500},       {0.0004, 0, 1, 1000, 0}, {0.0006, 0, 1, 1000, 1},
        {-3, 0, 1, 1000, 0},          {7, 0, 1, 1000, 1000},   {1, 0, 1, 0x7FFF, 0x7FFF},
        {5, 5, 5, 100, std::nullopt}, {-2.5, -5, 5, 10, 3}, // 2.5 of 10 with half rounded up
    };
    for (const auto& c : cases)
        EXPECT_EQ(numspin::PositionOf(c.value, c.minimum, c.maximum, c.rangeCount), c.expected)
            << c.value << " in " << c.minimum << ".." << c.maximum;
}

// Reading skips leading blanks, takes a sign and an exponent, and stops at the first character
// that can't continue the number. A text with no number at its start, the empty one included,
// reads as 0, so callers can't tell it from a typed "0".
TEST(SpinRange, BuddyTextReadAsTheCLibraryReadsANumber) {
    const std::pair<const char*, double> cases[] = {
        {"2.5 mm", 2.5}, {"abc", 0.0},    {"  -3", -3.0}, {"+4", 4.0},
        {"", 0.0},       {"1e3", 1000.0}, {"0.25", 0.25},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(numspin::ParseLeadingNumber(text), value) << text;
}

TEST(CounterLayout, CellsAndPointsOfTexts) {
    using namespace counter;
    // Taking these masks from MaskOf makes the nine-digit row a check of placement alone: the text
    // is set against the right edge, and the leading '1' is the digit that falls off.
    const auto kDigit = [](char digit) { return MaskOf(QChar(digit)); };
    const struct {
        const char* text;
        // One element more than there are cells, because a point is stored with the cell to its
        // right. The point of "5." follows the last cell, so it goes to index 8, which never holds
        // a digit.
        std::array<unsigned, kCells + 1> cells;
    } cases[] = {
        // 12.50: digits in cells 4..7, the point between cells 5 and 6.
        {"12.50", {0, 0, 0, 0, 0x60, 0xDA, 0xB6 | Point, 0xFC, 0}},
        {"0", {0, 0, 0, 0, 0, 0, 0, 0xFC, 0}},
        {"-1", {0, 0, 0, 0, 0, 0, Middle, 0x60, 0}},
        {"x1", {0, 0, 0, 0, 0, 0, 0, 0x60, 0}}, // an unknown character keeps its cell empty
        {"1x", {0, 0, 0, 0, 0, 0, 0x60, 0, 0}},
        {"5.", {0, 0, 0, 0, 0, 0, 0, 0xB6, Point}},
        {".5", {0, 0, 0, 0, 0, 0, 0, 0xB6 | Point, 0}},
        {"123456789",
         {kDigit('2'), kDigit('3'), kDigit('4'), kDigit('5'), kDigit('6'), kDigit('7'), kDigit('8'),
          kDigit('9'), 0}},
        {"-0.05", {0, 0, 0, 0, Middle, 0xFC | 0, 0xFC | Point, 0xB6, 0}},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellMasks(c.text), c.cells) << c.text;
}

// The rows fit 7 and 35 hundredths of the height, cut to whole pixels and kept at 1 or more.
// Height 40 gives 2.8, so 2, and 14; height 1 would give 0 for both and is raised to 1, so a tiny
// counter still has segments to draw.
TEST(CounterLayout, SegmentSizesFromTheHeight) {
    const struct {
        int height, thickness, length;
    } cases[] = {{200, 14, 70}, {100, 7, 35}, {40, 2, 14}, {10, 1, 3}, {1, 1, 1}};
    for (const auto& c : cases) {
        const counter::Metrics m = counter::MetricsForHeight(c.height);
        EXPECT_EQ(m.thickness, c.thickness) << c.height;
        EXPECT_EQ(m.length, c.length) << c.height;
    }
}

} // namespace
