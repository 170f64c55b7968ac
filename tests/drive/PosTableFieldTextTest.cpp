// The position table editor's field texts, the typed values with their
// bounds and exact conversion, and the reset steps.
#include "PosTableFieldText.h"

#include "EnglishPack.h"

#include <gtest/gtest.h>

namespace {

// Starts from a new record and sets the two settings that decide where the point goes: the
// decimals for the position in column 3, and thousandths instead of hundredths for column 5.
SPosTableData Table(int decimals, int value5Milli) {
    SPosTableData table = PosTableNewRecord();
    table.nDecimals = decimals;
    table.bValue5Milli = value5Milli;
    return table;
}

} // namespace

TEST(PosTableFieldText, DisplayTextsPerColumn) {
    testsupport::EnglishPack pack;
    SPosTableData table = Table(3, 1);
    // A reference into the table, so later changes to p show up in the next text read from it.
    SPosTablePoint& p = table.Points[4];
    p = {
        0, 0, 1, 1, 2, 7, -1234567, 29, 65535, 999999, 5,
    };
    const struct {
        int column;
        const char* text;
    } cases[] = {
        {1, "Incremental"}, {2, "Continue with the next point"},
        {3, "-1234.567"},   {4, "0.29"},
        {5, "65.535"},      {6, "99999.9"},
        {7, "0.5"},         {8, "0x07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosTableFieldText(table, 4, c.column), QString::fromUtf8(c.text)) << "column " << c.column;
    EXPECT_EQ(PosTableFieldText(table, 4, 9), platform::resString(15021));

    p.byCode = 0x1F;
    EXPECT_EQ(PosTableFieldText(table, 4, 8), QStringLiteral("0x1f"));
    // The stored 65535 stays the same and only its unit changes, from 65.535 in thousandths to
    // 655.35 in hundredths.
    table.bValue5Milli = 0;
    EXPECT_EQ(PosTableFieldText(table, 4, 5), QStringLiteral("655.35"));
    // The raw 1250 is only given a point, never rounded: trailing zeros stay, and with five
    // decimals zeros are added in front to give 0.01250.
    for (int decimals = 0; decimals <= 5; ++decimals) {
        table.nDecimals = decimals;
        p.lPosition = 1250;
        const char* expected[] = {"1250", "125.0", "12.50", "1.250", "0.1250", "0.01250"};
        EXPECT_EQ(PosTableFieldText(table, 4, 3), QString::fromLatin1(expected[decimals]));
    }
}

// A drive may report mode 1 = 3: the cell shows the number, not a mode-2 text.
TEST(PosTableFieldText, ModeWithoutATextShowsItsNumber) {
    testsupport::EnglishPack pack;
    SPosTableData table = Table(0, 0);
    table.Points[0].byMode1 = 3;
    // Column 2 shows byMode1. A value without a text must fall back to its digits, so that the
    // maintainer of a drive sees what was really reported.
    EXPECT_EQ(PosTableFieldText(table, 0, 2), QStringLiteral("3"));
    EXPECT_NE(PosTableFieldText(table, 0, 2), platform::resString(15019));
}

TEST(PosTableFieldText, TypedValuesBoundedAndExact) {
    // Each row gives the settings, the typed text, the raw value to store and the text shown
    // afterwards. Values out of range move to the nearest bound instead of being refused, and
    // surplus decimals are cut off, so 12.5 without decimals becomes 12. The position bound
    // applies to the raw value: with three decimals, -9999999999 stops at -2000000.000. Rows such
    // as 0.29 and 1.15 catch conversion through binary floating point, where 0.29 times 100 falls
    // just below 29 and would be cut to 28. Column 8 reads hexadecimal with or without the prefix.
    const struct {
        int decimals, milli, column;
        const char* typed;
        int raw;
        const char* shown;
    } cases[] = {
        {2, 0, 3, "12.5", 1250, "12.50"},
        {0, 0, 3, "12.5", 12, "12"},
        {0, 0, 3, "3000000000", 2000000000, "2000000000"},
        {3, 0, 3, "-9999999999", -2000000000, "-2000000.000"},
        {2, 0, 3, "-0.29", -29, "-0.29"},
        {0, 0, 4, "0", 1, "0.01"},
        {0, 0, 4, "7000", 600000, "6000.00"},
        {0, 0, 4, "0.29", 29, "0.29"},
        {0, 0, 4, "1.15", 115, "1.15"},
        {0, 0, 4, "-5", 1, "0.01"},
        {0, 1, 5, "100", 65535, "65.535"},
        {0, 0, 5, "700", 65535, "655.35"},
        {0, 0, 5, "655.35", 65535, "655.35"},
        {0, 1, 5, "65.535", 65535, "65.535"},
        {0, 1, 5, "0.029", 29, "0.029"},
        {0, 0, 5, "-1", 0, "0.00"},
        {0, 0, 6, "99999.9", 999999, "99999.9"},
        {0, 0, 6, "100000", 999999, "99999.9"},
        {0, 0, 7, "0.29", 2, "0.2"},
        {0, 0, 7, "-3", 0, "0.0"},
        {0, 0, 8, "0x1F", 31, "0x1f"},
        {0, 0, 8, "0x7", 7, "0x07"},
        {0, 0, 8, "1F", 31, "0x1f"},
        {0, 0, 8, "0xff", 255, "0xff"},
        {0, 0, 8, "0x1ff", 255, "0xff"},
    };
    for (const auto& c : cases) {
        const SPosTableData table = Table(c.decimals, c.milli);
        const auto typed = PosTableParseTyped(table, c.column, QString::fromLatin1(c.typed));
        // Stops the test here on a refused text, since the lines below read through the result.
        ASSERT_TRUE(typed) << c.typed;
        EXPECT_EQ(typed->raw, c.raw) << "column " << c.column << " \"" << c.typed << '"';
        EXPECT_EQ(typed->text, QString::fromLatin1(c.shown))
            << "column " << c.column << " \"" << c.typed << '"';
    }
}

TEST(PosTableFieldText, ATextThatIsNoNumberOrAColumnWithoutTextChangesNothing) {
    const SPosTableData table = Table(2, 0);
    // Every column must refuse these texts whole. Reading just the leading digits would turn "7x"
    // into 7 and "1,5" into 1.
    for (int column = 1; column <= 9; ++column)
        for (const char* text : {"", "1x5", "-", "7x", "0x1G", "1,5", "1 2"})
            EXPECT_FALSE(PosTableParseTyped(table, column, QString::fromLatin1(text)))
                << column << " \"" << text << '"';
    // Hexadecimal digits are a code, not a value.
    for (int column = 3; column <= 7; ++column)
        for (const char* text : {"abc", "1e3", "0x10"})
            EXPECT_FALSE(PosTableParseTyped(table, column, QString::fromLatin1(text)))
                << column << " \"" << text << '"';
    // The code column needs at least one digit after the prefix and takes neither a sign nor a
    // fraction.
    for (const char* text : {"0x", "-0x1", "1.5"})
        EXPECT_FALSE(PosTableParseTyped(table, 8, QString::fromLatin1(text))) << text;
    // Columns 1, 2 and 9 refuse even a plain number, and 0 and 10 lie outside the columns that
    // hold fields.
    for (int column : {0, 1, 2, 9, 10})
        EXPECT_FALSE(PosTableParseTyped(table, column, QStringLiteral("1"))) << column;
}

// The steps of a reset reach the default point, whatever the settings.
TEST(PosTableFieldText, ResetStepsGiveTheDefaultPoint) {
    const SPosTablePoint defaults = PosTableDefaultPoint();
    // The lowest and highest decimals used in these tests, each with both units of column 5,
    // because a typed text converts differently under each setting.
    for (int decimals : {0, 5})
        for (int milli : {0, 1}) {
            SPosTableData table = Table(decimals, milli);
            table.Points[3] = {0, 0, 0, 2, 1, 0x12, -77, 500, 300, 40, 50};
            for (const PosTableResetStep& step : PosTablePointReset()) {
                // A step carries either a ready raw value or a text. A text goes through the same
                // parser as typed input, under this table's settings, and must be valid for its
                // column because the result is read at once.
                int value = step.value;
                if (step.text)
                    value = PosTableParseTyped(table, step.column, QString::fromLatin1(step.text))->raw;
                PosTableSetField(3, step.column, value, &table);
            }
            // The defaults sit in a second table with the same settings, so both sides are read in
            // the same way and a difference can only come from the steps.
            for (int column = 1; column <= 9; ++column) {
                SPosTableData reference = Table(decimals, milli);
                reference.Points[0] = defaults;
                EXPECT_EQ(PosTableGetField(3, column, &table), PosTableGetField(0, column, &reference))
                    << "column " << column << " decimals " << decimals << " milli " << milli;
            }
        }
    EXPECT_FALSE(PosTableCellReset(0));
    EXPECT_FALSE(PosTableCellReset(10));
    // A single cell's step must name the column it was asked for, as the value is stored by that
    // number.
    for (int column = 1; column <= 9; ++column)
        EXPECT_EQ(PosTableCellReset(column)->column, column);
}
