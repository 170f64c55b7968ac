// SPLOTER.SIT on real files: what a load makes of missing, short, damaged and
// hostile files, and saves that never create the file and never leave half
// of one.
#include "TraceConfigFile.h"
#include "FileSizeLimit.h"
#include "TestFolder.h"
#include "TraceConfigDefaults.h"
#include "TraceParamFields.h"
#include "UnprivilegedUser.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

using testsupport::ReadFile;
using testsupport::TempProgramFolder;

namespace {

// Runs loads and saves of the configuration file in temporary folders and compares records by
// their encoded bytes, so that no field is left out. Load and Save wrap the two functions under
// test and collect the result and the message ids in order. A load is expected to create a missing
// file from the defaults, or to repair and write back a record out of range, before it applies the
// trace parameters and real-time mode to the live record and copies that to the edit record. What
// is on disk can therefore differ from what is in memory, and the tests check the two separately.
// A save must either replace the whole file or leave the old one as it was.
std::string AsText(const TraceConfigBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string FileOf(const STraceConfig& record) {
    return AsText(EncodeTraceConfig(record));
}

STraceConfig RecordOfFile(const std::string& text) {
    TraceConfigBytes bytes{};
    // A wrong size is reported but does not stop the helper, so the copy below is held to the
    // shorter length and the rest stays zero.
    EXPECT_EQ(text.size(), kTraceConfigBytes);
    std::memcpy(bytes.data(), text.data(), std::min(text.size(), bytes.size()));
    return DecodeTraceConfig(bytes);
}

// A record a person set up: two analog channels and one digital one on
// connection entry 5, with names, a trigger and a display set-up.
STraceConfig UserRecord() {
    // All values are in range, so the record loads without a repair until a test damages it.
    // Names, position and trigger level differ from zero so that a repair which wiped them would
    // show.
    STraceConfig r;
    r.AnalogCount = 2;
    r.DigitalCount = 1;
    r.ChannelKind = {1, 1, 2, 0, 0, 0, 0, 0};
    r.SourceIndex = {4, 7, 3, 0, 0, 0, 0, 0};
    r.DigitalBlock = {0, 0, 2, 0, 0, 0, 0, 0};
    r.TriggerOn[1] = 1;
    r.TriggerEdge = {0, 2, 0, 0, 0, 0, 0, 0};
    r.TriggerLevel[1] = 40;
    r.TriggerLevelPhys[1] = 1.25F;
    r.SamplingIndex = 5;
    r.PostTrigger = 250;
    r.TimeDivIndex = 7;
    r.GainIndex = {3, 4, 0, 0, 0, 0, 0, 0};
    r.Offset = {100, 300, 500, 0, 0, 0, 0, 0};
    r.Position[0] = 500;
    // The lengths given to memcpy count the terminating NUL: 11 letters and one more.
    std::memcpy(r.ChannelName[0].data(), "Motor speed", 12);
    std::memcpy(r.ChannelName[2].data(), "Servo ready", 12);
    std::memcpy(r.ChannelAux[0].data(), "No. 5[ A1] Axis", 16);
    r.ConversionBase = 1500;
    r.ConnectionNo.fill(5);
    // Connection entries count from 1, with 0 for none, so entry 5 is flagged at index 4.
    r.ConnectionUsed[4] = 1;
    r.DriveType.fill(2);
    r.CaptureMode = kCaptureRealTime;
    return r;
}

// TRIG1.INI as the library read it: sampling code 6 (10 ms), 300 samples
// after the trigger.
STraceParam UserParam() {
    STraceParam param = wavetap::DefaultTraceParam();
    // Both values differ from the defaults' 3 and 0, so a test can tell whether the parameters
    // were kept or reset.
    wavetap::SetField(param, wavetap::trace_field::smpltsel, 6);
    wavetap::SetField(param, wavetap::trace_field::psttrg, 300);
    return param;
}

struct Loaded {
    // Neither of the two results a load gives, so a result that was never assigned cannot pass for
    // one.
    int result = -1;
    std::vector<unsigned> messages;
    STraceConfig live;
    STraceConfig edit;
    STraceParam param;
};

// A load as the view runs it, with records that hold something beforehand,
// so that a record the load leaves alone, or zeroes, shows.
Loaded Load(const std::string& folder, STraceParam param = UserParam()) {
    Loaded loaded;
    // Two different marks, neither a count that a load could accept or set, tell an untouched
    // record from a zeroed one and live from edit.
    loaded.live.AnalogCount = 77;
    loaded.edit.AnalogCount = 66;
    // The load changes this copy; the caller's own stays as it was and can be compared with it.
    loaded.param = param;
    loaded.result = LoadTraceConfigFile(folder, loaded.live, loaded.edit, loaded.param,
                                        [&](unsigned id) { loaded.messages.push_back(id); });
    return loaded;
}

// The record with what every load sets from TRIG1.INI and the capture mode.
STraceConfig AsLoaded(STraceConfig record, std::int16_t samplingIndex = 3, std::int16_t postTrigger = 300) {
    // The defaults of this helper match UserParam: sampling code 6 gives index 3, and 300 is its
    // post-trigger value.
    record.CaptureMode = kCaptureRealTime;
    record.SamplingIndex = samplingIndex;
    record.PostTrigger = postTrigger;
    return record;
}

using Messages = std::vector<unsigned>;

// Runs `act` in the folder made read-only, as a user without rights (root
// would pass over the mode), and makes the folder writable again.
template <typename Act> auto InReadOnlyFolder(const TempProgramFolder& folder, Act act) {
    // Mode 0555 still lets everyone list the folder and open files in it, but no file can be
    // created, renamed or removed there.
    EXPECT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
    // Called on the spot so that `user` is gone before the mode is set back, which takes the
    // rights of the folder's owner. `act` has to return a value, since the result is kept across
    // the second chmod.
    auto result = [&] {
        testsupport::AsUnprivilegedUser user;
        return act();
    }();
    EXPECT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    return result;
}

TEST(TraceConfigLoad, AGoodFileLoadsAsItIsAndTheWorkingCopyFollows) {
    TempProgramFolder folder(false);
    folder.WriteFile(kTraceConfigFileName, FileOf(UserRecord()));
    const Loaded loaded = Load(folder.Path());
    EXPECT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.messages, Messages{});
    EXPECT_EQ(EncodeTraceConfig(loaded.live), EncodeTraceConfig(AsLoaded(UserRecord())));
    EXPECT_EQ(EncodeTraceConfig(loaded.edit), EncodeTraceConfig(loaded.live));
    // The live record now has sampling index 3 and post-trigger 300 where the file has 5 and 250.
    // A load without a repair must not write these back.
    EXPECT_EQ(ReadFile(folder.FilePath(kTraceConfigFileName)), FileOf(UserRecord()));
}

TEST(TraceConfigLoad, AMissingFileIsCreatedWithTheDefaultsAndResetsTheTraceParameters) {
    TempProgramFolder folder(false);
    STraceParam param;
    // A pattern in all bytes, so that any byte the reset leaves out is found by the comparison
    // with the defaults.
    std::memset(param.bytes, 0x55, sizeof param.bytes);
    const Loaded loaded = Load(folder.Path(), param);
    EXPECT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.messages, Messages{});

    const std::string file = ReadFile(folder.FilePath(kTraceConfigFileName));
    ASSERT_EQ(file.size(), kTraceConfigBytes);
    const STraceConfig stored = RecordOfFile(file);
    EXPECT_EQ(stored.AnalogCount, 3);
    EXPECT_EQ(stored.DigitalCount, 0);
    // The parentheses around the array keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ(stored.ChannelKind, (std::array<std::int16_t, 8>{1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(stored.SourceIndex, (std::array<std::uint8_t, 8>{16, 18, 8, 0, 0, 0, 0, 0}));
    EXPECT_EQ(stored.Offset, (std::array<std::int16_t, 8>{20, 203, 396, 0, 0, 0, 0, 0}));
    EXPECT_EQ(stored.GainIndex, (std::array<std::int16_t, 8>{1, 1, 1, 0, 0, 0, 0, 0}));
    // The file is written before the trace parameters are applied: it keeps the defaults' 99,
    // while the live record ends with the 0 from the reset parameters.
    EXPECT_EQ(stored.PostTrigger, 99);
    EXPECT_EQ(stored.TimeDivIndex, 2);
    EXPECT_EQ(stored.ConnectionNo, (std::array<std::int16_t, 8>{1, 1, 1, 1, 1, 1, 1, 1}));

    const STraceParam defaults = wavetap::DefaultTraceParam();
    EXPECT_EQ(0, std::memcmp(loaded.param.bytes, defaults.bytes, sizeof defaults.bytes));
    // The defaults' sampling code 3 is 1 ms; their post-trigger word is 0.
    EXPECT_EQ(EncodeTraceConfig(loaded.live), EncodeTraceConfig(AsLoaded(stored, 0, 0)));
    EXPECT_EQ(EncodeTraceConfig(loaded.edit), EncodeTraceConfig(loaded.live));
}

struct DamageCase {
    const char* name;
    std::function<void(STraceConfig&)> damage;
    bool repaired; // 14179, defaults over the record, written back
};

std::vector<DamageCase> DamageCases() {
    // The rows stand on both sides of each limit: up to 4 analog channels and 8 in total, kinds 0
    // to 2, connection entries 0 to 32, drive types 0 to 8. A digital count of -1 beside 4 analog
    // adds up to 3, so a check of the sum alone would let it through. Trigger levels need only be
    // finite.
    return {
        {"4 analog and 4 digital pass",
         [](STraceConfig& r) {
             r.AnalogCount = 4, r.DigitalCount = 4;
             r.ChannelKind = {1, 1, 1, 1, 2, 2, 2, 2};
         },
         false},
        {"5 analog", [](STraceConfig& r) { r.AnalogCount = 5; }, true},
        {"9 digital", [](STraceConfig& r) { r.AnalogCount = 0, r.DigitalCount = 9; }, true},
        {"3 analog and 6 digital", [](STraceConfig& r) { r.AnalogCount = 3, r.DigitalCount = 6; }, true},
        {"a negative analog count", [](STraceConfig& r) { r.AnalogCount = -1; }, true},
        {"a negative digital count beside 4 analog",
         [](STraceConfig& r) { r.AnalogCount = 4, r.DigitalCount = -1; }, true},
        {"a channel kind of 3 in slot 7", [](STraceConfig& r) { r.ChannelKind[6] = 3; }, true},
        {"a negative channel kind", [](STraceConfig& r) { r.ChannelKind[0] = -1; }, true},
        {"connection entry 33", [](STraceConfig& r) { r.ConnectionNo[3] = 33; }, true},
        {"a negative connection entry", [](STraceConfig& r) { r.ConnectionNo[7] = -1; }, true},
        {"connection entry 0 (none in use) passes", [](STraceConfig& r) { r.ConnectionNo.fill(0); }, false},
        {"connection entry 32 passes", [](STraceConfig& r) { r.ConnectionNo[0] = 32; }, false},
        {"drive type 9", [](STraceConfig& r) { r.DriveType[7] = 9; }, true},
        {"a negative drive type", [](STraceConfig& r) { r.DriveType[0] = -1; }, true},
        {"drive type 8 passes", [](STraceConfig& r) { r.DriveType.fill(8); }, false},
        {"a triggered capture mode passes", [](STraceConfig& r) { r.CaptureMode = kCaptureTriggered; },
         false},
        {"a trigger level of infinity", [](STraceConfig& r) { r.TriggerLevelPhys[0] = INFINITY; }, true},
        {"a trigger level that is no number", [](STraceConfig& r) { r.TriggerLevelPhys[3] = NAN; }, true},
        {"a trigger level of 1e30 passes, held when sent",
         [](STraceConfig& r) { r.TriggerLevelPhys[2] = 1e30F; }, false},
    };
}

TEST(TraceConfigLoad, ARecordOutOfRangeGetsTheDefaultsOverItAndIsWrittenBack) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because a repair rewrites the file.
        TempProgramFolder folder(false);
        STraceConfig onDisk = UserRecord();
        c.damage(onDisk);
        folder.WriteFile(kTraceConfigFileName, FileOf(onDisk));

        const Loaded loaded = Load(folder.Path());
        EXPECT_EQ(loaded.result, 1);
        EXPECT_TRUE(TraceConfigInRange(loaded.live));
        // Whatever the file held, a view starts in real-time mode.
        EXPECT_EQ(loaded.live.CaptureMode, kCaptureRealTime);
        EXPECT_EQ(EncodeTraceConfig(loaded.edit), EncodeTraceConfig(loaded.live));
        const std::string file = ReadFile(folder.FilePath(kTraceConfigFileName));
        // A record in range must cause no message and no write, whatever the load then changes in
        // memory.
        if (!c.repaired) {
            EXPECT_EQ(loaded.messages, Messages{});
            EXPECT_EQ(EncodeTraceConfig(loaded.live), EncodeTraceConfig(AsLoaded(onDisk)));
            EXPECT_EQ(file, FileOf(onDisk));
            continue;
        }
        EXPECT_EQ(loaded.messages, Messages{kMsgTraceConfigRepaired});
        // The defaults' fields are set; what they do not name is kept.
        EXPECT_EQ(loaded.live.AnalogCount, 3);
        EXPECT_EQ(loaded.live.DigitalCount, 0);
        EXPECT_EQ(loaded.live.ConnectionNo, (std::array<std::int16_t, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(loaded.live.DriveType, (std::array<std::int16_t, 8>{}));
        EXPECT_EQ(TraceConfigText(loaded.live.ChannelName[0]), "Motor speed");
        EXPECT_EQ(loaded.live.Position[0], 500);
        EXPECT_EQ(loaded.live.TriggerLevelPhys[1], 1.25F);
        // The file holds the repaired record, with the mode it had.
        ASSERT_EQ(file.size(), kTraceConfigBytes);
        // Works back from the live record to what was written: the repair is saved before the load
        // sets the mode, the sampling index and the post-trigger value, so these three are put
        // back to their state at that moment.
        STraceConfig expectedFile = loaded.live;
        expectedFile.CaptureMode = onDisk.CaptureMode;
        expectedFile.SamplingIndex = 0; // the defaults'; the load then takes it from TRIG1.INI
        expectedFile.PostTrigger = 99;
        EXPECT_EQ(file, FileOf(expectedFile));
    }
}

TEST(TraceConfigLoad, AShortFileLeavesTheRestOfTheRecordZero) {
    // An empty file is not a missing one: it gives a zero record, not the defaults, and no
    // message. 100 bytes end between two elements of TriggerEdge, and the last length cuts off
    // just the 4 bytes of CaptureMode.
    for (const std::size_t length : {std::size_t{0}, std::size_t{100}, kTraceConfigBytes - 4}) {
        SCOPED_TRACE(length);
        TempProgramFolder folder(false);
        folder.WriteFile(kTraceConfigFileName, FileOf(UserRecord()).substr(0, length));
        const Loaded loaded = Load(folder.Path());
        EXPECT_EQ(loaded.result, 1);
        EXPECT_EQ(loaded.messages, Messages{});
        // The expected record is the file's part over zeros, so nothing of the 77 that the live
        // record held before may remain.
        TraceConfigBytes expected{};
        std::memcpy(expected.data(), FileOf(UserRecord()).data(), length);
        EXPECT_EQ(EncodeTraceConfig(loaded.live), EncodeTraceConfig(AsLoaded(DecodeTraceConfig(expected))));
    }
}

TEST(TraceConfigLoad, ALongerFileLoadsItsFirstRecord) {
    TempProgramFolder folder(false);
    // The tail is not zero, so reading past the first record or taking the file's end instead of
    // its start would change the result.
    folder.WriteFile(kTraceConfigFileName, FileOf(UserRecord()) + std::string(5000, '\x7F'));
    const Loaded loaded = Load(folder.Path());
    EXPECT_EQ(loaded.messages, Messages{});
    EXPECT_EQ(EncodeTraceConfig(loaded.live), EncodeTraceConfig(AsLoaded(UserRecord())));
}

TEST(TraceConfigLoad, TextsWithoutANulEndInOneInsideTheirField) {
    TempProgramFolder folder(false);
    STraceConfig onDisk = UserRecord();
    // No NUL anywhere in the field. The load gives up the last character for one, so 20, 60 and 65
    // bytes read as 19, 59 and 64 characters. This does not count as damage, hence no message.
    onDisk.TriggerLevelText.fill('t');
    onDisk.ChannelName[7].fill('n');
    onDisk.ChannelAux[3].fill('a');
    folder.WriteFile(kTraceConfigFileName, FileOf(onDisk));
    const Loaded loaded = Load(folder.Path());
    EXPECT_EQ(loaded.messages, Messages{});
    EXPECT_EQ(TraceConfigText(loaded.live.TriggerLevelText), std::string(19, 't'));
    EXPECT_EQ(TraceConfigText(loaded.live.ChannelName[7]), std::string(59, 'n'));
    EXPECT_EQ(TraceConfigText(loaded.live.ChannelAux[3]), std::string(64, 'a'));
    // The edit record is copied after the texts are terminated, so it must have the NUL as well.
    EXPECT_EQ(TraceConfigText(loaded.edit.ChannelAux[3]), std::string(64, 'a'));
}

// The sampling index follows TRIG1.INI's time code; a code without a period
// (the file missing reads as 0) is put right to 10 ms in both records.
TEST(TraceConfigLoad, TheSamplingIndexAndPostTriggerComeFromTheTraceParameters) {
    // The time code given, the sampling index it must lead to, and the code the parameters must
    // hold afterwards.
    struct Row {
        std::uint32_t code;
        std::int16_t index;
        std::uint32_t codeAfter;
    };
    // Codes 3 to 10 map to index code - 3, so 10 gives 7. The codes 0 and 2 below and 11 and 15
    // above have no period and become code 6, index 3.
    for (const Row row : {Row{3, 0, 3}, Row{6, 3, 6}, Row{10, 7, 10}, Row{0, 3, 6}, Row{2, 3, 6},
                          Row{11, 3, 6}, Row{15, 3, 6}}) {
        SCOPED_TRACE(row.code);
        TempProgramFolder folder(false);
        folder.WriteFile(kTraceConfigFileName, FileOf(UserRecord()));
        STraceParam param = UserParam();
        wavetap::SetField(param, wavetap::trace_field::smpltsel, row.code);
        // The word is taken over as a signed 16-bit value: 0xFFFE reads as -2, with no limit
        // applied on loading.
        wavetap::SetField(param, wavetap::trace_field::psttrg, 0xFFFE);
        // A copy with only the sampling code changed. Comparing all bytes then shows that the load
        // corrected nothing else, the post-trigger word included.
        STraceParam expectedParam = param;
        wavetap::SetField(expectedParam, wavetap::trace_field::smpltsel, row.codeAfter);

        const Loaded loaded = Load(folder.Path(), param);
        EXPECT_EQ(loaded.live.SamplingIndex, row.index);
        EXPECT_EQ(loaded.edit.SamplingIndex, row.index);
        EXPECT_EQ(loaded.live.PostTrigger, -2);
        EXPECT_EQ(0, std::memcmp(loaded.param.bytes, expectedParam.bytes, sizeof param.bytes));
    }
}

TEST(TraceConfigLoad, WithoutAProgramFolderNothingIsTouched) {
    const Loaded loaded = Load("");
    // Result 0 without a message: an empty folder name is no error to report, but no record was
    // loaded either.
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.messages, Messages{});
    EXPECT_EQ(loaded.live.AnalogCount, 77);
    EXPECT_EQ(loaded.edit.AnalogCount, 66);
}

TEST(TraceConfigLoad, AFileThatCanBeNeitherReadNorCreatedLeavesTheRecordZero) {
    {
        SCOPED_TRACE("missing in a read-only folder");
        TempProgramFolder folder(false);
        const Loaded loaded = InReadOnlyFolder(folder, [&] { return Load(folder.Path()); });
        EXPECT_EQ(loaded.result, 0);
        EXPECT_EQ(loaded.messages, Messages{kMsgTraceConfigUnreadable});
        // The live record is zeroed before the file is read, while the edit record is copied only
        // after a load that worked and so keeps its 66.
        EXPECT_EQ(EncodeTraceConfig(loaded.live), TraceConfigBytes{});
        EXPECT_EQ(loaded.edit.AnalogCount, 66);
        EXPECT_TRUE(QDir(QString::fromStdString(folder.Path())).isEmpty());
    }
    {
        SCOPED_TRACE("a file nobody may read");
        TempProgramFolder folder(false);
        folder.WriteFile(kTraceConfigFileName, FileOf(UserRecord()));
        // The folder open to all, so that only the file itself refuses.
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
        // Mode 0 shuts out the owner too, but not root, so the load has to run as the other user.
        ASSERT_EQ(::chmod(folder.FilePath(kTraceConfigFileName).c_str(), 0), 0);
        // Declared outside the inner block so that the checks run after the change of user has
        // ended.
        Loaded loaded;
        {
            testsupport::AsUnprivilegedUser user;
            loaded = Load(folder.Path());
        }
        EXPECT_EQ(loaded.result, 0);
        EXPECT_EQ(loaded.messages, Messages{kMsgTraceConfigUnreadable});
        EXPECT_EQ(EncodeTraceConfig(loaded.live), TraceConfigBytes{});
    }
    {
        SCOPED_TRACE("a folder by the file's name");
        TempProgramFolder folder(false);
        // The name exists but can be neither read as a file nor created as one, which holds for
        // root as well.
        ASSERT_TRUE(QDir(QString::fromStdString(folder.Path())).mkdir(kTraceConfigFileName));
        const Loaded loaded = Load(folder.Path());
        EXPECT_EQ(loaded.result, 0);
        EXPECT_EQ(loaded.messages, Messages{kMsgTraceConfigUnreadable});
        EXPECT_EQ(EncodeTraceConfig(loaded.live), TraceConfigBytes{});
    }
}

TEST(TraceConfigLoad, ARepairThatCannotBeWrittenBackIsReportedAndTheLoadGoesOn) {
    TempProgramFolder folder(false);
    STraceConfig onDisk = UserRecord();
    onDisk.AnalogCount = 5;
    folder.WriteFile(kTraceConfigFileName, FileOf(onDisk));
    const Loaded loaded = InReadOnlyFolder(folder, [&] { return Load(folder.Path()); });
    EXPECT_EQ(loaded.result, 1);
    // The order counts: the repair is announced before the failed write. The result stays 1
    // because the repaired record in memory can be used.
    EXPECT_EQ(loaded.messages, (Messages{kMsgTraceConfigRepaired, kMsgTraceConfigNotSaved}));
    EXPECT_EQ(loaded.live.AnalogCount, 3);
    // The file still has its 5 analog channels, so the next load would find and repair it again.
    EXPECT_EQ(ReadFile(folder.FilePath(kTraceConfigFileName)), FileOf(onDisk));
}

struct Saved {
    // As in Loaded, a value that no save returns.
    int result = -1;
    std::vector<unsigned> messages;
};

Saved Save(const std::string& folder, const STraceConfig& record) {
    Saved saved;
    saved.result = SaveTraceConfigFile(folder, record, [&](unsigned id) { saved.messages.push_back(id); });
    return saved;
}

TEST(TraceConfigSave, ReplacesTheFileWithTheRecordsBytes) {
    TempProgramFolder folder(false);
    // Longer than a record, so old bytes left behind the new ones would show.
    folder.WriteFile(kTraceConfigFileName, std::string(3000, 'x'));
    STraceConfig record = UserRecord();
    // A save stores the mode as it is given; setting real-time mode is up to the load.
    record.CaptureMode = kCaptureTriggered;
    const Saved saved = Save(folder.Path(), record);
    EXPECT_EQ(saved.result, 1);
    EXPECT_EQ(saved.messages, Messages{});
    EXPECT_EQ(ReadFile(folder.FilePath(kTraceConfigFileName)), FileOf(record));
}

TEST(TraceConfigSave, NeverCreatesTheFile) {
    TempProgramFolder folder(false);
    const Saved saved = Save(folder.Path(), UserRecord());
    // Unlike a load, a save needs the file to be there already; in an empty folder it fails with a
    // message and leaves the folder empty.
    EXPECT_EQ(saved.result, 0);
    EXPECT_EQ(saved.messages, Messages{kMsgTraceConfigNotSaved});
    EXPECT_TRUE(QDir(QString::fromStdString(folder.Path())).isEmpty());
}

TEST(TraceConfigSave, WithoutAProgramFolderReportsSuccessAndWritesNothing) {
    const Saved saved = Save("", UserRecord());
    // The opposite of a load, which returns 0 for an empty folder name.
    EXPECT_EQ(saved.result, 1);
    EXPECT_EQ(saved.messages, Messages{});
}

TEST(TraceConfigSave, AFailedSaveKeepsTheOldFileWhole) {
    TempProgramFolder folder(false);
    STraceConfig old = UserRecord();
    folder.WriteFile(kTraceConfigFileName, FileOf(old));
    STraceConfig changed = old;
    // One changed field is enough for any written part of the new record to differ from the old
    // file.
    changed.AnalogCount = 1;
    {
        SCOPED_TRACE("read-only folder");
        const Saved saved = InReadOnlyFolder(folder, [&] { return Save(folder.Path(), changed); });
        EXPECT_EQ(saved.result, 0);
        EXPECT_EQ(saved.messages, Messages{kMsgTraceConfigNotSaved});
        EXPECT_EQ(ReadFile(folder.FilePath(kTraceConfigFileName)), FileOf(old));
    }
    {
        // Write-protected by its owner: refused even where root could write it.
        SCOPED_TRACE("write-protected file");
        const std::string file = folder.FilePath(kTraceConfigFileName);
        // The mode bits alone would not stop root, nor a replacement by renaming, so the save
        // itself has to respect them.
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        const Saved saved = Save(folder.Path(), changed);
        EXPECT_EQ(saved.result, 0);
        EXPECT_EQ(saved.messages, Messages{kMsgTraceConfigNotSaved});
        EXPECT_EQ(ReadFile(file), FileOf(old));
        // Writable again, so that the next block fails because of the size limit and not the mode.
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
    {
        SCOPED_TRACE("disk full part way");
        Saved saved;
        {
            // 1024 bytes is less than the 1390 of a record, so the write breaks off part way. The
            // limit ends with this block, before the files are read.
            testsupport::FileSizeLimit limit(1024);
            ASSERT_TRUE(limit.Active());
            saved = Save(folder.Path(), changed);
        }
        EXPECT_EQ(saved.result, 0);
        EXPECT_EQ(saved.messages, Messages{kMsgTraceConfigNotSaved});
        EXPECT_EQ(ReadFile(folder.FilePath(kTraceConfigFileName)), FileOf(old));
        // The old file is the one entry expected; a part-written file left beside it would be
        // counted as a second.
        EXPECT_EQ(QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files).size(), 1);
    }
}

} // namespace
