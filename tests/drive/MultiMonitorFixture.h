// The multi-drive monitor against simulated drives on a pseudo-terminal:
// the program's main window with the monitor's kind registered, a servo-type
// file of the test's own with [MultiMonitorItem], and the connection table
// entry 3 station 1 "Axis X", entry 5 station 3 "Axis Z", entry 9 station 2
// "Axis Y"; the other entries are unset.
#pragma once

#include "../app/ConnectionsFixture.h"
#include "CommandIds.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FlexGrid.h"
#include "MainFrame.h"
#include "MultiMonitorDlg.h"
#include "MultiMonitorDocTemplate.h"
#include "MultiMonitorView.h"
#include "PollCycle.h"
#include "TovrelApp.h"
#include "UserActions.h"
#include "WaitBound.h"

#include <QSignalSpy>

#include <string>
#include <vector>

namespace mmtest {

// Rows 1..7 show Name, Station, Model, Alarm, State (keeps its text), Slot0,
// Slot1 (keeps its text); "Mode" is listed but not ticked.
inline const char* const kItemSection = "[MultiMonitorItem]\n"
                                        "NumOfItem=8\n"
                                        "Item0=Name\nMode0=6\n"
                                        "Item1=Station\nMode1=6\n"
                                        "Item2=Model\nMode2=4\nDataType2=20\n"
                                        "Item3=Alarm\nMode3=4\nDataType3=99\n"
                                        "Item4=State\nMode4=5\nDataType4=99\n"
                                        "Item5=Mode\nMode5=4\nCheck5=0\nDataType5=99\n"
                                        "Item6=Slot0\nMode6=4\nDataType6=99\n"
                                        "Item7=Slot1\nMode7=5\nDataType7=99\n";
enum Row { kName = 1, kStation, kModel, kAlarm, kState, kSlot0, kSlot1 };

inline void WriteProgramFiles(const testsupport::TempProgramFolder& folder, const std::string& section) {
    folder.WriteFile("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[ServoType]\nNumOfServo=2\n"
                                      "[INIFILE]\nIniFile0_ENG=type0.ini\nIniFile0=type0.ini\n"
                                      "IniFile1_ENG=type1.ini\nIniFile1=type1.ini\n");
    folder.WriteFile("type0.ini", section);
    folder.WriteFile("type1.ini", section);
}

struct MultiMonitorTest : ::testing::Test {
    // `stations` of the simulator (model names may be empty) and the table.
    void Start(std::vector<sim::StationSpec> stations, std::initializer_list<TableEntry> table, int current,
               const std::string& section = kItemSection) {
        sim::SimulatorOptions options;
        options.stations = std::move(stations);
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(&error)) << error;
        WriteProgramFiles(folder, section);
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable(table, current));
        CConnectedSetData().setnState(); // no states left over from another test
        ASSERT_NO_FATAL_FAILURE(UseSimulatorPort(*simulator));
        theApp.AddDocTemplate(MakeMultiMonitorDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
    }
    void SetUp() override {}
    void TearDown() override {
        theApp.ExitInstance();
        drivecall::ClosePort();
        simulator.reset();
    }
    CUieDocTemplate& Kind() { return *theApp.GetDocTemplates().back(); }
    // Opens the monitor by its command and waits for its first refresh.
    void Open() {
        ASSERT_TRUE(testsupport::RunCommand(*theApp.GetMainWnd(), cmd::MultiMonitor));
        ASSERT_EQ(Kind().GetDocuments().size(), 1u);
        view = qobject_cast<CMultiMonitorView*>(Kind().GetDocuments().front()->GetViews().front());
        ASSERT_NE(view, nullptr);
        page = view->Page();
        grid = page->Grid();
        ASSERT_TRUE(NextRefresh());
    }
    bool NextRefresh(int timeoutMs = testsupport::kHungTestMs) {
        QSignalSpy applied(&page->Poll(), &CUiePollCycle::PollApplied);
        return applied.wait(timeoutMs);
    }
    QString Cell(int row, int col) const { return grid->GetTextMatrix(row, col); }
    std::vector<QString> RowTitles() const {
        std::vector<QString> titles;
        for (int row = 1; row < grid->GetRows(); ++row)
            titles.push_back(Cell(row, 0));
        return titles;
    }

    testsupport::EnglishPack pack;
    testsupport::TempProgramFolder folder; // the shipped drive models name the models
    std::unique_ptr<sim::DriveSimulator> simulator;
    CMultiMonitorView* view = nullptr;
    CMultiMonitorDlg* page = nullptr;
    CUieFlexGrid* grid = nullptr;
};

} // namespace mmtest
