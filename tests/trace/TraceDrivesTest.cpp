// The drives of a trace against simulated drives on a pseudo-terminal: which
// entries are asked for their drive type, which stations are opened and how
// a failed open is rolled back, and closing with and without locks. The
// trace library's calls are the real ones, recorded on their way through.
#include "TraceDrives.h"
#include "CommSetting.h"
#include "ConnectionTable.h"
#include "ErrorTexts.h"
#include "Locks.h"
#include "ResultCodes.h"
#include "SimulatedLine.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Entry 1 station 5 (a QS700, type 0), entry 2 station 7 (a QA100, type 1),
// entry 3 the broadcast station, entry 4 station 9 (not on the line).
class TraceDrives : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            testsupport::StartSimulatedLine({{5, "QS700"}, {7, "QA100"}}, simulator, 300));
        ASSERT_NO_FATAL_FAILURE(
            WriteConnectionTable({{1, 5, "Left"}, {2, 7, "Right"}, {3, 256, "All"}, {4, 9, "Spare"}}, 1));
        // Every type is asked from its drive afresh.
        CConnectedSetData().setnState();
        types.fill(-1);
    }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }

    // A configuration of `entries.size()` analog slots on these entries.
    static STraceConfig Slots(const std::vector<int>& entries) {
        STraceConfig config{};
        config.AnalogCount = static_cast<std::int16_t>(std::min<std::size_t>(entries.size(), 4));
        config.DigitalCount =
            static_cast<std::int16_t>(entries.size() - static_cast<std::size_t>(config.AnalogCount));
        for (std::size_t i = 0; i < entries.size(); ++i)
            config.ConnectionNo[i] = static_cast<std::int16_t>(entries[i]);
        return config;
    }

    TraceDriveMessage Recorder() {
        return [this](const STraceDriveMessage& m) { messages.push_back(m); };
    }

    // The real library calls, each one noted.
    STraceDriveCalls RecordedCalls() {
        STraceDriveCalls calls;
        calls.netOpen = [this](int station, int* net) {
            opened.push_back(station);
            return TrgNetOpen(station, net);
        };
        calls.netClose = [this](int net) {
            const int result = TrgNetClose(net);
            closed.push_back({net, result});
            return result;
        };
        calls.traceUnlock = [this] {
            ++traceUnlocks;
            return TrgTraceUnlock();
        };
        calls.portUnlock = [this](int port) {
            portUnlocks.push_back(port);
            return TrgComPortUnLock(port);
        };
        return calls;
    }

    static std::string Aux(const STraceConfig& config, int slot) {
        return config.ChannelAux[static_cast<std::size_t>(slot)].data();
    }

    static QString NotPrepared(int entry) {
        return QStringLiteral("The drive of connection entry %1 could not be prepared.").arg(entry);
    }

    struct Closed {
        int net;
        int result;
    };

    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;
    TraceDriveTypes types{};
    std::vector<STraceDriveMessage> messages;
    std::vector<int> opened;
    std::vector<Closed> closed;
    int traceUnlocks = 0;
    std::vector<int> portUnlocks;
};

TEST_F(TraceDrives, CheckAsksOnlyTheUnresolvedEntriesAndNamesEachSlot) {
    STraceConfig config = Slots({1, 2, 1});
    config.ConnectionUsed[0] = 1; // entry 1's type is known already
    int failing = -1;
    EXPECT_EQ(CheckTraceDrives(config, types, failing, true, Recorder()), 0);

    EXPECT_EQ(simulator->RequestsFor(5), 0u);
    EXPECT_GT(simulator->RequestsFor(7), 0u);
    EXPECT_EQ(types[0], -1);
    EXPECT_EQ(types[1], 1);
    EXPECT_EQ(Aux(config, 0), "No. 1[  5] Left");
    EXPECT_EQ(Aux(config, 1), "No. 2[  7] Right");
    EXPECT_EQ(Aux(config, 2), "No. 1[  5] Left");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(failing, -1);
}

TEST_F(TraceDrives, CheckOfTheFirstSlotLeavesTheOthersAlone) {
    STraceConfig config = Slots({2, 4});
    std::strcpy(config.ChannelAux[1].data(), "as it was");
    int failing = -1;
    EXPECT_EQ(CheckTraceDrives(config, types, failing, false, Recorder()), 0);

    EXPECT_EQ(types[1], 1);
    EXPECT_EQ(types[3], -1);
    EXPECT_EQ(simulator->RequestsFor(9), 0u);
    EXPECT_EQ(Aux(config, 0), "No. 2[  7] Right");
    EXPECT_EQ(Aux(config, 1), "as it was");
}

TEST_F(TraceDrives, CheckStopsAtASilentDriveWithItsEntry) {
    simulator->SetOffline(7, true);
    STraceConfig config = Slots({1, 2, 2});
    int failing = -1;
    EXPECT_EQ(CheckTraceDrives(config, types, failing, true, Recorder()), -1);

    EXPECT_EQ(failing, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, kMsgTraceEntryNotPrepared);
    EXPECT_EQ(messages[0].text, NotPrepared(2));
    EXPECT_EQ(types[1], -1);
    EXPECT_EQ(Aux(config, 1), "");
}

// Entries that name no single drive: outside the table, not in use, and the
// broadcast station, which has no drive to answer. None is asked on the line,
// and none indexes ConnectionUsed or the type table, even where the bytes
// beyond ConnectionUsed read as "resolved".
TEST_F(TraceDrives, CheckRefusesEntriesThatNameNoDrive) {
    for (const int entry : {0, -1, 33, 200, 5, 3}) {
        SCOPED_TRACE(entry);
        messages.clear();
        STraceConfig config = Slots({1, entry});
        config.ConnectionUsed[0] = 1;
        config.DriveType.fill(1); // what ConnectionUsed[32] would read
        const std::uint64_t before = simulator->LastRequest();
        int failing = -1;
        EXPECT_EQ(CheckTraceDrives(config, types, failing, true, Recorder()), -1);

        EXPECT_EQ(failing, 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, NotPrepared(entry));
        EXPECT_TRUE(simulator->RequestLogSince(before).empty());
        EXPECT_TRUE(std::ranges::all_of(types, [](std::int16_t t) { return t == -1; }));
    }
}

TEST_F(TraceDrives, OpenOpensEachStationOnceInSlotOrder) {
    STraceConfig config = Slots({1, 1, 2, 1});
    STrgCommand block{};
    std::fill(std::begin(block.Net), std::end(block.Net), 12345); // left from an earlier open
    std::fill(std::begin(block.Drive), std::end(block.Drive), 3);
    const STraceDriveCalls calls = RecordedCalls();
    EXPECT_EQ(OpenTraceDrives(0, block, config, Recorder(), calls), 1);

    EXPECT_EQ(opened, (std::vector<int>{5, 7}));
    EXPECT_EQ(std::vector<int>(std::begin(block.Drive), std::end(block.Drive)),
              (std::vector<int>{5, 5, 7, 5, 0, 0, 0, 0}));
    EXPECT_NE(block.Net[0], 0);
    EXPECT_NE(block.Net[2], 0);
    EXPECT_NE(block.Net[0], block.Net[2]);
    EXPECT_EQ(block.Net[1], block.Net[0]);
    EXPECT_EQ(block.Net[3], block.Net[0]);
    EXPECT_TRUE(std::all_of(block.Net + 4, std::end(block.Net), [](int net) { return net == 0; }));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(closed.empty());

    const int first = block.Net[0], second = block.Net[2];
    CloseTraceDrives(0, block, calls);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0].net, first);
    EXPECT_EQ(closed[1].net, second);
    EXPECT_TRUE(std::all_of(std::begin(block.Net), std::end(block.Net), [](int net) { return net == 0; }));
}

TEST_F(TraceDrives, OpenNeverOpensAnEntryWithoutStation) {
    STraceConfig config = Slots({0, 33, -1, 6, 2});
    STrgCommand block{};
    EXPECT_EQ(OpenTraceDrives(0, block, config, Recorder(), RecordedCalls()), 1);

    EXPECT_EQ(opened, (std::vector<int>{7}));
    EXPECT_EQ(std::vector<int>(std::begin(block.Drive), std::end(block.Drive)),
              (std::vector<int>{0, 0, 0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(std::count(std::begin(block.Net), std::end(block.Net), 0), 7);
    CloseTraceDrives(0, block, RecordedCalls());
}

// A later open failing, as the real link cannot make it fail after an open
// that worked: the drives opened before are closed (the library answers 0 to
// every close after the first), both locks are free again, and the library's
// text of the code is handed over once.
TEST_F(TraceDrives, AFailedOpenClosesReleasesAndReports) {
    int port = 0;
    ASSERT_EQ(TrgComPortLock(&port), 0);
    int held = 0;
    ASSERT_EQ(TrgTraceLock(&held), 0);
    STraceDriveCalls calls = RecordedCalls();
    calls.netOpen = [this, open = calls.netOpen](int station, int* net) -> std::int16_t {
        if (station == 9) {
            opened.push_back(station);
            return cindral::kPortUnavailable;
        }
        return open(station, net);
    };
    STraceConfig config = Slots({1, 2, 1, 4});
    STrgCommand block{};
    EXPECT_EQ(OpenTraceDrives(port, block, config, Recorder(), calls), 0);

    EXPECT_EQ(opened, (std::vector<int>{5, 7, 9}));
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0].result, 1);
    EXPECT_EQ(closed[1].result, 0);
    EXPECT_EQ(traceUnlocks, 1);
    EXPECT_EQ(portUnlocks, (std::vector<int>{port}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, 0u);
    EXPECT_EQ(messages[0].text.toStdString(), cindral::TraceErrorText(cindral::kPortUnavailable, false));
    EXPECT_TRUE(std::all_of(std::begin(block.Net), std::end(block.Net), [](int net) { return net == 0; }));
    int info = -1;
    EXPECT_EQ(queryLock(&info), 0);
    EXPECT_EQ(info, 0);
    int again = 0;
    EXPECT_EQ(lockComPort(&again), 0);
    unlockComPort(again);
}

// The line gone (the port cannot be opened): the real open fails and is
// reported in the library's words.
TEST_F(TraceDrives, OpenWithoutALineReportsIt) {
    testsupport::StopSimulatedLine(simulator);
    STraceConfig config = Slots({1});
    STrgCommand block{};
    EXPECT_EQ(OpenTraceDrives(0, block, config, Recorder(), RecordedCalls()), 0);

    EXPECT_EQ(opened, (std::vector<int>{5}));
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(traceUnlocks, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.toStdString(), cindral::TraceErrorText(cindral::kPortUnavailable, false));
}

TEST_F(TraceDrives, CloseReleasesTheLocksWhetherTakenOrNot) {
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken);
        int port = 0;
        if (taken) {
            ASSERT_EQ(TrgComPortLock(&port), 0);
            int held = 0;
            ASSERT_EQ(TrgTraceLock(&held), 0);
        }
        STrgCommand block{};
        CloseTraceDrives(port, block, RecordedCalls());
        EXPECT_TRUE(closed.empty());
        int info = -1;
        EXPECT_EQ(queryLock(&info), 0);
        EXPECT_EQ(info, 0);
        int again = 0;
        EXPECT_EQ(lockComPort(&again), 0);
        unlockComPort(again);
    }
}

TEST_F(TraceDrives, DriveTypeOfEntryReportsAnEntryWithoutDrive) {
    CInvSelect select;
    EXPECT_EQ(TraceDriveTypeOfEntry(select, 2, Recorder()), 1);
    EXPECT_TRUE(messages.empty());
    for (const int entry : {33, 0, 3}) {
        messages.clear();
        EXPECT_LT(TraceDriveTypeOfEntry(select, entry, Recorder()), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, NotPrepared(entry));
    }
}

} // namespace
