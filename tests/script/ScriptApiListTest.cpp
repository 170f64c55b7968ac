/*
 * Writes small ini files into a temporary program folder, loads them through LoadScriptApiList and
 * compares the groups and entries that come back. The main ini names the API file, whose counts
 * decide how many groups and entries are built; the name, call and description keys then fill
 * them. Some checks read the same key through the ReadScriptIni helpers, so that the loader and
 * the helpers stay in agreement. The last test writes no files of its own and compares the English
 * and Chinese lists delivered with the program.
 */
#include "ScriptApiList.h"

#include "ConfigFiles.h"
#include "EnglishPack.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Names two API files for the same slot; the tests on this fixture write only api_ENG.ini.
const char* const kMainIni = "[ServoType]\nNumOfServo=2\n"
                             "[ScriptFile]\nSscFile1_ENG=api_ENG.ini\nSscFile1=api.ini\n";

class ScriptApiListTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the folder is ready to be written to. The API
    // file itself is left to each test, which lets the first one load without it.
    ScriptApiListTest() { folder.WriteFile("BrenloSRV.ini", kMainIni); }
    testsupport::TempProgramFolder folder{false};
    testsupport::EnglishPack english;
};

} // namespace

TEST_F(ScriptApiListTest, MissingKeysGiveEmptyTextsAndMinusOne) {
    EXPECT_EQ(LoadScriptApiList().groupCount, -1); // no API file at all
    // A group name alone is not enough: without NumOfApiGroup the count stays -1 and no group is
    // built.
    folder.WriteFile("api_ENG.ini", "[ScriptInfo]\nNameOfGroup1=General\n");
    SScriptApiList list = LoadScriptApiList();
    EXPECT_EQ(list.groupCount, -1);
    EXPECT_TRUE(list.groups.empty());

    // Replaces the file between two loads, so the second load has to read it afresh.
    folder.WriteFile("api_ENG.ini",
                     "[ScriptInfo]\nNumOfApiGroup=3\nNameOfGroup1=General\nApiCountOfGroup1=2\n"
                     "ApiCountOfGroup3=0\n"
                     "[ApiGroup1]\nApiName1=Wait\nApi1=TIM_Wait(ms)\n");
    list = LoadScriptApiList();
    ASSERT_EQ(list.groupCount, 3);
    ASSERT_EQ(list.groups.size(), 3u);
    EXPECT_EQ(list.groups[0].name, QStringLiteral("General"));
    ASSERT_EQ(list.groups[0].count, 2);
    ASSERT_EQ(list.groups[0].entries.size(), 2u);
    EXPECT_EQ(list.groups[0].entries[0].callText, QStringLiteral("TIM_Wait(ms)"));
    // The group announces two calls but only the first has keys. The second still gets its entry,
    // with empty texts, so entries.size() agrees with the count.
    EXPECT_TRUE(list.groups[0].entries[0].description.isEmpty());
    EXPECT_TRUE(list.groups[0].entries[1].name.isEmpty());
    EXPECT_TRUE(list.groups[1].name.isEmpty());
    // A missing count reads as -1 and a written 0 as 0. Both leave the entries empty, but callers
    // can tell them apart.
    EXPECT_EQ(list.groups[1].count, -1);
    EXPECT_TRUE(list.groups[1].entries.empty());
    EXPECT_EQ(list.groups[2].count, 0);
    EXPECT_TRUE(list.groups[2].entries.empty());
}

TEST_F(ScriptApiListTest, LineBreaksOnlyInTheFourTextsValuesCutAsTheHelpersCut) {
    const std::string longValue = std::string(300, 'a');
    // 252 letters and 9 Chinese characters make 261 characters but 279 bytes. Cut at 259
    // characters, 7 Chinese ones remain; a cut at 259 bytes would leave two and a broken third.
    const std::string longChinese = std::string(252, 'b') + "速度控制指令参数值";
    // The doubled backslashes put a backslash and an "n" into the file as two characters. " 1abc"
    // checks that a number with a leading space and trailing letters is read as 1, as the integer
    // helper reads it.
    folder.WriteFile("api_ENG.ini", "[ScriptInfo]\nNumOfApiGroup= 1abc\nApiCountOfGroup1=2\n"
                                    "[ApiGroup1]\n"
                                    "ApiName1=one\\ntwo\nApi1=F(a\\nb)\n"
                                    "ApiDesc1=first\\nsecond\nApiPara1=a\\n\\nb\n"
                                    "ApiRet1=r\\n\nApiExample1=" +
                                        longValue +
                                        "\n"
                                        "ApiExample2=" +
                                        longChinese + "\n");
    const SScriptApiList list = LoadScriptApiList();
    EXPECT_EQ(list.groupCount, ReadScriptIniInt("ScriptInfo", "NumOfApiGroup", 1, -1));
    ASSERT_EQ(list.groupCount, 1);
    const SScriptApiEntry& entry = list.groups.at(0).entries.at(0);
    // Name and call text keep the two characters as written; description, parameters and result
    // turn them into CR LF. A break at the very end, as in the result, is kept too.
    EXPECT_EQ(entry.name, QStringLiteral("one\\ntwo"));
    EXPECT_EQ(entry.callText, QStringLiteral("F(a\\nb)"));
    EXPECT_EQ(entry.description, QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(entry.parameters, QStringLiteral("a\r\n\r\nb"));
    EXPECT_EQ(entry.result, QStringLiteral("r\r\n"));
    std::string helperText;
    ReadScriptIniString(helperText, "ApiGroup1", "ApiExample1", 1);
    // Measured against the helper's own output as well as the fixed length, so a change to one of
    // them alone shows up.
    EXPECT_EQ(entry.example.toStdString(), helperText);
    EXPECT_EQ(entry.example.size(), 259);
    // A long Chinese value is cut by characters, as the helper cuts it.
    ReadScriptIniString(helperText, "ApiGroup1", "ApiExample2", 1);
    const QString chinese = list.groups.at(0).entries.at(1).example;
    EXPECT_EQ(chinese.toStdString(), helperText);
    EXPECT_EQ(chinese.size(), 259);
    EXPECT_TRUE(chinese.endsWith(QStringLiteral("速度控制指令参")));
}

TEST_F(ScriptApiListTest, HostileCountsAreHeldToTheirBounds) {
    // Both counts ask for two billion, which would exhaust memory if taken at their word; the
    // loader must stop at kMaxApiGroups and kMaxApisPerGroup.
    folder.WriteFile("api_ENG.ini",
                     "[ScriptInfo]\nNumOfApiGroup=2000000000\nApiCountOfGroup1=2000000000\n"
                     "ApiCountOfGroup2=3\n[ApiGroup1]\nApi1=SRV_A()\n[ApiGroup2]\nApi3=SRV_C()\n");
    const SScriptApiList list = LoadScriptApiList();
    EXPECT_EQ(list.groupCount, kMaxApiGroups);
    ASSERT_EQ(list.groups.size(), static_cast<std::size_t>(kMaxApiGroups));
    EXPECT_EQ(list.groups[0].count, kMaxApisPerGroup);
    ASSERT_EQ(list.groups[0].entries.size(), static_cast<std::size_t>(kMaxApisPerGroup));
    EXPECT_EQ(list.groups[0].entries[0].callText, QStringLiteral("SRV_A()"));
    // Only Api3 exists in this group, yet it sits at index 2: entries go by key number and are not
    // packed together.
    EXPECT_EQ(list.groups[1].entries.at(2).callText, QStringLiteral("SRV_C()"));
    // A group far behind the last one described has no count and reads -1. The index needs at
    // least 999 groups, so lowering kMaxApiGroups below that means changing it too.
    EXPECT_EQ(list.groups[998].count, -1);
}

TEST(ShippedScriptApiFiles, BothLanguagesListSevenCompleteGroups) {
    const struct {
        bool chinese;
        const char* firstGroup;
    } cases[] = {{false, "General functions"}, {true, "通用函数"}};
    // Lives outside the loop to carry the first pass's calls into the second.
    std::vector<QString> english;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chinese);
        testsupport::TempProgramFolder folder;
        // Declared after the folder, so the language is put back before the folder goes, at the
        // end of each pass.
        const testsupport::LanguagePackScope language(c.chinese);
        const SScriptApiList list = LoadScriptApiList();
        ASSERT_EQ(list.groupCount, 7);
        EXPECT_EQ(list.groups[0].name, QString::fromUtf8(c.firstGroup));
        // Prefixes by group position, in the group order completion relies on. The count asserted
        // above keeps the loop of 7 within the list.
        const char* const prefixes[] = {"", "SRV_", "SRV_", "SRV_", "TIM_", "AXIS_", "math."};
        for (int g = 0; g < 7; ++g) {
            const SScriptApiGroup& group = list.groups[g];
            // Stops on -1 before the cast below could turn it into a huge unsigned size.
            ASSERT_GE(group.count, 1);
            ASSERT_EQ(group.entries.size(), static_cast<std::size_t>(group.count));
            for (const SScriptApiEntry& entry : group.entries) {
                SCOPED_TRACE(entry.callText.toStdString());
                EXPECT_FALSE(entry.name.isEmpty());
                EXPECT_FALSE(entry.description.isEmpty());
                EXPECT_FALSE(entry.parameters.isEmpty());
                EXPECT_FALSE(entry.result.isEmpty());
                EXPECT_FALSE(entry.example.isEmpty());
                EXPECT_TRUE(entry.callText.startsWith(QString::fromLatin1(prefixes[g])));
                EXPECT_TRUE(entry.callText.endsWith(u')'));
            }
        }
        // The two files list the same functions.
        std::vector<QString> calls;
        for (const SScriptApiGroup& group : list.groups)
            for (const SScriptApiEntry& entry : group.entries)
                calls.push_back(entry.callText);
        // The English case has to stay first in the table, since the Chinese pass compares with
        // what it stored. Order counts as well as content.
        if (!c.chinese)
            english = calls;
        else
            EXPECT_EQ(calls, english);
    }
}
