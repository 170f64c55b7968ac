// Simulated drives on a pseudo-terminal and a connection table for the tests
// of the connection dialogs and the drive tools: entry 3 is station 1 "Axis
// X", entry 7 station 2 "Axis Y" (silent), entry 9 station 7 "Axis Z";
// entry 7 is current. Modal dialogs that the code under test opens with exec
// are handled by actions queued with WhenShown.
#pragma once

#include "Cindral.h"
#include "CommSetting.h"
#include "ConnectedSetData.h"
#include "ConnectionTable.h"
#include "DriveSimulator.h"
#include "EnglishPack.h"
#include "LanguagePack.h"
#include "Link.h"
#include "PollCycle.h"
#include "SimulatedLine.h"
#include "TestEnvironment.h"
#include "WhenShown.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <cstdio>
#include <initializer_list>
#include <memory>

using testsupport::EnglishPack;

using testsupport::UseSimulatorPort;

// The reply time-out of the three axes' line: the simulated line's.
inline constexpr int kThreeAxesTimeoutMs = testsupport::kSimulatedLineTimeoutMs;

// Simulated drives at stations 1, 2 (silent) and 7 as the program's line, and
// the table that lists them: entry 3 station 1 "Axis X", entry 7 station 2
// "Axis Y", entry 9 station 7 "Axis Z"; entry `current` current. No drive
// states are left over from another test.
inline void StartThreeAxes(std::unique_ptr<sim::DriveSimulator>& simulator, int current) {
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartSimulatedLine({{1, ""}, {2, ""}, {7, ""}}, simulator, kThreeAxesTimeoutMs));
    simulator->SetOffline(2, true);
    ASSERT_NO_FATAL_FAILURE(
        WriteConnectionTable({{3, 1, "Axis X"}, {7, 2, "Axis Y"}, {9, 7, "Axis Z"}}, current));
    CConnectedSetData().setnState();
}

// A poll's work that asks `station` again and again until stopped: with the
// silent station, an exchange with it is under way nearly all the time.
inline CUiePollCycle::Work AskStationUntilStopped(int station) {
    return [station](const std::atomic<bool>& stop) -> CUiePollCycle::Apply {
        while (!stop) {
            u8 state = 0;
            static_cast<void>(checkStation(station, &state));
        }
        return {};
    };
}

struct ConnectionsFixture : ::testing::Test, testsupport::ModalActionQueue {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartThreeAxes(simulator, 7)); }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }
    // The entry as the list file holds it now.
    static stConnectedSet StoredEntry(int entry) {
        CConnectedSetData list;
        stConnectedSet record{};
        EXPECT_EQ(list.readData(), 0);
        EXPECT_EQ(list.getInformation(entry, &record), 0);
        return record;
    }
    EnglishPack pack;
    testsupport::TempProgramFolder folder{false};
    std::unique_ptr<sim::DriveSimulator> simulator;
};
