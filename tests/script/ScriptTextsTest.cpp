/*
 * Pins the exact texts that the script tools build: statement templates, rewritten error lines,
 * output lines, API tips and word lists. Most tests run a table of inputs through one function and
 * compare whole strings, because line ends and trailing blanks are part of the result. The tests
 * share no state and need no drive. The word list test builds its input with a small helper that
 * fills in just the call text of each entry.
 */
#include "ApiTipText.h"
#include "ApiWordLists.h"
#include "OutputLine.h"
#include "ResultLineRewrite.h"
#include "StatementTemplates.h"

#include <gtest/gtest.h>

// The first line gets no indent, as it goes in at the caret, where the blanks already stand. Each
// later line of a statement template starts with the caret line's indent, and the body has four
// blanks more: with indent 2 the body line has 6 and "end" has 2. The two comment inserts ignore
// the indent, and a command without a template gives an empty text.
TEST(StatementTemplates, EachLineEndCarriesTheCaretLineIndent) {
    const QString six(6, u' ');
    const struct {
        int command;
        int indent;
        QString text;
    } cases[] = {
        {kTemplateIf, 6, "if(  ) then\r\n" + six + "    \r\n" + six + "end\r\n" + six},
        {kTemplateIf, 0, "if(  ) then\r\n    \r\nend\r\n"},
        {kTemplateFor, 0, "for var=exp1,exp2,exp3 do\r\n    \r\nend\r\n"},
        {kTemplateFunction, 2, "function name(  )\r\n      \r\n  end\r\n  "},
        {kTemplateIfElse, 0, "if(  ) then\r\n    \r\nelse\r\n    \r\nend\r\n"},
        {kTemplateIfElseifElse, 1,
         "if(  ) then\r\n     \r\n elseif() then\r\n     \r\n else\r\n     \r\n end\r\n "},
        {kTemplateRepeat, 0, "repeat\r\n    \r\nuntil(  )\r\n"},
        {kTemplateWhile, 0, "while(  )\r\ndo\r\n    \r\nend\r\n"},
        {kInsertLineComment, 4, "--"},
        {kInsertBlockComment, 4, "--[[\r\n\r\n--]]"},
        {57603, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(StatementTemplateText(c.command, c.indent), c.text);
    }
}

// Counting stops at the first character that is not a blank, and a tab is not one: two blanks, a
// tab and two more give 2. A line of blanks alone counts in full, but the count is capped, so 1500
// blanks give 1000.
TEST(StatementTemplates, OnlyLeadingBlanksCountAsIndent) {
    const struct {
        QString line;
        int blanks;
    } cases[] = {
        {"      x = 1", 6},          {"\tx = 1", 0}, {"  \t  x", 2}, {"", 0}, {"    ", 4},
        {QString(1500, u' '), 1000}, {"x   ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(LeadingBlankCount(c.line), c.blanks);
        // The byte version must agree with the text version; a blank is one byte in UTF-8.
        EXPECT_EQ(LeadingBlankCount(c.line.toUtf8()), c.blanks);
    }
}

// Everything up to and including the first chunk name is replaced by "Line ", so an "error: " in
// front disappears while a second chunk name stays. Texts without this chunk name pass unchanged.
TEST(ResultLineRewrite, TheChunkNameBecomesLineAndSelectsIt) {
    const struct {
        QString text;
        // The number of lines in the script, the upper limit for a line that can be selected.
        int lines;
        QString shown;
        int selected;
    } cases[] = {
        {"[string \"SrvLua\"]:1: '=' expected near 'x'", 16, "Line 1: '=' expected near 'x'", 0},
        {"[string \"SrvLua\"]:12: unexpected symbol", 16, "Line 12: unexpected symbol", 11},
        {"error: [string \"SrvLua\"]:3: x [string \"SrvLua\"]:4:", 16, "Line 3: x [string \"SrvLua\"]:4:", 2},
        {"[string \"SrvLua\"]:17: beyond", 16, "Line 17: beyond", -1},
        {"[string \"SrvLua\"]:0: none", 16, "Line 0: none", -1},
        {"[string \"SrvLua\"]:99999999999: huge", 16, "Line 99999999999: huge", -1},
        {"not enough memory", 16, "not enough memory", -1},
        {"[string \"Other\"]:3: x", 16, "[string \"Other\"]:3: x", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SRewrittenLine line = RewriteResultLine(c.text, c.lines);
        EXPECT_EQ(line.text, c.shown);
        EXPECT_EQ(line.line, c.selected);
    }
}

TEST(OutputLine, DateDashTwentyFourHourTimeTwoBlanksTextCrLf) {
    // An afternoon hour with one-digit minutes and seconds shows both the 24-hour form and the
    // leading zeros.
    const QDateTime when(QDate(2024, 3, 7), QTime(15, 4, 9));
    const QLocale english(QLocale::English, QLocale::UnitedStates); // a 12-hour locale
    const QString line = FormatOutputLine(when, QStringLiteral("Compiled."), english);
    // The expected date comes from the same locale call, because short date forms depend on Qt's
    // locale data. The time is spelled out, since it must not follow the locale.
    EXPECT_EQ(line, english.toString(when.date(), QLocale::ShortFormat) + " - 15:04:09  Compiled.\r\n");
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatOutputLine(when, QStringLiteral("x"), german),
              german.toString(when.date(), QLocale::ShortFormat) + " - 15:04:09  x\r\n");
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    EXPECT_TRUE(FormatOutputLine(when, QStringLiteral("编译"), chinese).endsWith("15:04:09  编译\r\n"))
        << FormatOutputLine(when, QStringLiteral("编译"), chinese).toStdString();
}

// The name and the call never appear in the tip. Empty parts are left out together with their
// separator, with two exceptions: parameters at the end keep one line end, and a missing
// description still leaves the empty lines that would follow it.
TEST(ApiTipText, PartsFollowTheDescriptionSetApartByEmptyLines) {
    const struct {
        const char* what;
        SScriptApiEntry entry;
        QString tip;
    } cases[] = {
        {"all", {"n", "Desc", "Para", "Ret", "F()", "Ex"}, "Desc\r\n\r\nPara\r\n\r\nRet\r\n\r\nEx"},
        {"description only", {"n", "Desc", "", "", "F()", ""}, "Desc"},
        {"no parameters", {"n", "Desc", "", "Ret", "F()", "Ex"}, "Desc\r\n\r\nRet\r\n\r\nEx"},
        {"example only", {"n", "Desc", "", "", "F()", "Ex"}, "Desc\r\n\r\nEx"},
        {"parameters only", {"n", "Desc", "Para", "", "F()", ""}, "Desc\r\n\r\nPara\r\n"},
        {"no description", {"n", "", "Para", "", "F()", "Ex"}, "\r\n\r\nPara\r\n\r\nEx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ApiTipText(c.entry, false), c.tip);
        // For these texts the flag makes no difference, so both settings must give the same tip.
        EXPECT_EQ(ApiTipText(c.entry, true), c.tip);
    }
}

namespace {

SScriptApiGroup Group(std::initializer_list<const char*> calls) {
    SScriptApiGroup group;
    for (const char* call : calls)
        group.entries.push_back({"", "", "", "", QString::fromUtf8(call), ""});
    // The count is stored beside the entries and has to match them, so it is set after the last
    // one is added.
    group.count = static_cast<int32_t>(group.entries.size());
    return group;
}

} // namespace

// A group's position decides its list: the second to fourth feed srv, then come tim, axis and
// math, while the first and the last go into the keywords alone. A name is the call text up to its
// bracket.
TEST(ApiWordLists, GroupsFeedTheirListsInOrderAndSrvEntriesOnce) {
    SScriptApiList list;
    list.groups = {
        Group({"print(...)", "GetM(n)"}),
        Group({"SRV_ReadPara(g, n)", "SRV_Z()"}),
        Group({"SRV_ServoOn()", "SRV_ReadPara(group, number)", "NoParen"}),
        Group({"SRV_ServoOn()", "SRV_A()"}),
        Group({"TIM_Wait(ms)", "TIM_Wait(ms)"}),
        Group({"AXIS_Stop()"}),
        Group({"math.abs(x)", "math.floor(x)"}),
        Group({"Extra(x)"}),
    };
    list.groupCount = static_cast<int32_t>(list.groups.size());
    const SApiWordLists words = BuildApiWordLists(list);
    // Each name is followed by a blank, repeats included. "NoParen" has no bracket and yields an
    // empty name, hence the two blanks in a row.
    EXPECT_EQ(words.keywords,
              QByteArray("print GetM SRV_ReadPara SRV_Z SRV_ServoOn SRV_ReadPara  SRV_ServoOn SRV_A "
                         "TIM_Wait TIM_Wait AXIS_Stop math.abs math.floor Extra "));
    // Repeats are dropped by name, even across groups and with other parameter names, so
    // SRV_ReadPara and SRV_ServoOn appear once. The empty name still gives "()". The tim list
    // below keeps its repeat.
    EXPECT_EQ(words.srv, QByteArray("SRV_ReadPara()\nSRV_Z()\nSRV_ServoOn()\n()\nSRV_A()"));
    EXPECT_EQ(words.tim, QByteArray("TIM_Wait()\nTIM_Wait()"));
    EXPECT_EQ(words.axis, QByteArray("AXIS_Stop()"));
    EXPECT_EQ(words.math, QByteArray("math.abs()\nmath.floor()"));

    const SApiWordLists none = BuildApiWordLists(SScriptApiList{});
    EXPECT_TRUE(none.keywords.isEmpty());
    EXPECT_TRUE(none.srv.isEmpty());
    EXPECT_TRUE(none.math.isEmpty());
}
