/*
 * Checks reading and writing of ini files against real files in a temporary folder. Tests create a
 * file through the write calls or from raw bytes, then read it back by single key or through a
 * snapshot. Many also compare the bytes on disk or ask QSettings, because a mistake shared by
 * writer and reader would cancel out in a round trip. For refused writes the return value is only
 * half of the check: where a file already existed, its content must also be unchanged.
 */
#include "IniFile.h"
#include "FileSizeLimit.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using platform::IniEntry;
using platform::IniLoadStatus;
using platform::iniRead;
using platform::IniSnapshot;
using platform::iniWrite;
using platform::iniWriteMany;
using testsupport::ReadFile;

namespace {
// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own,
// which QTemporaryDir removes at the end.
struct IniFileTest : ::testing::Test {
    QTemporaryDir dir;
    std::string path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    // The file is opened without the Text flag, so line ends and zero bytes reach the disk exactly
    // as given. It is closed when out goes out of scope, before the caller uses the path.
    std::string put(const char* name, const QByteArray& bytes) const {
        const std::string file = path(name);
        QFile out(QString::fromStdString(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }
};
} // namespace

TEST_F(IniFileTest, MissingFileOrKeyReadsAsAbsent) {
    EXPECT_FALSE(iniRead(path("none.ini"), "A", "b"));
    // If this write failed, the two lookups below would pass merely because the file is missing,
    // hence ASSERT.
    ASSERT_TRUE(iniWrite(path("f.ini"), "A", "b", "1"));
    EXPECT_FALSE(iniRead(path("f.ini"), "A", "c"));
    EXPECT_FALSE(iniRead(path("f.ini"), "B", "b"));
    EXPECT_FALSE(iniRead("", "A", "b"));
}

TEST_F(IniFileTest, SectionAndKeyNamesIgnoreCase) {
    const std::string file = path("case.ini");
    ASSERT_TRUE(iniWrite(file, "ServoType", "NumOfServo", "4"));
    EXPECT_EQ(iniRead(file, "SERVOTYPE", "numofservo").value_or(""), "4");
    ASSERT_TRUE(iniWrite(file, "servotype", "NUMOFSERVO", "5"));
    EXPECT_EQ(iniRead(file, "ServoType", "NumOfServo").value_or(""), "5");
    // One key, not two spellings of it.
    const std::string text = ReadFile(file);
    // The second write must change the line already there, which keeps the spelling of the first
    // write, NumOfServo.
    EXPECT_EQ(text.find("NUMOFSERVO"), std::string::npos) << text;
}

TEST_F(IniFileTest, WriteCreatesFileAndSectionAndKeepsOtherKeys) {
    const std::string file = path("new.ini");
    ASSERT_TRUE(iniWrite(file, "Window", "MainWndX", "10"));
    // The first call had to create the file and the section, this one adds to an existing section,
    // and the next adds a section to an existing file.
    ASSERT_TRUE(iniWrite(file, "Window", "MainWndY", "20"));
    ASSERT_TRUE(iniWrite(file, "Connect", "C_CheckInterval", "500"));
    // An independent reader of the file on disk sees what was written.
    QSettings other(QString::fromStdString(file), QSettings::IniFormat);
    EXPECT_EQ(other.value("Window/MainWndX").toString(), "10");
    EXPECT_EQ(other.value("Window/MainWndY").toString(), "20");
    EXPECT_EQ(other.value("Connect/C_CheckInterval").toString(), "500");
}

TEST_F(IniFileTest, Utf8TextsRoundTrip) {
    const std::string file = path("utf8.ini");
    const std::string chinese = "伺服驱动器 P2.01 \xC2\xB0";
    ASSERT_TRUE(iniWrite(file, "ServoType", "Servo0", chinese));
    EXPECT_EQ(iniRead(file, "ServoType", "Servo0").value_or(""), chinese);
    // Reading back would also succeed if the text were stored in escaped form; this asks for the
    // plain UTF-8 bytes in the file.
    EXPECT_NE(ReadFile(file).find(chinese), std::string::npos);
}

TEST_F(IniFileTest, HandEditedCommentsSurviveAWrite) {
    const std::string own = path("hand.ini");
    {
        // The inner block closes the file, so its text is on disk before iniWrite reads it.
        QFile file(QString::fromStdString(own));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; kept by hand\n[A]\nx=1\n");
    }
    ASSERT_TRUE(iniWrite(own, "A", "y", "2"));
    const std::string text = ReadFile(own);
    EXPECT_NE(text.find("; kept by hand"), std::string::npos) << text;
    EXPECT_EQ(iniRead(own, "A", "x").value_or(""), "1");
}

TEST_F(IniFileTest, FailedWriteReportsFailureAndLeavesNothingBehind) {
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(iniWrite(path("missing/sub.ini"), "A", "b", "1"));
    // A folder where the file should be: nothing is read, nothing written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("isdir.ini"));
    EXPECT_FALSE(iniWrite(path("isdir.ini"), "A", "b", "1"));
    EXPECT_FALSE(iniRead(path("isdir.ini"), "A", "b"));
    // An empty section or key name is refused even though the path itself could be written.
    EXPECT_FALSE(iniWrite(path("x.ini"), "", "b", "1"));
    EXPECT_FALSE(iniWrite(path("x.ini"), "A", "", "1"));
}

// A disk that fills up while the file is written: the write fails, and the old
// file stays whole with nothing left beside it.
TEST_F(IniFileTest, WriteOnAFullDiskFailsAndKeepsTheOldFile) {
    const std::string file = path("full.ini");
    ASSERT_TRUE(iniWrite(file, "Connect", "C_CheckInterval", "500"));
    const std::string before = ReadFile(file);
    // The three sizes stop the write at different points: at once, after a few bytes, and beyond
    // the length of the old file but far short of the 4096-byte value.
    for (const rlim_t room : {rlim_t{0}, rlim_t{8}, rlim_t{before.size() + 10}}) {
        // Both start as true, so only a call that really returned false can satisfy the checks
        // below.
        bool written = true;
        bool writtenMany = true;
        {
            testsupport::FileSizeLimit full(room);
            ASSERT_TRUE(full.Active());
            written = iniWrite(file, "DataFolder", "Path", std::string(4096, 'x'));
            // The first entry would fit by itself. It must not get through when the second does
            // not, so the interval still reads 500 at the end.
            writtenMany = iniWriteMany(
                file, {{"Connect", "C_CheckInterval", "1"}, {"DataFolder", "Path", std::string(4096, 'x')}});
        }
        EXPECT_FALSE(written) << room << " bytes free";
        EXPECT_FALSE(writtenMany) << room << " bytes free";
        EXPECT_EQ(ReadFile(file), before) << room << " bytes free";
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"full.ini"})
            << room << " bytes free";
    }
    EXPECT_EQ(iniRead(file, "Connect", "C_CheckInterval").value_or(""), "500");
}

// Many keys in one replace: keys already there change where they stand, what
// the entries do not name stays word for word, and new sections and keys
// follow in the order given.
TEST_F(IniFileTest, ManyKeysWriteUpdatesInPlaceAndAppendsInOrder) {
    const std::string file = put("many.ini", "; by hand\r\n[B]\r\nkeep=x\r\ntwo=old\r\n[A]\r\nOne=1\r\n");
    // The entry a/one finds One=1 under [A] and makes it One=10, keeping the spelling in the file.
    // The two Z entries end up in one section although B stands between them, and Y follows
    // because it was named later.
    ASSERT_TRUE(iniWriteMany(file, {{"a", "one", "10"},
                                    {"Z", "first", "1"},
                                    {"B", "two", "2"},
                                    {"Z", "second", "2"},
                                    {"Y", "only", "3"}}));
    // The CRLF line ends of the input come out as plain LF, and two empty lines stand before each
    // section header.
    const std::string expected = "; by hand\n\n\n[B]\nkeep=x\ntwo=2\n\n\n[A]\nOne=10\n\n\n"
                                 "[Z]\nfirst=1\nsecond=2\n\n\n[Y]\nonly=3\n";
    EXPECT_EQ(ReadFile(file), expected);
    // A file rewritten on every capture keeps its shape: nothing accumulates.
    ASSERT_TRUE(iniWriteMany(file, {{"Z", "first", "1"}, {"Y", "only", "3"}}));
    // The second write stores values that are already there, so any spacing added per write would
    // show up as a difference here.
    EXPECT_EQ(ReadFile(file), expected);
    const IniSnapshot snapshot(file);
    EXPECT_EQ(snapshot.status(), IniLoadStatus::kLoaded);
    EXPECT_EQ(snapshot.value("b", "KEEP").value_or(""), "x");
    EXPECT_EQ(snapshot.value("A", "one").value_or(""), "10");
    // The key two exists only under [B], so a lookup must not stray into another section.
    EXPECT_FALSE(snapshot.value("A", "two"));
}

TEST_F(IniFileTest, ManyKeysWriteWithAnEmptyNameWritesNothing) {
    const std::string file = put("names.ini", "[A]\nx=1\n");
    // The valid entry comes first on purpose: x must stay 1, so one bad name refuses the whole
    // list and not just its own entry.
    EXPECT_FALSE(iniWriteMany(file, {{"A", "x", "2"}, {"A", "", "3"}}));
    EXPECT_FALSE(iniWriteMany(file, {{"A", "x", "2"}, {"", "y", "3"}}));
    EXPECT_EQ(ReadFile(file), "[A]\nx=1\n");
}

// Files that are not ini text are left alone: every reader sees them as
// unparsable, and no writer replaces them.
TEST_F(IniFileTest, BinaryAndOversizedFilesAreNeitherReadNorReplaced) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::size_t limit;
        IniLoadStatus status;
    };
    // The length 17 is given because a QByteArray made from a plain literal would end at the zero
    // byte, after 8 bytes. The second case has 8 + 64 = 72 bytes against a limit of 32.
    const Case cases[] = {
        {"nul.ini", QByteArray("[A]\nx=1\n\0[B]\ny=2\n", 17), platform::kNoIniSizeLimit,
         IniLoadStatus::kNotText},
        {"big.ini", "[A]\nx=1\n" + QByteArray(64, ';'), 32, IniLoadStatus::kTooLarge},
    };
    for (const Case& c : cases) {
        const std::string file = put(c.name, c.bytes);
        EXPECT_EQ(IniSnapshot(file, c.limit).status(), c.status) << c.name;
        EXPECT_FALSE(IniSnapshot(file, c.limit).value("A", "x")) << c.name;
        EXPECT_FALSE(iniWriteMany(file, {{"A", "x", "5"}}, c.limit)) << c.name;
        // iniRead and iniWrite are called without a limit, so they can be expected to refuse only
        // the case that does not depend on one.
        if (c.limit == platform::kNoIniSizeLimit) {
            EXPECT_FALSE(iniRead(file, "A", "x")) << c.name;
            EXPECT_FALSE(iniWrite(file, "A", "x", "5")) << c.name;
        }
        // Compared as byte arrays with their full length, so the part behind the zero byte counts
        // as well.
        EXPECT_EQ(QByteArray::fromStdString(ReadFile(file)), c.bytes) << c.name;
    }
    // Within the limit the same file is an ordinary one.
    const std::string fits = put("fits.ini", "[A]\nx=1\n");
    // The text is exactly 8 bytes long, so a file as large as the limit is still accepted.
    EXPECT_EQ(IniSnapshot(fits, 8).value("A", "x").value_or(""), "1");
    EXPECT_EQ(IniSnapshot(path("none.ini"), 8).status(), IniLoadStatus::kMissing);
}
