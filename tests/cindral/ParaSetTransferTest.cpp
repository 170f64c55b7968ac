// Whole-set transfers end to end: the library reads and writes sets over a
// real pseudo-terminal to the drive simulator in the test's process, in block
// transfers, and keeps the set honest when the drive refuses, falls silent or
// the user stops the transfer.
#include "Cindral.h"
#include "ConnectedSetData.h"
#include "DriveSimulator.h"
#include "Link.h"
#include "ParaSet.h"
#include "ParaSetFields.h"
#include "ParaSetFixture.h"
#include "ParamBlocks.h"
#include "ResultCodes.h"
#include "SimulatedLine.h"
#include "SimulatedParams.h"
#include "TestEnvironment.h"
#include "ValueFormat.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

using namespace cindral;
using testsupport::TestParaSet;

namespace {

// Connection entries: 1 → station 1 (QA100), 2 → station 2 (QS700), 3 → a
// station nobody answers.
struct ParaSetTransfer : ::testing::Test {
    // Declared before the simulator, so it is destroyed after it: the folder still exists while
    // the simulator goes away, also when a test ends early.
    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;

    void SetUp() override { Start(0); }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }

    // The simulator paced at `baud` (0: at once), its models from `modelFolder`.
    void Start(int baud, const std::string& modelFolder = testsupport::kModelFolder) {
        // Tests call this a second time to change the pace or the models. The library's port and
        // the old simulator therefore go first, in that order, before a new line is set up. On the
        // first call the reset finds a null pointer and does nothing.
        drivecall::ClosePort();
        simulator.reset();
        // A fatal failure inside a helper only returns from that helper. This macro makes Start
        // return too, so the code below does not go on with a line that never came up.
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine(
            {.stations = {{1, "QA100"}, {2, "QS700"}}, .baud = baud, .modelFolder = modelFolder}, simulator));
        // The transfers name a connection entry, not a station, so the tests need this table.
        // Entry 3 points to station 9, which the simulator does not have, and entry 7 is not set
        // here, which FailedReadsLeaveTheSetAlone relies on.
        CConnectedSetData table;
        const struct {
            int entry, station;
            const char* name;
        } entries[] = {{1, 1, "Axis 1"}, {2, 2, "Script axis"}, {3, 9, "Gone"}};
        for (const auto& e : entries) {
            stConnectedSet record{1, e.station, {0, 0}, 0, {}};
            std::strcpy(record.name, e.name);
            ASSERT_EQ(table.setConntectionInf(e.entry, &record, 0), kOk);
        }
        // Written out while the table is still in scope: loadParaSet and saveParaSet are given
        // just the entry's text and have no other way to this local object.
        ASSERT_EQ(table.writeData(), kOk);
    }
    // Changes the timeout alone and keeps the rest of the current link settings. Tests with a
    // silent drive call it so that waiting for a missing reply costs 400 ms per attempt.
    static void ShortTimeout() {
        drivecall::LinkSettings link = drivecall::GetLinkSettings();
        link.timeoutMs = 400;
        drivecall::SetLinkSettings(link);
    }

    // The raw integer held by the simulator, read without going through the library. The set holds
    // the scaled value: a raw -123456 in P1.41 is -1234.56 there.
    std::int32_t DriveValue(int station, int group, int number) {
        return testsupport::SimulatedParam(*simulator, station, group, number);
    }
    void SetDriveValue(int station, int group, int number, std::int32_t value) {
        testsupport::SetSimulatedParam(*simulator, station, group, number, value);
    }

    // `entry` is a connection entry as text. Mode 0 keeps the pending marks and write statuses of
    // the set, mode 1 clears them; both take over the drive's values.
    static short Read(TestParaSet& set, const char* entry, int kind = 0, int mode = 1) {
        return loadParaSet(nullptr, entry, kind, mode, set.get());
    }
    static short Write(TestParaSet& set, int mode, bool verify = false, const char* entry = "1") {
        // A stop is requested by storing kCancelled in this same field, so the code left by an
        // earlier call is cleared before the transfer starts.
        set->resultCode = 0;
        return saveParaSet(nullptr, entry, set->setKind, mode, set.get(), 1, 1, verify ? 1 : 0, 0);
    }
    // The requests a read of every parameter of the set takes, one per run.
    static std::size_t ReadRuns(TestParaSet& set) {
        // Uses the library's own planner, so the request counts below follow the set's contents
        // instead of fixed numbers. The planner itself is checked in
        // RunsArePlannedFromConsecutiveRegisters.
        std::vector<drivecall::ParamAddress> params;
        for (int i = 0; i < set->entriesInUse; ++i)
            params.push_back({set->entries[i].group, set->entries[i].number});
        return drivecall::PlanParamRuns(params, drivecall::kMaxReadBlock).size();
    }

    // Runs `action` on another thread as soon as the set's progress reaches
    // `done`. The progress and result of an earlier transfer are cleared
    // first, so the action waits for the transfer that follows.
    std::thread When(TestParaSet& set, int done, std::function<void()> action) {
        // The thread gets the record's address, not the fixture object, so the set must outlive
        // it; each caller joins the thread before the set goes out of scope. The clearing is done
        // here, on the caller's thread, because a count left by the last read would otherwise
        // satisfy the wait at once.
        SPrdPara_Data* record = set.get();
        StoreResultCode(record, 0);
        StoreProgress(record, 0, 0);
        return std::thread([record, done, action = std::move(action)] {
            // If the progress never gets to `done`, the action still runs at the deadline and the
            // thread ends, so the caller's join cannot hang on this loop.
            const auto deadline = std::chrono::steady_clock::now() + testsupport::kHungTest;
            while (LoadTransferFields(record).done < done && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            action();
        });
    }
};

} // namespace

TEST_F(ParaSetTransfer, RunsArePlannedFromConsecutiveRegisters) {
    // The first case shows that order and duplicates do not matter: 3, 1, 2, 2 become one run of
    // three from P1.01. In the second, P1.99 stands alone although it follows P1.98, and a new
    // group starts a new run. In the third, the gap at P1.06 splits the run. Group 0, group 5 and
    // number 100 are dropped, which leaves an empty plan.
    const struct {
        std::vector<drivecall::ParamAddress> params;
        int max;
        std::vector<std::array<int, 3>> runs; // group, first, count
    } cases[] = {
        {{{1, 3}, {1, 1}, {1, 2}, {1, 2}}, 62, {{1, 1, 3}}},
        {{{1, 97}, {1, 98}, {1, 99}, {2, 1}}, 62, {{1, 97, 2}, {1, 99, 1}, {2, 1, 1}}},
        {{{1, 5}, {1, 7}, {3, 1}}, 62, {{1, 5, 1}, {1, 7, 1}, {3, 1, 1}}},
        {{{0, 1}, {5, 1}, {1, 100}}, 62, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::array<int, 3>> runs;
        for (const auto& run : drivecall::PlanParamRuns(c.params, c.max))
            runs.push_back({run.group, run.first, run.count});
        EXPECT_EQ(runs, c.runs);
    }
    // One unbroken run that is longer than a write block: 98 parameters are cut into 61 and the
    // remaining 37.
    std::vector<drivecall::ParamAddress> all;
    for (int n = 1; n <= 98; ++n)
        all.push_back({4, n});
    const auto runs = drivecall::PlanParamRuns(all, drivecall::kMaxWriteBlock);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].count, 61);
    EXPECT_EQ(runs[1].count, 37);
}

TEST_F(ParaSetTransfer, ReadTakesTheDrivesValuesInBlocks) {
    // Negative and too large for 16 bits, so a read that lost the sign or the upper half of the
    // value would show.
    SetDriveValue(1, 1, 41, -123456);
    SetDriveValue(1, 2, 74, 0);
    SetDriveValue(1, 1, 13, 25);
    TestParaSet set;
    // The counter runs on over the life of the simulator, so requests are judged by the difference
    // from this starting point.
    const auto before = simulator->RequestsFor(1);
    ASSERT_EQ(Read(set, "1"), kOk);
    // The unary plus makes a temporary copy, so the macro's reference parameters bind to that copy
    // and not to the field inside the record. The other checks on record fields use it for the
    // same effect.
    EXPECT_EQ(+set->modelCode, 1010);
    // One request for the model code, then one per run of consecutive parameters.
    EXPECT_EQ(simulator->RequestsFor(1) - before, ReadRuns(set) + 1);
    // The blocks must pay off: on average more than four parameters to a request.
    EXPECT_LT(ReadRuns(set) * 4, static_cast<std::size_t>(set->entriesInUse));
    // The expected value is the simulator's raw integer converted with the entry's own format, so
    // each parameter is checked at its own scaling. The reference value must follow the value just
    // read.
    for (int i = 0; i < set->entriesInUse; ++i) {
        const SPrdPara_Entry& e = set->entries[i];
        double expected = 0;
        ASSERT_EQ(convertParaValue(e.valueFormat, DriveValue(1, e.group, e.number), &expected, 0, nullptr,
                                   nullptr, nullptr, nullptr, 0, 0, 0),
                  kOk);
        EXPECT_EQ(+e.value, expected) << e.code;
        EXPECT_EQ(+e.referenceValue, +e.value) << e.code;
    }
    EXPECT_DOUBLE_EQ(+set.Param(1, 41)->value, -1234.56);
    const TransferFields fields = LoadTransferFields(set.get());
    EXPECT_EQ(+fields.done, +fields.total);
    EXPECT_EQ(+fields.result, kOk);
}

TEST_F(ParaSetTransfer, ReadModeDecidesWhetherChangesStayPending) {
    TestParaSet set;
    ASSERT_EQ(Read(set, "1"), kOk);
    std::strcpy(set->setName, "kept");
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 15), 20.0), kOk);
        // Planted by hand on a parameter other than the edited one, to show that the mode governs
        // write statuses as well as change marks.
        set.Param(1, 16)->writeStatus = kOutOfRange;
        ASSERT_EQ(Read(set, "1", 0, mode), kOk);
        EXPECT_DOUBLE_EQ(+set.Param(1, 15)->value, 10.0) << "the drive's value";
        EXPECT_EQ(+set.Param(1, 15)->changed, mode == 0 ? 1 : 0);
        EXPECT_EQ(+set.Param(1, 16)->writeStatus, mode == 0 ? kOutOfRange : 0);
        EXPECT_STREQ(set->setName, "kept");
    }
    // Another drive model rebuilds the set.
    ASSERT_EQ(Read(set, "2", 1), kOk);
    // Kind 1 fits the QS700 behind entry 2, so the set is built anew for it. The same entry read
    // with kind 0 is refused with kParaSetOtherModel, as the next test shows.
    EXPECT_EQ(+set->modelCode, 49);
    EXPECT_EQ(+set->entriesInUse, 110);
}

TEST_F(ParaSetTransfer, FailedReadsLeaveTheSetAlone) {
    TestParaSet set;
    ASSERT_EQ(Read(set, "1"), kOk);
    // Comes after the first read, which fills the set with something to lose; the shorter wait is
    // for the entry whose station does not answer.
    ShortTimeout();
    const struct {
        const char* what;
        const char* entry;
        int kind;
        short expected;
    } cases[] = {
        {"drive of another series", "2", 0, kParaSetOtherModel},
        {"silent drive", "3", 0, kNoReply},
        {"empty connection entry", "7", 0, kNoCurrentConnection},
        {"not an entry number", "x1", 0, kInvalidRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = set.Snapshot();
        EXPECT_EQ(Read(set, c.entry, c.kind), +c.expected);
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both whole records as text on a
        // failure.
        EXPECT_TRUE(set.Snapshot() == before) << "the set changed";
    }
}

TEST_F(ParaSetTransfer, ParametersTheDriveLacksKeepTheirDefaults) {
    // The drive runs definitions without P1.13 and P1.14.
    QDir(QString::fromStdString(folder.Path())).mkdir(QStringLiteral("drive-models"));
    for (const char* name : {"QA100.model", "QS700.model"}) {
        QFile source(QStringLiteral(QUILLMARK_SOURCE_DIR "/data/models/") + QLatin1String(name));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray text;
        // Only the simulator gets these shortened definitions. The set still lists P1.13, as the
        // lookups below need, so the library asks for a parameter that the drive does not know.
        for (const QByteArray& line : source.readAll().split('\n'))
            if (!line.startsWith("1.13;") && !line.startsWith("1.14;"))
                text += line + '\n';
        folder.WriteFile(std::string("drive-models/") + name, text.toStdString());
    }
    Start(0, folder.FilePath("drive-models/"));
    // Must follow Start, which replaces the simulator and with it the values set before. P1.12 is
    // the direct neighbour of the two missing parameters; its raw 99 reads as 9.9.
    SetDriveValue(1, 1, 12, 99);

    TestParaSet set;
    EXPECT_EQ(Read(set, "1"), kPartlyRead);
    EXPECT_DOUBLE_EQ(+set.Param(1, 13)->value, +set.Param(1, 13)->defaultValue);
    EXPECT_DOUBLE_EQ(+set.Param(1, 12)->value, 9.9) << "the rest of the run was read";
    EXPECT_EQ(+set->resultCode, kPartlyRead);
}

TEST_F(ParaSetTransfer, WriteReportsEachParameterTheDriveRefuses) {
    TestParaSet set;
    ASSERT_EQ(Read(set, "1"), kOk);
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 15), 20.0), kOk);
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 16), 30.0), kOk);
    set.Param(1, 14)->value = 9.0; // beyond what the drive takes (5): only the drive can tell
    set.Param(1, 14)->changed = 1;
    // Written into the record directly, so the change mark has to be set by hand for mode 2 to
    // pick the entry up.
    set.Param(3, 99)->changed = 1; // the model code: the drive refuses it
    set.Param(3, 99)->accessLevel = 1;
    set.Param(1, 6)->accessLevel = 2;
    set.Param(1, 6)->value = 2.0;
    set.Param(1, 6)->changed = 1;

    set->resultCode = 0;
    // The call returns kOk although the drive refuses two parameters: refusals are reported in
    // each entry's writeStatus, not in the return value.
    ASSERT_EQ(saveParaSet(nullptr, "1", 0, 2, set.get(), 1, 0, 0, 0), kOk); // level 1 granted, not 2
    EXPECT_EQ(+set.Param(1, 15)->writeStatus, 0);
    EXPECT_EQ(+set.Param(1, 16)->writeStatus, 0);
    EXPECT_EQ(+set.Param(1, 15)->changed, 0);
    EXPECT_EQ(+set.Param(1, 14)->writeStatus, kOutOfRange);
    EXPECT_EQ(+set.Param(1, 14)->changed, 1);
    EXPECT_EQ(+set.Param(3, 99)->writeStatus, kReadOnly);
    // Above the granted level: outside the write, so neither sent nor given a status.
    EXPECT_EQ(+set.Param(1, 6)->writeStatus, 0);
    EXPECT_EQ(+set.Param(1, 6)->changed, 1) << "the earlier edit still waits";
    // P1.15 and P1.16. The refused P1.14 and P3.99 are not counted, nor is P1.06, which was not
    // sent.
    EXPECT_EQ(+set->writtenCount, 2);
    EXPECT_EQ(DriveValue(1, 1, 15), 20);
    EXPECT_EQ(DriveValue(1, 1, 16), 30);
    EXPECT_EQ(DriveValue(1, 1, 14), 0) << "unchanged";
    EXPECT_EQ(DriveValue(1, 1, 6), 1) << "unchanged";

    // Only the failed ones are written again.
    set.Param(1, 14)->value = 4.0;
    // With its mark taken off, the model code is no longer part of a mode 2 write, so it cannot be
    // refused again.
    set.Param(3, 99)->changed = 0;
    set.Param(3, 99)->writeStatus = 0;
    set.Param(1, 6)->accessLevel = 1;
    ASSERT_EQ(Write(set, 2), kOk);
    EXPECT_EQ(+set.Param(1, 14)->writeStatus, 0);
    EXPECT_EQ(+set.Param(1, 6)->writeStatus, 0);
    // P1.14, now within range, and P1.06, now at a level that Write grants. P1.15 and P1.16 lost
    // their marks in the first write and are not sent again.
    EXPECT_EQ(+set->writtenCount, 2);
    EXPECT_EQ(DriveValue(1, 1, 14), 4);
    EXPECT_EQ(DriveValue(1, 1, 6), 2);
}

TEST_F(ParaSetTransfer, WriteModesChooseTheirParameters) {
    TestParaSet set;
    ASSERT_EQ(Read(set, "1"), kOk);
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 15), 20.0), kOk);
    const auto requests = [&] { return simulator->RequestsFor(1); };

    // Mode 4 reads first and writes only what differs.
    auto before = requests();
    ASSERT_EQ(Write(set, 4), kOk);
    EXPECT_EQ(+set->writtenCount, 1);
    EXPECT_EQ(DriveValue(1, 1, 15), 20);
    EXPECT_LE(requests() - before, ReadRuns(set) + 1) << "a read in blocks, one write";

    // Mode 5 writes the marked ones, mode 3 those off their default.
    SetDriveValue(1, 1, 15, 10);
    // The drive's P1.15 was just put back to 10 while the set holds 20. Mode 5 must leave that
    // difference alone because P1.15 is not marked; mode 3 then writes it.
    set.Param(1, 16)->marked = 1;
    set.Param(1, 16)->value = 33.0;
    ASSERT_EQ(Write(set, 5), kOk);
    EXPECT_EQ(+set->writtenCount, 1);
    EXPECT_EQ(DriveValue(1, 1, 16), 33);
    EXPECT_EQ(DriveValue(1, 1, 15), 10);
    ASSERT_EQ(Write(set, 3), kOk);
    // P1.15 at 20 and P1.16 at 33 are the two values off their default.
    EXPECT_EQ(+set->writtenCount, 2);
    EXPECT_EQ(DriveValue(1, 1, 15), 20);

    // Mode 1 writes everything but the drive's own, in blocks, and reads it back when asked.
    SetDriveValue(1, 1, 15, 10);
    // Counted afresh, so the limit below covers this write together with its read-back.
    before = requests();
    ASSERT_EQ(Write(set, 1, true), kOk);
    // Counts the entries without the lowest libraryFlags bit, which marks the drive's own
    // parameters. P2.97 is among them although it is not written, hence the one subtracted below.
    int writable = 0;
    for (int i = 0; i < set->entriesInUse; ++i)
        writable += (set->entries[i].libraryFlags & 1) ? 0 : 1;
    EXPECT_EQ(+set->writtenCount, writable - 1) << "P2.97 is left out";
    EXPECT_LT(requests() - before, static_cast<std::uint64_t>(writable / 2));
    EXPECT_EQ(DriveValue(1, 1, 15), 20);
    for (int i = 0; i < set->entriesInUse; ++i)
        EXPECT_EQ(+set->entries[i].writeStatus, 0) << set->entries[i].code;

    // Groups switched off are left out of mode 0.
    for (int g = 0; g < kOptionFlagCount; ++g)
        set->optionFlags[g] = g == 0 ? 1 : 0;
    // The flags take effect on the entries through this call, so it must come between setting them
    // and the write.
    ASSERT_EQ(applyOptionFlags(set.get()), kOk);
    ASSERT_EQ(Write(set, 0), kOk);
    int firstGroup = 0;
    for (int i = 0; i < set->entriesInUse; ++i)
        firstGroup += set->entries[i].code[0] == '1' ? 1 : 0;
    EXPECT_EQ(+set->writtenCount, firstGroup);
}

TEST_F(ParaSetTransfer, WritingDisabledInTheDriveRefusesTheWholeSet) {
    TestParaSet set;
    ASSERT_EQ(Read(set, "1"), kOk);
    // Set in the drive after the read, so the set does not know of it and the refusal has to come
    // from the drive.
    SetDriveValue(1, 2, 74, 1);
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 15), 20.0), kOk);
    // An edit in another group cannot share a run with P1.15. Its status must be kWriteProtected
    // too, although the limit on requests leaves no room for trying each parameter with retries.
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(4, 1), 1.0), kOk);
    const auto before = simulator->RequestsFor(1);
    EXPECT_EQ(Write(set, 2), kWriteProtected);
    EXPECT_LE(simulator->RequestsFor(1) - before, 3u) << "one refused request, its detail, no retries";
    EXPECT_EQ(+set.Param(1, 15)->writeStatus, kWriteProtected);
    EXPECT_EQ(+set.Param(4, 1)->writeStatus, kWriteProtected);
    EXPECT_EQ(+set.Param(1, 15)->changed, 1);
    EXPECT_EQ(DriveValue(1, 1, 15), 10);
}

TEST_F(ParaSetTransfer, DriveFallingSilentMidReadLeavesTheSetAsItWas) {
    // Paced, so that the transfer lasts long enough for the watching thread to step in halfway.
    Start(38400);
    TestParaSet set;
    ASSERT_EQ(Read(set, "1"), kOk);
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 15), 20.0), kOk);
    // The drive now differs from the set in a late group as well as in the edited P1.15, so values
    // taken over from an unfinished read would show in the comparison.
    SetDriveValue(1, 4, 1, 1);
    ShortTimeout();
    const std::string before = set.Snapshot();
    set->progressDone = 0;
    std::thread silence = When(set, 10, [&] { simulator->SetOffline(1, true); });
    EXPECT_EQ(Read(set, "1"), kNoReply);
    silence.join();
    // Snapshot blanks the result code but not the progress counters. They are zeroed here for
    // `after` and in the copied bytes for `expected`, so that just the rest is compared.
    set->progressDone = 0;
    set->progressTotal = 0;
    std::string after = set.Snapshot();
    std::string expected = before;
    // Only the progress counters moved.
    for (std::size_t at : {offsetof(SPrdPara_Data, progressTotal), offsetof(SPrdPara_Data, progressDone)})
        std::memset(expected.data() + at, 0, 4);
    EXPECT_TRUE(after == expected) << "the set changed";
    EXPECT_EQ(+set.Param(1, 15)->changed, 1);
}

TEST_F(ParaSetTransfer, DriveFallingSilentMidWriteReportsWhatReachedIt) {
    Start(38400);
    TestParaSet set;
    ASSERT_EQ(Read(set, "1"), kOk);
    // Marks all but the drive's own entries, so that mode 2 has a long write to be interrupted in.
    for (int i = 0; i < set->entriesInUse; ++i)
        set->entries[i].changed = (set->entries[i].libraryFlags & 1) ? 0 : 1;
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(1, 15), 20.0), kOk);
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(4, 1), 1.0), kOk);
    ShortTimeout();
    std::thread silence = When(set, 20, [&] { simulator->SetOffline(1, true); });
    EXPECT_EQ(Write(set, 2), kNoReply);
    silence.join();
    simulator->SetOffline(1, false);

    int reached = 0, missed = 0;
    for (int i = 0; i < set->entriesInUse; ++i) {
        const SPrdPara_Entry& e = set->entries[i];
        if ((e.libraryFlags & 1) || (e.group == 2 && e.number == 97))
            continue; // the drive's own and the protocol are not written
        if (e.writeStatus == 0) {
            ++reached;
            EXPECT_EQ(+e.changed, 0) << e.code;
        } else {
            ++missed;
            EXPECT_EQ(+e.writeStatus, kNoReply) << e.code;
            EXPECT_EQ(+e.changed, 1) << e.code << " still waits for the drive";
        }
    }
    // The drive goes silent only once the progress has reached 20, so at least that many
    // parameters were dealt with before.
    EXPECT_GE(reached, 20);
    EXPECT_GT(missed, 0);
    EXPECT_EQ(+set->writtenCount, reached);
    EXPECT_EQ(DriveValue(1, 1, 15), 20) << "P1.15 was in the first block";
    EXPECT_EQ(DriveValue(1, 4, 1), 0) << "P4.01 never reached the drive";
}

TEST_F(ParaSetTransfer, StopRequestEndsTheTransferBetweenRequests) {
    Start(38400);
    TestParaSet set;
    ASSERT_EQ(Read(set, "1"), kOk);
    ASSERT_EQ(setParaValue(set.get(), set.EntryNumber(4, 1), 1.0), kOk);
    // This is how a user's stop arrives: kCancelled stored in the result code from another thread
    // while the transfer runs.
    std::thread cancel = When(set, 20, [&] { StoreResultCode(set.get(), kCancelled); });
    EXPECT_EQ(Write(set, 1), kCancelled);
    cancel.join();
    EXPECT_EQ(+set->resultCode, kCancelled);
    EXPECT_GE(+set->writtenCount, 20);
    EXPECT_LT(+set->writtenCount, set->entriesInUse - 4);
    EXPECT_EQ(+set.Param(4, 1)->writeStatus, kCancelled);
    EXPECT_EQ(DriveValue(1, 4, 1), 0);

    // A read stopped the same way leaves the set alone.
    const std::string before = set.Snapshot();
    set->progressDone = 0;
    std::thread cancelRead = When(set, 10, [&] { StoreResultCode(set.get(), kCancelled); });
    set->resultCode = 0;
    EXPECT_EQ(Read(set, "1"), kCancelled);
    cancelRead.join();
    // The drive still holds 0 for P4.01, so the 1.0 shows that the stopped read did not take over
    // its values.
    EXPECT_EQ(+set.Param(4, 1)->value, 1.0);
}
