// The alarm page's GUI-free pieces: a record's texts in English and Chinese,
// the alarm names by family, and the CSV export's bytes and its saving.
#include "AlarmHistoryCsv.h"
#include "AlarmHistoryRecord.h"
#include "AlarmNames.h"

#include "EnglishPack.h"
#include "FileSizeLimit.h"
#include "LanguagePack.h"
#include "TestEnvironment.h"
#include "UnprivilegedUser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A pack of the language `tag` ("ENG" or "CHS") in which the status texts
// 15000.. say their own ids, and the export header is a line of its own.
class IdPack {
public:
    // Writes a translation source into the temporary folder, compiles it with lrelease, loads the
    // result and makes it the program's pack. Failures here are EXPECTs, since a constructor
    // cannot use ASSERT, so the test body still runs afterwards.
    IdPack(const char* tag, const char* header) {
        QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS>"
                                    "<TS version=\"2.1\"><context><name>ids</name>");
        auto add = [&ts](const QString& id, const QString& text) {
            // Escaping keeps the XML well formed. The carriage return needs its own character
            // reference, because an XML parser turns a plain CR LF into LF and the header's line
            // end would be lost.
            ts += QStringLiteral(
                      "<message id=\"%1\"><source>%2</source><translation>%2</translation></message>")
                      .arg(id, text.toHtmlEscaped().replace(QLatin1Char('\r'), QStringLiteral("&#13;")));
        };
        // Two packs built with the same header differ in this tag alone, so a Chinese text in a
        // result has to come from the tested code's own language choice.
        add(QStringLiteral("65000"), QString::fromLatin1(tag));
        add(QStringLiteral("10819"), QString::fromUtf8(header));
        // State texts start at 15000 and mode texts at 15003. Status 0x0302 has 2 in bits 0..1 and
        // 3 in bits 8..11, giving ids 15002 and 15006; mode 15 gives the last id, 15018.
        for (int id = 15000; id <= 15018; ++id)
            add(QString::number(id), QStringLiteral("id %1").arg(id));
        ts += QStringLiteral("</context></TS>");
        const QString source = m_dir.filePath(QStringLiteral("pack.ts"));
        const QString qm = m_dir.filePath(QStringLiteral("pack.qm"));
        QFile file(source);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ts.toUtf8());
        // Closed before lrelease starts, so the buffered text is in the file by the time the other
        // process reads it.
        file.close();
        // QM_LRELEASE has to be a string literal defined by the build. The -idbased option makes
        // the messages found by id and not by source text.
        EXPECT_EQ(QProcess::execute(QStringLiteral(QM_LRELEASE),
                                    {QStringLiteral("-idbased"), QStringLiteral("-silent"), source,
                                     QStringLiteral("-qm"), qm}),
                  0);
        EXPECT_TRUE(m_pack.load(qm));
        platform::setResourcePack(&m_pack);
    }
    // Runs before the members are destroyed, so the program's pointer to m_pack is cleared while
    // m_pack still exists. It puts back no pack at all, not an earlier one, so two of these must
    // not overlap.
    ~IdPack() { platform::setResourcePack(nullptr); }
    // The program holds a pointer to this object's own m_pack; a copy's destructor would clear it
    // while the first object is still in use.
    IdPack(const IdPack&) = delete;
    IdPack& operator=(const IdPack&) = delete;

private:
    QTemporaryDir m_dir;
    QTranslator m_pack;
};

// A record's 32 bytes from its words, little-endian.
struct Words {
    // The tables below fill this by position, so the order of the members is the order of the
    // words in the record. The numbers in unused4 and unused30 are their byte offsets.
    std::uint16_t code = 0, hours = 0, unused4 = 0, time = 0;
    std::array<std::int16_t, 7> values{};
    std::uint16_t value8 = 0, high = 0, low = 0, status = 0, unused30 = 0;
};

std::array<std::uint8_t, 32> BytesOf(const Words& w) {
    std::array<std::uint8_t, 32> bytes{};
    // Low byte first: the time word 0x8005 at offset 6 becomes 05 in byte 6 and 80 in byte 7.
    auto put = [&bytes](int offset, std::uint16_t v) {
        bytes[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put(0, w.code);
    put(2, w.hours);
    put(4, w.unused4);
    put(6, w.time);
    // The seven signed values lie at offsets 8 to 20. The cast keeps their two's complement bits,
    // so -8192 is stored as 0xE000.
    for (int i = 0; i < 7; ++i)
        put(8 + 2 * i, static_cast<std::uint16_t>(w.values[static_cast<std::size_t>(i)]));
    put(22, w.value8);
    put(24, w.high);
    put(26, w.low);
    put(28, w.status);
    put(30, w.unused30);
    return bytes;
}

// Goes through FromBytes and does not fill the record directly, so the text and CSV tests use the
// same decoding as the program.
SAlarmHistoryRec RecordOf(const Words& w) {
    return SAlarmHistoryRec::FromBytes(BytesOf(w).data());
}

struct RecordCase {
    Words words;
    // hours, time, state, mode, values 1..8, count, in English and Chinese
    const char* english[13];
    const char* chinese[13];
};

// Values 1 to 3 scale 8192 to 2000, values 4 to 6 scale 4096 to 150, value 7 scales 512 to 275,
// and value 8 stays as it is. The expected numbers fit adding 0.5 and cutting the fraction off
// towards zero: 3 gives 0.73 and so 1, while -8192 gives -1999.5 and so -1999. The count is signed
// with the high word first: 1 and 2 make 65538.
const RecordCase kRecordCases[] = {
    // The unit of the time word by bit 15; scalings at their full scales.
    {{3, 1234, 0, 0x8005, {8192, -8192, 1, 4096, -4096, 1, 512}, 7, 1, 2, 0x0302, 0},
     {"1234 h", "5 h", "id 15002", "id 15006", "2000", "-1999", "0", "150", "-149", "0", "275", "7", "65538"},
     {"1234小时", "5小时", "id 15002", "id 15006", "2000", "-1999", "0", "150", "-149", "0", "275", "7",
      "65538"}},
    {{0, 0, 0xFFFF, 0x0005, {3, 5, -7, 27, 28, -42, -512}, 0xFFFF, 0xFFFF, 0xFFFF, 0x0F03, 0xFFFF},
     {"0 h", "5 s", "id 15003", "id 15018", "1", "1", "-1", "1", "1", "-1", "-274", "65535", "-1"},
     {"0小时", "5秒", "id 15003", "id 15018", "1", "1", "-1", "1", "1", "-1", "-274", "65535", "-1"}},
    // Extremes: the 15-bit time, the largest hours, the most negative values
    // and count; status bits outside 0..1 and 8..11 ignored.
    {{64, 0xFFFF, 0, 0xFFFF, {-32768, 32767, 2, -32768, 32767, 14, 32767}, 0, 0x8000, 0, 0xF0FC, 0},
     {"65535 h", "32767 h", "id 15000", "id 15003", "-7999", "8000", "0", "-1199", "1200", "1", "17599", "0",
      "-2147483648"},
     {"65535小时", "32767小时", "id 15000", "id 15003", "-7999", "8000", "0", "-1199", "1200", "1", "17599",
      "0", "-2147483648"}},
};

void ExpectRecordTexts(bool chinese) {
    IdPack pack(chinese ? "CHS" : "ENG", "");
    for (const RecordCase& c : kRecordCases) {
        const auto fields = AlarmRecordFields(RecordOf(c.words), 101);
        const char* const* expected = chinese ? c.chinese : c.english;
        // Column i of the table is checked against field kFieldHours + i, so the 13 fields from
        // the hours to the count must stay together and in this order. Fields before kFieldHours
        // are not looked at here.
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(fields[static_cast<std::size_t>(kFieldHours + i)].toStdString(), expected[i])
                << "code " << c.words.code << " field " << kFieldHours + i << (chinese ? " (Chinese)" : "");
    }
}

} // namespace

TEST(AlarmHistoryRecord, DecodesEveryWordLittleEndian) {
    std::array<std::uint8_t, 32> bytes{};
    // All 32 bytes differ, so a word read from a wrong offset or with its bytes swapped shows:
    // bytes 0 and 1 hold 1 and 2, and the first word must be 0x0201.
    for (int i = 0; i < 32; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    const SAlarmHistoryRec r = SAlarmHistoryRec::FromBytes(bytes.data());
    EXPECT_EQ(r.alarmCode, 0x0201);
    EXPECT_EQ(r.hours, 0x0403);
    EXPECT_EQ(r.unused4, 0x0605);
    EXPECT_EQ(r.time, 0x0807);
    // Value i starts at byte 8 + 2i, which holds 2i + 9: the first one has the bytes 09 and 0A and
    // reads 0x0A09.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(r.values[static_cast<std::size_t>(i)], (2 * i + 10) << 8 | (2 * i + 9))
            << "value " << i + 1;
    EXPECT_EQ(r.value8, 0x1817);
    EXPECT_EQ(r.countHigh, 0x1A19);
    EXPECT_EQ(r.countLow, 0x1C1B);
    EXPECT_EQ(r.status, 0x1E1D);
    EXPECT_EQ(r.unused30, 0x201F);
}

TEST(AlarmHistoryRecord, TextsInEnglish) {
    ExpectRecordTexts(false);
}

TEST(AlarmHistoryRecord, TextsInChinese) {
    ExpectRecordTexts(true);
}

namespace {

// A null `library` means that the exact library text is not checked for this row, just that it
// begins with "AL".
struct NameCase {
    int modelCode;
    int code;
    const char* english;
    const char* chinese;
    const char* library;
};

// Model codes 101 (family 0), 175 (family 1: EtherCAT), 185 (family 2: CANopen).
const NameCase kNameCases[] = {
    {101, 0, "No Alarm", "无报警", "AL00 No alarm"},
    {175, 9, "Memery error", "存储器错误", nullptr},
    {101, 10, "Undefined", "输入缺相", "AL10 A phase of the main supply is missing"},
    {175, 10, "Undefined", "输入缺相", nullptr},
    {185, 10, "Undefined", "输入缺相", nullptr},
    {101, 30, "Undefined", "全闭环偏差超出", "AL30 Deviation between motor and load encoder too large"},
    {175, 30, "Undefined", "未定义", "AL30 Reserved (not used by this drive family)"},
    {185, 30, "Undefined", "未定义", nullptr},
    {101, 31, "Undefined", "端子报警", nullptr},
    {175, 31, "Undefined", "端子报警", "AL31 External alarm input is active"},
    {185, 31, "Undefined", "未定义", "AL31 Reserved (not used by this drive family)"},
    {175, 37, "Divation overflow", "偏差超出", nullptr},
    {101, 50, "Undefined", "未定义", "AL50 Reserved (not used by this drive family)"},
    {175, 50, "Ecat lost link", "ECAT断线", "AL50 Network link lost"},
    {185, 50, "Object Initialization error", "对象字典初始化异常", nullptr},
    {4970, 57, "Esm change error", "动作中ESM跳转异常", nullptr},
    {4980, 57, "Undefined", "未定义", nullptr},
    {4980, 56, "Heartbeat receive timeout", "心跳接收超时", nullptr},
    {175, 59, "Esc access error", "ESC访问错误", nullptr},
    {175, 60, "Undefined", "未定义", nullptr},
    {101, 63, "Undefined", "未定义", nullptr},
    // Above the tables and the library: no name in either place.
    {101, 64, "Undefined", "未定义", "--"},
    {175, 200, "Undefined", "未定义", "--"},
    {185, 255, "Undefined", "未定义", "--"},
};

void ExpectNames(bool chinese) {
    IdPack pack(chinese ? "CHS" : "ENG", "");
    for (const NameCase& c : kNameCases) {
        const AlarmNames names = LookupAlarmNames(c.modelCode, c.code);
        EXPECT_EQ(names.builtIn.toStdString(), chinese ? c.chinese : c.english)
            << "model " << c.modelCode << " code " << c.code;
        // A code the library has no entry for must spell out "--" in the table, since the looser
        // check on the "AL" prefix would fail for it.
        if (c.library)
            EXPECT_EQ(names.library.toStdString(), c.library)
                << "model " << c.modelCode << " code " << c.code;
        else
            EXPECT_TRUE(names.library.startsWith(QStringLiteral("AL"))) << names.library.toStdString();
    }
}

} // namespace

TEST(AlarmNames, ByFamilyInEnglish) {
    ExpectNames(false);
}

TEST(AlarmNames, ByFamilyInChinese) {
    ExpectNames(true);
}

// Every entry of every table that the list above does not name is
// "Undefined", and the named entries are where the tables put them.
TEST(AlarmNames, EveryOtherEntryIsUndefined) {
    int named[3] = {};
    // Counted by the Chinese names, because the English ones leave gaps: code 10 is "Undefined" in
    // English but has a name in Chinese, and it has to count as named.
    for (int family = 0; family < 3; ++family)
        for (int code = 0; code < kAlarmNameCodes; ++code)
            if (BuiltInAlarmName(family, code, true) != QStringLiteral("未定义"))
                ++named[family];
    // 32 shared entries (code 10 among them), plus 30 and 31 / 31 and 48..59 / 48..56.
    EXPECT_EQ(named[0], 34);
    // The three sums are 32 + 2 = 34, 32 + 1 + 12 = 45 and 32 + 9 = 41.
    EXPECT_EQ(named[1], 45);
    EXPECT_EQ(named[2], 41);
    // Family 3 and code -1 lie just outside the tables; the lookup must answer them with the
    // undefined name and not index past an end.
    EXPECT_EQ(BuiltInAlarmName(3, 1, false), QStringLiteral("Undefined"));
    EXPECT_EQ(BuiltInAlarmName(0, -1, true), QStringLiteral("未定义"));
}

namespace {

// The header as the shipped string has it: ending in its own line end.
constexpr const char* kHeader = "No.,Name,Text\r\n";

std::array<SAlarmHistoryRec, kAlarmHistoryRecords> TwoRecords() {
    // The braces zero all records, so the 18 that are not set below come out as the lines of
    // ZeroLines.
    std::array<SAlarmHistoryRec, kAlarmHistoryRecords> records{};
    records[0] = RecordOf({50, 12, 0, 0x8003, {8192, 0, 0, 4096, 0, 0, 512}, 9, 1, 2, 0x0101, 0});
    // Code 200 is above both name sources, giving "Undefined" and "--". The time 0x0010 has bit 15
    // clear and reads 16 s, and the two count words 0xFFFF make -1.
    records[1] = RecordOf({200, 7, 0, 0x0010, {}, 0, 0xFFFF, 0xFFFF, 0, 0});
    return records;
}

// Builds the lines from number `from` up to and including the last record. The name is a
// parameter, but the units are fixed as "h" and "s", so the result fits the English export alone.
std::string ZeroLines(int from, const char* name) {
    std::string lines;
    for (int n = from; n <= kAlarmHistoryRecords; ++n)
        lines +=
            std::to_string(n) + "," + name + ",AL00 No alarm,0 h,0 s,id 15000,id 15003,0,0,0,0,0,0,0,0,0\r\n";
    return lines;
}

} // namespace

TEST(AlarmHistoryCsv, GoldenBytesInEnglish) {
    IdPack pack("ENG", kHeader);
    const std::string expected = std::string("No.,Name,Text\r\n") +
                                 "1,Ecat lost link,AL50 Network link lost,12 h,3 h,id 15001,id 15004,"
                                 "2000,0,0,150,0,0,275,9,65538\r\n"
                                 "2,Undefined,--,7 h,16 s,id 15000,id 15003,0,0,0,0,0,0,0,0,-1\r\n" +
                                 ZeroLines(3, "No Alarm");
    // Model 4975 names code 50 "Ecat lost link", just as model 175 does in the table of names.
    EXPECT_EQ(AlarmHistoryCsvBytes(platform::resString(10819), TwoRecords(), 4975), expected);
}

TEST(AlarmHistoryCsv, GoldenBytesInChineseAreUtf8) {
    IdPack pack("CHS", kHeader);
    // The Chinese texts are written as UTF-8 bytes, so the expected file does not depend on how
    // the source is encoded. A hex escape swallows hex digits that follow it, so the next
    // character must not be 0-9 or A-F.
    const std::string expected =
        std::string("No.,Name,Text\r\n") +
        "1,ECAT\xE6\x96\xAD\xE7\xBA\xBF,AL50 Network link lost,12\xE5\xB0\x8F\xE6\x97\xB6,"
        "3\xE5\xB0\x8F\xE6\x97\xB6,id 15001,id 15004,2000,0,0,150,0,0,275,9,65538\r\n"
        "2,\xE6\x9C\xAA\xE5\xAE\x9A\xE4\xB9\x89,--,7\xE5\xB0\x8F\xE6\x97\xB6,16\xE7\xA7\x92,"
        "id 15000,id 15003,0,0,0,0,0,0,0,0,-1\r\n";
    // Compares the header and the first two records, which hold the texts that differ by language;
    // the lines after them are left out.
    const std::string bytes = AlarmHistoryCsvBytes(platform::resString(10819), TwoRecords(), 4975);
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
}

// Before any read the holder's records are zero: 20 lines of code 0.
TEST(AlarmHistoryCsv, ZeroRecordsBeforeAnyRead) {
    IdPack pack("ENG", "");
    EXPECT_EQ(AlarmHistoryCsvBytes(QString(), {}, 0), ZeroLines(1, "No Alarm"));
}

// The header goes out as it stands, whatever its line ends.
TEST(AlarmHistoryCsv, HeaderAsItStands) {
    IdPack pack("ENG", "");
    const std::string bytes = AlarmHistoryCsvBytes(QStringLiteral("a\rb\nc"), {}, 0);
    // The header "a\rb\nc" has five characters and no line end of its own, so "1," of the first
    // record follows it directly: nothing is added or converted.
    EXPECT_EQ(bytes.substr(0, 7), "a\rb\nc1,");
}

// The shipped header is one line ended by CR LF, so the file has 21 lines
// each ended by CR LF and no other line break.
TEST(AlarmHistoryCsv, ShippedHeaderIsOneCrLfLine) {
    // The real English pack and not an IdPack, since the shipped header string itself is being
    // checked.
    const testsupport::EnglishPack pack;
    const std::string bytes = AlarmHistoryCsvBytes(platform::resString(10819), {}, 0);
    int crlf = 0;
    for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2)
        ++crlf;
    // One header line and 20 records. CR, LF and the pair all occurring 21 times leaves no room
    // for a lone CR or LF.
    EXPECT_EQ(crlf, 21);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 21);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 21);
    EXPECT_EQ(bytes.substr(0, 4), "No.,");
}

namespace {

// `path` is built from `dir`, so `dir` must stay declared before it. `fresh` is 4096 bytes long so
// that it exceeds the size limit one of the tests sets.
struct CsvSave : ::testing::Test {
    QTemporaryDir dir;
    std::string path = dir.filePath(QStringLiteral("history.csv")).toStdString();
    const std::string old = "old contents\r\n";
    const std::string fresh = std::string(4096, 'x');

    // Puts the old file in place with the function under test, so the tests start with a target
    // that already exists and has known contents.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(SaveAlarmHistoryCsv(path, old), AlarmCsvSaveResult::kSaved);
    }
    // Gives the folder its write permission back, without which the temporary folder could not
    // delete the files in it. It runs after a failed ASSERT too.
    void TearDown() override { ::chmod(dir.path().toLocal8Bit().constData(), 0700); }
    // No file beside the target but the target itself.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST_F(CsvSave, ReplacesTheOldFile) {
    EXPECT_EQ(SaveAlarmHistoryCsv(path, fresh), AlarmCsvSaveResult::kSaved);
    EXPECT_EQ(testsupport::ReadFile(path), fresh);
    // One name in a list that includes hidden files shows that no helper file was left behind.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("history.csv")});
}

TEST_F(CsvSave, ReadOnlyFolderIsAnOpenFailureAndKeepsTheOldFile) {
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0555), 0);
    {
        // Permission bits do not stop root, so the save has to run as another user for the
        // read-only folder to matter. The block ends that before the file is read back.
        const testsupport::AsUnprivilegedUser user;
        EXPECT_EQ(SaveAlarmHistoryCsv(path, fresh), AlarmCsvSaveResult::kNotOpened);
    }
    EXPECT_EQ(testsupport::ReadFile(path), old);
}

TEST_F(CsvSave, FailingWriteIsASaveFailureAndKeepsTheOldFile) {
    {
        // The file can still be opened, but its 4096 bytes pass the limit of 1024, so the failure
        // comes while writing: kNotSaved, not kNotOpened. SetUp wrote the old file before the
        // limit applied.
        const testsupport::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(SaveAlarmHistoryCsv(path, fresh), AlarmCsvSaveResult::kNotSaved);
    }
    EXPECT_EQ(testsupport::ReadFile(path), old);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("history.csv")});
}
