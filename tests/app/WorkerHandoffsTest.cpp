// The GUI-free half of the program's hand-offs, run as the program runs it:
// the multi-drive monitor's refresh, the trial page's poll, a drive monitor
// page's holder read, the connection check, the script page's online poll, a
// capture's drive check and a page's drive command, each on a worker thread
// of its own against simulated drives on one pseudo-terminal, all at once.
// This thread plays the GUI thread: it keeps reading the connection list
// and the main configuration file meanwhile, and takes each result only
// through the future the worker hands it over with, as the program takes it
// only in the queued call the worker posts. Built in the thread checker's
// build too, where any report fails the run.
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "ConnectionTable.h"
#include "DTMonitorData.h"
#include "LinkFixture.h"
#include "MonitorValueFormat.h"
#include "MultiMonitorItems.h"
#include "MultiMonitorRefresh.h"
#include "ScriptDrivePoll.h"
#include "SimulatedLine.h"
#include "TestFolder.h"
#include "TraceDrives.h"
#include "TrialPoll.h"

#include "ByteOrder.h"
#include "Cindral.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <latch>
#include <memory>
#include <string>
#include <vector>

namespace {

// Entry 1 station 1 (QS700, the script drive), entry 2 station 2 (QA100,
// the trial page's drive, entry 2 current), entry 3 station 3 (QE600, the
// drive monitor's).
constexpr int kScriptStation = 1;
constexpr int kTrialStation = 2;
constexpr int kMonitorStation = 3;
constexpr int kStations[] = {kScriptStation, kTrialStation, kMonitorStation};
// P3.99 of each station's model, index station - 1.
constexpr int kModelCodes[] = {49, 1010, 4970};
// The alarm each station holds (0: none), index station - 1.
constexpr int kAlarms[] = {0, 38, 7};
// The monitor slots 0..17 are what items 6..23 show.
constexpr int kPinnedSlots = 18;

// The value slot `slot` of `station` is pinned to: distinct across drives.
std::int32_t Pinned(int station, int slot) {
    return station * 1000 + slot * 7 - 50;
}

// What one check of the connection check's worker found for an entry.
struct CheckedEntry {
    int station = 0;
    int outcome = -1; // checkStation's code
    std::uint8_t stateByte = 0;
};

struct WorkerHandoffs : ::testing::Test {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine(
            {{kScriptStation, "QS700"}, {kTrialStation, "QA100"}, {kMonitorStation, "QE600"}}, simulator,
            linktest::kTimeoutMs));
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable(
            {{1, kScriptStation, "Script"}, {2, kTrialStation, "Trial"}, {3, kMonitorStation, "Monitor"}},
            2));
        CConnectedSetData().setnState(); // no states left over from another test
        for (const int station : kStations) {
            for (int slot = 0; slot < kPinnedSlots; ++slot)
                ASSERT_TRUE(simulator->PinMonitorSlot(station, slot, Pinned(station, slot)));
            if (const int alarm = kAlarms[station - 1]) {
                ASSERT_TRUE(simulator->RaiseAlarm(station, alarm));
            }
        }
    }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }

    // The multi-drive monitor's worker: the table as the window copied it,
    // the drives' states asked on the first run, the items of the current
    // drive's type, and the refresh.
    static MultiMonitorRefresh RefreshMonitor(CConnectedSetData table, bool askStates,
                                              std::vector<MultiMonitorItemEntry>& items,
                                              const std::atomic<bool>& stop) {
        if (askStates) {
            EXPECT_EQ(table.readStateFromAmp(), 0);
            CMultiMonitorItemSection section;
            section.SetServoType(ServoTypeOfCurrentEntry(table));
            items = section.Items();
        }
        StationSeries series;
        return RefreshConnections(table, items, series, &stop);
    }

    // Column `entry` holds `station`'s alarm and pinned values in the cells
    // of items 3 and 6..23 (each cell in the order of the shown items).
    static void ExpectColumnOf(const MultiMonitorRefresh& refresh, int entry, int station,
                               const std::vector<MultiMonitorItemEntry>& items) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        const MultiMonitorColumn& column = refresh.columns[static_cast<std::size_t>(entry - 1)];
        ASSERT_FALSE(column.keep);
        const int code = kModelCodes[station - 1];
        std::size_t cell = 0;
        int compared = 0;
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (!items[k].shown)
                continue;
            ASSERT_LT(cell, column.cells.size());
            const std::optional<QString>& text = column.cells[cell++];
            const int item = static_cast<int>(k);
            std::optional<int> expected;
            if (item == 3)
                expected = kAlarms[station - 1];
            else if (item >= 6 && item < 6 + kPinnedSlots)
                expected = Pinned(station, item - 6);
            if (!expected)
                continue;
            EXPECT_EQ(text, FormatMonitorValue(items[k].dataType, *expected, code)) << "item " << item;
            ++compared;
        }
        // The servo type's items show the alarm and some monitor slots.
        EXPECT_GT(compared, 1);
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;
};

} // namespace

TEST_F(WorkerHandoffs, EveryWorkerAtOnceHandsBackWhatItsDrivesHold) {
    CConnectedSetData windowTable; // the multi-drive monitor's own table, GUI thread only
    ASSERT_EQ(windowTable.readData(), 0);
    std::vector<MultiMonitorItemEntry> items;
    const std::atomic<bool> noStop{false};

    // As the windows do: a new worker for each poll, three polls each.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool first = round == 0;
        const std::int32_t p124 = -42 - round;
        const std::string printed = "round " + std::to_string(round);
        ASSERT_TRUE(simulator->EnqueuePrint(kScriptStation, printed));
        std::latch start(8); // the seven workers and this thread
        auto run = [&start](auto work) {
            return std::async(std::launch::async, [&start, work]() mutable {
                start.arrive_and_wait();
                return work();
            });
        };
        // The window copies its table for the worker.
        auto monitor = run([table = windowTable, first, items, &noStop]() mutable {
            const MultiMonitorRefresh refresh = RefreshMonitor(table, first, items, noStop);
            return std::make_pair(refresh, items);
        });
        auto trial = run([first, &noStop] {
            if (first) {
                CConnectedSetData table;
                if (table.readData() == 0) {
                    EXPECT_EQ(table.readStateFromAmp(), 0);
                }
            }
            CTrialJogData holder;
            TrialPollData data;
            const u8 shownItems[kTrialMonitorItems] = {0, 1, 5, 17};
            const short result =
                RunTrialPoll(holder, kTrialStation, shownItems, TrialOwnStep::None, data, &noStop);
            return std::make_pair(result, data);
        });
        auto page = run([&noStop] {
            CDTMonitorData::Data data;
            const short result = CDTMonitorData::Read(kMonitorStation, data, &noStop);
            return std::make_pair(result, data);
        });
        auto check = run([] {
            std::vector<CheckedEntry> checked;
            CConnectedSetData list;
            EXPECT_EQ(list.readData(), 0);
            for (int entry = 1; entry <= 32; ++entry) {
                stConnectedSet record{};
                if (list.getInformation(entry, &record) != 0 || record.inUse != 1 || record.station < 1)
                    continue;
                CheckedEntry e;
                e.station = record.station;
                e.outcome = checkStation(record.station, &e.stateByte);
                checked.push_back(e);
            }
            return checked;
        });
        auto script = run([&noStop] {
            SScriptPollInput input;
            input.station = kScriptStation;
            return PollScriptDrive(input, noStop);
        });
        auto capture = run([] {
            // The capture's check works on a copy of the live record.
            STraceConfig config{};
            config.AnalogCount = 2;
            config.ConnectionNo[0] = 1;
            config.ConnectionNo[1] = 2;
            TraceDriveTypes types{};
            types.fill(-1);
            int failing = -1;
            const int result =
                CheckTraceDrives(config, types, failing, true, [](const STraceDriveMessage&) {});
            return std::make_pair(result, types);
        });
        auto command = run([p124] { return CDTMonitorData::WriteP124(kMonitorStation, p124); });

        // The GUI thread goes on meanwhile: the windows look at the list and
        // the main configuration file, and the drive monitor's page keeps its
        // station.
        CDTMonitorData pageHolder;
        start.arrive_and_wait();
        for (int i = 0; i < 20; ++i) {
            CConnectedSetData list;
            EXPECT_EQ(list.readData(), 0);
            EXPECT_EQ(list.getConnectionKNo(), kTrialStation);
            EXPECT_EQ(ReadMainIniInt("Connect", "C_CheckInterval", 0), 1000);
            pageHolder.SetStation(kMonitorStation);
        }

        const auto [refresh, shownItems] = monitor.get();
        items = shownItems;
        EXPECT_FALSE(refresh.stopped);
        ExpectColumnOf(refresh, 1, kScriptStation, items);
        ExpectColumnOf(refresh, 2, kTrialStation, items);
        ExpectColumnOf(refresh, 3, kMonitorStation, items);
        EXPECT_TRUE(refresh.columns[3].keep) << "entry 4 is not in the table";

        const auto [trialResult, trialData] = trial.get();
        ASSERT_EQ(trialResult, 0);
        EXPECT_EQ(trialData.modelCode, kModelCodes[kTrialStation - 1]);
        EXPECT_EQ(trialData.values[1], Pinned(kTrialStation, 1));
        EXPECT_EQ(trialData.values[3], Pinned(kTrialStation, 17));
        EXPECT_EQ(trialData.alarmReply[0], kAlarms[kTrialStation - 1]);

        const auto [pageResult, pageData] = page.get();
        ASSERT_EQ(pageResult, 0);
        EXPECT_EQ(pageData.modelCode, kModelCodes[kMonitorStation - 1]);
        EXPECT_EQ(pageData.alarm[0], kAlarms[kMonitorStation - 1]);
        EXPECT_EQ(drivecall::GetI32LE(pageData.allMonitor, 3 + 4 * 5), Pinned(kMonitorStation, 5));

        const std::vector<CheckedEntry> checked = check.get();
        ASSERT_EQ(checked.size(), 3u);
        for (const CheckedEntry& e : checked) {
            SCOPED_TRACE("station " + std::to_string(e.station));
            EXPECT_EQ(e.outcome, 0);
            // Bit 0 of the state byte: the drive holds an alarm.
            EXPECT_EQ((e.stateByte & 0x01) != 0, kAlarms[e.station - 1] != 0);
        }

        const SScriptPollResult poll = script.get();
        EXPECT_EQ(poll.result, 0);
        ASSERT_TRUE(poll.status.has_value());
        EXPECT_EQ(poll.printed, std::vector<QByteArray>{QByteArray::fromStdString(printed)});

        const auto [checkResult, types] = capture.get();
        EXPECT_EQ(checkResult, 0);
        EXPECT_EQ(types[0], 0) << "QS700";
        EXPECT_EQ(types[1], 1) << "QA100";

        EXPECT_EQ(command.get(), 0);
        std::vector<std::int32_t> p124Now;
        ASSERT_TRUE(simulator->WithDrive(kMonitorStation, [&](sim::Drive& drive, sim::Clock::time_point now) {
            drive.ReadParams(now, 1, 24, 1, p124Now);
        }));
        EXPECT_EQ(p124Now, std::vector<std::int32_t>{p124});
    }
}

// The stop the GUI thread sets while the refresh waits on a drive that fell
// silent after the states were asked: that drive shows the failure, the
// entries before it their values, and the entries after it are neither
// asked nor touched.
TEST_F(WorkerHandoffs, AStopMidRefreshEndsItAfterTheEntryUnderWay) {
    CConnectedSetData table;
    ASSERT_EQ(table.readData(), 0);
    ASSERT_EQ(table.readStateFromAmp(), 0);
    CMultiMonitorItemSection section;
    section.SetServoType(ServoTypeOfCurrentEntry(table));
    const std::vector<MultiMonitorItemEntry> items = section.Items();

    ASSERT_TRUE(simulator->SetOffline(kTrialStation, true));
    const std::uint64_t askedBefore = simulator->RequestsFor(kTrialStation);
    const std::uint64_t thirdBefore = simulator->RequestsFor(kMonitorStation);
    std::atomic<bool> stop{false};
    auto refresh = std::async(std::launch::async, [table, items, &stop] {
        StationSeries series;
        return RefreshConnections(table, items, series, &stop);
    });
    ASSERT_TRUE(linktest::WaitFor([&] { return simulator->RequestsFor(kTrialStation) > askedBefore; }));
    stop = true;
    const MultiMonitorRefresh result = refresh.get();

    EXPECT_TRUE(result.stopped);
    ExpectColumnOf(result, 1, kScriptStation, items);
    const MultiMonitorColumn& silent = result.columns[1];
    EXPECT_FALSE(silent.keep);
    ASSERT_FALSE(silent.cells.empty());
    EXPECT_EQ(silent.cells[0], QString("Trial"));
    for (std::size_t entry = 2; entry < result.columns.size(); ++entry) {
        EXPECT_TRUE(result.columns[entry].keep) << entry + 1;
        EXPECT_TRUE(result.columns[entry].cells.empty()) << entry + 1;
    }
    EXPECT_EQ(simulator->RequestsFor(kMonitorStation), thirdBefore);
}
