// Conversions between physical values, percent of a source's range and the
// drive's raw trigger level, with the texts of values and units.
#include "TraceSourceConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Checks the arithmetic between a source's physical range, percent and raw drive value, and the
// texts made from them. Sources are built in memory, so no file or program is needed. A table of
// named cases runs each conversion through a stored callable and compares the result exactly,
// while separate tests cover the lookup by position in a type's table and the wording of values
// and units.
STraceSource Source(bool isSigned, float minValue, float maxValue) {
    STraceSource s;
    s.Sign = isSigned ? 1 : 0;
    s.MinValue = minValue;
    s.MaxValue = maxValue;
    s.Listed = 1;
    // A name is given because a table entry without one does not count as listed; snprintf keeps
    // the text within the field.
    std::snprintf(s.Name, sizeof s.Name, "source");
    return s;
}

const STraceSource kSigned = Source(true, -3000, 3000);
const STraceSource kUnsigned = Source(false, 0, 300);
const STraceSource kSignedUnderOne = Source(true, 5.0f, 5.5f); // truncates to a zero range
// Minimum equals maximum, so a conversion that divided by the range would divide by zero.
const STraceSource kUnsignedFlat = Source(false, 10, 10);

struct ConversionCase {
    const char* name;
    // Returns double so that percent results, which are int, and physical values fit one table;
    // each int converts without loss.
    std::function<double()> convert;
    double expected;
};

// Lets a failing case print its name, where the test library would otherwise dump the bytes of the
// struct.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class TraceSourceConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(TraceSourceConversion, GivesTheRangeValue) {
    // Exact equality is intended: the expected values are whole numbers, which a double holds
    // exactly.
    EXPECT_EQ(GetParam().convert(), GetParam().expected);
}

// Percent results at the ends as the trigger page passes them.
int ToPercent(const STraceSource& s, double v, std::optional<double> top = std::nullopt) {
    // A signed source runs from -100 to 100 and an unsigned one from 0 to 100. `top`, when given,
    // takes the place of the source's maximum.
    return PhysicalToPercent(s, v, s.Sign ? -100 : 0, 100, top);
}
double ToPhysical(const STraceSource& s, int p, std::optional<double> top = std::nullopt) {
    return PercentToPhysical(s, p, s.Sign ? -100 : 0, 100, top);
}

// Signed percent spreads 200 steps over the range: 1515 in -3000..3000 is 50.5 and rounds to 51.
// With the top at 1000 the range is 4000 wide, so 500 lies 3500 above the minimum and gives 75.
// Unsigned 1.5 of 300 is 0.5 and rounds up to 1, while 1.4 stays 0. The way back truncates: half
// of 299 is 149. At the ends the caller's own values come back, which -7 and 77 make visible.
// Ranges that come to zero give 0 percent or the minimum.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceSourceConversion,
    ::testing::Values(
        ConversionCase{"SignedHalfUp", [] { return ToPercent(kSigned, 1500); }, 50},
        ConversionCase{"SignedHalfDown", [] { return ToPercent(kSigned, -1500); }, -50},
        ConversionCase{"SignedZero", [] { return ToPercent(kSigned, 0); }, 0},
        ConversionCase{"SignedRoundsHalfUp", [] { return ToPercent(kSigned, 1515); }, 51},
        ConversionCase{"SignedAtMaximumGivesCallersValue",
                       [] { return PhysicalToPercent(kSigned, 3000, -7, 77); }, 77},
        ConversionCase{"SignedAtMinimumGivesCallersValue",
                       [] { return PhysicalToPercent(kSigned, -3000, -7, 77); }, -7},
        ConversionCase{"SignedAtTopOverride", [] { return ToPercent(kSigned, 1000, 1000.0); }, 100},
        ConversionCase{"SignedTopOverrideNarrowsRange", [] { return ToPercent(kSigned, 500, 1000.0); }, 75},
        ConversionCase{"UnsignedHalf", [] { return ToPercent(kUnsigned, 150); }, 50},
        ConversionCase{"UnsignedRoundsHalfUp", [] { return ToPercent(kUnsigned, 1.5); }, 1},
        ConversionCase{"UnsignedBelowHalfStep", [] { return ToPercent(kUnsigned, 1.4); }, 0},
        ConversionCase{"SignedRangeUnderOneIsZeroPercent", [] { return ToPercent(kSignedUnderOne, 5.2); }, 0},
        ConversionCase{"FlatRangeIsZeroPercent", [] { return ToPercent(kUnsignedFlat, 12); }, 0},
        ConversionCase{"NotANumberIsDefined",
                       [] { return ToPercent(kUnsigned, std::numeric_limits<double>::quiet_NaN()); }, 0},
        ConversionCase{"SignedPercentToPhysical", [] { return ToPhysical(kSigned, 50); }, 1500},
        ConversionCase{"SignedNegativePercent", [] { return ToPhysical(kSigned, -50); }, -1500},
        ConversionCase{"SignedBottomReference", [] { return ToPhysical(kSigned, -100); }, -3000},
        ConversionCase{"SignedTopReference", [] { return ToPhysical(kSigned, 100, 1000.0); }, 1000},
        ConversionCase{"SignedHundredWithoutReferenceIsMaximum",
                       [] { return PercentToPhysical(kSigned, 100, 0, 0, 1000.0); }, 3000},
        ConversionCase{"SignedOverrideAtMinimum",
                       [] { return PercentToPhysical(kSigned, 20, 0, 0, -3000.0); }, -3000},
        ConversionCase{"UnsignedPercentToPhysicalTruncates",
                       [] { return ToPhysical(Source(false, 0, 299), 50); }, 149},
        ConversionCase{"UnsignedZeroReferenceIsMinimum", [] { return ToPhysical(Source(false, 20, 300), 0); },
                       20},
        ConversionCase{"FlatRangePercentIsMinimum", [] { return ToPhysical(kUnsignedFlat, 50); }, 10},
        ConversionCase{"SignedRangeUnderOnePercentIsMinimum", [] { return ToPhysical(kSignedUnderOne, 50); },
                       5}),
    [](const ::testing::TestParamInfo<ConversionCase>& param) { return std::string(param.param.name); });

// A type's table with sources at positions 0..2 and an empty name at 1.
STraceSourceTable DriveTable() {
    STraceSourceTable table;
    // Counts records, the nameless one included, so the table has 4 records but only 3 positions.
    table.count = 4;
    STraceSource torque = Source(true, -300, 300);
    torque.SrcIndex = 2;
    torque.MaxCommData = 8192;
    torque.UnitNo = 2;
    table.records[0] = torque;
    table.records[1].Listed = 1; // no name: not listed
    STraceSource wide = Source(true, -1, 1);
    wide.SrcIndex = 9;
    // Above 32767, the largest signed 16-bit value, so signed and unsigned treatment give
    // different results.
    wide.MaxCommData = 40000;
    table.records[2] = wide;
    // Differs from the record before it in sign and code only, which pins the difference in the
    // result on the sign.
    STraceSource wideUnsigned = wide;
    wideUnsigned.Sign = 0;
    wideUnsigned.SrcIndex = 10;
    table.records[3] = wideUnsigned;
    return table;
}

struct DriveCase {
    int position, percent, value;
};

TEST(TraceSourceConversion, PercentToDriveValue) {
    // Positions skip the nameless record, so position 1 is records[2] and position 2 is
    // records[3]. At position 0, -50 percent of 8192 is -4096. At position 1, 40000 wraps to 40000
    // - 65536 = -25536. Position 5 is past the listed sources.
    const STraceSourceTable table = DriveTable();
    for (const DriveCase c : {DriveCase{0, -50, -4096}, DriveCase{0, 100, 8192},
                              DriveCase{1, 100, -25536}, // 40000 as a signed 16-bit value
                              DriveCase{2, 100, 40000}, DriveCase{5, 50, 2}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(PercentToDriveValue(table, c.position, c.percent).value, c.value);
    }
    const SDriveLevel level = PercentToDriveValue(table, 0, -50);
    EXPECT_EQ(level.valueText, "-4096");
    EXPECT_EQ(level.unitText, "%");
    // A position without a source has no unit to name, so the text is empty.
    EXPECT_TRUE(PercentToDriveValue(table, 5, 50).unitText.isEmpty());
}

TEST(TraceSourceConversion, UnitAndValueTexts) {
    STraceSource s = kSigned;
    s.UnitNo = 1;
    // Here the format is the number of decimals: 1234.5678 becomes "1234.57".
    s.DataFormat = 2;
    EXPECT_EQ(SourceUnitText(s), "rpm");
    EXPECT_EQ(SourceValueText(s, 1234.5678), "1234.57");
    s.DataFormat = -1; // no key: no decimals, not the C library's six
    EXPECT_EQ(SourceValueText(s, -2.7), "-3");
    // Zero, a negative number and 23 have no unit text; each must give an empty text and not read
    // outside the known units.
    for (int unit : {0, -1, 23}) {
        s.UnitNo = static_cast<std::int16_t>(unit);
        EXPECT_TRUE(SourceUnitText(s).isEmpty()) << unit;
    }
}

} // namespace
