// New default sets and parameter files: what a set holds after each, the
// round trip through a file, and files that must be refused without any
// change to the set or the file.
#include "FileSizeLimit.h"
#include "FpdBytes.h"
#include "ParaFpdFile.h"
#include "ParaSet.h"
#include "ParaSetFixture.h"
#include "ResultCodes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

using namespace cindral;
using testsupport::TestParaSet;

namespace {

// Makes default sets, saves them and loads them back, and feeds the loader damaged files. NewSet
// fills a record from an installed model, saveParaSet writes it out and loadParaSet reads it into
// another record for comparison. For bad input the tests build a valid file in memory, spoil one
// thing and write the bytes as they are, then compare set and file with snapshots taken before.
// All this happens in a temporary program folder made for each test.
struct ParaSetFile : ::testing::Test {
    testsupport::TempProgramFolder folder;

    // A new default set of series `kind`, the model chosen by `romText` when given.
    static short NewSet(TestParaSet& set, int kind, const std::string& romText = {}) {
        if (!romText.empty()) {
            // The copy stops one byte short of the field, which leaves its last byte for the
            // terminator; a shorter text is padded with zeros.
            std::strncpy(set->romText, romText.c_str(), sizeof set->romText - 1);
            set->romTextSet = 1;
        }
        return loadParaSet(nullptr, nullptr, kind, 1, set.get());
    }
    // Binary mode keeps the bytes as given on platforms that would otherwise translate line ends,
    // and truncation removes what a longer earlier case left.
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

} // namespace

TEST_F(ParaSetFile, NewDefaultSetTakesTheModelOfItsSeries) {
    const struct {
        int kind;
        const char* romText; // the model text taken over beforehand
        int modelCode;
        std::size_t entries;
    } cases[] = {
        {0, "", 1010, 171},                                   // first model of series 0
        {1, "", 49, 110},                                     // QS700 has the lower servo type
        {1, "QS700 servo drive with script engine", 49, 110}, // the named model
        {1, "ROM-0049S210 QS700 servo drive with script engine", 49, 110},
        {0, "QS700 servo drive with script engine", 1010, 171}, // a model of the other series is not taken
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.romText);
        // A new record per case, so that a model text taken over in one case cannot steer the
        // choice in the next.
        TestParaSet set;
        ASSERT_EQ(NewSet(set, c.kind, c.romText), kOk);
        EXPECT_EQ(+set->modelCode, +c.modelCode);
        EXPECT_EQ(+set->setKind, +c.kind);
        EXPECT_EQ(static_cast<std::size_t>(set->entriesInUse), +c.entries);
        EXPECT_EQ(+set->resultCode, kOk);
        EXPECT_EQ(+set.options[0].id, -1) << "the option list holds only its end";
        // The entry just after the last one in use must be blank, so a reader that goes by
        // displayFormat finds the end there.
        EXPECT_EQ(+set->entries[set->entriesInUse].displayFormat, 0) << "no entry past the last";
    }

    TestParaSet unknown;
    const std::string before = unknown.Snapshot();
    // No model belongs to series 7. The refusal must leave the record as it was, not cleared or
    // partly filled.
    EXPECT_EQ(NewSet(unknown, 7), kParaSetUnknownModel);
    EXPECT_EQ(unknown.Snapshot(), before);
}

TEST_F(ParaSetFile, EntriesCarryTheModelDefinition) {
    TestParaSet set;
    ASSERT_EQ(NewSet(set, 1, "QS700 servo drive with script engine"), kOk);
    // The ROM check reads 4 characters after "ROM-" and the 4-digit model code.
    EXPECT_STREQ(set->modelText, "ROM-0049S210 QS700 servo drive with script engine");

    const SPrdPara_Entry* jog = set.Param(1, 41); // -3000.00 .. 3000.00 rpm, default 100.00, format 4
    ASSERT_NE(jog, nullptr);
    EXPECT_STREQ(jog->code, "141");
    EXPECT_EQ(+jog->index, 41);
    EXPECT_STREQ(jog->name, "Jog speed");
    // The low three bits of displayFormat hold the number of decimals, 2 here, in line with the
    // default text "100.00".
    EXPECT_EQ(jog->displayFormat & 7, 2);
    EXPECT_EQ(+jog->valueFormat, 4);
    EXPECT_DOUBLE_EQ(+jog->minimum, -3000.0);
    EXPECT_DOUBLE_EQ(+jog->maximum, 3000.0);
    EXPECT_DOUBLE_EQ(+jog->defaultValue, 100.0);
    EXPECT_DOUBLE_EQ(+jog->value, 100.0);
    EXPECT_STREQ(jog->unit, "rpm");
    EXPECT_STREQ(jog->defaultText, "100.00");
    EXPECT_STREQ(jog->rangeText, "-3000.00 .. 3000.00 rpm");
    EXPECT_EQ(+jog->accessLevel, 0);

    const SPrdPara_Entry* model = set.Param(3, 91);
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->code, "691");
    EXPECT_EQ(+model->notEditable, 1);
    // The change check has to agree with the entry's notEditable mark: P3.91 is refused as
    // read-only, P1.41 is accepted.
    EXPECT_EQ(checkParaChangeable(set.get(), set.EntryNumber(3, 91)), kReadOnly);
    EXPECT_EQ(checkParaChangeable(set.get(), set.EntryNumber(1, 41)), kOk);

    // Entries come in code order, so each code character makes one option group.
    std::string groups;
    // Adds a character whenever it differs from the one before, so codes starting 1, 1, 2 give
    // "12". Entries out of order would repeat a character and make the string longer than the
    // group count.
    for (int i = 0; i < set->entriesInUse; ++i)
        if (groups.empty() || groups.back() != set->entries[i].code[0])
            groups += set->entries[i].code[0];
    EXPECT_EQ(+set->optionGroupCount, static_cast<int>(groups.size()));
}

TEST_F(ParaSetFile, FileKeepsValuesMarksTextsAndLists) {
    TestParaSet set;
    ASSERT_EQ(NewSet(set, 0, "QA200 compact servo drive 200 W"), kOk);
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 41), -1234.56), kOk);
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 13), 0.5), kOk);
    // The mark and the write status are put straight into the record to show that the file carries
    // them for a parameter whose value was not edited.
    set.Param(1, 2)->marked = 1;
    set.Param(1, 3)->writeStatus = kReadOnly;
    // The carriage return and the Chinese text must come back byte for byte, so neither line ends
    // nor encoding may be converted on the way.
    ASSERT_EQ(setComment(set.get(), "Line one\r\n第二行"), kOk);
    std::strcpy(set->setName, "Axis 3");
    std::strcpy(set->title, "Press line");
    std::strcpy(set->stamp, "2024-05-01 - 10:00:00");
    set->optionFlags[1] = 1;
    set->optionFlags[2] = 0;
    set.options[0] = {0, set.EntryNumber(1, 41), "Favourites"};
    set.options[1] = {0, set.EntryNumber(1, 13), "Tuning"};
    // The id -1 ends the option list; the two items before it are the ones expected in the file.
    set.options[2].id = -1;
    const std::string path = folder.FilePath("axis3.FPD");
    ASSERT_EQ(saveParaSet(path.c_str(), nullptr, 0, 1, set.get(), 0, 0, 1, 0), kOk);

    TestParaSet loaded;
    ASSERT_EQ(loadParaSet(path.c_str(), nullptr, 0, 1, loaded.get()), kOk);
    EXPECT_EQ(+loaded->modelCode, 1020);
    EXPECT_EQ(+loaded->entriesInUse, +set->entriesInUse);
    for (int i = 0; i < set->entriesInUse; ++i) {
        const SPrdPara_Entry& a = set->entries[i];
        const SPrdPara_Entry& b = loaded->entries[i];
        // Exact comparison of doubles is right here, because the file holds raw whole numbers:
        // -1234.56 is stored as -123456 and turned back into the same double.
        EXPECT_EQ(+a.value, +b.value) << a.code;
        EXPECT_EQ(+a.changed, +b.changed) << a.code;
        EXPECT_EQ(+a.marked, +b.marked) << a.code;
        EXPECT_EQ(+a.writeStatus, +b.writeStatus) << a.code;
        EXPECT_EQ(+b.referenceValue, +b.value) << "a loaded value is the file's";
    }
    EXPECT_DOUBLE_EQ(+loaded.Param(1, 41)->value, -1234.56);
    EXPECT_EQ(+loaded.Param(1, 41)->changed, 1);
    char comment[kCommentBufferBytes];
    ASSERT_EQ(getComment(loaded.get(), comment), kOk);
    EXPECT_STREQ(comment, "Line one\r\n第二行");
    EXPECT_STREQ(loaded->setName, "Axis 3");
    EXPECT_STREQ(loaded->title, "Press line");
    EXPECT_STREQ(loaded->stamp, "2024-05-01 - 10:00:00");
    EXPECT_EQ(+loaded->optionFlags[1], 1);
    EXPECT_EQ(+loaded->optionFlags[2], 0);
    EXPECT_STREQ(loaded.options[1].text, "Tuning");
    EXPECT_EQ(+loaded.options[1].entry, set.EntryNumber(1, 13));
    EXPECT_EQ(+loaded.options[2].id, -1);

    // Saving the loaded set gives the same file.
    const std::string again = folder.FilePath("again.FPD");
    // Saves the loaded set under a second name. A field that the loader dropped or altered would
    // show up as a difference between the two files, even one that is not checked above.
    ASSERT_EQ(saveParaSet(again.c_str(), nullptr, 0, 1, loaded.get(), 0, 0, 1, 0), kOk);
    EXPECT_EQ(testsupport::ReadFile(again), testsupport::ReadFile(path));
}

TEST_F(ParaSetFile, RefusedFilesChangeNeitherSetNorFile) {
    TestParaSet source;
    ASSERT_EQ(NewSet(source, 0), kOk);
    // One entry is enough for a valid file: P1.41 with raw value 12345, which loads as 123.45. The
    // loader takes the remaining parameters from the model.
    const std::string valid = EncodeFpd([&] {
        FpdContent c;
        c.modelCode = 1010;
        c.entries = {{1, 41, 12345, true, false, 0}};
        return c;
    }());
    // Changes the contents before encoding, so the checksum is right and the refusal must come
    // from what the file says, not from its bytes.
    const auto withContent = [](const std::function<void(FpdContent&)>& change) {
        FpdContent c;
        c.modelCode = 1010;
        c.entries = {{1, 41, 12345, true, false, 0}};
        change(c);
        return EncodeFpd(c);
    };
    const struct {
        const char* what;
        std::string bytes;
        int kind;
        short expected;
    } cases[] = {
        {"empty", "", 0, kParaFileTruncated},
        {"cut short", valid.substr(0, valid.size() - 3), 0, kParaFileTruncated},
        {"cut in the header", valid.substr(0, 20), 0, kParaFileTruncated},
        {"text file", "P1.01=5\n", 0, kParaFileWrongMagic},
        {"too large", valid + std::string(kFpdMaxBytes, '\0'), 0, kParaFileTooLarge},
        {"newer format", testsupport::ResealedFpd([&] {
             auto b = valid;
             // The format version is at offset 8. Resealing afterwards makes the checksum match
             // again, so the loader gets as far as judging the version.
             b[8] = 2;
             return b;
         }()),
         0, kParaFileNewer},
        {"one byte changed",
         [&] {
             auto b = valid;
             // This change is deliberately not resealed; the flipped bit has to be caught by the
             // checksum.
             b[valid.size() - 5] ^= 1;
             return b;
         }(),
         0, kParaFileChecksum},
        {"count far beyond 1500", testsupport::ResealedFpd([&] {
             auto b = valid;
             // The parameter count is at offset 32. With the largest 32-bit value, a size computed
             // from it before the limit is checked could overflow.
             testsupport::PutFpdU32(b, 32, 0xFFFFFFFFu);
             return b;
         }()),
         0, kParaFileBadCount},
        {"count beyond the contents", testsupport::ResealedFpd([&] {
             auto b = valid;
             // 1500 is within the limit on parameters, but the file holds a single entry, so the
             // count has to be compared with the real length as well.
             testsupport::PutFpdU32(b, 32, 1500);
             return b;
         }()),
         0, kParaFileBadCount},
        {"option count beyond the list", testsupport::ResealedFpd([&] {
             auto b = valid;
             // The option count follows at offset 36 and needs its own check.
             testsupport::PutFpdU32(b, 36, 1520);
             return b;
         }()),
         0, kParaFileBadCount},
        {"another series", valid, 1, kParaSetOtherModel},
        {"model not installed", withContent([](FpdContent& c) { c.modelCode = 7777; }), 0,
         kParaSetUnknownModel},
        {"value beyond the range", withContent([](FpdContent& c) { c.entries[0].raw = 300001; }), 0,
         kParaFileDamaged},
        {"parameter the model lacks", withContent([](FpdContent& c) { c.entries[0].number = 98; }), 0,
         kParaFileDamaged},
        {"parameter twice", withContent([](FpdContent& c) { c.entries.push_back(c.entries[0]); }), 0,
         kParaFileDamaged},
    };
    const std::string path = folder.FilePath("bad.FPD");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        const std::string before = source.Snapshot();
        EXPECT_EQ(loadParaSet(path.c_str(), nullptr, c.kind, 1, source.get()), +c.expected);
        // A refused load still records its result code in the set, and the snapshot comparison
        // below has to hold in spite of that.
        EXPECT_EQ(+source->resultCode, +c.expected);
        EXPECT_TRUE(source.Snapshot() == before) << "the set changed";
        // Comparing inside EXPECT_TRUE keeps a failure from printing both byte strings, which for
        // the oversized case would flood the output.
        EXPECT_TRUE(testsupport::ReadFile(path) == c.bytes) << "the file changed";
    }

    // The valid file itself loads.
    WriteBytes(path, valid);
    // The same record that went through the refusals now takes the valid file, so none of them
    // left it unusable.
    ASSERT_EQ(loadParaSet(path.c_str(), nullptr, 0, 1, source.get()), kOk);
    EXPECT_DOUBLE_EQ(+source.Param(1, 41)->value, 123.45);
    EXPECT_EQ(loadParaSet(folder.FilePath("missing.FPD").c_str(), nullptr, 0, 1, source.get()),
              kParaFileUnreadable);
}

TEST_F(ParaSetFile, FailedSaveKeepsTheOldFile) {
    TestParaSet set;
    ASSERT_EQ(NewSet(set, 0), kOk);
    // A folder that cannot exist: its parent is a file.
    folder.WriteFile("plain", "x");
    // Here "plain" is a file, so no folder of that name can be made and the save has to fail
    // before anything is written.
    const std::string impossible = folder.FilePath("plain/set.FPD");
    EXPECT_EQ(saveParaSet(impossible.c_str(), nullptr, 0, 1, set.get(), 0, 0, 1, 0), kParaFileNotSaved);
    EXPECT_EQ(+set->resultCode, kParaFileNotSaved);

    // A disk that fills up: the file size limit stops the write part-way.
    const std::string path = folder.FilePath("set.FPD");
    folder.WriteFile("set.FPD", "the old contents");
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 41), 5.0), kOk);
    short result = 0;
    {
        // The inner block ends the limit before the checks run. 1024 bytes are too few for this
        // set, so the write breaks off part-way and not at the start.
        testsupport::FileSizeLimit full(1024);
        ASSERT_TRUE(full.Active());
        result = saveParaSet(path.c_str(), nullptr, 0, 1, set.get(), 0, 0, 1, 0);
    }
    EXPECT_EQ(result, kParaFileNotSaved);
    // The old contents survive only if the target is left alone until the new file is complete.
    EXPECT_EQ(testsupport::ReadFile(path), "the old contents");
}

TEST_F(ParaSetFile, FilesAreKnownByName) {
    TestParaSet set;
    ASSERT_EQ(NewSet(set, 1, "QS700 servo drive with script engine"), kOk);
    // The lower-case ending is deliberate: the type must be recognised for .fpd as well as .FPD.
    const std::string fpd = folder.FilePath("s.fpd");
    ASSERT_EQ(saveParaSet(fpd.c_str(), nullptr, 1, 1, set.get(), 0, 0, 1, 0), kOk);
    folder.WriteFile("t.PDC", "SERVO,QVR7, Table A,2024-01-01 - 08:00,0,2\r\n");
    folder.WriteFile("u.PDC", "SERVO,QVT4, 0,2024-01-01 - 08:00,1,3\r\n");
    folder.WriteFile("v.PDC", "SERVO,QVT5, 0,2024-01-01 - 08:00,1,3\r\n");
    folder.WriteFile("bad.FPD", "not a parameter file");
    const struct {
        const char* name;
        short result;
        int type;
        int kind; // preset 9
        const char* text;
    } cases[] = {
        {"s.fpd", kOk, 1, 1, "QS700 servo drive w"},
        {"new.FPD", kOk, 1, 9, ""},
        {"t.PDC", kOk, 2, 1, "QVR7"},
        {"u.PDC", kOk, 2, 0, "QVT4"},
        {"v.PDC", kParaFileWrongMagic, 2, 9, ""},
        {"new.PDC", kOk, 2, 9, ""},
        {"notes.txt", -5, 0, 9, ""},
        {"bad.FPD", kParaFileWrongMagic, 1, 9, ""},
    };
    // The files new.FPD and new.PDC are not written. For them the name alone gives the type and
    // the result is kOk, as when a user picks a name to save under, and kind keeps its preset 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int type = 0, kind = 9, extra = 7;
        // Room for 19 characters and the terminator, so the QS700 text is cut to "QS700 servo
        // drive w".
        char text[20] = {};
        EXPECT_EQ(getParaFileInfo(folder.FilePath(c.name).c_str(), &type, &kind, text, &extra), +c.result);
        EXPECT_EQ(type, +c.type);
        EXPECT_EQ(kind, +c.kind);
        EXPECT_STREQ(text, c.text);
    }
}
