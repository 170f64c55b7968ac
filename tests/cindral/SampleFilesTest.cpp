// The stored sample files of tests/data (see its README.md): each reads as the
// content it was written from, and writing that content anew gives the
// stored bytes, so a change to any format shows here before a user's old
// files stop reading.
#include "ConnectedSetData.h"
#include "ConnectionList.h"
#include "EnglishPack.h"
#include "ParaFpdFile.h"
#include "ParaSet.h"
#include "ParaSetFixture.h"
#include "PosTableData.h"
#include "PosTableFile.h"
#include "ResultCodes.h"
#include "ScriptTextCodec.h"
#include "SefFile.h"
#include "SscFile.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

using namespace cindral;

namespace {

const std::string kDataFolder = QUILLMARK_SOURCE_DIR "/tests/data/";

// --- What each sample holds ---------------------------------------------

// A small set of the QA100 (model 1010): gains raised for a heavier belt,
// two of them not yet written, one marked, one refused by a drive without
// write permission, and a parameter list of the gains.
FpdContent ConveyorSet() {
    FpdContent c;
    c.modelCode = 1010;
    c.setKind = 0;
    c.modelVariant = 1;
    c.optionGroupCount = 2;
    c.title = "Conveyor";
    c.stamp = "2026/12/13 - 08:51:33";
    c.setName = "Line 2 feed";
    c.secondName = "Belt 4";
    c.comment = "Gains raised for the heavier belt.\r\nTried at 1500 r/min.";
    c.optionFlags[0] = 1;
    c.optionFlags[1] = 1;
    c.entries = {{1, 1, 0, false, false, 0},
                 {1, 3, 250, true, false, 0},
                 {1, 10, 750, true, true, 0},
                 {1, 11, 450, false, false, kReadOnly}};
    c.options = {{0, 3, "Gains"}, {0, 4, "Gains"}, {1, 2, "Inertia"}};
    return c;
}

// A pick-and-place table: positions in hundredths, three points enabled
// with their own speeds and codes, the rest as a new table has them.
SPosTableData FeederTable() {
    SPosTableData table = PosTableNewRecord();
    std::strcpy(table.szName, "Feeder");
    std::strcpy(table.szDateTime, "2026/12/13 - 08:51");
    table.nDriveType = 0;
    std::strcpy(table.szComment, "Pick at 1, place at 2, park at 3.\r\nSpeeds for the light gripper.");
    table.nDecimals = 2;
    table.bValue5Milli = 1;
    table.Points[0] = {0, 0, 1, 0, 0, 0x01, 0, 5000, 1200, 100, 100};
    table.Points[1] = {0, 0, 1, 1, 0, 0x02, 125050, 30000, 2500, 50, 50};
    table.Points[2] = {0, 0, 1, 2, 1, 0x8F, -2000, 1000, 65535, 0, 999999};
    return table;
}

QByteArray Gbk(const char* utf8) {
    QByteArray bytes;
    EXPECT_TRUE(EncodeScriptText(QString::fromUtf8(utf8), bytes));
    return bytes;
}

template <std::size_t N> void PutText(char (&field)[N], const QByteArray& text) {
    std::memcpy(field, text.constData(), std::min<std::size_t>(N - 1, static_cast<std::size_t>(text.size())));
}

// A palletising script with a Chinese comment, two watched variables and
// two initial values; downloaded as bytecode with the flash passes.
SScriptRecord PalletiseScript() {
    SScriptRecord record = NewScriptRecord(false);
    record.options[kOptionEndFlag] = 1;
    record.options[kOptionInitVar] = 1;
    record.text = Gbk("-- 码垛: four layers\r\nlocal layer = 0\r\nwhile(1)\r\ndo\r\n"
                      "    layer = (layer + 1) % 4 -- 层\r\nend\r\n");
    record.monitor.entries[0] = {0, 1, 12, {}};
    PutText(record.monitor.entries[0].comment, Gbk("层数"));
    record.monitor.entries[1] = {1, 6, 0, {}};
    PutText(record.monitor.entries[1].comment, Gbk("Belt speed"));
    PutText(record.varNames.names[1], Gbk("beltSpeed"));
    record.initVars.rows[0] = {0, 0, 12, 4, 0.0f, {}};
    PutText(record.initVars.rows[0].comment, Gbk("Layers"));
    record.initVars.rows[1] = {1, 3, 20, 0, 1.25f, {}};
    PutText(record.initVars.rows[1].comment, Gbk("速度"));
    return record;
}

// The script's text exported with the end flag, as Script > Export writes
// it from the source.
constexpr bool kSefEndFlag = true;
constexpr bool kSefBytecode = false;

// Two axes, every drive, an entry kept out of use and a Chinese name; the
// second entry current.
ConnectionList LineConnections() {
    ConnectionList list;
    list.entries[0] = {true, 1, "Axis X"};
    list.entries[1] = {true, 2, "Axis Y"};
    list.entries[4] = {true, kBroadcastStation, "All drives"};
    list.entries[8] = {false, 7, "Spare"};
    list.entries[11] = {true, 12, "进给轴"};
    list.current = 2;
    list.writeToken = 0x5a17c0de00000001ULL;
    return list;
}

// --- The files -------------------------------------------------------------

std::string ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    const QByteArray bytes = file.readAll();
    return bytes.toStdString();
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// --- Reading, each by the program's reader ----------------------------------

void ExpectConveyorSet(const std::string& path) {
    FpdContent read;
    ASSERT_EQ(ReadFpdFile(path, read), 0);
    const FpdContent expected = ConveyorSet();
    EXPECT_EQ(read.modelCode, expected.modelCode);
    EXPECT_EQ(read.setKind, expected.setKind);
    EXPECT_EQ(read.modelVariant, expected.modelVariant);
    EXPECT_EQ(read.optionGroupCount, expected.optionGroupCount);
    EXPECT_EQ(read.romTextSet, expected.romTextSet);
    EXPECT_EQ(read.title, expected.title);
    EXPECT_EQ(read.stamp, expected.stamp);
    EXPECT_EQ(read.setName, expected.setName);
    EXPECT_EQ(read.secondName, expected.secondName);
    EXPECT_EQ(read.romText, expected.romText);
    EXPECT_EQ(read.comment, expected.comment);
    EXPECT_EQ(read.optionFlags, expected.optionFlags);
    ASSERT_EQ(read.entries.size(), expected.entries.size());
    for (std::size_t i = 0; i < expected.entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.entries[i].group, expected.entries[i].group);
        EXPECT_EQ(read.entries[i].number, expected.entries[i].number);
        EXPECT_EQ(read.entries[i].raw, expected.entries[i].raw);
        EXPECT_EQ(read.entries[i].changed, expected.entries[i].changed);
        EXPECT_EQ(read.entries[i].marked, expected.entries[i].marked);
        EXPECT_EQ(read.entries[i].writeStatus, expected.entries[i].writeStatus);
    }
    ASSERT_EQ(read.options.size(), expected.options.size());
    for (std::size_t i = 0; i < expected.options.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.options[i].id, expected.options[i].id);
        EXPECT_EQ(read.options[i].entry, expected.options[i].entry);
        EXPECT_EQ(read.options[i].text, expected.options[i].text);
    }

    // And the editor's load builds a set of the model from it.
    testsupport::TempProgramFolder installed;
    testsupport::TestParaSet set;
    ASSERT_EQ(loadParaSet(path.c_str(), nullptr, 0, 1, set.get()), kOk);
    EXPECT_EQ(+set->modelCode, 1010);
    ASSERT_NE(set.Param(1, 10), nullptr);
    EXPECT_DOUBLE_EQ(+set.Param(1, 10)->value, 75.0);
    EXPECT_NE(+set.Param(1, 10)->changed, 0);
    EXPECT_NE(+set.Param(1, 10)->marked, 0);
    ASSERT_NE(set.Param(1, 11), nullptr);
    EXPECT_EQ(+set.Param(1, 11)->writeStatus, +kReadOnly);
}

void ExpectFeederTable(const std::string& path) {
    SPosTableData read = PosTableNewRecord();
    ASSERT_EQ(PosTableLoad(path.c_str(), 0, 1, &read), 0);
    const SPosTableData expected = FeederTable();
    EXPECT_STREQ(read.szName, expected.szName);
    EXPECT_STREQ(read.szDateTime, expected.szDateTime);
    EXPECT_EQ(read.nDriveType, expected.nDriveType);
    EXPECT_STREQ(read.szComment, expected.szComment);
    EXPECT_EQ(read.nDecimals, expected.nDecimals);
    EXPECT_EQ(read.bValue5Milli, expected.bValue5Milli);
    for (int n = 0; n < kPosTablePoints; ++n) {
        EXPECT_EQ(read.Points[n].bModified, expected.Points[n].bModified) << n;
        for (int column = 1; column <= 9; ++column)
            EXPECT_EQ(PosTableGetField(n, column, &read), PosTableGetField(n, column, &expected))
                << "point " << n << " column " << column;
    }
}

void ExpectPalletiseScript(const std::string& path) {
    SScriptRecord read;
    read.text = "not read";
    ASSERT_EQ(LoadSscFile(QString::fromStdString(path), read), ESscLoadError::None);
    const SScriptRecord expected = PalletiseScript();
    for (int i = 0; i < kScriptOptionCount; ++i)
        EXPECT_EQ(read.options[i], expected.options[i]) << "option " << i;
    EXPECT_EQ(read.reserved, expected.reserved);
    EXPECT_EQ(read.text, expected.text);
    EXPECT_EQ(std::memcmp(&read.monitor, &expected.monitor, sizeof read.monitor), 0);
    EXPECT_EQ(std::memcmp(&read.varNames, &expected.varNames, sizeof read.varNames), 0);
    EXPECT_EQ(std::memcmp(&read.initVars, &expected.initVars, sizeof read.initVars), 0);
}

// The program writes ".SEF" files and never reads one: the records are read
// here by their documented layout (docs/sef-format.md), as another tool does.
void ExpectPalletiseExport(const std::string& path) {
    const QByteArray file = QByteArray::fromStdString(ReadBytes(path));
    ASSERT_EQ(file.size() % kSefRecordSize, 0);
    const auto byte = [&](int record, int at) {
        return static_cast<unsigned char>(file.at(record * kSefRecordSize + at));
    };
    const auto kind = [&](int record) {
        return byte(record, 0) << 16 | byte(record, 1) << 8 | byte(record, 2);
    };
    const int records = static_cast<int>(file.size() / kSefRecordSize);
    int r = 0;
    for (; r < 3; ++r)
        EXPECT_EQ(kind(r), 0x06C202) << r;
    QByteArray data;
    for (; r < records && kind(r) == 0x60C210; ++r) {
        EXPECT_EQ(byte(r, 5) << 8 | byte(r, 6), data.size()) << r;
        data.append(file.mid(r * kSefRecordSize + 7, 28));
    }
    ASSERT_LT(r, records);
    ASSERT_EQ(kind(r), 0x22C204);
    const int n = byte(r, 3) << 8 | byte(r, 4);
    const int flags = byte(r, 7);
    const QByteArray exported = PalletiseScript().text;
    EXPECT_EQ(data.left(n), exported);
    EXPECT_EQ(data.mid(n), QByteArray(data.size() - n, '\0')) << "the text's terminator and padding";
    EXPECT_EQ(flags & 1, kSefEndFlag ? 1 : 0);
    EXPECT_EQ(flags >> 1 & 1, kSefBytecode ? 1 : 0);
    ++r;
    for (int pass = 0; pass < 3; ++pass) {
        for (int block = 0; r < records && !(byte(r, 3) == 0xFF && byte(r, 4) == 0xFF); ++block, ++r) {
            EXPECT_EQ(kind(r), 0x26C202) << r;
            EXPECT_EQ(byte(r, 3) << 8 | byte(r, 4), 4096 * block) << r;
        }
        ASSERT_LT(r, records);
        EXPECT_EQ(kind(r), 0x26C202) << "end of pass " << pass;
        ++r;
    }
    ASSERT_EQ(r + 2, records);
    EXPECT_EQ(kind(r), 0x00C202);
    EXPECT_EQ(kind(r + 1), 0xFFFF04);
    const int size = byte(r + 1, 5) | byte(r + 1, 6) << 8 | byte(r + 1, 7) << 16 | byte(r + 1, 8) << 24;
    EXPECT_EQ(size, file.size());
}

void ExpectLineConnections(const std::string& path) {
    ConnectionList read;
    std::string error;
    ASSERT_TRUE(ParseConnectionList(ReadBytes(path), read, &error)) << error;
    const ConnectionList expected = LineConnections();
    EXPECT_EQ(read.entries, expected.entries);
    EXPECT_EQ(read.current, expected.current);
    EXPECT_EQ(read.writeToken, expected.writeToken);

    // As a window's table reads it.
    CConnectedSetData table;
    ASSERT_EQ(table.readData(path.c_str()), 0);
    EXPECT_EQ(table.getConnectionNo(), 2);
    EXPECT_EQ(table.getConnectionKNo(), 2);
    stConnectedSet record{};
    ASSERT_EQ(table.getInformation(12, &record), 0);
    EXPECT_EQ(record.inUse, 1);
    EXPECT_EQ(record.station, 12);
    EXPECT_STREQ(record.name, "进给轴");
}

// --- Writing, each by the program's writer ----------------------------------

// Writes the sample's content to `path` as the program saves it; false when
// the writer failed.
bool WriteConveyorSet(const std::string& path) {
    return WriteFpdFile(path, ConveyorSet()) == 0;
}
// Its caption line is string 27002 as the program shows it in English.
bool WriteFeederTable(const std::string& path) {
    testsupport::EnglishPack pack;
    const SPosTableData table = FeederTable();
    return PosTableSave(path.c_str(), &table) == 0;
}
bool WritePalletiseScript(const std::string& path) {
    return SaveSscFile(QString::fromStdString(path), PalletiseScript());
}
bool WritePalletiseExport(const std::string& path) {
    return WriteSefFile(QString::fromStdString(path),
                        BuildSefRecords(PalletiseScript().text, kSefEndFlag, kSefBytecode));
}
// The list's save draws a fresh write token; the sample keeps its own, so
// its text is written by the same formatting the save uses.
bool WriteLineConnections(const std::string& path) {
    return WriteBytes(path, FormatConnectionList(LineConnections()));
}

struct SampleFile {
    const char* name; // in tests/data
    std::function<void(const std::string& path)> expectContent;
    std::function<bool(const std::string& path)> write;
};

const SampleFile kSamples[] = {
    {"Conveyor.FPD", ExpectConveyorSet, WriteConveyorSet},
    {"Feeder.PDC", ExpectFeederTable, WriteFeederTable},
    {"Palletise.SSC", ExpectPalletiseScript, WritePalletiseScript},
    {"Palletise.SEF", ExpectPalletiseExport, WritePalletiseExport},
    {"Tandel.CST", ExpectLineConnections, WriteLineConnections},
};

class StoredSample : public ::testing::TestWithParam<SampleFile> {};

TEST_P(StoredSample, ReadsAsTheContentItWasWrittenFrom) {
    GetParam().expectContent(kDataFolder + GetParam().name);
}

TEST_P(StoredSample, WritingItsContentAnewGivesTheStoredBytes) {
    testsupport::TempProgramFolder folder(false);
    const std::string path = folder.FilePath(GetParam().name);
    ASSERT_TRUE(GetParam().write(path));
    const std::string stored = ReadBytes(kDataFolder + GetParam().name);
    const std::string written = ReadBytes(path);
    ASSERT_FALSE(stored.empty());
    ASSERT_EQ(written.size(), stored.size()) << "the format's size changed";
    std::size_t first = 0;
    while (first < stored.size() && written[first] == stored[first])
        ++first;
    EXPECT_EQ(first, stored.size()) << "the bytes differ from offset " << first;
}

// Writes the samples into tests/data from their content: run it once after
// a deliberate change of a format (--gtest_also_run_disabled_tests), and
// commit the new bytes with the change.
TEST_P(StoredSample, DISABLED_WriteTheSampleAnew) {
    ASSERT_TRUE(GetParam().write(kDataFolder + GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, StoredSample, ::testing::ValuesIn(kSamples), [](const auto& row) {
    std::string name = row.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

} // namespace
