// The trace parameter record and TRIG1.INI: CreTrsMem, WriteLtrsTriggInf and
// PutTrsData on real files.
#include "IniFile.h"
#include "Log.h"
#include "TestFolder.h"
#include "TraceParamFields.h"
#include "UnprivilegedUser.h"
#include "Wavetap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace wavetap;
using testsupport::ReadFile;

namespace {

// Bytes 3-6 of a record: the digital trigger's level and edge masks and patterns.
std::array<int, 4> DigitalTriggerBytes(const STraceParam& record) {
    return {record.bytes[3], record.bytes[4], record.bytes[5], record.bytes[6]};
}

// ErrorCode is never reset by the library: give it a known value that is not
// the file's code, through a command block without slots (101).
void SetErrorToBadArgument() {
    STrgCommand command{};
    ASSERT_EQ(MultiInvTraceCommand(&command), 0);
    ASSERT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT);
}

STraceParam Filled(std::uint8_t byte) {
    STraceParam record;
    std::memset(record.bytes, byte, sizeof record.bytes);
    return record;
}

std::string Hex(const STraceParam& record) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : record.bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
        text += ' ';
    }
    return text;
}

// The bits no key covers: byte 0, byte 1 bit 4, byte 2 bits 6-7 and bits
// 2-3 of the four channel function bytes.
STraceParam UnusedBitsOnly(const STraceParam& record) {
    STraceParam out{};
    out.bytes[0] = record.bytes[0];
    out.bytes[1] = record.bytes[1] & 0x10;
    out.bytes[2] = record.bytes[2] & 0xC0;
    for (int byte : {7, 9, 11, 13})
        out.bytes[byte] = record.bytes[byte] & 0x0C;
    return out;
}

struct TraceIniFile : ::testing::Test {
    testsupport::TempProgramFolder program{false};
    std::string folder = program.Path();
    std::string file = folder + "TRIG1.INI";

    void Put(const QByteArray& bytes) const {
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    STraceParam Read(std::uint8_t prefill = 0) const {
        STraceParam record = Filled(prefill);
        EXPECT_EQ(CreTrsMem(folder.c_str(), &record), 1);
        return record;
    }
    std::string Value(const char* section, const char* key) const {
        // Qt's own ini reader, independent of the library's.
        QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
        return settings.value(QString::fromLatin1(section) + "/" + key).toString().toStdString();
    }
    std::string Log() const {
        cindral::FlushLog();
        return ReadFile(program.FilePath(cindral::kLogFileName));
    }
};

} // namespace

// Each key holds its own bits, both ways: a record written and read back
// keeps every field, and the file holds the value the table gives.
TEST_F(TraceIniFile, EveryKeyTravelsWithItsOwnBits) {
    struct Case {
        const char* section;
        const char* key;
        TraceParamField field;
        std::uint32_t value;
        const char* written;
    };
    using namespace trace_field;
    const Case cases[] = {
        {"para1", "trcreal", trcreal, 1, "1"},        {"para1", "smplon", smplon, 1, "1"},
        {"para1", "ch4src", ch4src, 1, "1"},          {"para1", "smpltsel", smpltsel, 9, "9"},
        {"para1", "trgsrc", trgsrc, 2, "2"},          {"para1", "atrgch", atrgch, 3, "3"},
        {"para1", "atrgedg", atrgedg, 1, "1"},        {"ch1set", "lpft1", lpft(1), 15, "15"},
        {"ch1set", "ch1fnc", chfnc(1), 3, "3"},       {"ch3set", "lpft3", lpft(3), 6, "6"},
        {"ch4set", "ch4fnc", chfnc(4), 2, "2"},       {"chsetcn", "ch2sel", chsel(2), 200, "200"},
        {"chsetcn", "ch4sel", chsel(4), 255, "255"},  {"bitsel1", "bsrcp0U", bsrcpU(0), 12, "12"},
        {"bitsel1", "bsrcp1L", bsrcpL(1), 7, "7"},    {"bitsel3", "bsrcp5U", bsrcpU(5), 9, "9"},
        {"bitsel4", "bsrcp7L", bsrcpL(7), 15, "15"},  {"para2", "psttrg", psttrg, 65000, "65000"},
        {"para2", "atrglv", atrglv, 0xFF9C, "65436"}, // -100 as its unsigned 16 bits
    };
    STraceParam record{};
    for (const Case& c : cases)
        SetField(record, c.field, c.value);
    const STraceParam before = record;
    const std::array<std::int16_t, 8> modes{};
    ASSERT_EQ(WriteLtrsTriggInf(0, folder.c_str(), &record, modes.data()), 1);
    EXPECT_EQ(Hex(record), Hex(before)) << "the caller's record is not changed";
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.section, c.key), c.written) << c.key;

    // Read back into a record whose bits are all set: every field takes the
    // file's value, the bits no key covers keep the caller's.
    const STraceParam back = Read(0xFF);
    for (const Case& c : cases)
        EXPECT_EQ(GetField(back, c.field), c.value) << c.key;
    EXPECT_EQ(AnalogTriggerLevel(back), -100);
    EXPECT_EQ(PostTriggerSamples(back), 65000);
    EXPECT_EQ(Hex(UnusedBitsOnly(back)), Hex(UnusedBitsOnly(Filled(0xFF))));
    EXPECT_EQ(back.bytes[0], 0xFF);
    // Keys at 0 in the file clear their bits: lpft2 and the digital keys.
    EXPECT_EQ(GetField(back, lpft(2)), 0u);
    EXPECT_EQ(back.bytes[3], 0);
    EXPECT_EQ(back.bytes[6], 0);
}

// A value fills its own field; the file's names are compared without regard
// to case, CRLF lines are read, and the level word may be given with its sign.
TEST_F(TraceIniFile, ReadValuesFillTheirFields) {
    Put("[PARA1]\r\nSmplTSel=10\r\ntrgsrc=2\r\nsmplon=0\r\ntrcreal=1\r\ntrgandor=1\r\n"
        "[chsetcn]\r\nch1sel=44\r\nch3sel=255\r\n[para2]\r\npsttrg=65535\r\natrglv=-100\r\n"
        "[dtrglv]\r\ndtlmsk3=1\r\ndtlptn7=1\r\n[dtrgedg]\r\ndtemsk0=1\r\ndteptn5=1\r\n");
    SetErrorToBadArgument();
    const STraceParam record = Read();
    EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT) << "no key was refused";
    using namespace trace_field;
    EXPECT_EQ(GetField(record, smpltsel), 10u);
    EXPECT_EQ(GetField(record, trgsrc), 2u);
    EXPECT_EQ(GetField(record, smplon), 0u);
    EXPECT_EQ(GetField(record, trcreal), 1u);
    EXPECT_EQ(GetField(record, trgandor), 1u);
    EXPECT_EQ(record.bytes[2], 0x22);
    EXPECT_EQ(GetField(record, chsel(1)), 44u);
    EXPECT_EQ(GetField(record, chsel(3)), 255u);
    EXPECT_EQ(PostTriggerSamples(record), 65535);
    EXPECT_EQ(AnalogTriggerLevel(record), -100);
    EXPECT_EQ(DigitalTriggerBytes(record), (std::array{0x08, 0x80, 0x01, 0x20}));
}

// A value its field cannot hold would reach the drive masked to another one
// (99 ms codes as 3, 70000 samples as 4464): it is refused with error 104
// and one log line, and the key reads as missing.
TEST_F(TraceIniFile, ValuesThatDoNotFitTheirFieldReadAsMissing) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        TraceParamField field;
    };
    using namespace trace_field;
    const Case cases[] = {
        {"para1", "smpltsel", "99", smpltsel}, {"para1", "smpltsel", "16", smpltsel},
        {"para1", "trgsrc", "4", trgsrc},      {"para1", "smplon", "2", smplon},
        {"para1", "atrgch", "-1", atrgch},     {"ch1set", "ch1fnc", "7", chfnc(1)},
        {"ch2set", "lpft2", "16", lpft(2)},    {"chsetcn", "ch1sel", "300", chsel(1)},
        {"chsetcn", "ch3sel", "-1", chsel(3)}, {"bitsel1", "bsrcp0U", "16", bsrcpU(0)},
        {"para2", "psttrg", "70000", psttrg},  {"para2", "psttrg", "-1", psttrg},
        {"para2", "atrglv", "65536", atrglv},  {"para2", "atrglv", "-32769", atrglv},
        {"dtrglv", "dtlmsk3", "2", dtlmsk(3)},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.key) + "=" + c.value;
        Put(QByteArray("[ch4set]\nlpft4=9\n[") + c.section + "]\n" + c.key + "=" + c.value + "\n");
        SetErrorToBadArgument();
        const STraceParam record = Read();
        EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_TRIG_FILE) << name;
        EXPECT_EQ(GetField(record, c.field), 0u) << name;
        EXPECT_EQ(GetField(record, lpft(4)), 9u) << name << ": a bad key spoils only itself";
        EXPECT_NE(Log().find(file + ": key " + c.key + " does not fit its field"), std::string::npos) << name;
    }
}

// The digital keys come from the modes, not from bytes 3-6; an unknown mode
// repeats the bit before it (zeros before bit 0).
TEST_F(TraceIniFile, DigitalKeysFollowTheModes) {
    STraceParam record = DefaultTraceParam();
    std::memset(record.bytes + 3, 0xFF, 4);
    const std::array<std::int16_t, 8> modes = {9, 1, 7, 2, 3, 4, -1, 0};
    // dtlmsk, dtlptn, dtemsk, dteptn per bit.
    const char* expected[8] = {"0000", "0011", "0011", "0010", "1000", "1100", "1100", "0000"};
    ASSERT_EQ(WriteLtrsTriggInf(1, folder.c_str(), &record, modes.data()), 1);
    for (int bit = 0; bit < 8; ++bit) {
        const std::string i = std::to_string(bit);
        const std::string got =
            Value("dtrglv", ("dtlmsk" + i).c_str()) + Value("dtrglv", ("dtlptn" + i).c_str()) +
            Value("dtrgedg", ("dtemsk" + i).c_str()) + Value("dtrgedg", ("dteptn" + i).c_str());
        EXPECT_EQ(got, expected[bit]) << "bit " << bit;
    }
    // Read back, the modes land in bytes 3-6.
    const STraceParam back = Read();
    EXPECT_EQ(DigitalTriggerBytes(back), (std::array{0x70, 0x60, 0x0E, 0x06}));
}

// A new file holds the sections and keys in the table's order; trgandor is
// never written, yet a file's own trgandor and foreign keys survive a write.
TEST_F(TraceIniFile, WriteKeepsTheTableOrderAndWhatItDoesNotWrite) {
    STraceParam record = DefaultTraceParam();
    record.bytes[2] = 0x20; // trgandor set in the record
    ASSERT_EQ(WriteLtrsTriggInf(0, folder.c_str(), &record, nullptr), 1);
    std::vector<std::string> order;
    for (const QString& line : QString::fromStdString(ReadFile(file)).split('\n', Qt::SkipEmptyParts))
        order.push_back(line.section('=', 0, 0).toStdString());
    std::vector<std::string> expected = {"[para1]", "trcreal", "smplon", "smpltsel",
                                         "trgsrc",  "atrgch",  "atrgedg"};
    expected.insert(expected.begin() + 3, "ch4src");
    expected.push_back("[dtrglv]");
    for (int i = 0; i < 8; ++i)
        for (const char* key : {"dtlmsk", "dtlptn"})
            expected.push_back(key + std::to_string(i));
    expected.push_back("[dtrgedg]");
    for (int i = 0; i < 8; ++i)
        for (const char* key : {"dtemsk", "dteptn"})
            expected.push_back(key + std::to_string(i));
    for (int n = 1; n <= 4; ++n) {
        expected.push_back("[ch" + std::to_string(n) + "set]");
        expected.push_back("lpft" + std::to_string(n));
        expected.push_back("ch" + std::to_string(n) + "fnc");
    }
    expected.insert(expected.end(), {"[chsetcn]", "ch1sel", "ch2sel", "ch3sel", "ch4sel"});
    for (int s = 0; s < 4; ++s) {
        expected.push_back("[bitsel" + std::to_string(s + 1) + "]");
        for (int bit : {2 * s, 2 * s + 1}) {
            expected.push_back("bsrcp" + std::to_string(bit) + "U");
            expected.push_back("bsrcp" + std::to_string(bit) + "L");
        }
    }
    expected.insert(expected.end(), {"[para2]", "psttrg", "atrglv"});
    EXPECT_EQ(order, expected);

    Put("; mine\n[para1]\ntrgandor=1\nsmpltsel=5\n[other]\nkeep=me\n");
    ASSERT_EQ(WriteLtrsTriggInf(0, folder.c_str(), &record, nullptr), 1);
    EXPECT_EQ(Value("para1", "trgandor"), "1");
    EXPECT_EQ(Value("para1", "smpltsel"), "3");
    EXPECT_EQ(Value("other", "keep"), "me");
    EXPECT_NE(ReadFile(file).find("; mine"), std::string::npos);
}

TEST_F(TraceIniFile, AMissingFileReadsAsZerosWithoutAnError) {
    SetErrorToBadArgument();
    const STraceParam record = Read(0xFF);
    EXPECT_EQ(Hex(record), Hex(UnusedBitsOnly(Filled(0xFF))));
    EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

// What cannot be read counts as missing; the read still succeeds, says so
// through the error code and one log line, and never changes the file. A
// write does not replace a file it cannot parse.
TEST_F(TraceIniFile, BadFilesReadAsMissingAndStayUntouched) {
    struct Case {
        const char* name;
        QByteArray content;
        const char* logged;
        bool writable;
    };
    const QByteArray good = "[para1]\nsmpltsel=5\ntrgsrc=1\n";
    const Case cases[] = {
        {"binary", good + QByteArray("\0\x01\x02", 3), "not a text file", false},
        {"oversized", good + QByteArray(1024 * 1024, ';'), "larger than 1 MiB", false},
        // The first bad key in the table's order is named.
        {"word", "[para1]\nsmpltsel=5\ntrgsrc=one\nsmplon=x\n", "key smplon is not a number", true},
        {"trailing", "[para1]\nsmpltsel=5\ntrgsrc=1x\n", "key trgsrc is not a number", true},
        {"signs", "[para1]\nsmpltsel=5\ntrgsrc=+-1\n", "key trgsrc is not a number", true},
        {"empty", "[para1]\nsmpltsel=5\ntrgsrc=\n", "key trgsrc is not a number", true},
        {"huge", "[para1]\nsmpltsel=5\ntrgsrc=99999999999\n", "key trgsrc is not a number", true},
    };
    for (const Case& c : cases) {
        Put(c.content);
        SetErrorToBadArgument();
        const STraceParam record = Read();
        EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_TRIG_FILE) << c.name;
        EXPECT_EQ(GetField(record, trace_field::trgsrc), 0u) << c.name;
        // A bad key spoils only itself.
        EXPECT_EQ(GetField(record, trace_field::smpltsel), c.writable ? 5u : 0u) << c.name;
        EXPECT_NE(Log().find(file + ": " + c.logged), std::string::npos) << c.name;
        EXPECT_EQ(QByteArray::fromStdString(ReadFile(file)), c.content) << c.name;

        STraceParam defaults = DefaultTraceParam();
        EXPECT_EQ(WriteLtrsTriggInf(0, folder.c_str(), &defaults, nullptr), c.writable ? 1 : 0) << c.name;
        if (!c.writable) {
            EXPECT_EQ(QByteArray::fromStdString(ReadFile(file)), c.content) << c.name;
        }
    }
    // A signed value is a number.
    Put("[para1]\nsmpltsel=+5\natrgch=-0\n");
    SetErrorToBadArgument();
    const STraceParam record = Read();
    EXPECT_EQ(getErrStatus(), WAVETAP_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(GetField(record, trace_field::smpltsel), 5u);
    EXPECT_EQ(GetField(record, trace_field::atrgch), 0u);
}

// A folder the user may not write: the write fails and the old file stays.
TEST_F(TraceIniFile, AFailedWriteKeepsTheOldFile) {
    STraceParam record = DefaultTraceParam();
    ASSERT_EQ(WriteLtrsTriggInf(0, folder.c_str(), &record, nullptr), 1);
    const std::string before = ReadFile(file);
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(folder), QFile::ReadOwner | QFile::ExeOwner |
                                                                          QFile::ReadOther |
                                                                          QFile::ExeOther));
    SetField(record, trace_field::smpltsel, 7);
    int written = -1, put = -1;
    {
        testsupport::AsUnprivilegedUser user;
        written = WriteLtrsTriggInf(0, folder.c_str(), &record, nullptr);
        put = PutTrsData("para1", "smpltsel", 8);
    }
    QFile::setPermissions(QString::fromStdString(folder),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(put, 0);
    EXPECT_EQ(ReadFile(file), before);
    QStringList left = QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QString::fromLatin1(cindral::kLogFileName));
    EXPECT_EQ(left, QStringList{"TRIG1.INI"});
}

// PutTrsData writes into the file the last CreTrsMem or WriteLtrsTriggInf named.
TEST_F(TraceIniFile, PutTrsDataWritesIntoTheNamedFile) {
    STraceParam record = DefaultTraceParam();
    ASSERT_EQ(WriteLtrsTriggInf(0, folder.c_str(), &record, nullptr), 1);
    ASSERT_EQ(PutTrsData("para2", "psttrg", 123), 1);
    ASSERT_EQ(PutTrsData("extra", "note", -5), 1);
    EXPECT_EQ(Value("para2", "psttrg"), "123");
    EXPECT_EQ(Value("extra", "note"), "-5");
    EXPECT_EQ(Value("chsetcn", "ch1sel"), "16");
    EXPECT_EQ(PostTriggerSamples(Read()), 123);
    EXPECT_EQ(PutTrsData(nullptr, "psttrg", 1), 0);
    EXPECT_EQ(PutTrsData("para2", nullptr, 1), 0);
}

// The shipped file holds the program's record for a new trace.
TEST_F(TraceIniFile, TheShippedFileHoldsTheDefaults) {
    STraceParam record{};
    const std::string data = QUILLMARK_SOURCE_DIR "/data/";
    ASSERT_EQ(CreTrsMem(data.c_str(), &record), 1);
    EXPECT_EQ(Hex(record), Hex(DefaultTraceParam()));
    // What a write of the defaults gives is what is shipped, key for key.
    record = DefaultTraceParam();
    ASSERT_EQ(WriteLtrsTriggInf(0, folder.c_str(), &record, nullptr), 1);
    const platform::IniSnapshot shipped(data + "TRIG1.INI");
    const platform::IniSnapshot written(file);
    for (const char* section : {"para1", "chsetcn", "para2"})
        for (const char* key :
             {"trcreal", "smplon", "ch4src", "smpltsel", "ch1sel", "ch2sel", "ch3sel", "psttrg"})
            EXPECT_EQ(shipped.value(section, key), written.value(section, key)) << key;
}

TEST_F(TraceIniFile, NullArgumentsFailWithoutTouchingAnything) {
    STraceParam record = DefaultTraceParam();
    EXPECT_EQ(CreTrsMem(nullptr, &record), 0);
    EXPECT_EQ(CreTrsMem(folder.c_str(), nullptr), 0);
    EXPECT_EQ(WriteLtrsTriggInf(0, nullptr, &record, nullptr), 0);
    EXPECT_EQ(WriteLtrsTriggInf(0, folder.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(Hex(record), Hex(DefaultTraceParam()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}
