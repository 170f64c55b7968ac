// The script page's online poll and its variable monitor:
// - one poll (status, then the monitor's read step) with 50 watched variables
//   (20 D registers, 10 M bits, 20 globals) against the simulator's script
//   drive (QS700) paced at 115200 baud, timed against the wire time of the
//   frames it exchanged (target: 1.3 × the wire time);
// - the initial-variable Read of all 128 D registers and the M bits on the
//   same line (target: 1.3 × the wire time);
// - the monitor's ShowMonitorValues over 50 rows, offscreen (target: under
//   2 ms);
// - the longest gap in the GUI event loop while the page is online with the
//   monitor watching and the drive has stopped answering, up to the page
//   going offline after its sixth failed poll (target: under 20 ms).
//
// The wire time is LinkWireTime.h's; the drive's turnaround is reported
// beside it, with the ratio to both together. Each case prints one line
// after Google Benchmark's table.
#include "CommSetting.h"
#include "CommandIds.h"
#include "ConnectedSetData.h"
#include "GuiGapMeter.h"
#include "LanguagePack.h"
#include "Link.h"
#include "LinkWireTime.h"
#include "MainFrame.h"
#include "PacedDrive.h"
#include "PollCycle.h"
#include "RequestSides.h"
#include "ResultLines.h"
#include "ScriptDocTemplate.h"
#include "ScriptDrivePoll.h"
#include "ScriptEditDlg.h"
#include "ScriptEditDoc.h"
#include "ScriptEditView.h"
#include "ScriptMonitorDlg.h"
#include "ScriptVarOps.h"
#include "ScriptVarRules.h"
#include "ScriptVarWindows.h"
#include "TovrelApp.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBaud = 115200;
using benchdrive::kStation;
constexpr double kTargetWireRatio = 1.3;
constexpr double kTargetShowMs = 2.0;
constexpr double kTargetGapMs = 20.0;

constexpr int kWatchedD = 20;
constexpr int kWatchedM = 10;
constexpr int kWatchedGlobals = 20;

using benchlines::Report;

// The simulator's script drive at 115200 baud.
struct PacedScriptDrive : benchdrive::PacedDrive {
    PacedScriptDrive() : benchdrive::PacedDrive(kBaud, "QS700", QUILLMARK_BENCH_DATA "models/") {}
};

// The watched variables: D registers 0..19 as DD, DH and DF in turn, M bits
// 0..9, and globals g0..g19 as GD, GH and GF in turn, in monitor rows 0..49.
struct WatchedVariable {
    int code;
    int address;
    std::string name;
};
std::vector<WatchedVariable> WatchedVariables() {
    std::vector<WatchedVariable> vars;
    for (int i = 0; i < kWatchedD; ++i)
        vars.push_back({kScriptVarDD + i % 3, i, {}});
    for (int i = 0; i < kWatchedM; ++i)
        vars.push_back({kScriptVarM, i, {}});
    for (int i = 0; i < kWatchedGlobals; ++i)
        vars.push_back({kScriptVarGD + i % 3, 0, "g" + std::to_string(i)});
    return vars;
}

// The drive's globals, written once so that every global read is answered
// with a value rather than refused.
bool WriteGlobals() {
    for (const WatchedVariable& var : WatchedVariables())
        if (IsScriptGlobalType(var.code) &&
            scriptdrive::WriteGlobalVar(kStation, var.name, var.code == kScriptVarGF ? 1 : 0, 1000 + var.code,
                                        {}) != 0)
            return false;
    return true;
}

// Times `run` (false on failure) as the benchmark loop and reports its time
// per iteration against the wire time of what the link exchanged, with the
// transactions' mean drive and program sides as `simulator` saw them.
template <typename Run>
void MeasureAgainstWire(benchmark::State& state, const sim::DriveSimulator& simulator,
                        const std::string& name, Run&& run) {
    drivecall::ResetLinkCounters();
    const std::uint64_t mark = simulator.LastRequest();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        if (!run()) {
            state.SkipWithError((name + " failed").c_str());
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6 / n;
    const drivecall::LinkCounters counters = drivecall::GetLinkCounters();
    const double bytes = static_cast<double>(counters.bytesSent + counters.bytesReceived) / n;
    const double transactions = static_cast<double>(counters.transactions) / n;
    const auto [wireMs, turnaroundMs] = benchwire::WireTimeOf(bytes, transactions, kBaud);
    const double ratio = ms / wireMs;
    const auto [driveUs, programUs] = benchwire::SidesOf(simulator.RequestLogSince(mark));
    state.counters["time_ms"] = ms;
    state.counters["wire_ms"] = wireMs;
    state.counters["x_wire"] = ratio;
    state.counters["x_wire_and_turnaround"] = ms / (wireMs + turnaroundMs);
    state.counters["transactions"] = transactions;
    state.SetLabel(ratio <= kTargetWireRatio ? "wire ratio within target" : "wire ratio OVER target");
    char line[400];
    std::snprintf(line, sizeof line,
                  "%s baud=%d transactions=%.0f wire_bytes=%.0f time=%.2fms wire=%.2fms x_wire=%.3f "
                  "(target %.1f) drive_turnaround=%.2fms x_wire_and_turnaround=%.3f drive_side=%.0fus "
                  "program_side=%.0fus",
                  name.c_str(), kBaud, transactions, bytes, ms, wireMs, ratio, kTargetWireRatio, turnaroundMs,
                  ms / (wireMs + turnaroundMs), driveUs, programUs);
    Report(name, line);
}

void BM_PollWithFiftyWatched(benchmark::State& state) {
    PacedScriptDrive drive;
    if (!drive.ready || !WriteGlobals()) {
        state.SkipWithError("the simulated script drive could not be set up");
        return;
    }
    SScriptPollInput input;
    input.station = kStation;
    input.monitorWatching = true;
    int row = 0;
    for (const WatchedVariable& var : WatchedVariables()) {
        SMonitorWatch watch;
        watch.row = row++;
        watch.code = static_cast<std::uint8_t>(var.code);
        watch.address = var.address;
        watch.name = QByteArray::fromStdString(var.name);
        input.watches.push_back(watch);
    }
    const std::atomic<bool> stop{false};
    MeasureAgainstWire(state, *drive.simulator, "poll_50_watched", [&] {
        const SScriptPollResult result = PollScriptDrive(input, stop);
        if (result.result != 0 || !result.monitorRead || result.monitor.size() != input.watches.size())
            return false;
        return std::all_of(result.monitor.begin(), result.monitor.end(),
                           [](const SMonitorValue& value) { return value.result == 0; });
    });
}
BENCHMARK(BM_PollWithFiftyWatched)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The Read of the initial-variable dialog with every D register listed:
// the drive checks, the open, the script-mode gate, the M words and 128 D
// registers.
void BM_InitialVarRead(benchmark::State& state) {
    PacedScriptDrive drive;
    if (!drive.ready) {
        state.SkipWithError("the simulated script drive could not be set up");
        return;
    }
    std::array<int, scriptdrive::kScriptDRegisters> list{};
    for (int i = 0; i < scriptdrive::kScriptDRegisters; ++i)
        list[static_cast<std::size_t>(i)] = i;
    scriptdrive::SScriptVarImage image{};
    MeasureAgainstWire(state, *drive.simulator, "initial_var_read_128_d_and_m",
                       [&] { return scriptdrive::ReadVarImage(kStation, true, true, list, image, {}) == 0; });
}
BENCHMARK(BM_InitialVarRead)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The program in a folder of its own with the language pack, the connection
// check off, the script window open on the simulated drive and its monitor
// holding the 50 watched variables.
struct ScriptWindow {
    PacedScriptDrive drive;
    std::unique_ptr<QTranslator> pack = platform::loadLanguagePack("resENG.qm");
    CMainFrame* frame = nullptr;
    CScriptEditView* view = nullptr;
    CScriptMonitorDlg* monitor = nullptr;
    bool started = false;

    ScriptWindow() {
        platform::setResourcePack(pack.get());
        if (!drive.ready || !pack || !WriteIni() || !WriteTable() || !WriteGlobals())
            return;
        theApp.AddDocTemplate(MakeScriptDocTemplate());
        if (!theApp.InitInstance({}))
            return;
        started = true;
        frame = theApp.GetMainWnd();
        frame->show();
        for (QAction* action : frame->findChildren<QAction*>())
            if (action->data().isValid() && action->data().toInt() == cmd::ScriptEditor) {
                action->trigger();
                break;
            }
        QApplication::processEvents();
        view = qobject_cast<CScriptEditView*>(frame->GetActiveView());
        if (!view)
            return;
        FillMonitorTable(view->GetScriptDoc()->Record());
        auto* open =
            view->Page()->findChild<QToolButton*>(QStringLiteral("c%1").arg(CScriptEditDlg::kMonitorCommand));
        if (!open)
            return;
        open->click();
        QElapsedTimer wait;
        wait.start();
        while (!view->Page()->VarWindows().MonitorDlg() && wait.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        monitor = view->Page()->VarWindows().MonitorDlg();
    }
    ~ScriptWindow() {
        if (started)
            theApp.ExitInstance(); // joins a poll still waiting out its time-out
        platform::setResourcePack(nullptr);
    }
    bool Ready() const { return monitor != nullptr; }
    CUiePollCycle* Poll() const { return view->Page()->findChild<CUiePollCycle*>(); }

    static bool Write(const char* name, const std::string& text) {
        QFile file(QString::fromStdString(platform::programFolder()) + QString::fromLatin1(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    }
    static bool WriteIni() {
        return Write("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[Connect]\nConnectionCheck=0\n");
    }
    static bool WriteTable() {
        CConnectedSetData table;
        if (table.readData() != 0)
            return false;
        stConnectedSet record{};
        record.inUse = 1;
        record.station = kStation;
        std::snprintf(record.name, sizeof record.name, "Script");
        if (table.setConntectionInf(1, &record, 0) != 0)
            return false;
        table.setConnectionNo(1);
        return table.writeData() == 0;
    }
    static void FillMonitorTable(SScriptRecord& record) {
        int row = 0;
        for (const WatchedVariable& var : WatchedVariables()) {
            SScriptMonitorEntry& entry = record.monitor.entries[row];
            entry.slot = row;
            entry.typeCode = var.code;
            entry.address = var.address;
            std::snprintf(entry.comment, sizeof entry.comment, "variable %d", row);
            std::memset(record.varNames.names[row], 0, sizeof record.varNames.names[row]);
            std::snprintf(record.varNames.names[row], sizeof record.varNames.names[row], "%s",
                          var.name.c_str());
            ++row;
        }
    }
};

// One poll's values for every watched entry, `variant` choosing one of two
// sets so that each call changes every Data cell's text.
std::vector<SMonitorValue> ValuesFor(const std::vector<SMonitorWatch>& watches, int variant) {
    std::vector<SMonitorValue> values;
    for (const SMonitorWatch& watch : watches) {
        SMonitorValue value;
        value.row = watch.row;
        value.code = watch.code;
        value.address = watch.address;
        value.name = watch.name;
        value.raw = watch.code == kScriptVarM ? variant : (variant ? -123456 : 7) + watch.row;
        value.result = 0;
        values.push_back(value);
    }
    return values;
}

void BM_ShowMonitorValues(benchmark::State& state) {
    ScriptWindow window;
    if (!window.Ready()) {
        state.SkipWithError("the script window or its monitor did not open");
        return;
    }
    const std::vector<SMonitorWatch> watches = window.monitor->WatchedEntries();
    if (static_cast<int>(watches.size()) != kWatchedD + kWatchedM + kWatchedGlobals) {
        state.SkipWithError("the monitor does not watch the 50 variables");
        return;
    }
    const std::vector<SMonitorValue> sets[2] = {ValuesFor(watches, 0), ValuesFor(watches, 1)};
    QImage target(window.monitor->size(), QImage::Format_ARGB32_Premultiplied);
    double totalMs = 0, longestMs = 0, paintMs = 0;
    int variant = 0;
    for (auto _ : state) {
        variant = 1 - variant;
        QElapsedTimer clock;
        clock.start();
        window.monitor->ShowMonitorValues(sets[variant]);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
        longestMs = std::max(longestMs, ms);
        QElapsedTimer paint;
        paint.start();
        window.monitor->render(&target);
        paintMs += static_cast<double>(paint.nsecsElapsed()) / 1e6;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["mean_ms"] = totalMs / n;
    state.counters["longest_ms"] = longestMs;
    state.counters["repaint_ms"] = paintMs / n;
    state.SetLabel(longestMs < kTargetShowMs ? "every call within target" : "a call OVER target");
    char line[300];
    std::snprintf(line, sizeof line,
                  "show_monitor_values rows=%zu mean=%.3fms longest=%.3fms (target under %.0f ms) "
                  "repaint_afterwards=%.3fms",
                  watches.size(), totalMs / n, longestMs, kTargetShowMs, paintMs / n);
    Report("show_monitor_values", line);
}
BENCHMARK(BM_ShowMonitorValues)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The page goes online by the monitor's Monitoring button against the
// answering drive, which stops answering after the first poll arrives: every
// later poll waits out the response time-out on the worker, and the sixth
// failure in a row puts the page offline. A 1 ms timer on the GUI thread
// records the gaps between its ticks from the silence to the page offline.
void BM_GuiGapWhileWatchingSilentDrive(benchmark::State& state) {
    constexpr int kLimitMs = 10000;
    double longestMs = 0, polls = 0, runMs = 0;
    bool wentOffline = false;
    for (auto _ : state) {
        ScriptWindow window;
        CUiePollCycle* poll = window.Ready() ? window.Poll() : nullptr;
        auto* watch = window.Ready() ? window.monitor->findChild<QPushButton*>(
                                           QStringLiteral("c%1").arg(CScriptMonitorDlg::kMonitoringButton))
                                     : nullptr;
        if (!poll || !watch) {
            state.SkipWithError("the script window, its monitor or its poll did not open");
            return;
        }
        int applied = 0;
        QObject::connect(poll, &CUiePollCycle::PollApplied, [&] { ++applied; });
        watch->click();
        QElapsedTimer wait;
        wait.start();
        while (applied == 0 && wait.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        CScriptEditDlg& page = *window.view->Page();
        if (applied == 0 || !page.IsOnline() || !window.monitor->IsWatching()) {
            state.SkipWithError("the page did not go online and watch");
            return;
        }
        window.drive.simulator->SetOffline(kStation, true);
        const int appliedBefore = applied;

        GuiGapMeter gaps;
        QElapsedTimer run;
        run.start();
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (!page.IsOnline() || run.elapsed() > kLimitMs)
                loop.quit();
        });
        check.start(5);
        loop.exec();
        gaps.Stop();
        runMs = static_cast<double>(run.elapsed());
        wentOffline = !page.IsOnline();
        longestMs = std::max(longestMs, gaps.LongestMs());
        polls += applied - appliedBefore;
    }
    state.counters["longest_gap_ms"] = longestMs;
    state.counters["failed_polls"] = polls;
    state.counters["run_ms"] = runMs;
    state.SetLabel(longestMs < kTargetGapMs ? "longest gap within target" : "longest gap OVER target");
    char line[300];
    std::snprintf(line, sizeof line,
                  "gui_gap_watching_silent_drive longest_gap=%.2fms (target under %.0f ms) failed_polls=%.0f "
                  "run=%.0fms went_offline=%s",
                  longestMs, kTargetGapMs, polls, runMs, wentOffline ? "yes" : "no");
    Report("gui_gap_watching_silent_drive", line);
}
BENCHMARK(BM_GuiGapWhileWatchingSilentDrive)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
