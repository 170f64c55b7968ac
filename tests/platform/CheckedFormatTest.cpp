// The checked formatter: pack texts are formatted only when their conversions
// match the arguments the caller names; anything else comes back whole with
// the arguments appended.
#include "CheckedFormat.h"

#include <gtest/gtest.h>

using platform::checkedFormat;
using platform::FormatArg;

namespace {

struct Case {
    const char* format;
    std::initializer_list<FormatArg> args;
    const char* result;
};

void ExpectCases(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(checkedFormat(QString::fromUtf8(c.format), c.args).toStdString(), c.result) << c.format;
}

} // namespace

TEST(CheckedFormat, PrintfConversionsThatMatchTheArgumentsAreFilledIn) {
    ExpectCases({
        {"No.%d: ", {FormatArg::integer(7)}, "No.7: "},
        {"%6.2lf", {FormatArg::floating(12.5)}, " 12.50"},
        {"%-6.1f|", {FormatArg::floating(-0.25)}, "-0.2  |"},
        {"%+05d", {FormatArg::integer(42)}, "+0042"},
        {"%#x %X %o %u",
         {FormatArg::integer(255), FormatArg::integer(255), FormatArg::integer(8), FormatArg::integer(3)},
         "0xff FF 10 3"},
        {"%ld and %lld", {FormatArg::integer(1), FormatArg::integer(-2)}, "1 and -2"},
        {"%g %e", {FormatArg::floating(1e6), FormatArg::floating(0.5)}, "1e+06 5.000000e-01"},
        {"100%% of the %s", {FormatArg::text("drive")}, "100% of the drive"},
        {"[%5s][%-5s][%.2s]",
         {FormatArg::text("ab"), FormatArg::text("ab"), FormatArg::text("abc")},
         "[   ab][ab   ][ab]"},
        // Width and precision count characters, not bytes.
        {"[%4s][%.1s]", {FormatArg::text("齿轮"), FormatArg::text("齿轮")}, "[  齿轮][齿]"},
        {"%s: %d of %.1f",
         {FormatArg::text("x"), FormatArg::integer(3), FormatArg::floating(4.25)},
         "x: 3 of 4.2"},
        {"no conversion", {}, "no conversion"},
    });
}

TEST(CheckedFormat, QtMarkersReferToTheArgumentsByNumber) {
    ExpectCases({
        {"%1 items", {FormatArg::integer(5)}, "5 items"},
        {"%2 before %1", {FormatArg::text("a"), FormatArg::text("b")}, "b before a"},
        {"%1 and %1 again", {FormatArg::text("x")}, "x and x again"},
        {"%1 at %2", {FormatArg::text("v"), FormatArg::floating(2.5)}, "v at 2.5"},
        {"%1%% done", {FormatArg::integer(50)}, "50% done"},
    });
}

TEST(CheckedFormat, AnyOtherOrExtraConversionAppendsTheArguments) {
    ExpectCases({
        // extra conversions
        {"%s and %s", {FormatArg::text("drive")}, "%s and %sdrive"},
        {"%d of %d", {FormatArg::integer(1)}, "%d of %d1"},
        {"%1 and %2", {FormatArg::text("a")}, "%1 and %2a"},
        // too few: no argument may silently disappear
        {"no argument", {FormatArg::text("drive")}, "no argumentdrive"},
        {"%1 only", {FormatArg::text("a"), FormatArg::text("b")}, "%1 onlya b"},
        // the wrong kind
        {"%d items", {FormatArg::text("drive")}, "%d itemsdrive"},
        {"%s", {FormatArg::integer(3)}, "%s3"},
        {"%d", {FormatArg::floating(2.5)}, "%d2.5"},
        {"%f", {FormatArg::integer(2)}, "%f2"},
        // conversions that are not text or numbers, or that consume more
        {"%n", {FormatArg::integer(1)}, "%n1"},
        {"%s%n", {FormatArg::text("a")}, "%s%na"},
        {"%p", {FormatArg::integer(1)}, "%p1"},
        {"%c", {FormatArg::integer(65)}, "%c65"},
        {"%*d", {FormatArg::integer(4)}, "%*d4"},
        {"%1$d", {FormatArg::integer(4)}, "%1$d4"},
        {"%ls", {FormatArg::text("w")}, "%lsw"},
        {"%#d", {FormatArg::integer(4)}, "%#d4"},
        {"%L1", {FormatArg::integer(4)}, "%L14"},
        // a lone '%', at the end or before text
        {"ends in %", {FormatArg::text("drive")}, "ends in %drive"},
        {"50% of %d", {FormatArg::integer(2)}, "50% of %d2"},
        // mixed styles
        {"%1 and %d", {FormatArg::integer(1), FormatArg::integer(2)}, "%1 and %d1 2"},
        // a field no one reads
        {"%99999d", {FormatArg::integer(1)}, "%99999d1"},
        {"%.5000f", {FormatArg::floating(1)}, "%.5000f1"},
    });
}
