// The value entry's rules without a window: how a value is shown and read
// back, what leaving the edit box takes, and what one step of the spin gives,
// with its beeps.
#include "ParaSetRecord.h"
#include "PrmFuncCodeSetValDlg.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cstring>
#include <string>

namespace {

using Dlg = CPrmFuncCodeSetValDlg;

// Value formats of the library's table: 1 whole numbers, 4 hundredths (one
// step 0.01), 8 a bit pattern.
constexpr unsigned short kWhole = 1;
constexpr unsigned short kHundredths = 4;
constexpr unsigned short kBits = 8;
// An entry with this format has no step, so the spin has nothing to add or subtract and refuses
// with one beep.
constexpr unsigned short kNoSuchFormat = 999;

// Builds the smallest entry the rules need. Fields not set here stay zero from the value
// initialisation. A row that passes 0 as display format gets an entry whose text is refused even
// when the number lies in the range.
SPrdPara_Entry Entry(unsigned short format, double minimum, double maximum, bool hex = false,
                     short displayFormat = 2) {
    SPrdPara_Entry e{};
    std::strcpy(e.code, "120");
    e.group = 1;
    e.number = 20;
    e.valueFormat = format;
    e.notation = hex ? 1 : 0;
    e.minimum = minimum;
    e.maximum = maximum;
    e.displayFormat = displayFormat;
    return e;
}

const SPrdPara_Entry kDecimal = Entry(kHundredths, -100, 100);
const SPrdPara_Entry kWholeNumber = Entry(kWhole, 0, 5000);
// The range ends at 65535, but parsing does not look at it: "FFFFFFFF" still reads as 4294967295.
// Only the leave and spin rules hold a value to the limits.
const SPrdPara_Entry kHex = Entry(kBits, 0, 0xFFFF, true);

// The value is compared for refused texts too, so those rows state the 0 that the parser must
// leave behind.
struct ParseCase {
    const char* what;
    const SPrdPara_Entry* entry;
    const char* text;
    double value;
    bool ok;
};

TEST(ValueEntryRules, ParseValueReadsOnlyATextThatIsANumberAsAWhole) {
    // Decimal texts may have blanks around them but no exponent and no comma. Hex texts may omit
    // the prefix, take no sign and must fit 32 bits: "123456789" needs 33 bits and is refused,
    // while "FFFFFFFF" just fits.
    const ParseCase cases[] = {
        {"decimal", &kDecimal, "12.5", 12.5, true},
        {"negative decimal", &kDecimal, "-3.25", -3.25, true},
        {"more decimals than shown", &kDecimal, "1.234", 1.234, true},
        {"blanks around", &kDecimal, "  8 ", 8, true},
        {"a lone minus is no value", &kDecimal, "-", 0, false},
        {"empty", &kDecimal, "", 0, false},
        {"trailing text", &kDecimal, "12abc", 0, false},
        {"text inside", &kDecimal, "1x5", 0, false},
        {"trailing point and text", &kDecimal, "7.x", 0, false},
        {"exponent", &kDecimal, "-3.25e1", 0, false},
        {"no number", &kDecimal, "abc", 0, false},
        {"a comma", &kDecimal, "1,5", 0, false},
        {"minus then text", &kDecimal, "-x", 0, false},
        {"hex without prefix", &kHex, "1F", 31, true},
        {"hex with prefix", &kHex, "0x1F", 31, true},
        {"hex with capital prefix", &kHex, "0X1f", 31, true},
        {"hex with trailing text", &kHex, "0x1Fzz", 0, false},
        {"hex with a digit that is none", &kHex, "0x1G", 0, false},
        {"hex, prefix alone", &kHex, "0x", 0, false},
        {"hex, empty", &kHex, "", 0, false},
        {"hex, a lone minus", &kHex, "-", 0, false},
        {"hex, negative", &kHex, "-1", 0, false},
        {"hex, full word", &kHex, "FFFFFFFF", 4294967295.0, true},
        {"hex beyond 32 bits", &kHex, "123456789", 0, false},
        {"hex reads no decimal point", &kHex, "10.5", 0, false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // No row expects -777, so a parser that returned false without writing its output would
        // fail the comparison below.
        double value = -777;
        EXPECT_EQ(Dlg::ParseValue(*c.entry, QString::fromUtf8(c.text), &value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

struct FormatCase {
    const char* what;
    const SPrdPara_Entry* entry;
    double value;
    const char* text;
};

TEST(ValueEntryRules, FormatValueShowsTheEntrysFormatInTheCLocale) {
    // A user's locale with a decimal comma changes nothing.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Copied into a string because the next setlocale call may overwrite the buffer the returned
    // pointer refers to.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    // Where the locale is not installed the call returns null and changes nothing; the rows then
    // run against the German QLocale alone.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where it exists
    // Hex drops the fraction toward zero, then keeps the low 32 bits: -2.5 becomes -2, shown as
    // 0xFFFFFFFE. A value outside the 64-bit integers, such as -1e300, shows as 0x0.
    const FormatCase cases[] = {
        {"hundredths", &kDecimal, 12.5, "12.50"},
        {"negative hundredths", &kDecimal, -0.25, "-0.25"},
        {"whole", &kWholeNumber, 3000, "3000"},
        {"hex", &kHex, 255, "0xFF"},
        {"hex cuts the fraction", &kHex, 255.9, "0xFF"},
        {"negative hex is its 32-bit word", &kHex, -1, "0xFFFFFFFF"},
        {"negative hex with a fraction", &kHex, -2.5, "0xFFFFFFFE"},
        {"hex beyond 64 bits", &kHex, -1e300, "0x0"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Dlg::FormatValue(*c.entry, c.value).toStdString(), c.text);
    }
    // Both locale settings are process-wide, so they go back before other tests run. The
    // expectations above do not leave the function on failure, so this is still reached.
    std::setlocale(LC_NUMERIC, numeric.c_str());
    QLocale::setDefault(previous);
}

TEST(ValueEntryRules, TheDocumentTakesTheValueAsTheEntryShowsIt) {
    // Exact comparison holds because the result must be the same double as the literal 1.23, not
    // merely close to it.
    EXPECT_EQ(Dlg::RoundThroughFormat(kDecimal, 1.234), 1.23);
    EXPECT_EQ(Dlg::RoundThroughFormat(kDecimal, -1.236), -1.24);
    EXPECT_EQ(Dlg::RoundThroughFormat(kWholeNumber, 2.6), 3);
    EXPECT_EQ(Dlg::RoundThroughFormat(kHex, -1), 4294967295.0) << "through a 64-bit integer to 32 bits";
    // Hex cuts where decimals round: 16.75 gives 16, while 2.6 in the whole-number format gives 3.
    EXPECT_EQ(Dlg::RoundThroughFormat(kHex, 16.75), 16);
}

// Shared by the leave and spin tests; the leave rows set working and delta to 0 because that rule
// takes neither. The entry is held by value so a row can build its own in place.
struct RuleCase {
    const char* what;
    SPrdPara_Entry entry;
    const char* text;
    double working;
    int delta;
    bool taken;
    double value;
    int beeps;
};

TEST(ValueEntryRules, LeavingTheEditBoxTakesTheValueWithinTheRange) {
    // A number outside the range still counts as taken: it is moved to the nearer limit with one
    // beep, as 0x12345 (74565) becomes 65535. A text that is no number is refused, also with one
    // beep.
    const RuleCase cases[] = {
        {"within", kDecimal, "0.25", 0, 0, true, 0.25, 0},
        {"above the maximum", kDecimal, "500", 0, 0, true, 100, 1},
        {"below the minimum", kDecimal, "-500", 0, 0, true, -100, 1},
        {"on the maximum", kDecimal, "100", 0, 0, true, 100, 0},
        {"a lone minus", kDecimal, "-", 0, 0, false, 0, 1},
        {"no number", kDecimal, "abc", 0, 0, false, 0, 1},
        {"a number with text after it", kDecimal, "1x5", 0, 0, false, 0, 1},
        {"no display format", Entry(kHundredths, -100, 100, false, 0), "5", 0, 0, false, 0, 1},
        {"hex above the maximum", kHex, "0x12345", 0, 0, true, 0xFFFF, 1},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Dlg::Outcome outcome = Dlg::LeaveEditRule(c.entry, QString::fromUtf8(c.text));
        EXPECT_EQ(outcome.taken, c.taken);
        // For a refused text the value in the outcome is not part of the rule, so it is not
        // compared.
        if (c.taken) {
            EXPECT_EQ(outcome.value, c.value);
        }
        EXPECT_EQ(outcome.beeps, c.beeps);
    }
}

// Delta −1 is the up arrow of the control's default range 100..0: it raises
// the value by one step of the value format.
TEST(ValueEntryRules, TheSpinStepsTheWorkingValueByTheFormatsStep) {
    const SPrdPara_Entry narrow = Entry(kHundredths, -1, 1);
    // The step starts from the working value: text "0.10" with 0.5 gives 0.51. Reaching a limit
    // exactly is silent, as from 0.99 to 1. Passing it beeps and lands on the limit, as 0.995 plus
    // 0.01 would be 1.005 and becomes 1.
    const RuleCase cases[] = {
        {"up", narrow, "0.50", 0.5, -1, true, 0.51, 0},
        {"down", narrow, "0.50", 0.5, +1, true, 0.49, 0},
        {"up onto the maximum", narrow, "0.99", 0.99, -1, true, 1, 0},
        {"up beyond the maximum", narrow, "1.00", 1, -1, true, 1, 1},
        {"a step past the maximum lands on it", narrow, "0.995", 0.995, -1, true, 1, 1},
        {"down beyond the minimum", narrow, "-1.00", -1, +1, true, -1, 1},
        {"the working value steps, not the text", narrow, "0.10", 0.5, -1, true, 0.51, 0},
        {"whole numbers", kWholeNumber, "5", 5, -1, true, 6, 0},
        {"a lone minus", narrow, "-", 0.5, -1, false, 0.5, 1},
        {"no display format", Entry(kHundredths, -1, 1, false, 0), "0.5", 0.5, -1, false, 0.5, 1},
        {"no step without a format", Entry(kNoSuchFormat, -1, 1), "0.5", 0.5, -1, false, 0.5, 1},
        {"hex takes no minus", Entry(kBits, 0, 0xFF, true), "-", 7, -1, false, 7, 1},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Dlg::Outcome outcome = Dlg::SpinRule(c.entry, QString::fromUtf8(c.text), c.working, c.delta);
        EXPECT_EQ(outcome.taken, c.taken);
        if (c.taken) {
            // Adding 0.01 in binary need not give the same double as the literal, so a few units
            // in the last place are allowed here, unlike in the leave test.
            EXPECT_DOUBLE_EQ(outcome.value, c.value);
        }
        EXPECT_EQ(outcome.beeps, c.beeps);
    }
}

} // namespace
