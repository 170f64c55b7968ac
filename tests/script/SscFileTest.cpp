/*
 * Checks the script document file: building its byte image, saving, loading, and what is refused.
 * Most tests turn a record into an image, change or cut that image at fixed offsets, and parse it
 * into another record. The layout behind those offsets is a 41-byte header, the text, two zero
 * bytes, then the monitor, name and initial-variable tables of 5604, 2900 and 14004 bytes, so a
 * full file takes 22551 bytes plus the text. Failed loads must leave the record as it was, and
 * failed saves the old file. The last test covers the text codec alone.
 */
#include "SscFile.h"

#include "Cp936Codec.h"
#include "FileSizeLimit.h"
#include "ScriptTextCodec.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

// Copies the bytes because the fields are not aligned: offsets such as 33 and 37 are odd, and
// those after the text move with its length. The caller must keep offset + 4 within the image.
int32_t Int32At(const QByteArray& image, qsizetype offset) {
    int32_t value;
    std::memcpy(&value, image.constData() + offset, sizeof value);
    return value;
}

// data() detaches the array from its copies first, so patching one image leaves the one it was
// copied from unchanged.
void PutInt32(QByteArray& image, qsizetype offset, int32_t value) {
    std::memcpy(image.data() + offset, &value, sizeof value);
}

QByteArray Gbk(const char* utf8) {
    QByteArray bytes;
    EXPECT_TRUE(platform::EncodeCp936(QString::fromUtf8(utf8), bytes)) << utf8;
    return bytes;
}

// Writes no terminator, so the field must hold zeros beforehand, as the entries set with {} do.
// The strict less-than keeps at least one of them after the text.
template <std::size_t N> void PutText(char (&field)[N], const QByteArray& bytes) {
    ASSERT_LT(static_cast<std::size_t>(bytes.size()), N);
    std::memcpy(field, bytes.constData(), bytes.size());
}

// A script that differs from a new one everywhere: options, reserved value,
// Chinese text, and Chinese comments and names in all three tables.
SScriptRecord BusyRecord() {
    SScriptRecord record = NewScriptRecord(false);
    const uint8_t options[] = {1, 0, 1, 1, 0};
    std::memcpy(record.options, options, sizeof options);
    record.reserved = -123456;
    record.text = Gbk("-- 速度控制\r\nlocal v = 0\r\nwhile(1)\r\ndo\r\n    v = v + 1 -- 计数\r\nend\r\n");
    record.monitor.count = 3;
    record.monitor.entries[0] = {0, 1, 12, {}};
    PutText(record.monitor.entries[0].comment, Gbk("速度指令"));
    record.monitor.entries[49] = {49, 4, 0, {}};
    PutText(record.varNames.names[49], Gbk("counter"));
    record.varNames.values[49] = 77;
    record.varNames.results[49] = 0;
    record.initVars.count = 2;
    record.initVars.rows[0] = {0, 3, 5, 0, 1.5f, {}};
    PutText(record.initVars.rows[0].comment, Gbk("初始值"));
    record.initVars.rows[199] = {199, 0, 127, 1, 0.0f, {}};
    return record;
}

// Compares raw bytes, which is stricter than comparing fields: bytes after a name's terminator
// count too, and floats must match bit for bit.
bool SameTables(const SScriptRecord& a, const SScriptRecord& b) {
    return std::memcmp(&a.monitor, &b.monitor, sizeof a.monitor) == 0 &&
           std::memcmp(&a.varNames, &b.varNames, sizeof a.varNames) == 0 &&
           std::memcmp(&a.initVars, &b.initVars, sizeof a.initVars) == 0;
}

class SscFileTest : public ::testing::Test {
protected:
    testsupport::TempProgramFolder folder{false};
    QString Path(const char* name) const { return QString::fromStdString(folder.FilePath(name)); }
    void Write(const QString& path, const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray Read(const QString& path) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

} // namespace

TEST_F(SscFileTest, NewDocumentSavesTheDefaultTextWithEmptyTables) {
    // Both file sizes are the fixed part plus the text: 22551 + 115 = 22666 and 22551 + 89 =
    // 22640.
    const struct {
        bool chinese;
        qsizetype fileSize;
        qsizetype textSize;
        const char* firstLine;
    } cases[] = {{false, 22666, 115, "--Variable definitions "}, {true, 22640, 89, "--变量定义"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chinese);
        const SScriptRecord record = NewScriptRecord(c.chinese);
        const QByteArray image = BuildSscImage(record);
        ASSERT_EQ(image.size(), c.fileSize);
        EXPECT_EQ(image.left(4), QByteArray("CFS "));
        EXPECT_EQ(Int32At(image, 4), 0x00010000);
        EXPECT_EQ(Int32At(image, 8), c.fileSize);
        EXPECT_EQ(image.mid(12, 20), QByteArray(20, '\0'));
        EXPECT_EQ(static_cast<uint8_t>(image[32]), 0x60); // options 0,1,1,0,0 in bits 7..3
        EXPECT_EQ(Int32At(image, 33), 0);
        EXPECT_EQ(Int32At(image, 37), c.textSize);
        const QByteArray text = image.mid(41, c.textSize);
        QString decoded;
        ASSERT_TRUE(platform::DecodeCp936(text, decoded));
        const QStringList lines = decoded.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 16); // 15 lines, each ended by CR LF
        EXPECT_EQ(lines[0], QString::fromUtf8(c.firstLine));
        EXPECT_EQ(lines[9], QStringLiteral("while(1)"));
        EXPECT_EQ(lines[11], QStringLiteral("    "));
        EXPECT_EQ(lines[14], QStringLiteral("end"));
        EXPECT_EQ(decoded.count(u'\n'), 15); // no bare line feeds
        EXPECT_EQ(image.mid(41 + c.textSize, 2), QByteArray(2, '\0'));
        // First monitor entry: slot, type and address -1, empty comment.
        const qsizetype monitor = 43 + c.textSize;
        EXPECT_EQ(Int32At(image, monitor), 0);
        EXPECT_EQ(Int32At(image, monitor + 4), -1);
        EXPECT_EQ(Int32At(image, monitor + 8), -1);
        EXPECT_EQ(Int32At(image, monitor + 12), -1);
        EXPECT_EQ(image[monitor + 16], '\0');
        // Global names: empty, values 0, results -1.
        const qsizetype names = monitor + 5604;
        EXPECT_EQ(image[names], '\0');
        EXPECT_EQ(Int32At(image, names + 2500), 0);
        EXPECT_EQ(Int32At(image, names + 2700 + 4 * 49), -1);
        // Last initial-variable row.
        const qsizetype lastRow = names + 2900 + 4 + 70 * 199;
        EXPECT_EQ(Int32At(image, lastRow), -1);
        EXPECT_EQ(Int32At(image, lastRow + 8), -1);
        EXPECT_EQ(Int32At(image, lastRow + 12), 0);
    }
}

TEST_F(SscFileTest, SaveAndLoadKeepEveryByte) {
    const SScriptRecord saved = BusyRecord();
    const QString path = Path("busy.SSC");
    QString why;
    ASSERT_TRUE(SaveSscFile(path, saved, &why)) << why.toStdString();
    const QByteArray onDisk = Read(path);
    EXPECT_EQ(onDisk, BuildSscImage(saved));
    EXPECT_EQ(static_cast<uint8_t>(onDisk[32]), 0xB0); // 1,0,1,1,0

    // Starts from a new document whose text and options differ from the saved ones, so the matches
    // below must come from the file.
    SScriptRecord loaded = NewScriptRecord(true);
    ASSERT_EQ(LoadSscFile(path, loaded), ESscLoadError::None);
    EXPECT_EQ(loaded.text, saved.text);
    EXPECT_EQ(loaded.reserved, saved.reserved);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(loaded.options), 5),
              QByteArray(reinterpret_cast<const char*>(saved.options), 5));
    EXPECT_TRUE(SameTables(loaded, saved));
    ASSERT_TRUE(SaveSscFile(Path("again.SSC"), loaded));
    EXPECT_EQ(Read(Path("again.SSC")), onDisk);
}

TEST_F(SscFileTest, OlderLayoutsAreChosenByTheirExactLength) {
    const SScriptRecord busy = BusyRecord();
    const QByteArray full = BuildSscImage(busy);
    const qsizetype n = busy.text.size();
    // n + 5647 is 41 + n + 2 + 5604, the end of the monitor table, and the names end 2900 bytes
    // later at n + 8547.
    const QByteArray upToMonitor = full.left(n + 5647);
    const QByteArray names = full.mid(n + 5647, 2900);
    const QByteArray init = full.mid(n + 8547, 14004);
    // Without the text the four layouts take 5647, 8547, 19651 and 22551 bytes. No two are equal,
    // so the length alone tells which tables are present.
    const struct {
        const char* layout;
        QByteArray image;
        bool namesRead;
        bool initRead;
    } cases[] = {
        {"monitor only", upToMonitor, false, false},
        {"monitor and names", upToMonitor + names, true, false},
        {"monitor and initial variables", upToMonitor + init, false, true},
        {"all three", full, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        QByteArray image = c.image;
        // The image was cut or joined, so its length field has to be set anew, or the parse would
        // end in LengthMismatch.
        PutInt32(image, 8, static_cast<int32_t>(image.size()));
        // The document opened into keeps what the file lacks.
        SScriptRecord record = NewScriptRecord(false);
        // These values are neither the defaults nor what the file holds, so a table reset to its
        // defaults is told apart from one left alone.
        record.varNames.values[0] = 4242;
        record.initVars.rows[5].value = 5151;
        const SScriptRecord before = record;
        ASSERT_EQ(ParseSscImage(image, record), ESscLoadError::None);
        EXPECT_EQ(record.text, busy.text);
        EXPECT_EQ(std::memcmp(&record.monitor, &busy.monitor, sizeof busy.monitor), 0);
        EXPECT_EQ(std::memcmp(&record.varNames, c.namesRead ? &busy.varNames : &before.varNames,
                              sizeof busy.varNames),
                  0);
        EXPECT_EQ(std::memcmp(&record.initVars, c.initRead ? &busy.initVars : &before.initVars,
                              sizeof busy.initVars),
                  0);
    }
}

TEST_F(SscFileTest, HostileFilesAreRefusedAndChangeNothing) {
    const SScriptRecord busy = BusyRecord();
    const QByteArray good = BuildSscImage(busy);
    const qsizetype n = busy.text.size();
    // Sets the length field to the true size, so that a cut or extended image is refused for its
    // content or size and not as a LengthMismatch.
    auto withLength = [](QByteArray image) {
        PutInt32(image, 8, static_cast<int32_t>(image.size()));
        return image;
    };
    // The file size stays right, and only the split between text and tables moves. With n - 1 the
    // bytes besides the text come to 22552, with n + 1 to 22550, and neither is a known layout.
    auto withTextLength = [&](int32_t length) {
        QByteArray image = good;
        PutInt32(image, 37, length);
        return image;
    };
    QByteArray badMagic = good;
    badMagic[3] = 'X';
    QByteArray lengthOffByOne = good;
    PutInt32(lengthOffByOne, 8, static_cast<int32_t>(good.size() - 1));
    QByteArray nulInText = good;
    nulInText[41 + 3] = '\0';
    QByteArray notGbk = good;
    notGbk[41 + 2] = static_cast<char>(0x81); // a lead byte before a byte that is no trail byte
    notGbk[41 + 3] = static_cast<char>(0x7F);
    QByteArray loneLeadByte = good;
    loneLeadByte[41 + n - 1] = static_cast<char>(0x81); // a lead byte cut off by the terminator
    QByteArray overBound = withLength(good + QByteArray(kSscMaxFileSize, ' '));

    // The cases also fix which error wins: 40 bytes, one less than the header, give Short although
    // the length field is wrong too.
    const struct {
        const char* what;
        QByteArray image;
        ESscLoadError error;
        int message;
    } cases[] = {
        {"empty", QByteArray(), ESscLoadError::Short, 29062},
        {"shorter than the header", good.left(40), ESscLoadError::Short, 29062},
        {"bad magic", badMagic, ESscLoadError::BadMagic, 29062},
        {"length field one less", lengthOffByOne, ESscLoadError::LengthMismatch, 29063},
        {"cut by one byte", good.left(good.size() - 1), ESscLoadError::LengthMismatch, 29063},
        {"text length negative", withTextLength(-1), ESscLoadError::Damaged, 29064},
        {"text length huge", withTextLength(0x7FFFFFFF), ESscLoadError::Damaged, 29064},
        {"text length one short", withTextLength(static_cast<int32_t>(n - 1)), ESscLoadError::Damaged, 29064},
        {"text length one long", withTextLength(static_cast<int32_t>(n + 1)), ESscLoadError::Damaged, 29064},
        {"a NUL inside the text", nulInText, ESscLoadError::Damaged, 29064},
        {"tables truncated", withLength(good.left(good.size() - 100)), ESscLoadError::Damaged, 29064},
        {"monitor table truncated", withLength(good.left(n + 5000)), ESscLoadError::Damaged, 29064},
        {"header and text only", withLength(good.left(41 + n + 2)), ESscLoadError::Damaged, 29064},
        {"one byte too many", withLength(good + '\0'), ESscLoadError::Damaged, 29064},
        {"text not GBK", notGbk, ESscLoadError::NotGbk, 29064},
        {"text ends inside a character", loneLeadByte, ESscLoadError::NotGbk, 29064},
        {"over the size bound", overBound, ESscLoadError::TooLarge, 29064},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SScriptRecord record = NewScriptRecord(false);
        // 99 differs from the -123456 in the images, so a parse that stored the reserved value
        // before it found the fault would change the image compared below.
        record.reserved = 99;
        const QByteArray before = BuildSscImage(record);
        EXPECT_EQ(ParseSscImage(c.image, record), c.error);
        EXPECT_EQ(SscLoadMessageId(c.error), c.message);
        EXPECT_EQ(BuildSscImage(record), before);
        // The same from a file on disk.
        const QString path = Path("hostile.SSC");
        Write(path, c.image);
        EXPECT_EQ(LoadSscFile(path, record), c.error);
        EXPECT_EQ(BuildSscImage(record), before);
    }
    SScriptRecord record;
    EXPECT_EQ(LoadSscFile(Path("missing.SSC"), record), ESscLoadError::Unreadable);
    EXPECT_EQ(SscLoadMessageId(ESscLoadError::Unreadable), 29061);
    // The version field and the reserved bytes are not checked.
    QByteArray otherVersion = good;
    PutInt32(otherVersion, 4, 0x00020003);
    otherVersion[20] = 'r';
    EXPECT_EQ(ParseSscImage(otherVersion, record), ESscLoadError::None);
    EXPECT_EQ(record.text, busy.text);
}

TEST_F(SscFileTest, FailedSavesKeepTheOldFile) {
    const QByteArray oldBytes = BuildSscImage(NewScriptRecord(false));
    // With 4000 bytes of text the file takes 26551 bytes, more than the 16384 allowed further
    // down. The old file, 22666 bytes, exceeds that as well and is therefore written before the
    // limit starts.
    SScriptRecord bigger = BusyRecord();
    bigger.text = QByteArray(4000, 'x');

    // A folder that cannot be written. Root writes anywhere, so there only
    // a folder whose parent is a plain file stands for it.
    const QString lockedFolder = Path("locked");
    ASSERT_TRUE(QDir().mkpath(lockedFolder));
    const QString locked = lockedFolder + QStringLiteral("/s.SSC");
    Write(locked, oldBytes);
    // The folder loses its write permission, but the file in it does not. Rewriting the file in
    // place would still be possible, so the expected failure depends on the save creating a new
    // file in the folder.
    QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() != 0) {
        QString why;
        EXPECT_FALSE(SaveSscFile(locked, bigger, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(Read(locked), oldBytes);
    }
    // Files in a folder can only be deleted while it is writable, so the permission comes back
    // before the test ends.
    QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Write(Path("plain"), "x");
    EXPECT_FALSE(SaveSscFile(Path("plain") + QStringLiteral("/s.SSC"), bigger));

    // A disk that fills up part-way through the new file.
    const QString path = Path("full.SSC");
    Write(path, oldBytes);
    bool saved = true;
    {
        testsupport::FileSizeLimit full(16 * 1024);
        ASSERT_TRUE(full.Active());
        saved = SaveSscFile(path, bigger);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(path), oldBytes);
    // Hidden files are listed too, so a temporary file left beside the old one under a name
    // containing "full" would be found.
    EXPECT_EQ(
        QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files | QDir::Hidden).filter("full"),
        QStringList{QStringLiteral("full.SSC")});
}

TEST(ScriptTextCodec, ACharacterWithoutAGbkCodeIsNamedByLineAndColumn) {
    QByteArray bytes = "unchanged";
    SScriptTextPosition where;
    const QString text =
        QStringLiteral("-- 中文\r\nprint(1)\r\n  x = \"") + QChar(0x0E01) + QStringLiteral("\"\r\n");
    EXPECT_FALSE(EncodeScriptText(text, bytes, &where));
    EXPECT_EQ(bytes, QByteArray("unchanged"));
    // Lines and columns count from 1. On the third line seven characters stand before the Thai one
    // (two spaces, x, a space, the equals sign, a space and the quote), so the column is 8.
    EXPECT_EQ(where.line, 3);
    EXPECT_EQ(where.column, 8);
    // Beyond the basic plane: the pair is one character, reported at its start.
    EXPECT_FALSE(EncodeScriptText(QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600"), bytes, &where));
    EXPECT_EQ(where.line, 1);
    EXPECT_EQ(where.column, 3);
    ASSERT_TRUE(EncodeScriptText(QStringLiteral("-- 中文\r\n"), bytes, &where));
    QString back;
    ASSERT_TRUE(DecodeScriptText(bytes, back));
    EXPECT_EQ(back, QStringLiteral("-- 中文\r\n"));
}
