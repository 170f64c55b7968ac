// The position table's record and its ".PDC" file: the field operations and
// the load clamps by tables, the writer's bytes against a golden text, the
// file's structure, hostile files and failed saves.
#include "PosTableFile.h"

#include "EnglishPack.h"
#include "FileSizeLimit.h"
#include "ResultCodes.h"
#include "TestEnvironment.h"
#include "UnprivilegedUser.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

// Binary mode keeps the CR LF pairs intact for the byte comparisons. A file that cannot be opened
// gives an empty string rather than a failure, so tests assert the save's result before they
// compare what was read.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller loads it. Truncating matters because several tests write one content after
// another to the same path.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Input files built by File and the golden text share this line, so loader and writer are held to
// one caption. It carries its own CR LF, while a header string gets its line end in File.
const std::string kCaption =
    "No., Changed, Enabled, Mode 1, Mode 2, Code, Position, Speed, Value 5, Value 6, Value 7\r\n";
const std::string kDefaultLine = "%2d, 0, 1, 0, 0, 255 ,0, 1, 0, 0, 0\r\n";

// The number is padded to two places: 1 gives " 1, " and 10 gives "10, ". `rest` starts with the
// changed mark, and the line end is added here, so callers leave it out.
std::string PointLine(int n, const std::string& rest) {
    char head[16];
    std::snprintf(head, sizeof head, "%2d, ", n);
    return head + rest + "\r\n";
}

// A file whose point lines are `points` (after "n, ") and then `tail`.
std::string File(const std::string& header, const std::vector<std::string>& points,
                 const std::string& tail = "") {
    // The tail goes in as it is, with no line end added. Fewer than fifteen points put the tail
    // where the loader still expects a point line, so tests of the comment pass a full list.
    std::string text = header + "\r\n" + kCaption;
    for (std::size_t i = 0; i < points.size(); ++i)
        text += PointLine(static_cast<int>(i) + 1, points[i]);
    return text + tail;
}

// After the kind come the name, the date, the value 5 flag and the decimals: here "Axis", the
// date, 0 and 2.
const std::string kHeader = "SERVO,QVT4, Axis,2024/05/06 - 13:14:15,0,2";

// GoogleTest builds a new fixture for each test, so no file passes from one test to another.
// QTemporaryDir removes the folder at the end, which needs the folder writable again by then.
struct PosTableFile : ::testing::Test {
    // The string is returned by value. Calling c_str() on it directly inside a call is fine, since
    // the temporary lives to the end of that statement; a pointer used longer needs a named
    // string.
    std::string Path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // A table whose every point differs from the default, to see what a load leaves.
    static SPosTableData Marked() {
        // Positions run from 7000 to 7014, so a point that a load skipped still reads 7000 + n.
        // Decimals of 3 differ from a new record's 0 for the same purpose.
        SPosTableData table = PosTableNewRecord();
        for (int n = 0; n < kPosTablePoints; ++n)
            table.Points[n].lPosition = 7000 + n;
        table.nDecimals = 3;
        return table;
    }
    testsupport::EnglishPack pack;
    QTemporaryDir dir;
};

TEST(PosTableRecord, NewRecordAndDefaultPoint) {
    const SPosTableData table = PosTableNewRecord();
    EXPECT_STREQ(table.szName, "0");
    EXPECT_EQ(table.nPointCount, 15);
    EXPECT_EQ(table.nDriveType, 0);
    EXPECT_EQ(table.nDecimals, 0);
    EXPECT_EQ(table.bValue5Milli, 0);
    EXPECT_STREQ(table.szComment, "");
    for (const SPosTablePoint& p : table.Points) {
        EXPECT_EQ(p.bEnabled, 1);
        // A default point is not a zeroed one: the code is 255 and the speed is 1, the value a
        // load also puts in place of a speed outside its range.
        EXPECT_EQ(p.byCode, 0xFF);
        EXPECT_EQ(p.lSpeed, 1);
        EXPECT_EQ(p.bModified + p.bStatus + p.byMode1 + p.byMode2 + p.lPosition + p.lValue5 + p.lValue6 +
                      p.lValue7,
                  0);
    }
}

struct FieldCase {
    int point, column, value;
    short result;
    int stored; // what PosTableGetField gives afterwards
};

// Column 1 stores a flag, so 5 becomes 1 but -3 becomes 0. Columns 2, 8 and 9 keep the low byte:
// 0x102 gives 2 and 0x1AB gives 0xAB. Position, column 3, takes the full int range down to
// INT_MIN.
TEST(PosTableRecord, SetAndGetFieldByColumn) {
    const FieldCase cases[] = {
        {0, 1, 5, 0, 1},         {0, 1, 0, 0, 0},           {0, 1, -3, 0, 0},
        {1, 2, 0x102, 0, 2},     {2, 3, -12345, 0, -12345}, {3, 4, 600000, 0, 600000},
        {4, 5, 65535, 0, 65535}, {5, 6, 999999, 0, 999999}, {6, 7, 12, 0, 12},
        {7, 8, 0x1AB, 0, 0xAB},  {8, 9, 0x302, 0, 2},       {14, 3, INT_MIN, 0, INT_MIN},
    };
    for (const FieldCase& c : cases) {
        SPosTableData table = PosTableNewRecord();
        EXPECT_EQ(PosTableSetField(c.point, c.column, c.value, &table), c.result)
            << c.point << "/" << c.column;
        EXPECT_EQ(PosTableGetField(c.point, c.column, &table), c.stored) << c.point << "/" << c.column;
        // The mark is set even when the stored value stays the same. The first case writes 5 to an
        // enabled flag that is already 1; it is stored as 1 again, and the point still counts as
        // changed.
        EXPECT_EQ(table.Points[c.point].bModified, 1);
    }
}

TEST(PosTableRecord, OutOfRangeFieldChangesNothing) {
    // Points run from 0 to 14 and columns from 1 to 9, so these pairs step just past each end.
    const std::pair<int, int> outside[] = {{15, 3}, {-1, 3}, {0, 0}, {0, 10}};
    for (auto [point, column] : outside) {
        SPosTableData table = PosTableNewRecord();
        const SPosTableData before = table;
        EXPECT_EQ(PosTableSetField(point, column, 42, &table), 1);
        EXPECT_EQ(std::memcmp(&before, &table, sizeof table), 0);
        // The getter's answer for a bad index is 1, which column 1 of an enabled point gives as
        // well. A caller cannot tell the two apart from the result and has to check the range
        // first.
        EXPECT_EQ(PosTableGetField(point, column, &table), 1);
    }
}

TEST(PosTableRecord, SettingsAndModifiedMarks) {
    SPosTableData table = PosTableNewRecord();
    for (int d = -1; d <= 6; ++d) {
        const int before = PosTableGetDecimals(&table);
        // Success is 1 here, the reverse of PosTableSetField, which returns 0. A refused value
        // leaves the old one: -1 keeps the initial 0, and 6 keeps the 5 set just before it.
        EXPECT_EQ(PosTableSetDecimals(d, &table), d >= 0 && d <= 5 ? 1 : 0);
        EXPECT_EQ(PosTableGetDecimals(&table), d >= 0 && d <= 5 ? d : before);
    }
    EXPECT_EQ(PosTableSetValue5Milli(7, &table), 1);
    EXPECT_EQ(PosTableGetValue5Milli(&table), 1);
    EXPECT_EQ(PosTableSetValue5Milli(0, &table), 1);
    EXPECT_EQ(PosTableGetValue5Milli(&table), 0);
    ASSERT_EQ(PosTableSetField(3, 4, 100, &table), 0);
    // Writing the member directly sets no mark. The reset below must still bring it back to 0, so
    // the defaults cannot depend on which points are marked.
    table.Points[5].lValue6 = 9;
    PosTableClearModified(&table);
    EXPECT_EQ(table.Points[3].bModified, 0);
    EXPECT_EQ(table.Points[3].lSpeed, 100);
    PosTableSetDefaults(&table);
    EXPECT_EQ(table.Points[3].lSpeed, 1);
    EXPECT_EQ(table.Points[5].lValue6, 0);
}

TEST_F(PosTableFile, NewTableKeepsDecimalsAndStampsTheDate) {
    SPosTableData table = Marked();
    std::strcpy(table.szName, "Old");
    std::strcpy(table.szComment, "gone");
    // A third argument of 0 makes a new table without reading a file, so the path may be null. The
    // second argument becomes the drive type, and decimals stay at the 3 that Marked set.
    ASSERT_EQ(PosTableLoad(nullptr, 1, 0, &table), 0);
    EXPECT_EQ(table.nDriveType, 1);
    EXPECT_EQ(table.nDecimals, 3);
    EXPECT_STREQ(table.szName, "0");
    EXPECT_STREQ(table.szComment, "");
    EXPECT_EQ(table.Points[4].lPosition, 0);
    const std::string stamp = table.szDateTime;
    EXPECT_NE(stamp.find(" - "), std::string::npos) << stamp;
    // The header separates its fields with commas, so a comma inside the date would push the value
    // 5 flag and the decimals one field along when the file is loaded. The time itself varies, so
    // its form is tested, not its value.
    EXPECT_EQ(stamp.find(','), std::string::npos) << stamp;
}

TEST_F(PosTableFile, WriterBytesMatchTheGoldenText) {
    SPosTableData table = PosTableNewRecord();
    table.nDriveType = 1;
    // An empty name is written as "0", the name a new record has, so the header field is not left
    // blank.
    table.szName[0] = '\0';
    std::strcpy(table.szDateTime, "2024/05/06 - 13:14:15");
    table.bValue5Milli = 1;
    table.nDecimals = 2;
    table.Points[0].bModified = 1;
    // The 1 in second place is bStatus, which does not reach the file: the expected line has 0 for
    // both the changed mark and the enabled flag. The code 0x1A is written in decimal, as 26.
    table.Points[1] = {0, 1, 0, 2, 2, 0x1A, -12345, 600000, 65535, 999999, 12};
    table.Points[9].lPosition = 2147483647;
    std::strcpy(table.szComment, "line one\r\nline two");
    const std::string path = Path("golden.PDC");
    ASSERT_EQ(PosTableSave(path.c_str(), &table), 0);
    std::string expected = "SERVO,QVR7, 0,2024/05/06 - 13:14:15,1,2\r\n" + kCaption +
                           " 1, 1, 1, 0, 0, 255 ,0, 1, 0, 0, 0\r\n"
                           " 2, 0, 0, 2, 2, 26 ,-12345, 600000, 65535, 999999, 12\r\n";
    for (int n = 3; n <= 15; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, "%2d, 0, 1, 0, 0, 255 ,%d, 1, 0, 0, 0\r\n", n,
                      n == 10 ? 2147483647 : 0);
        expected += line;
    }
    // The comment follows the fifteenth point with its bytes unchanged, and the writer adds no
    // line end after it.
    expected += "line one\r\nline two";
    EXPECT_EQ(ReadAll(path), expected);
    // A drive type other than the known 1 still gives a file that can be loaded: 7 is written with
    // the QVT4 kind.
    table.nDriveType = 7;
    ASSERT_EQ(PosTableSave(path.c_str(), &table), 0);
    EXPECT_EQ(ReadAll(path).substr(0, 11), "SERVO,QVT4,");
}

struct ClampCase {
    const char* line; // fields after the point number
    int mode1, mode2, code, position, speed, value5, value6, value7;
};

TEST_F(PosTableFile, LoadBringsValuesIntoTheirRanges) {
    // The code keeps its low byte, so 511 and -1 both give 255. A mode does too and then falls to
    // 0 above 2: 258 gives 2, but 259 gives 3 and so 0. Value 5 wraps at 16 bits, 70000 - 65536 =
    // 4464. A speed outside 1 to 600000 becomes 1, values 6 and 7 become 999999, and a position
    // stops at the int limits. Missing fields read as 0, which makes the speed 1.
    const ClampCase cases[] = {
        {"0, 1, 2, 1, 7, -5, 600000, 65535, 999999, 0", 2, 1, 7, -5, 600000, 65535, 999999, 0},
        {"0, 1, 3, 258, 511, 0, 0, 70000, -5, 1000000", 0, 2, 255, 0, 1, 4464, 999999, 999999},
        {"0, 1, 259, 255, -1, 1, 700000, -1, 5, 6", 0, 0, 255, 1, 1, 65535, 5, 6},
        {"0, 1, 1, 2, 0, 99999999999, 99999999999, 1, 1, 1", 1, 2, 0, INT_MAX, 1, 1, 1, 1},
        {"0, 1, 0, 0, 0, -99999999999, 1, 1, 1, 1", 0, 0, 0, INT_MIN, 1, 1, 1, 1},
        {"0, 1,  x, 1, 3x, +42, 12.5, 9, 9", 0, 1, 3, 42, 12, 9, 9, 0},
        {"0, 1", 0, 0, 0, 0, 1, 0, 0, 0},
    };
    for (const ClampCase& c : cases) {
        const std::string path = Path("clamp.PDC");
        WriteAll(path, File(kHeader, {c.line}));
        SPosTableData table = Marked();
        ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0) << c.line;
        const SPosTablePoint& p = table.Points[0];
        EXPECT_EQ(p.byMode1, c.mode1) << c.line;
        EXPECT_EQ(p.byMode2, c.mode2) << c.line;
        EXPECT_EQ(p.byCode, c.code) << c.line;
        EXPECT_EQ(p.lPosition, c.position) << c.line;
        EXPECT_EQ(p.lSpeed, c.speed) << c.line;
        EXPECT_EQ(p.lValue5, c.value5) << c.line;
        EXPECT_EQ(p.lValue6, c.value6) << c.line;
        EXPECT_EQ(p.lValue7, c.value7) << c.line;
        // The file holds one point, so the second must keep its marked 7001.
        EXPECT_EQ(table.Points[1].lPosition, 7001) << c.line;
    }
}

// The header's fields as read, and the same table after a save and a load:
// a name or date never gains or loses a blank on the way.
TEST_F(PosTableFile, HeaderFieldsAndKind) {
    // The first name shows the order of the steps: the leading blanks go, 19 bytes are kept, "A
    // name longer than " with its last blank, and then that blank is trimmed too. The kind comes
    // from the header, since each load passes 0 as the drive type. A flag of 5 is stored as 1.
    const struct {
        std::string header;
        const char* name;
        const char* stamp;
        int kind;
    } cases[] = {
        {"SERVO,QVR7,  A name longer than nineteen bytes ,stamp,5,4", "A name longer than", "stamp", 1},
        {"SERVO,QVT4, Axis 2,2024/05/06 - 13:14:15,5,4", "Axis 2", "2024/05/06 - 13:14:15", 0},
        // Control characters become blanks; at a field's edge they go with
        // the blanks around it.
        {"SERVO,QVT4, \x01"
         "Axis\x7F,\x1B"
         "stamp\x02 ,5,4",
         "Axis", "stamp", 0},
        {"SERVO,QVT4, A\x01"
         "B,st\tmp,5,4",
         "A B", "st mp", 0},
    };
    const std::string path = Path("header.pdc");
    const std::string saved = Path("saved.pdc");
    // Both loads start from the same table: bytes past a text's end stay.
    const SPosTableData start = Marked();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, File(c.header, {"1, 0, 0, 0, 0, 0, 5, 0, 0, 0"}));
        SPosTableData table = start;
        ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0);
        EXPECT_STREQ(table.szName, c.name);
        EXPECT_STREQ(table.szDateTime, c.stamp);
        EXPECT_EQ(table.bValue5Milli, 1);
        EXPECT_EQ(table.nDecimals, 4);
        EXPECT_EQ(table.nDriveType, c.kind);
        EXPECT_EQ(table.Points[0].bModified, 1);
        EXPECT_EQ(table.Points[0].bEnabled, 0);

        ASSERT_EQ(PosTableSave(saved.c_str(), &table), 0);
        SPosTableData again = start;
        ASSERT_EQ(PosTableLoad(saved.c_str(), 0, 1, &again), 0);
        // The whole record is compared, so the save has to carry the changed mark and the settings
        // as well as the texts.
        EXPECT_EQ(std::memcmp(&table, &again, sizeof table), 0);
        EXPECT_STREQ(again.szName, c.name);
        EXPECT_STREQ(again.szDateTime, c.stamp);
    }
}

TEST_F(PosTableFile, FileEndingEarlyKeepsTheRest) {
    std::vector<std::string> points(10, "0, 1, 0, 0, 0, 11, 1, 0, 0, 0");
    const std::string path = Path("short.PDC");
    WriteAll(path, File(kHeader, points));
    SPosTableData table = Marked();
    std::strcpy(table.szComment, "old comment");
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0);
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(table.Points[n].lPosition, 11);
    for (int n = 10; n < 15; ++n)
        EXPECT_EQ(table.Points[n].lPosition, 7000 + n);
    EXPECT_STREQ(table.szComment, "");
    // A line that lacks its third field ends the list there: its point takes
    // the changed mark it holds and nothing after it.
    points[4] = "1";
    WriteAll(path, File(kHeader, points));
    table = Marked();
    // A marked table has this flag at 1, the value the other lines load. Starting from 0 shows
    // that the cut line left it alone. The lines after it are not read either, so point 5 keeps
    // 7005.
    table.Points[4].bEnabled = 0;
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0);
    EXPECT_EQ(table.Points[3].lPosition, 11);
    EXPECT_EQ(table.Points[4].bModified, 1);
    EXPECT_EQ(table.Points[4].bEnabled, 0);
    EXPECT_EQ(table.Points[4].lPosition, 7004);
    EXPECT_EQ(table.Points[5].lPosition, 7005);
    EXPECT_EQ(table.Points[5].bModified, 0);
}

TEST_F(PosTableFile, CommentsLongTwoLinesAndLfOnly) {
    const std::vector<std::string> points(15, "0, 1, 0, 0, 0, 0, 1, 0, 0, 0");
    const std::string path = Path("comment.PDC");
    // Two lines, stored with CR LF, saved as two lines.
    WriteAll(path, File(kHeader, points, "first\r\nsecond\r\n"));
    SPosTableData table = Marked();
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0);
    EXPECT_STREQ(table.szComment, "first\r\nsecond\r\n");
    // LF-only: the same table.
    std::string lf = File(kHeader, points, "first\nsecond\n");
    // Every CR goes, including those after the header, the caption and the points. The loader
    // still stores the comment with CR LF, which is why the two records can match byte for byte.
    std::erase(lf, '\r');
    WriteAll(path, lf);
    SPosTableData fromLf = Marked();
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &fromLf), 0);
    EXPECT_EQ(std::memcmp(&table, &fromLf, sizeof table), 0);
    // Longer than the room: cut on a character boundary (3-byte characters).
    std::string longText;
    for (int i = 0; i < 1000; ++i)
        longText += "\xE4\xB8\xAD";
    WriteAll(path, File(kHeader, points, longText));
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0);
    // 2055 bytes are 685 characters of three bytes. One more would need 2058, past the 2057 that
    // the next case allows, so two bytes stay unused rather than hold part of a character.
    EXPECT_EQ(std::strlen(table.szComment), 2055u);
    EXPECT_EQ(std::string(table.szComment), longText.substr(0, 2055));
    // Many short lines: a line end is only stored when both bytes fit.
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "ab\r\n";
    WriteAll(path, File(kHeader, points, lines));
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0);
    // Each line takes four bytes, so 514 lines fill 2056. The exact stopping point is left open:
    // the text must be within the limit and be an unchanged start of the input.
    EXPECT_LE(std::strlen(table.szComment), 2057u);
    EXPECT_EQ(std::string(table.szComment), lines.substr(0, std::strlen(table.szComment)));
}

TEST_F(PosTableFile, RoundTripIsByteForByte) {
    SPosTableData table = PosTableNewRecord();
    std::strcpy(table.szName, "Axis 7");
    std::strcpy(table.szDateTime, "06.05.24 - 13:14:15");
    table.nDecimals = 5;
    // Columns 2 and 9 are modes, which a load resets to 0 above 2, so they get n % 3. The other
    // numbers stay inside the load's ranges, as a clamp would make the second file differ.
    for (int n = 0; n < kPosTablePoints; ++n)
        for (int column = 1; column <= 9; ++column)
            ASSERT_EQ(
                PosTableSetField(n, column, column == 2 || column == 9 ? n % 3 : n * 37 + column, &table), 0);
    std::strcpy(table.szComment, "\xE4\xB8\xAD text\r\n\r\nlast");
    const std::string first = Path("trip.PDC");
    const std::string second = Path("trip2.PDC");
    ASSERT_EQ(PosTableSave(first.c_str(), &table), 0);
    // The loaded table is saved over the first file at the end of each round, so the next round
    // starts from rewritten bytes and a small drift would add up until the comparison fails.
    for (int round = 0; round < 3; ++round) {
        SPosTableData loaded = Marked();
        ASSERT_EQ(PosTableLoad(first.c_str(), 0, 1, &loaded), 0);
        EXPECT_STREQ(loaded.szName, "Axis 7");
        ASSERT_EQ(PosTableSave(second.c_str(), &loaded), 0);
        EXPECT_EQ(ReadAll(second), ReadAll(first));
        ASSERT_EQ(PosTableSave(first.c_str(), &loaded), 0);
    }
}

TEST_F(PosTableFile, HostileFilesGiveACodeOrTheClampNeverShiftedPoints) {
    const std::vector<std::string> points = {"0, 1, 0, 0, 0, 101, 1, 0, 0, 0",
                                             "0, 1, 0, 0, 0, 102, 1, 0, 0, 0"};
    const std::string path = Path("hostile.PDC");
    // A header of thousands of characters: the caption is still skipped as one line.
    WriteAll(path, File("SERVO,QVT4, " + std::string(5000, 'N') + ",stamp,0,1", points));
    SPosTableData table = Marked();
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0);
    EXPECT_EQ(table.Points[0].lPosition, 101);
    EXPECT_EQ(table.Points[1].lPosition, 102);
    EXPECT_EQ(table.Points[2].lPosition, 7002);
    EXPECT_EQ(std::string(table.szName), std::string(19, 'N'));
    EXPECT_EQ(table.nDecimals, 1);

    struct Bad {
        std::string bytes;
        short code;
    };
    // Decimals outside 0 to 5 refuse the whole file instead of being brought into range like a
    // point's fields. An empty file counts as a wrong magic. The binary text needs an explicit
    // length because it starts with a zero byte.
    const Bad refused[] = {
        {File("SERVO,QVT4, A,stamp,0,6", points), cindral::kParaFileDamaged},
        {File("SERVO,QVT4, A,stamp,0,-1", points), cindral::kParaFileDamaged},
        {File("SERVO,QVT4, A,stamp,0,99999999999", points), cindral::kParaFileDamaged},
        {File("SERVE,QVT4, A,stamp,0,1", points), cindral::kParaFileWrongMagic},
        {File("SERVO,QVT5, A,stamp,0,1", points), cindral::kParaFileWrongMagic},
        {std::string("\x00\x01\xFF\xFE garbage\n\x80\x81", 16), cindral::kParaFileWrongMagic},
        {"", cindral::kParaFileWrongMagic},
    };
    for (const Bad& bad : refused) {
        WriteAll(path, bad.bytes);
        table = Marked();
        const SPosTableData before = table;
        EXPECT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), bad.code) << bad.bytes.substr(0, 40);
        // A refused file must leave the caller's table as it was, so the header is judged before
        // anything is stored.
        EXPECT_EQ(std::memcmp(&before, &table, sizeof table), 0) << bad.bytes.substr(0, 40);
    }

    // Text that is not UTF-8 becomes valid text; the points stay in place.
    std::vector<std::string> all = points;
    all.resize(15, "0, 1, 0, 0, 0, 0, 1, 0, 0, 0");
    WriteAll(path, File("SERVO,QVT4, \xFF\xFE,st\x80mp,0,1", all, "bad \xC3\x28 text"));
    table = Marked();
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0);
    EXPECT_EQ(table.Points[1].lPosition, 102);
    // Decoding replaces invalid bytes, so encoding the result again gives the same bytes only when
    // the stored text was valid UTF-8.
    EXPECT_TRUE(QString::fromUtf8(table.szName).toUtf8() == QByteArray(table.szName));
    EXPECT_TRUE(QString::fromUtf8(table.szComment).toUtf8() == QByteArray(table.szComment));
    EXPECT_EQ(QString::fromUtf8(table.szComment), QString::fromUtf8("bad \xEF\xBF\xBD( text"));

    // Binary garbage after a valid header: no point, the comment valid text.
    WriteAll(path, kHeader + "\r\n" + kCaption + std::string("\x01\x02,\x00\x03\xFF\n\x80", 8));
    table = Marked();
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &table), 0);
    EXPECT_EQ(table.Points[0].lPosition, 7000);
}

TEST_F(PosTableFile, LoadAndSaveRefuseBadPaths) {
    SPosTableData table = PosTableNewRecord();
    // A null or empty path gives -7, while a path with a wrong extension, or with an extension and
    // no name, gives -5.
    EXPECT_EQ(PosTableSave(nullptr, &table), -7);
    EXPECT_EQ(PosTableSave("", &table), -7);
    EXPECT_EQ(PosTableSave(".PDC", &table), -5);
    EXPECT_EQ(PosTableSave(Path("table.FPD").c_str(), &table), -5);
    EXPECT_EQ(PosTableSave(Path("table.txt").c_str(), &table), -5);
    EXPECT_EQ(PosTableSave(Path("no/such/folder/t.PDC").c_str(), &table), -24);
    EXPECT_EQ(PosTableLoad(Path("missing.PDC").c_str(), 0, 1, &table), -3);
    // This file does not exist either, yet the result is -5 and not -3: the extension is checked
    // before the file is looked for.
    EXPECT_EQ(PosTableLoad(Path("table.txt").c_str(), 0, 1, &table), -5);
}

TEST_F(PosTableFile, FailedSavesKeepTheOldFile) {
    SPosTableData table = PosTableNewRecord();
    std::strcpy(table.szName, "Old");
    const std::string path = Path("keep.PDC");
    ASSERT_EQ(PosTableSave(path.c_str(), &table), 0);
    const std::string old = ReadAll(path);
    std::strcpy(table.szName, "New");
    // Two thousand comment bytes push the new file past the 1024-byte limit set below, so that
    // write has to fail part way.
    std::memset(table.szComment, 'c', 2000);
    {
        // A read-only folder: no temporary can be made beside the file.
        ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0555), 0);
        // Root ignores a folder's mode bits, so the save has to run as another user for the
        // read-only folder to count. The block ends before the mode is restored.
        testsupport::AsUnprivilegedUser user;
        EXPECT_EQ(PosTableSave(path.c_str(), &table), -24);
    }
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    EXPECT_EQ(ReadAll(path), old);
    {
        // The disk fills part way through the write.
        testsupport::FileSizeLimit limit(1024);
        // Without a working limit the save would succeed and replace the old file, so the test
        // stops here instead of going on.
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(PosTableSave(path.c_str(), &table), -2);
    }
    EXPECT_EQ(ReadAll(path), old);
    // The failed write must also clean up: a temporary left beside keep.PDC would show as a second
    // file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
