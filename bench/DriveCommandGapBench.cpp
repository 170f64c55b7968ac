// The GUI thread's longest gap while one short drive command runs against a
// silent station at the default response time-out (1 s), the command started
// as a person starts it: the button of the real window. One command of each
// folder that asks drives:
// - script Start on the script page;
// - Read in the script's initial-variable window;
// - the connection table's refresh (the drives asked for their states);
// - the software reset of the drive tools;
// - the trial run's alarm reset on its "other functions" page;
// - Write in the parameter editor's value entry dialog.
// A 1 ms timer on the GUI thread records the gaps between its ticks from
// just before the press until just after the command has ended; the target
// for the longest gap is under 20 ms. Each case prints one line after Google
// Benchmark's table.
#include "CommSetting.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectSetDlg.h"
#include "ConnectedSetData.h"
#include "DriveSimulator.h"
#include "EventLoopWaits.h"
#include "FlexGrid.h"
#include "FormsToggleButton.h"
#include "GuiGapMeter.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "PollCycle.h"
#include "PrmChartEditPage.h"
#include "PrmDocTemplate.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmFuncCodeSetValDlg.h"
#include "ProgramFolder.h"
#include "ProgramInFolder.h"
#include "ResultLines.h"
#include "ScriptDocTemplate.h"
#include "ScriptEditDlg.h"
#include "ScriptEditDoc.h"
#include "ScriptEditView.h"
#include "ScriptIniVarDlg.h"
#include "ScriptTables.h"
#include "ScriptVarWindows.h"
#include "ToolSrvRstDlg.h"
#include "TovrelApp.h"
#include "TrialChildPage.h"
#include "TrialPage.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr double kTargetGapMs = 20.0;
constexpr int kLimitMs = 30000; // ends only a command that never ends
constexpr int kAnswering = 1;
constexpr int kSilent = 2;

using benchlines::Report;

using benchwaits::RunLoopFor;

// Runs the event loop until `done` holds, checked every millisecond (the
// command's time is read at its end); false after the limit.
bool RunLoopUntil(const std::function<bool()>& done) {
    return benchwaits::RunLoopUntil(done, kLimitMs, 1);
}

// A program folder of its own with the shipped files and the language pack,
// the connection check off, and the simulator's stations 1 (answering) and 2
// (silent, once told) of `model` as entries 1 and 2, entry `current` current;
// the link at the default response time-out. Every message box is answered
// OK and counted.
struct SilentStationProgram {
    QTemporaryDir folder;
    std::unique_ptr<QTranslator> pack = platform::loadLanguagePack("resENG.qm");
    std::unique_ptr<sim::DriveSimulator> simulator;
    platform::MessageBoxAnswerer previousAnswerer;
    int boxes = 0;
    benchprogram::StartedProgram run;
    bool ready = false;

    SilentStationProgram(const std::string& model, int current) {
        platform::setResourcePack(pack.get());
        platform::setProgramFolder(folder.path().toStdString() + "/");
        previousAnswerer = platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest&) {
            ++boxes;
            return QMessageBox::Ok;
        });
        if (!pack || !benchprogram::CopyShippedFiles(QStringLiteral(QUILLMARK_BENCH_DATA), folder.path()) ||
            !WriteMainIniInt("FileSerive", "InitialDialog", 0) ||
            !WriteMainIniInt("Connect", "ConnectionCheck", 0))
            return;
        sim::SimulatorOptions options;
        options.stations = {{kAnswering, model}, {kSilent, model}};
        options.modelFolder = QUILLMARK_BENCH_DATA "models/";
        simulator = std::make_unique<sim::DriveSimulator>(options);
        if (!simulator->Start())
            return;
        simulator->SetOffline(kSilent, true);
        SCommSetting setting; // the default response time-out
        setting.port = simulator->PortPath();
        if (setting.responseTimeoutMs != 1000 || setCommSetting(&setting) != 0)
            return;
        ready = WriteTable(current);
        CConnectedSetData().setnState();
    }
    ~SilentStationProgram() {
        End();
        drivecall::ClosePort();
        simulator.reset();
        benchprogram::RestoreProcess(previousAnswerer);
    }
    static bool WriteTable(int current) {
        CConnectedSetData table;
        if (table.readData() != 0)
            return false;
        for (int entry = 1; entry <= 32; ++entry) {
            stConnectedSet record{};
            record.inUse = entry <= 2 ? 1 : 0;
            record.station = entry <= 2 ? entry : -1;
            std::snprintf(record.name, sizeof record.name, "%s", entry == kSilent ? "Silent" : "Axis");
            if (table.setConntectionInf(entry, &record, entry <= 2 ? 0 : 1) != 0)
                return false;
        }
        table.setConnectionNo(current);
        return table.writeData() == 0;
    }
    // Starts the program with `docTemplate` and shows its main window.
    CMainFrame* Start(std::unique_ptr<CUieDocTemplate> docTemplate) {
        return run.Start(std::move(docTemplate));
    }
    void End() { run.End(); }
};

struct Gap {
    double longestMs = 0;
    double longestAtMs = 0; // when the longest gap ended, from the press
    double commandMs = 0;
    bool ended = false;
};

// Presses as `press` does and waits until `ended` holds, with the gap meter
// ticking from a moment before the press to a moment after the end.
Gap MeasureCommand(const std::function<void()>& press, const std::function<bool()>& ended) {
    Gap gap;
    GuiGapMeter gaps;
    QElapsedTimer sinceMeter;
    sinceMeter.start();
    RunLoopFor(20);
    const auto pressAtMs = static_cast<double>(sinceMeter.elapsed());
    QElapsedTimer clock;
    clock.start();
    press();
    gap.ended = RunLoopUntil(ended);
    gap.commandMs = static_cast<double>(clock.elapsed());
    // The first tick after the command closes the gap it made.
    RunLoopFor(20);
    gaps.Stop();
    gap.longestMs = gaps.LongestMs();
    gap.longestAtMs = gaps.LongestAtMs() - pressAtMs;
    return gap;
}

enum class Command { ScriptStart, VariableRead, ConnectionRefresh, DriveReset, TrialOneShot, ParameterWrite };

const char* NameOf(Command command) {
    switch (command) {
    case Command::ScriptStart:
        return "script_start";
    case Command::VariableRead:
        return "script_variable_read";
    case Command::ConnectionRefresh:
        return "connection_table_refresh";
    case Command::DriveReset:
        return "drive_software_reset";
    case Command::TrialOneShot:
        return "trial_alarm_reset";
    case Command::ParameterWrite:
        return "parameter_value_write";
    }
    return "?";
}

// The script window of the program on the silent station.
Gap ScriptPageCommand(bool variableRead, std::string& failure) {
    SilentStationProgram program("QS700", kSilent);
    CMainFrame* frame = program.ready ? program.Start(MakeScriptDocTemplate()) : nullptr;
    if (!frame || !benchprogram::TriggerCommand(*frame, cmd::ScriptEditor)) {
        failure = "the script window did not open";
        program.End();
        return {};
    }
    QApplication::processEvents();
    auto* view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
    CScriptEditDlg* page = view ? view->Page() : nullptr;
    if (!page) {
        failure = "the script window did not open";
        program.End();
        return {};
    }
    RunLoopFor(200); // the window's first layout and paint
    Gap gap;
    const auto button = [page](int id) {
        return page->findChild<QToolButton*>(QStringLiteral("c%1").arg(id));
    };
    if (!variableRead) {
        QToolButton* start = button(CScriptEditDlg::kStart);
        if (!start || !start->isEnabled()) {
            failure = "the page has no Start";
            program.End();
            return {};
        }
        // The question, then the silent drive's box.
        gap = MeasureCommand([&] { QTest::mouseClick(start, Qt::LeftButton); },
                             [&] { return program.boxes >= 2; });
    } else {
        SScriptInitVarRow& row = view->GetScriptDoc()->Record().initVars.rows[0];
        row = MakeEmptyInitVarRow();
        row.slot = 0;
        row.typeCode = 1; // a D register
        row.address = 7;
        QToolButton* open = button(3105);
        if (!open) {
            failure = "the page has no initial variables";
            program.End();
            return {};
        }
        QTest::mouseClick(open, Qt::LeftButton);
        if (!RunLoopUntil([page] {
                return page->VarWindows().InitVarDialog() && page->VarWindows().InitVarDialog()->isVisible();
            })) {
            failure = "the initial-variable window did not open";
            program.End();
            return {};
        }
        RunLoopFor(200);
        auto* read = page->VarWindows().InitVarDialog()->findChild<QPushButton*>(QStringLiteral("c3005"));
        const int before = program.boxes;
        // The question, then the failure's box.
        gap = MeasureCommand([&] { QTest::mouseClick(read, Qt::LeftButton); },
                             [&] { return program.boxes >= before + 2; });
    }
    program.End();
    return gap;
}

Gap ConnectionRefresh(std::string& failure) {
    SilentStationProgram program("QA100", kAnswering);
    if (!program.ready) {
        failure = "the simulated line could not be set up";
        return {};
    }
    CConnectSetDlg dialog;
    dialog.show();
    RunLoopFor(200);
    auto* refresh = dialog.findChild<QPushButton*>(QStringLiteral("c2593"));
    bool ended = false;
    return MeasureCommand(
        [&] {
            QTest::mouseClick(refresh, Qt::LeftButton);
            ended = true;
        },
        [&] { return ended; });
}

Gap DriveReset(std::string& failure) {
    SilentStationProgram program("QA100", kAnswering);
    if (!program.ready) {
        failure = "the simulated line could not be set up";
        return {};
    }
    CToolSrvRstDlg dialog;
    dialog.show();
    auto* drives = dialog.findChild<QComboBox*>(QStringLiteral("c3167"));
    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Down);
    if (dialog.Station() != kSilent) {
        failure = "the silent drive could not be chosen";
        return {};
    }
    RunLoopFor(200);
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("c1"));
    // A reset the drive never heard ends with a box.
    return MeasureCommand([&] { QTest::mouseClick(ok, Qt::LeftButton); }, [&] { return program.boxes >= 1; });
}

// The trial page on the drive that answers its first polls, then falls silent.
Gap TrialOneShot(std::string& failure) {
    SilentStationProgram program("QA100", kAnswering);
    if (!program.ready) {
        failure = "the simulated line could not be set up";
        return {};
    }
    auto page = std::make_unique<CTrialPage>();
    page->show();
    int applied = 0;
    QObject::connect(&page->PollCycle(), &CUiePollCycle::PollApplied, [&applied] { ++applied; });
    auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("c2996"));
    if (!RunLoopUntil([&] { return applied > 0; }) || !tabs) {
        failure = "the trial page did not poll";
        return {};
    }
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                      tabs->tabBar()->tabRect(CTrialPage::kOther).center());
    const int shown = applied;
    if (page->CurrentTab() != CTrialPage::kOther || !RunLoopUntil([&] { return applied > shown; })) {
        failure = "the other-functions page did not show";
        return {};
    }
    program.simulator->SetOffline(kAnswering, true);
    auto* reset =
        page->ModePage(CTrialPage::kOther)->findChild<CUieFormsToggleButton*>(QStringLiteral("c3018"));
    const int before = program.boxes;
    Gap gap = MeasureCommand([&] { QTest::mouseClick(reset, Qt::LeftButton); },
                             [&] { return program.boxes > before; });
    page.reset(); // joins a poll still waiting out its time-out
    return gap;
}

// The parameter editor on a set read from the drive, which then falls
// silent; the value entry dialog opened by a double click on P1.44's value.
Gap ParameterWrite(std::string& failure) {
    SilentStationProgram program("QA100", kAnswering);
    g_bParaAuthority1 = true;
    g_bParaAuthority2 = true;
    theApp.SetFileKind(0);
    CMainFrame* frame = program.ready ? program.Start(MakePrmDocTemplate()) : nullptr;
    if (!frame || frame->OpenNewDocFromStation(1, QStringLiteral(".FPD")) != 0) {
        failure = "the parameter window did not open";
        program.End();
        return {};
    }
    auto* view = qobject_cast<CPrmEditView*>(frame->GetActiveView());
    CPrmChartEditPage* page = view ? view->ChartPage() : nullptr;
    CPrmDataSet* set = view ? view->GetDataSet() : nullptr;
    int row = 0;
    for (int i = 1; set && i <= set->GetEntryCount(); ++i)
        if (set->GetEntry(i)->group == 1 && set->GetEntry(i)->number == 44)
            row = i;
    if (!page || row == 0) {
        failure = "the parameter window shows no P1.44";
        program.End();
        return {};
    }
    RunLoopFor(200);
    program.simulator->SetOffline(kAnswering, true);
    Gap gap;
    bool acted = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CPrmFuncCodeSetValDlg*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || acted)
            return;
        acted = true;
        RunLoopFor(200); // the dialog's first layout and paint
        auto* write = dialog->findChild<QPushButton*>(QStringLiteral("c2987"));
        const int before = program.boxes;
        // The write that got no answer ends with its fixed box.
        gap = MeasureCommand([&] { QTest::mouseClick(write, Qt::LeftButton); },
                             [&] { return program.boxes > before; });
        dialog->reject();
    });
    watch.start(2);
    CUieFlexGrid* grid = page->Grid();
    grid->SetTopRow(row);
    const QPoint cell = grid->CellRect(row, 4).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    watch.stop();
    if (!acted)
        failure = "the value entry dialog did not open";
    program.simulator->SetOffline(kAnswering, false);
    program.End();
    g_bParaAuthority1 = false;
    g_bParaAuthority2 = false;
    return gap;
}

// Argument: the command (see Command).
void BM_GuiGapDuringDriveCommand(benchmark::State& state) {
    const auto command = static_cast<Command>(state.range(0));
    Gap gap;
    std::string failure;
    for (auto _ : state) {
        switch (command) {
        case Command::ScriptStart:
            gap = ScriptPageCommand(false, failure);
            break;
        case Command::VariableRead:
            gap = ScriptPageCommand(true, failure);
            break;
        case Command::ConnectionRefresh:
            gap = ConnectionRefresh(failure);
            break;
        case Command::DriveReset:
            gap = DriveReset(failure);
            break;
        case Command::TrialOneShot:
            gap = TrialOneShot(failure);
            break;
        case Command::ParameterWrite:
            gap = ParameterWrite(failure);
            break;
        }
    }
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    if (!gap.ended) {
        state.SkipWithError("the command did not end");
        return;
    }
    state.counters["longest_gap_ms"] = gap.longestMs;
    state.counters["command_ms"] = gap.commandMs;
    state.counters["target_ms"] = kTargetGapMs;
    state.SetLabel(gap.longestMs < kTargetGapMs ? "longest gap within target" : "longest gap OVER target");
    char line[300];
    std::snprintf(line, sizeof line,
                  "%s longest_gap=%.2fms (target under %.0f ms) ending %.0fms after the press command=%.0fms",
                  NameOf(command), gap.longestMs, kTargetGapMs, gap.longestAtMs, gap.commandMs);
    Report(NameOf(command), line);
}
BENCHMARK(BM_GuiGapDuringDriveCommand)
    ->Arg(static_cast<int>(Command::ScriptStart))
    ->Arg(static_cast<int>(Command::VariableRead))
    ->Arg(static_cast<int>(Command::ConnectionRefresh))
    ->Arg(static_cast<int>(Command::DriveReset))
    ->Arg(static_cast<int>(Command::TrialOneShot))
    ->Arg(static_cast<int>(Command::ParameterWrite))
    ->ArgName("command")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
