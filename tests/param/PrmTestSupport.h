// Helpers of the parameter editor tests: acting on a modal dialog as soon as
// it opens (a person would click it), and a drive simulator on a
// pseudo-terminal with a connection table whose entry 1 is station 1
// (QA100), entry 2 station 2 (QS700), entry 1 the current connection.
#pragma once

#include "ConnectedSetData.h"
#include "DriveSimulator.h"
#include "EnglishPack.h"
#include "HeldTransfer.h"
#include "Link.h"
#include "OnModal.h"
#include "PrmDataSet.h"
#include "ProgressDlg.h"
#include "SimulatedLine.h"
#include "SimulatedParams.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace prmtest {

inline SPrdPara_Entry* Param(CPrmDataSet& set, int group, int number) {
    for (int i = 1; i <= set.GetEntryCount(); ++i)
        if (set.GetEntry(i)->group == group && set.GetEntry(i)->number == number)
            return set.GetEntry(i);
    return nullptr;
}

// The first register of P<group>.<number> on the drive.
inline int Address(int group, int number) {
    const int i = 99 * (group - 1) + number;
    return 0x4000 + 256 * (i / 99) + 2 * (i % 99);
}

// Picks out the request of a parameter transfer that reads or writes
// P<group>.<number>: for a whole set, P2.10 is part-way.
inline std::function<bool(const sim::LoggedRequest&)> Touching(int group = 2, int number = 10) {
    const int address = Address(group, number);
    return [address](const sim::LoggedRequest& r) {
        return r.startRegister <= address && address < r.startRegister + r.registerCount;
    };
}

inline int EntryNumber(CPrmDataSet& set, int group, int number) {
    const SPrdPara_Entry* e = Param(set, group, number);
    return e ? static_cast<int>(e - set.GetEntry(1)) + 1 : 0;
}

// The record without the fields an operation reports through (result,
// written count, progress), to show that a failed one changed nothing.
inline std::string Contents(const CPrmDataSet& set) {
    std::string bytes(reinterpret_cast<const char*>(set.Record()), sizeof(SPrdPara_Data));
    std::memset(bytes.data() + offsetof(SPrdPara_Data, resultCode), 0, 16);
    return bytes;
}

using testsupport::OnModal;

using testsupport::HeldTransfer;

// Short progress dialog intervals; a simulator and the connection table.
struct DriveTest : ::testing::Test {
    testsupport::TempProgramFolder folder;
    EnglishPack pack;
    std::unique_ptr<sim::DriveSimulator> simulator;

    void SetUp() override {
        CUieProgressDlg::SetTimingForTests({5, 10, 5000});
        // Every parameter may be written.
        g_bParaAuthority1 = true;
        g_bParaAuthority2 = true;
        ASSERT_NO_FATAL_FAILURE(StartSimulator(0));
    }
    void TearDown() override {
        testsupport::StopSimulatedLine(simulator);
        ReleaseRemovedPort();
        CUieProgressDlg::SetTimingForTests(CUieProgressDlg::kDefaultTiming);
        g_bParaAuthority1 = false;
        g_bParaAuthority2 = false;
    }

    // Takes the simulator's port away, as a pulled adaptor does. The
    // terminal's number stays held until the next start or the end of the
    // test, so a terminal another test opens meanwhile cannot take its path
    // and answer in its place.
    void RemovePort() {
        drivecall::ClosePort();
        ReleaseRemovedPort();
        m_heldTerminal = ::open(simulator->PortPath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(m_heldTerminal, 0);
        simulator->Stop();
    }
    void ReleaseRemovedPort() {
        if (m_heldTerminal >= 0)
            ::close(m_heldTerminal);
        m_heldTerminal = -1;
    }
    int m_heldTerminal = -1;

    // The simulator paced at `baud` (0: at once): station 1 a drive of
    // `firstModel`, station 2 a QS700, and any `more`; the models from
    // `modelFolder`.
    void StartSimulator(int baud, const std::string& firstModel = "QA100",
                        const std::vector<sim::StationSpec>& more = {},
                        const std::string& modelFolder = testsupport::kModelFolder) {
        drivecall::ClosePort();
        simulator.reset();
        ReleaseRemovedPort();
        sim::SimulatorOptions options{
            .stations = {{1, firstModel}, {2, "QS700"}}, .baud = baud, .modelFolder = modelFolder};
        options.stations.insert(options.stations.end(), more.begin(), more.end());
        ASSERT_NO_FATAL_FAILURE(testsupport::StartSimulatedLine(options, simulator));
        // A silent drive is noticed quickly.
        drivecall::LinkSettings link = drivecall::GetLinkSettings();
        link.timeoutMs = 400;
        drivecall::SetLinkSettings(link);
        CConnectedSetData table;
        const struct {
            int entry, station;
            const char* name;
        } entries[] = {{1, 1, "Axis 1"}, {2, 2, "Script axis"}};
        for (const auto& e : entries) {
            stConnectedSet record{1, e.station, {0, 0}, 0, {}};
            std::strcpy(record.name, e.name);
            ASSERT_EQ(table.setConntectionInf(e.entry, &record, 0), 0);
        }
        table.setConnectionNo(1);
        ASSERT_EQ(table.writeData(), 0);
    }

    std::int32_t DriveValue(int station, int group, int number) {
        return testsupport::SimulatedParam(*simulator, station, group, number);
    }
    void SetDriveValue(int station, int group, int number, std::int32_t value) {
        testsupport::SetSimulatedParam(*simulator, station, group, number, value);
    }
};

} // namespace prmtest
