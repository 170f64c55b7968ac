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
using testsupport::TempProgramFolder;
using testsupport::TypeInto;

namespace trialtest {

using Steps = std::vector<std::pair<int, int>>;

struct TrialWindowTest : ::testing::Test {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Begin(3)); }
    void Begin(int current, const std::string& items = kItems, bool chinese = false) {
        sim::SimulatorOptions options;
        options.stations = {{1, ""}, {2, ""}, {7, ""}};
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        simulator->SetOffline(2, true);
        folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[ServoType]\nNumOfServo=1\n"
                                          "[INIFILE]\nIniFile0_ENG=Servo0.ini\nIniFile0=Servo0.ini\n");
        folder.WriteFile("Servo0.ini", items);
        ASSERT_NO_FATAL_FAILURE(
            WriteConnectionTable({{3, 1, "Axis X"}, {7, 2, "Axis Y"}, {9, 7, "Axis Z"}}, current));
        CConnectedSetData().setnState();
        ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator));
        if (chinese)
            testsupport::UseChinesePack();
        theApp.AddDocTemplate(MakeTrialDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
        frame = theApp.GetMainWnd();
    }
    void TearDown() override {
        theApp.ExitInstance();
        testsupport::UseEnglishPack();
        drivecall::ClosePort();
        simulator.reset();
    }

    // Opens the window with the trial-run command and waits for its first poll.
    CTrialPage* Open() {
        EXPECT_TRUE(RunCommand(*frame, cmd::TrialRun));
        auto* view = qobject_cast<CTrialView*>(frame->GetActiveView());
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        EXPECT_TRUE(WaitPoll(view->Page()));
        return view->Page();
    }
    static bool WaitPoll(CTrialPage* page, int count = 1) {
        QSignalSpy applied(&page->PollCycle(), &CUiePollCycle::PollApplied);
        return QTest::qWaitFor([&] { return applied.count() >= count; }, 5000);
    }
    template <class T> static T* Control(QWidget* page, const char* name) {
        T* control = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static CTrialJogDlg* Jog(CTrialPage* page) { return static_cast<CTrialJogDlg*>(page->ModePage(0)); }
    // The trial commands the simulator heard from `from` on, with their values.
    Steps TrialSteps(std::uint64_t from, int station = 1) const {
        Steps steps;
        for (const sim::LoggedRequest& request : simulator->RequestLogSince(from))
            if (request.trialCode >= 0 && request.station == station)
                steps.emplace_back(request.trialCode, request.trialValue);
        return steps;
    }
    static QString Caption(QWidget* page, const char* name) {
        return Control<CUieFormsLabel>(page, name)->Caption();
    }
    // Chooses the entry listed as `text` in the station combo, as a person does.
    static void ChooseEntry(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setFocus();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static int StoredEntryNo() {
        CConnectedSetData list;
        EXPECT_EQ(list.readData(), 0);
        return list.getConnectionNo();
    }
    bool ServoOnAtDrive(int station) {
        bool on = false;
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

    TempProgramFolder folder{false};
    std::unique_ptr<sim::DriveSimulator> simulator;
    CMainFrame* frame = nullptr;
};

} // namespace trialtest
