// The position table's drive transfers against a simulated drive on a
// pseudo-terminal: which point codes go out, what comes back, and what a
// refusal, a lost drive or a stop request leaves in the table.
#include "PosTableTransfer.h"

#include "../app/ConnectionsFixture.h"

#include "Cindral.h"
#include "CommandCodes.h"
#include "MbpollRun.h"
#include "PosTableBlock.h"
#include "PosTableSamples.h"
#include "SimulatedParams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kStation = 3;

struct PosTableTransfer : ::testing::Test {
    // The helpers assert inside themselves, which returns from the helper alone, so each call is
    // wrapped to stop the set-up as well. The mark is taken last, so Sent leaves out requests made
    // before the test body.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine({{kStation, "QA100"}}, simulator, 300));
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{1, kStation, "Axis"}}, 1));
        mark = simulator->LastRequest();
    }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }
    // The servo accesses and parameter writes since the last look:
    // "r 0x05" / "w 0x10" for a point, "P2.42=1" for a write.
    std::vector<std::string> Sent() {
        std::vector<std::string> steps;
        // The mark moves past each request, listed or not, so a second call returns just what came
        // later. Tests call Sent and drop the result to start from an empty log.
        for (const auto& r : simulator->RequestLogSince(mark)) {
            mark = r.sequence;
            char text[32];
            if (r.command == drivecall::kServoAccess) {
                EXPECT_EQ(r.area, 7);
                // An item other than 6 or 7 prints an index of -1, which matches no expected step
                // and so fails the comparison.
                std::snprintf(text, sizeof text, "%c 0x%02X", r.access == 0x51 ? 'w' : 'r',
                              r.item == 6 || r.item == 7 ? r.index : -1);
                steps.push_back(text);
            } else if (r.paramGroup > 0) {
                steps.push_back("P" + std::to_string(r.paramGroup) + "." + std::to_string(r.paramNumber) +
                                "=" + std::to_string(r.paramValues.at(0)));
            }
        }
        return steps;
    }
    // The index counts 99 parameters to a group, and each takes two registers. For P2.1 it is 99 +
    // 1 = 100, giving 0x4000 + 256 + 2 = 0x4102; P2.42 gives index 141 and 0x4154.
    static int RegisterOf(int group, int number) {
        const int i = 99 * (group - 1) + number;
        return 0x4000 + 256 * (i / 99) + 2 * (i % 99);
    }
    linktest::MbpollRun Mbpoll(int group, int number, const std::string& value = "") {
        // mbpoll opens the same port, so the library has to let go of it first. A test that goes
        // back to library calls must set the port up again, as the settings test does.
        drivecall::ClosePort();
        auto run = linktest::Mbpoll(simulator->PortPath(),
                                    "-a " + std::to_string(kStation) + " -t 4:int -B -r " +
                                        std::to_string(RegisterOf(group, number)),
                                    value);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run;
    }
    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;
    std::uint64_t mark = 0;
};

using Steps = std::vector<std::string>;

// The codes hold the point's number as decimal digits, so index 9, the tenth point, is 0x10 and
// index 14 is 0x15.
Steps AllPoints(char kind) {
    Steps steps;
    for (int n = 0; n < kPosTablePoints; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, "%c 0x%02X", kind, PosTablePointCode(n));
        steps.push_back(text);
    }
    return steps;
}

TEST_F(PosTableTransfer, WriteAllThenReadBack) {
    SPosTableData table = DistinctPosTable();
    table.Points[2].bModified = 1;
    // The sample table carries one changed mark, set just above, so fifteen writes show that
    // `true` sends points whether marked or not. The two settings follow, which makes 17 steps.
    ASSERT_EQ(PosTableWriteDrive(kStation, true, &table), 0);
    Steps expected = AllPoints('w');
    expected.push_back("P2.42=1");
    expected.push_back("P2.1=3");
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(table.nProgressDone, 17);
    EXPECT_EQ(table.nProgressTotal, 17);
    EXPECT_EQ(table.Points[2].bModified, 0);

    SPosTableData read = PosTableNewRecord();
    read.Points[4].bModified = 1;
    ASSERT_EQ(PosTableReadDrive(kStation, &read), 0);
    Steps reads = AllPoints('r');
    // The settings are read too, as the decimals and the flag below show, but Sent does not list
    // parameter reads.
    EXPECT_EQ(Sent(), reads);
    ExpectSamePosPoints(read, table);
    EXPECT_EQ(read.nDecimals, 3);
    EXPECT_EQ(read.bValue5Milli, 1);
    // A read replaces the values but leaves the changed marks alone, unlike a write, which clears
    // the mark of a point it has sent.
    EXPECT_EQ(read.Points[4].bModified, 1);
    EXPECT_EQ(read.nProgressDone, 17);
    EXPECT_EQ(read.nProgressTotal, 17);
}

TEST_F(PosTableTransfer, WriteChangedSendsOnlyThoseAndTheSettings) {
    SPosTableData table = DistinctPosTable();
    ASSERT_EQ(PosTableWriteDrive(kStation, true, &table), 0);
    Sent();
    // Setting a field marks its point. Indexes 9 and 14 go out as 0x10 and 0x15, and with the two
    // settings the total is 4.
    ASSERT_EQ(PosTableSetField(9, 3, -42, &table), 0);
    ASSERT_EQ(PosTableSetField(14, 8, 0x5A, &table), 0);
    ASSERT_EQ(PosTableWriteDrive(kStation, false, &table), 0);
    EXPECT_EQ(Sent(), (Steps{"w 0x10", "w 0x15", "P2.42=1", "P2.1=3"}));
    EXPECT_EQ(table.nProgressTotal, 4);
    EXPECT_EQ(table.nProgressDone, 4);
    EXPECT_EQ(table.Points[9].bModified + table.Points[14].bModified, 0);
    SPosTableData read = PosTableNewRecord();
    ASSERT_EQ(PosTableReadDrive(kStation, &read), 0);
    ExpectSamePosPoints(read, table);
    Sent();

    // Nothing changed: no point, still both settings, two steps.
    table.nDecimals = 1;
    ASSERT_EQ(PosTableWriteDrive(kStation, false, &table), 0);
    EXPECT_EQ(Sent(), (Steps{"P2.42=1", "P2.1=1"}));
    EXPECT_EQ(table.nProgressTotal, 2);
    EXPECT_EQ(table.nProgressDone, 2);
}

TEST_F(PosTableTransfer, SettingsReachTheDriveAndComeBackThroughMbpoll) {
    SPosTableData table = DistinctPosTable();
    table.nDecimals = 5;
    table.bValue5Milli = 1;
    // No point is marked, so this sends the two settings alone. Reading them with a separate
    // Modbus tool checks the registers without relying on the library's own read.
    ASSERT_EQ(PosTableWriteDrive(kStation, false, &table), 0);
    EXPECT_EQ(Mbpoll(2, 1).values.begin()->second, "5");
    EXPECT_EQ(Mbpoll(2, 42).values.begin()->second, "1");
    Mbpoll(2, 1, "2");
    Mbpoll(2, 42, "0");
    // Mbpoll closed the library's port, so it has to be set up again before the read.
    ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator));
    ASSERT_EQ(PosTableReadDrive(kStation, &table), 0);
    EXPECT_EQ(table.nDecimals, 2);
    EXPECT_EQ(table.bValue5Milli, 0);
}

TEST_F(PosTableTransfer, RefusedPointFailsWithItsCodeAndChangesNothing) {
    SPosTableData table = DistinctPosTable();
    ASSERT_TRUE(simulator->RefuseServoArea(kStation, 7, 0x8000 + 45));
    const SPosTableData before = table;
    EXPECT_EQ(PosTableReadDrive(kStation, &table), -45);
    // Progress moves even when a transfer fails, so both counters are put back before the whole
    // record is compared.
    table.nProgressDone = before.nProgressDone;
    table.nProgressTotal = before.nProgressTotal;
    EXPECT_EQ(std::memcmp(&before, &table, sizeof table), 0);
    table.Points[0].bModified = 1;
    EXPECT_EQ(PosTableWriteDrive(kStation, false, &table), -45);
    // The mark stays on a refused point, so a later write of the changed points sends it again.
    // The refusal also ends the transfer: one read and one write went out, and no settings.
    EXPECT_EQ(table.Points[0].bModified, 1);
    EXPECT_EQ(Sent(), (Steps{"r 0x01", "w 0x01"}));
}

TEST_F(PosTableTransfer, OutOfRangeBlockIsRefusedByTheDrive) {
    SPosTableData table = DistinctPosTable();
    // One above the highest speed that a file load keeps. The value is put in the record directly,
    // and the transfer reports -43.
    table.Points[3].lSpeed = 600001;
    table.Points[3].bModified = 1;
    EXPECT_EQ(PosTableWriteDrive(kStation, false, &table), -43);
    EXPECT_EQ(table.Points[3].bModified, 1);
}

TEST_F(PosTableTransfer, DriveLostPartWayKeepsTheEarlierPointsCleared) {
    SPosTableData table = DistinctPosTable();
    for (SPosTablePoint& point : table.Points)
        point.bModified = 1;
    ASSERT_TRUE(simulator->SilenceAfter(kStation, 5));
    // Silence on a point request is "no connection", as on a parameter access.
    EXPECT_EQ(PosTableWriteDrive(kStation, false, &table), cindral::kNoReply);
    // Points 0 to 4 were answered before the silence and lose their marks one by one; the rest
    // keep theirs for another try. Progress reads 6 because the step that failed is counted too.
    for (int n = 0; n < kPosTablePoints; ++n)
        EXPECT_EQ(table.Points[n].bModified, n < 5 ? 0 : 1) << n;
    EXPECT_EQ(table.nProgressDone, 6);

    simulator->SetOffline(kStation, false);
    // Sixteen answers are enough for the fifteen points, so the read fails after they have
    // arrived. The table must still be untouched: a read stores its points once the whole transfer
    // has succeeded.
    ASSERT_TRUE(simulator->SilenceAfter(kStation, 16));
    SPosTableData read = PosTableNewRecord();
    const SPosTableData before = read;
    EXPECT_EQ(PosTableReadDrive(kStation, &read), cindral::kNoReply);
    EXPECT_EQ(std::memcmp(&before.Points, &read.Points, sizeof read.Points), 0);
    EXPECT_EQ(read.nDecimals, 0);
}

// The settings' accesses are checked like the points': a P2-01 the display
// cannot show, a refused P2-42 read and a refused P2-42 write each fail the
// transfer with their code, and a failed read takes nothing.
TEST_F(PosTableTransfer, SettingsThatFailOrCannotBeShownFailTheTransfer) {
    SPosTableData onDrive = DistinctPosTable();
    ASSERT_EQ(PosTableWriteDrive(kStation, true, &onDrive), 0);
    // Decimals run from 0 to 5, so 7 and -1 lie on either side of the range. Each undo puts back
    // the drive's earlier state, 3 for P2-01, so the next case fails for its own reason.
    const struct {
        const char* what;
        std::function<void()> arrange, undo;
        short code;
    } reads[] = {
        {"P2-01 held at 7", [this] { simulator->ForceParam(kStation, 2, 1, 7); },
         [this] { simulator->ForceParam(kStation, 2, 1, 3); }, cindral::kCorruptedReply},
        {"P2-01 held at -1", [this] { simulator->ForceParam(kStation, 2, 1, -1); },
         [this] { simulator->ForceParam(kStation, 2, 1, 3); }, cindral::kCorruptedReply},
        {"P2-42 missing", [this] { simulator->LackParam(kStation, 2, 42, true); },
         [this] { simulator->LackParam(kStation, 2, 42, false); }, cindral::kNoSuchParameter},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.what);
        c.arrange();
        SPosTableData table = PosTableNewRecord();
        // 4 differs from both the drive's 3 and a new record's 0, so a partly stored read or a
        // reset would show.
        table.nDecimals = 4;
        const SPosTableData before = table;
        EXPECT_EQ(PosTableReadDrive(kStation, &table), c.code);
        EXPECT_EQ(std::memcmp(&before.Points, &table.Points, sizeof table.Points), 0);
        EXPECT_EQ(table.nDecimals, 4);
        EXPECT_EQ(table.bValue5Milli, 0);
        EXPECT_LT(table.nProgressDone, table.nProgressTotal) << "a failed read never counts as done";
        c.undo();
    }

    // Write protection (P2.74) refuses the P2-42 write; the point went, and
    // P2-01 is not sent after the refusal.
    ASSERT_TRUE(simulator->ForceParam(kStation, 2, 74, 1));
    ASSERT_EQ(PosTableSetField(0, 4, 4242, &onDrive), 0);
    onDrive.nDecimals = 1;
    Sent();
    EXPECT_EQ(PosTableWriteDrive(kStation, false, &onDrive), cindral::kWriteProtected);
    EXPECT_EQ(Sent(), (Steps{"w 0x01", "P2.42=1"}));
    // The point was accepted before the settings were refused, so its mark is cleared although the
    // transfer failed. The settings have no mark and go out again with the next write.
    EXPECT_EQ(onDrive.Points[0].bModified, 0);
    EXPECT_LT(onDrive.nProgressDone, onDrive.nProgressTotal);
    ASSERT_TRUE(simulator->ForceParam(kStation, 2, 74, 0));
    SPosTableData read = PosTableNewRecord();
    ASSERT_EQ(PosTableReadDrive(kStation, &read), 0);
    EXPECT_EQ(read.Points[0].lSpeed, 4242);
    EXPECT_EQ(read.nDecimals, 3) << "P2-01 kept its value";
}

TEST_F(PosTableTransfer, StopRequestLeavesTheTableUnchanged) {
    SPosTableData table = DistinctPosTable();
    const SPosTableData before = table;
    // Slow replies keep the transfer under way for a good while after its
    // third step, so even a starved test thread asks for the stop mid-transfer.
    simulator->SetExtraDelay(std::chrono::milliseconds(100));
    short result = 0;
    std::thread worker([&] { result = PosTableReadDrive(kStation, &table); });
    int done = 0, total = 0;
    while (done < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PosTableGetProgress(&table, &done, &total);
    }
    PosTableRequestStop(&table);
    // The worker writes both the result and the table, so they are read after the join.
    worker.join();
    EXPECT_EQ(result, -31);
    EXPECT_EQ(std::memcmp(&before.Points, &table.Points, sizeof table.Points), 0);
    EXPECT_EQ(table.nDecimals, 3);
    // Fewer than fifteen steps show that the stop came before the points were finished. The points
    // already received were dropped, as after a lost drive.
    EXPECT_LT(table.nProgressDone, 15);
    // The stop request stays until the next transfer clears it: a write sends nothing.
    Sent();
    table.Points[0].bModified = 1;
    EXPECT_EQ(PosTableWriteDrive(kStation, true, &table), -31);
    EXPECT_EQ(Sent(), Steps{});
    EXPECT_EQ(table.Points[0].bModified, 1);
}

TEST_F(PosTableTransfer, StationThatDoesNotOpen) {
    SPosTableData table = DistinctPosTable();
    // Stations 0 and 300 both fail with -14 before a point or a setting is sent.
    EXPECT_EQ(PosTableReadDrive(0, &table), -14);
    EXPECT_EQ(PosTableWriteDrive(300, true, &table), -14);
    EXPECT_EQ(Sent(), Steps{});
}

} // namespace
