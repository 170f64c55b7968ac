// The time stamp of a loaded trace file takes its format from the language
// pack: the conversions a time stamp needs are filled in, and any text a
// translator may write that holds another conversion comes back whole with
// the time appended, never used as a format.
#include "CheckedTimeFormat.h"

#include <gtest/gtest.h>

namespace {

std::tm Afternoon() {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 2; // March
    time.tm_mday = 7;
    time.tm_hour = 14;
    time.tm_min = 5;
    time.tm_sec = 9;
    time.tm_yday = 65;
    return time;
}

struct FormatCase {
    const char* format;
    const char* expected;
};

TEST(CheckedTimeFormatTest, FillsTheConversionsItKnowsAndAppendsTheTimeToAnyOtherText) {
    for (const FormatCase& c : {
             FormatCase{"%Y/%m/%d %H:%M:%S", "2026/03/07 14:05:09"},
             FormatCase{"%y-%j %I%p 100%%", "26-066 02PM 100%"},
             FormatCase{"no conversion", "no conversion"},
             // %c and %s depend on the C library; %n would be a line; a lone
             // '%' at the end has no conversion at all.
             FormatCase{"%c", "%c 2026-03-07 14:05:09"},
             FormatCase{"%Y %s", "%Y %s 2026-03-07 14:05:09"},
             FormatCase{"%n%Y", "%n%Y 2026-03-07 14:05:09"},
             FormatCase{"at %", "at % 2026-03-07 14:05:09"},
             FormatCase{"", ""},
         }) {
        EXPECT_EQ(CheckedTimeFormat(QString::fromLatin1(c.format), Afternoon()),
                  QString::fromLatin1(c.expected))
            << c.format;
    }
}

TEST(CheckedTimeFormatTest, CutsTheResultToItsLength) {
    EXPECT_EQ(CheckedTimeFormat(QStringLiteral("%Y%Y%Y"), Afternoon(), 10), QStringLiteral("2026202620"));
    EXPECT_EQ(CheckedTimeFormat(QString(200, QLatin1Char('x')), Afternoon()).size(), 127);
}

} // namespace
