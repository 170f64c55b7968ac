// The trial-run window in the program against simulated drives on a
// pseudo-terminal: entry 3 station 1 "Axis X", entry 7 station 2 "Axis Y"
// (silent), entry 9 station 7 "Axis Z"; the trial run's monitor items in
// servo type 0's file. The window opens by the main frame's command.
#pragma once

#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "ConnectionsFixture.h"
#include "DocTemplate.h"
#include "FormsLabel.h"
#include "FormsToggleButton.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "MbpollRun.h"
#include "PollCycle.h"
#include "ProgramFixture.h"
#include "SimulatedParams.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "TrialDocTemplate.h"
#include "TrialJogDlg.h"
#include "TrialPage.h"
#include "TrialView.h"
#include "UpDownControl.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

using testsupport::ClickButton;
using testsupport::MessageBoxRecorder;
using testsupport::RunCommand;
using testsupport::TypeInto;

namespace trialtest {

using Steps = std::vector<std::pair<int, int>>;

// SetUp starts the program with entry 3 current and the default items. The helpers then look at a
// run from two sides: Open, Jog and Caption reach the window, while TrialSteps, ServoOnAtDrive and
// PositionAtDrive ask the simulator what arrived at the drive.
struct TrialWindowTest : ProgramFixture {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Begin(3)); }
    void Begin(int current, const std::string& items = kItems, bool chinese = false) {
        // Both key spellings name Servo0.ini, so the same items are found whichever of the two is
        // read.
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[ServoType]\nNumOfServo=1\n"
                                          "[INIFILE]\nIniFile0_ENG=Servo0.ini\nIniFile0=Servo0.ini\n");
        folder.WriteFile("Servo0.ini", items);
        // A fatal failure inside a helper only leaves that helper, so the macro is needed to stop
        // here as well. The files, the drives and the language pack are all in place before the
        // program starts.
        ASSERT_NO_FATAL_FAILURE(StartThreeAxes(simulator, current));
        if (chinese)
            testsupport::UseChinesePack();
        ASSERT_NO_FATAL_FAILURE(StartProgram(MakeTrialDocTemplate()));
    }

    // Opens the window with the trial-run command and waits for its first poll.
    CTrialPage* Open() {
        EXPECT_TRUE(RunCommand(*frame, cmd::TrialRun));
        // The cast gives null when the active view is of another kind. ASSERT macros can't be used
        // in a function that returns a value, so the null is reported and then handed to the
        // caller, who must expect it.
        auto* view = qobject_cast<CTrialView*>(frame->GetActiveView());
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        EXPECT_TRUE(WaitPolls(view->Page()));
        return view->Page();
    }
    // The cast is unchecked and relies on mode page 0 being the jog page.
    static CTrialJogDlg* Jog(CTrialPage* page) { return static_cast<CTrialJogDlg*>(page->ModePage(0)); }
    // The trial commands the simulator heard from `from` on, with their values.
    Steps TrialSteps(std::uint64_t from, int station = 1) const {
        Steps steps;
        // Requests with a negative trialCode are skipped, as are those for other stations. The
        // log's order is kept, so a test can compare a whole sequence of steps.
        for (const sim::LoggedRequest& request : simulator->RequestLogSince(from))
            if (request.trialCode >= 0 && request.station == station)
                steps.emplace_back(request.trialCode, request.trialValue);
        return steps;
    }
    static QString Caption(QWidget* page, const char* name) {
        return Control<CUieFormsLabel>(page, name)->Caption();
    }
    bool ServoOnAtDrive(int station) {
        bool on = false;
        // The lambda fills a local by reference that is returned straight afterwards, so this
        // depends on WithDrive running it before returning.
        simulator->WithDrive(station,
                             [&](sim::Drive& drive, sim::Clock::time_point) { on = drive.ServoOn(); });
        return on;
    }
    std::int32_t PositionAtDrive(int station) {
        std::int32_t position = 0;
        simulator->WithDrive(station,
                             [&](sim::Drive& drive, sim::Clock::time_point) { position = drive.Position(); });
        return position;
    }

    // Two values are out of range on purpose of the loading rules: the interval of 100 is raised
    // to 300, and index 25 falls back to item 0. Indexes count from 0 while the item keys count
    // from 1, so Monitor_Index1=1 shows "DC bus voltage", and both Monitor_Index2=0 and
    // Monitor_Index4=25 show "Motor speed".
    static inline const std::string kItems =
        "[TrialRunItem]\nMon_Interval=100\n"
        "Mon_Item1_Addr=0\nMon_Item1_Name=Motor speed\nMon_Item1_Format=0\n"
        "Mon_Item1_Unit=r/min\n"
        "Mon_Item2_Addr=14\nMon_Item2_Name=DC bus voltage\n"
        "Mon_Item2_Format=3\nMon_Item2_Unit=V\n"
        "Mon_Item3_Addr=6\nMon_Item3_Name=Feedback position\n"
        "Mon_Item3_Format=10\nMon_Item3_Unit=pulse\n"
        "Monitor_Index1=1\nMonitor_Index2=0\nMonitor_Index3=2\n"
        "Monitor_Index4=25\n";
};

} // namespace trialtest
