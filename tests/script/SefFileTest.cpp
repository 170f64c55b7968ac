// The ".SEF" export file: its records byte by byte, the default name, and a
// write that fails without leaving a cut or destroyed file.
#include "SefFile.h"

#include "FileSizeLimit.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdint>
#include <vector>

namespace {

// CRC-16/MODBUS bit by bit, independent of the program's table-driven one.
uint16_t ReferenceCrc(const QByteArray& bytes) {
    uint16_t crc = 0xFFFF;
    // No input leaves the start value unchanged, so an empty image has the CRC 0xFFFF.
    for (char c : bytes) {
        // A char may be signed. Without the cast a byte such as 0x80 would be sign-extended and
        // flip the high half of the CRC as well.
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

QByteArray Record(const QByteArray& file, int index) {
    return file.mid(static_cast<qsizetype>(index) * kSefRecordSize, kSefRecordSize);
}

uint8_t Byte(const QByteArray& record, int at) {
    return static_cast<uint8_t>(record.at(at));
}

int HighFirst(const QByteArray& record, int at) {
    return Byte(record, at) << 8 | Byte(record, at + 1);
}

// The record as its kind's three bytes and the bytes from 3 on that are set;
// every other byte must be zero.
void ExpectRecord(const QByteArray& record, std::vector<uint8_t> kind,
                  std::vector<std::pair<int, uint8_t>> set, int index) {
    ASSERT_EQ(record.size(), kSefRecordSize) << index;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Byte(record, i), kind[static_cast<std::size_t>(i)]) << "record " << index << " byte " << i;
    for (int i = 3; i < kSefRecordSize; ++i) {
        // A position not listed in set must hold zero, so padding and unused fields are tested
        // without being spelled out. If a position is listed twice, the later value counts.
        uint8_t expected = 0;
        for (const auto& [at, value] : set)
            if (at == i)
                expected = value;
        EXPECT_EQ(Byte(record, i), expected) << "record " << index << " byte " << i;
    }
}

// The step of 7 is odd, so the values go through all 256 bytes before they repeat. Neighbouring
// 28-byte chunks therefore differ, and a chunk written twice shows up.
QByteArray Pattern(int n) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(0x1B + i * 7);
    return bytes;
}

TEST(SefFile, OneHundredBytesOfBytecodeGiveNineteenRecords) {
    const QByteArray image = Pattern(100);
    const QByteArray file = BuildSefRecords(image, false, true);
    // 3 leading records, 4 of data, 1 end record, 3 passes of 3 records and 2 closing ones make
    // 19, and 19 * 64 = 1216.
    ASSERT_EQ(file.size(), 1216);

    for (int i = 0; i < 3; ++i)
        ExpectRecord(Record(file, i), {0x06, 0xC2, 0x02}, {}, i);
    // The offsets are 0, 28, 56 and 84. The last record carries only 16 bytes, and ExpectRecord
    // finds the remaining 12 payload bytes zero.
    for (int i = 0; i < 4; ++i) {
        const QByteArray record = Record(file, 3 + i);
        const int offset = 28 * i;
        EXPECT_EQ(HighFirst(record, 5), offset);
        const int count = std::min(28, 100 - offset);
        EXPECT_EQ(record.mid(7, count), image.mid(offset, count)) << offset;
        std::vector<std::pair<int, uint8_t>> set = {{5, static_cast<uint8_t>(offset >> 8)},
                                                    {6, static_cast<uint8_t>(offset)}};
        for (int b = 0; b < count; ++b)
            set.emplace_back(7 + b, static_cast<uint8_t>(image.at(offset + b)));
        ExpectRecord(record, {0x60, 0xC2, 0x10}, set, 3 + i);
    }
    // The CRC runs over the 100 image bytes alone, not over the 112 bytes that the padded data
    // records carry.
    const uint16_t crc = ReferenceCrc(image);
    ExpectRecord(
        Record(file, 7), {0x22, 0xC2, 0x04},
        {{3, 0x00}, {4, 100}, {5, static_cast<uint8_t>(crc >> 8)}, {6, static_cast<uint8_t>(crc)}, {7, 0x02}},
        7);
    // Each pass names the flash blocks at 0x0000 and 0x1000 and then closes with 0xFFFF, so the
    // passes begin at records 8, 11 and 14.
    for (int pass = 0; pass < 3; ++pass) {
        const int first = 8 + 3 * pass;
        ExpectRecord(Record(file, first), {0x26, 0xC2, 0x02}, {{5, 0x10}}, first);
        ExpectRecord(Record(file, first + 1), {0x26, 0xC2, 0x02}, {{3, 0x10}, {5, 0x10}}, first + 1);
        ExpectRecord(Record(file, first + 2), {0x26, 0xC2, 0x02}, {{3, 0xFF}, {4, 0xFF}}, first + 2);
    }
    ExpectRecord(Record(file, 17), {0x00, 0xC2, 0x02}, {}, 17);
    // This CRC covers the 18 records before the last one and is stored low byte first, the reverse
    // of the image's CRC. The file size follows in the same order: 0xC0, 0x04 is 0x04C0, or 1216.
    const uint16_t fileCrc = ReferenceCrc(file.left(18 * kSefRecordSize));
    ExpectRecord(
        Record(file, 18), {0xFF, 0xFF, 0x04},
        {{3, static_cast<uint8_t>(fileCrc)}, {4, static_cast<uint8_t>(fileCrc >> 8)}, {5, 0xC0}, {6, 0x04}},
        18);
}

TEST(SefFile, ASourceTextEndingOnARecordBoundaryGetsAZeroRecordForItsTerminator) {
    // 56 bytes fill two data records exactly, so the terminating zero needs a third one, whose
    // payload is all zero. The end record still gives the length as 56, without the terminator.
    const QByteArray text(56, 'x');
    const QByteArray file = BuildSefRecords(text, true, false);
    for (int i = 0; i < 3; ++i) {
        const QByteArray record = Record(file, 3 + i);
        EXPECT_EQ(Byte(record, 0), 0x60);
        EXPECT_EQ(HighFirst(record, 5), 28 * i);
        EXPECT_EQ(record.mid(7, 28), i < 2 ? QByteArray(28, 'x') : QByteArray(28, '\0')) << i;
    }
    const QByteArray end = Record(file, 6);
    EXPECT_EQ(Byte(end, 0), 0x22);
    EXPECT_EQ(HighFirst(end, 3), 56);
    EXPECT_EQ(Byte(end, 7), 0x01);
}

TEST(SefFile, TheFlagsAndTheFlashBlocksFollowTheOptionsAndTheLength) {
    // n bytes take n / 28 + 1 data records in whole division, which leaves room for a zero after
    // them: 27 bytes fit in one record, 28 need two. The blocks per pass are n / 4096 + 2, so the
    // step comes at 4096 and not at 4097.
    const struct {
        int n;
        bool endFlag;
        bool bytecode;
        int dataRecords;
        int blocksPerPass;
        uint8_t flags;
    } cases[] = {
        {0, false, false, 1, 2, 0x00},        {3, true, false, 1, 2, 0x01},
        {27, false, true, 1, 2, 0x02},        {28, true, true, 2, 2, 0x03},
        {4095, false, true, 147, 2, 0x02},    {4096, false, true, 147, 3, 0x02},
        {4097, false, true, 147, 3, 0x02},    {8192, false, true, 293, 4, 0x02},
        {65534, false, true, 2341, 17, 0x02},
    };
    for (const auto& c : cases) {
        const QByteArray data = Pattern(c.n);
        const QByteArray file = BuildSefRecords(data, c.endFlag, c.bytecode);
        const int records = 3 + c.dataRecords + 1 + 3 * (c.blocksPerPass + 1) + 2;
        ASSERT_EQ(file.size(), records * kSefRecordSize) << c.n;
        const QByteArray end = Record(file, 3 + c.dataRecords);
        EXPECT_EQ(Byte(end, 0), 0x22) << c.n;
        EXPECT_EQ(HighFirst(end, 3), c.n & 0xFFFF) << c.n;
        EXPECT_EQ(HighFirst(end, 5), ReferenceCrc(data)) << c.n;
        EXPECT_EQ(Byte(end, 7), c.flags) << c.n;
        // The data records hold the data and zeros after them.
        QByteArray carried;
        for (int i = 0; i < c.dataRecords; ++i)
            carried += Record(file, 3 + i).mid(7, 28);
        EXPECT_EQ(carried.left(c.n), data) << c.n;
        EXPECT_EQ(carried.mid(c.n), QByteArray(carried.size() - c.n, '\0')) << c.n;
        int at = 4 + c.dataRecords;
        for (int pass = 0; pass < 3; ++pass) {
            // With 65534 bytes a pass has 17 blocks, and the last start, 4096 * 16 = 65536, wraps
            // to 0 in the 16-bit field.
            for (int k = 0; k < c.blocksPerPass; ++k, ++at)
                EXPECT_EQ(HighFirst(Record(file, at), 3), (4096 * k) & 0xFFFF) << c.n << " pass " << pass;
            EXPECT_EQ(HighFirst(Record(file, at++), 3), 0xFFFF) << c.n;
        }
        const QByteArray last = Record(file, records - 1);
        const uint16_t crc = ReferenceCrc(file.left(file.size() - kSefRecordSize));
        EXPECT_EQ(Byte(last, 3) | Byte(last, 4) << 8, crc) << c.n;
        // The size can need more than two bytes: the 65534-byte case gives 2401 records, or 153664
        // bytes. The top byte is widened before its shift because 24 places could reach an int's
        // sign bit.
        const uint32_t size = Byte(last, 5) | Byte(last, 6) << 8 | Byte(last, 7) << 16 |
                              static_cast<uint32_t>(Byte(last, 8)) << 24;
        EXPECT_EQ(size, static_cast<uint32_t>(file.size())) << c.n;
    }
}

TEST(SefFile, TheDefaultNameDropsTheScriptSuffixAndTheModifiedMarker) {
    // One trailing star goes, then one suffix in all upper or all lower case. A mixed-case suffix
    // stays, as does a star inside the name, and a title of only a star gives an empty name.
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Script1", "Script1"},
        {"Script1*", "Script1"},
        {"motor.SSC", "motor"},
        {"motor.ssc", "motor"},
        {"motor.SSC*", "motor"},
        {"motor.ssc*", "motor"},
        {"motor.Ssc", "motor.Ssc"},
        {"motor.Ssc*", "motor.Ssc"},
        {"a*b", "a*b"},
        {"x.SSC.SSC", "x.SSC"},
        {"", ""},
        {"*", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SefDefaultName(QString::fromUtf8(c.title)), QString::fromUtf8(c.name)) << c.title;
}

struct SefWriteTest : ::testing::Test {
    testsupport::TempProgramFolder folder{false};
    QString Path(const char* name) const { return QString::fromStdString(folder.FilePath(name)); }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SefWriteTest, AWrittenFileHoldsExactlyTheRecords) {
    const QByteArray records = BuildSefRecords(Pattern(100), false, true);
    ASSERT_TRUE(WriteSefFile(Path("out.SEF"), records));
    EXPECT_EQ(Read(Path("out.SEF")), records);
}

// A folder no save can write into, whoever runs the test: its path names a
// file.
TEST_F(SefWriteTest, AnUnwritableFolderWritesNothing) {
    const QString notAFolder = Path("plain");
    ASSERT_TRUE(WriteSefFile(notAFolder, "x"));
    const QString path = notAFolder + QStringLiteral("/out.SEF");
    EXPECT_FALSE(WriteSefFile(path, BuildSefRecords(Pattern(100), false, true)));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Read(notAFolder), "x");
}

TEST_F(SefWriteTest, AFullDiskKeepsTheOldFile) {
    const QString path = Path("old.SEF");
    // 10 bytes make 16 records, or 1024 bytes, already over the limit set below, so this file has
    // to be written first.
    const QByteArray old = BuildSefRecords(Pattern(10), false, true);
    ASSERT_TRUE(WriteSefFile(path, old));
    {
        // The new file would take 158 records, or 10112 bytes, so it cannot be written whole. The
        // limit lasts to the end of the block and is gone before the old file is read.
        testsupport::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WriteSefFile(path, BuildSefRecords(Pattern(4000), false, true)));
    }
    EXPECT_EQ(Read(path), old);
}

} // namespace
