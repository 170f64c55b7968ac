/*
 * Checks the functions that read and write three layers of INI files: the main file BrenloSRV.ini,
 * and the model and script files that it names for each servo type. A test sets up a temporary
 * program folder, fills in the files it needs and calls the functions, which find that folder by
 * themselves. Model and script names depend on the language, so tests of those layers install a
 * resource pack first. The checks cover defaults, number parsing, length limits, the fallback
 * between servo types and what other processes see of a write.
 */
#include "ConfigFiles.h"
#include "LanguagePack.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTranslator>

using testsupport::TempProgramFolder;

namespace {

// The language test reads the resource pack; each test picks its language.
struct ConfigFilesTest : ::testing::Test {
    // Both languages load the same file name; the call before the load decides which pack that
    // name stands for. English is selected again straight after, so the choice affects this one
    // load only. A fatal failure in here leaves only this function, which is why callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    void UsePack(bool chinese) {
        chinese ? testsupport::UseChinesePack() : testsupport::UseEnglishPack();
        pack = platform::loadLanguagePack("resENG.qm");
        testsupport::UseEnglishPack();
        ASSERT_TRUE(pack);
        // Only a bare pointer is handed over, so pack has to stay alive for as long as it is
        // installed.
        platform::setResourcePack(pack.get());
    }
    // Runs before the fixture's members are destroyed, so the installed pointer is cleared before
    // the pack it points to is freed.
    void TearDown() override { platform::setResourcePack(nullptr); }
    // Owns the pack that setResourcePack was given.
    std::unique_ptr<QTranslator> pack;
};

} // namespace

TEST_F(ConfigFilesTest, MainFileIntegersReadAsAtoiWithDefaultForEmpty) {
    TempProgramFolder folder(false);
    folder.WriteFile("BrenloSRV.ini", "[T]\nletter=x12\nempty=\nblank=  42abc\nneg=-7\nbig=99999999999\n");
    // "x12" starts with no digit and gives 0, "  42abc" skips the blanks and stops at the letter,
    // and 99999999999 is held at the largest int. An empty value counts as absent in this layer
    // and gives the default 5.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"letter", 0}, {"empty", 5},        {"blank", 42},
                 {"neg", -7},   {"big", 2147483647}, {"missing", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadMainIniInt("T", c.key, 5), c.expected) << c.key;
}

TEST_F(ConfigFilesTest, MissingMainFileGivesDefaultsAndAWriteCreatesIt) {
    TempProgramFolder folder(false);
    // Starts with some text, so a buffer left as it was cannot pass for the empty result.
    std::string text = "stale";
    EXPECT_EQ(ReadMainIniString(text, "DataFolder", "Path"), "");
    EXPECT_EQ(ReadMainIniInt("Connect", "C_CheckInterval", 1000), 1000);
    ASSERT_TRUE(WriteMainIniInt("Connect", "C_CheckInterval", 250));
    ASSERT_TRUE(WriteMainIniString("DataFolder", "Path", "/home/engineer/drives"));
    // Section and key names are found whatever their case, while the file keeps the spelling used
    // for the write, as the last check shows.
    EXPECT_EQ(ReadMainIniInt("connect", "c_checkinterval", 1000), 250);
    EXPECT_EQ(ReadMainIniString(text, "DATAFOLDER", "path"), "/home/engineer/drives");
    EXPECT_NE(testsupport::ReadFile(folder.FilePath("BrenloSRV.ini")).find("C_CheckInterval=250"),
              std::string::npos);
}

namespace {
// Runs a command in a process of its own; its standard output.
std::string RunOtherProcess(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Also false if the program could not be started. The time bound keeps a command that hangs
    // from holding up the whole test run.
    EXPECT_TRUE(process.waitForFinished(testsupport::kHungTestMs)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return process.readAllStandardOutput().toStdString();
}
} // namespace

TEST_F(ConfigFilesTest, OtherProcessesSeeOurWritesAndWeSeeTheirs) {
    TempProgramFolder folder(false);
    const QString file = QString::fromStdString(folder.FilePath("BrenloSRV.ini"));
    // Holds characters outside ASCII as well as a blank, so both the encoding and the blank have
    // to survive the write.
    const std::string name = "伺服 QS700";
    ASSERT_TRUE(WriteMainIniInt("Connect", "C_CheckInterval", 250));
    ASSERT_TRUE(WriteMainIniString("ServoType", "Servo0", name));
    // Another process reading the file finds both values, the text as UTF-8.
    const std::string seen = RunOtherProcess(QStringLiteral("cat"), {file});
    EXPECT_NE(seen.find("C_CheckInterval=250"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Servo0=" + name), std::string::npos) << seen;

    // Another process edits the file; our next read sees the edit, nothing
    // of the file is kept between calls.
    RunOtherProcess(
        QStringLiteral("sed"),
        {QStringLiteral("-i"), QStringLiteral("s/C_CheckInterval=250/C_CheckInterval=40/"), file});
    // The three possible outcomes differ: 40 is the edit, 250 would be a value kept from before,
    // and 1000 would mean the key was not found. sed -i puts a new file in place of the old one,
    // so the read has to open the file by its path again.
    EXPECT_EQ(ReadMainIniInt("Connect", "C_CheckInterval", 1000), 40);
    std::string text;
    EXPECT_EQ(ReadMainIniString(text, "servotype", "SERVO0"), name);
}

TEST_F(ConfigFilesTest, TextsAreCutToTheirLayersLimits) {
    TempProgramFolder folder(false);
    // Longer than both limits, so each layer shows its own: 199 characters from the main file and
    // 259 from a model file.
    const std::string longText(300, 'a');
    folder.WriteFile("BrenloSRV.ini", "[INIFILE]\nIniFile0_ENG=t.ini\n[X]\nk=" + longText + "\n");
    folder.WriteFile("t.ini", "[X]\nk=" + longText + "\n");
    // Needed before the model read, because the file is named under the "_ENG" key only.
    ASSERT_NO_FATAL_FAILURE(UsePack(false));
    std::string text;
    EXPECT_EQ(ReadMainIniString(text, "X", "k").size(), 199u);
    EXPECT_EQ(ReadModelIniString(text, "X", "k", 0).size(), 259u);
}

TEST_F(ConfigFilesTest, NoKnownFolderReadsDefaultsAndWritesFail) {
    TempProgramFolder folder(false);
    // Has to follow the temporary folder above, which would otherwise still be the program folder
    // in use.
    platform::setProgramFolder("");
    std::string path = "unchanged";
    // The failure leaves the caller's string alone. Reads then fall back to their defaults, and
    // writes report false.
    EXPECT_EQ(GetProgramFolder(path), -5);
    EXPECT_EQ(path, "unchanged");
    EXPECT_EQ(ReadMainIniInt("ServoType", "NumOfServo", 6), 6);
    EXPECT_FALSE(WriteMainIniInt("ServoType", "NumOfServo", 3));
    EXPECT_FALSE(WriteModelIniInt("A", "b", 1, 0));
}

TEST_F(ConfigFilesTest, ModelFileNameResolution) {
    TempProgramFolder folder(false);
    // Type 0 has both kinds of key, type 1 only a plain one, type 6 only one with the suffix, and
    // type 2 none at all. The cases below rely on exactly this mix.
    folder.WriteFile("BrenloSRV.ini", "[ServoType]\nNumOfServo=6\n"
                                      "[INIFILE]\nIniFile0=type0.ini\nIniFile1=type1.ini\n"
                                      "IniFile0_ENG=type0_ENG.ini\nIniFile6_ENG=type6_ENG.ini\n");
    ASSERT_NO_FATAL_FAILURE(UsePack(false));
    struct Case {
        int index;
        const char* expected;
    } cases[] = {
        {0, "type0_ENG.ini"},
        {6, "type6_ENG.ini"}, // the count itself is accepted
        {7, "type0_ENG.ini"}, // beyond it counts as type 0
        {-1, "type0_ENG.ini"},
        {2, "type0.ini"}, // no "_ENG" key for type 2: the first plain key of the others
    };
    for (const auto& c : cases) {
        std::string name;
        // The result is 0 for the fallbacks too, so it does not tell whether the name belongs to
        // the type that was asked for.
        EXPECT_EQ(GetModelIniFileName(c.index, name), 0);
        EXPECT_EQ(name, c.expected) << "index " << c.index;
    }
}

// Only the first 10 servo types exist, however many the main file claims: an
// index beyond them is type 0, and the fallback looks at no key past them.
TEST_F(ConfigFilesTest, ModelFileNameLookupKeepsToTheTenServoTypes) {
    UsePack(false);
    // For count 12 and index 3 there is no key for type 3. The fallback looks at plain keys, and
    // the only one is IniFile11, which is past the limit, so the name ends up empty. Index 11 is
    // turned into type 0 and finds IniFile0_ENG.
    struct Case {
        const char* count;
        int index;
        const char* expected;
    } cases[] = {
        {"12", 11, "type0_ENG.ini"},
        {"12", 10, "type10_ENG.ini"}, // the count itself is accepted
        {"12", 3, ""},                // no key for type 3, and type 11's is beyond the ten
        {"100000", 11, "type0_ENG.ini"},
        {"100000", 3, ""},
        {"-5", 0, "type0_ENG.ini"},
    };
    for (const auto& c : cases) {
        TempProgramFolder folder(false);
        folder.WriteFile("BrenloSRV.ini", std::string("[ServoType]\nNumOfServo=") + c.count +
                                              "\n[INIFILE]\nIniFile0_ENG=type0_ENG.ini\n"
                                              "IniFile10_ENG=type10_ENG.ini\nIniFile11_ENG=type11_ENG.ini\n"
                                              "IniFile11=type11.ini\n[ScriptFile]\nSscFile11=api11.ini\n");
        std::string name = "x";
        GetModelIniFileName(c.index, name);
        EXPECT_EQ(name, c.expected) << "NumOfServo " << c.count << ", index " << c.index;
        // name still holds the result of the model lookup here. The only script key is that of
        // type 11, so each case has to end with the name emptied.
        GetScriptIniFileName(c.index, name);
        EXPECT_EQ(name, "") << "NumOfServo " << c.count << ", index " << c.index;
    }
}

// Each type 1 key is there in both forms, so a lookup that added the suffix would return the
// English name.
TEST_F(ConfigFilesTest, ChineseLanguageReadsKeysWithoutSuffix) {
    TempProgramFolder folder(false);
    folder.WriteFile("BrenloSRV.ini", "[INIFILE]\nIniFile1=cn.ini\nIniFile1_ENG=en.ini\n"
                                      "[ScriptFile]\nSscFile1=api_cn.ini\nSscFile1_ENG=api_en.ini\n");
    ASSERT_NO_FATAL_FAILURE(UsePack(true));
    std::string name;
    GetModelIniFileName(1, name);
    EXPECT_EQ(name, "cn.ini");
    GetScriptIniFileName(1, name);
    EXPECT_EQ(name, "api_cn.ini");
}

TEST_F(ConfigFilesTest, NoNamedFileAnywhereLeavesTheNameEmptyAndReadsDefaults) {
    TempProgramFolder folder(false);
    folder.WriteFile("BrenloSRV.ini", "[ServoType]\nNumOfServo=2\n");
    ASSERT_NO_FATAL_FAILURE(UsePack(false));
    std::string name = "x";
    GetModelIniFileName(1, name);
    EXPECT_EQ(name, "");
    // Without a file name the read gives the caller's default, and the write below fails because
    // there is no file to write to.
    EXPECT_EQ(ReadModelIniInt("IOMonitorItem", "Count", 1, 9), 9);
    EXPECT_FALSE(WriteModelIniInt("IOMonitorItem", "Count", 3, 1));
}

TEST_F(ConfigFilesTest, ModelAndScriptLayersReadAndWriteTheirOwnFiles) {
    TempProgramFolder folder(false);
    folder.WriteFile("BrenloSRV.ini",
                     "[INIFILE]\nIniFile1_ENG=drive1.ini\n[ScriptFile]\nSscFile1_ENG=api1.ini\n");
    folder.WriteFile("drive1.ini", "[TrialRunItem]\nCount=4\nBad=abc\nEmpty=\nName=Speed\n");
    folder.WriteFile("api1.ini", "[ScriptInfo]\nGroups=3\nTitle=Motion\n");
    ASSERT_NO_FATAL_FAILURE(UsePack(false));
    std::string text;
    // Layers 2 and 3 give the default only for an absent key.
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Count", 1, 0), 4);
    // Differs from the main file, where an empty value gives the default: here "Empty" and "Bad"
    // are both present and read as 0, not 7.
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Bad", 1, 7), 0);
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Empty", 1, 7), 0);
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Missing", 1, 7), 7);
    EXPECT_EQ(ReadModelIniString(text, "trialrunitem", "name", 1), "Speed");
    EXPECT_EQ(ReadScriptIniInt("ScriptInfo", "Groups", 1, 0), 3);
    EXPECT_EQ(ReadScriptIniString(text, "ScriptInfo", "Title", 1), "Motion");

    ASSERT_TRUE(WriteModelIniInt("TrialRunItem", "Count", 5, 1));
    ASSERT_TRUE(WriteModelIniString("TrialRunItem", "Name", "Torque", 1));
    ASSERT_TRUE(WriteScriptIniInt("ScriptInfo", "Groups", 2, 1));
    ASSERT_TRUE(WriteScriptIniString("ScriptInfo", "Title", "IO", 1));
    EXPECT_NE(testsupport::ReadFile(folder.FilePath("drive1.ini")).find("Count=5"), std::string::npos);
    EXPECT_NE(testsupport::ReadFile(folder.FilePath("api1.ini")).find("Title=IO"), std::string::npos);
    // The main file never contained the word "Count", so finding it there would mean that a model
    // write went to the wrong layer.
    EXPECT_EQ(testsupport::ReadFile(folder.FilePath("BrenloSRV.ini")).find("Count"), std::string::npos);
}

// The limit counts characters, not bytes: the four Chinese characters take 12 bytes in UTF-8, and
// a limit of 2 keeps the first 6. A limit beyond the length returns the text whole.
TEST(CutToChars, NeverCutsInsideAUtf8Character) {
    EXPECT_EQ(CutToChars("abc", 2), "ab");
    EXPECT_EQ(CutToChars("伺服驱动", 2), "伺服");
    EXPECT_EQ(CutToChars("a伺", 5), "a伺");
    EXPECT_EQ(CutToChars("", 0), "");
}
