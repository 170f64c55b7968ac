// The drive polls of the trial-run window and the multi-drive monitor:
// - one trial poll of each mode page's own step, and one refresh of the
//   monitor over 1, 8 and 32 answering stations, against the simulator paced
//   at 115200 baud and at 1 Mbaud, each timed against the wire time of the
//   frames it exchanged (target: 1.3 × the wire time; at 115200 baud also a
//   trial poll under 40 ms and 32 stations under 1.1 s);
// - one refresh result of 32 items × 32 connections applied to the monitor's
//   grid, offscreen (target: under 5 ms);
// - the longest gap in the GUI event loop while the trial window or the
//   monitor polls a drive that has stopped answering (target: under 20 ms).
//
// The wire time of an exchange is what its frames need on the line: 10 bits
// a character for the request and reply frames (the link's byte counters)
// and, per transaction, the 3.5-character silence before each of the two
// frames, which the link keeps before its request and the drive keeps before
// its reply. The drive's turnaround beyond that silence (the simulator's
// drives answer 1 ms after a request, docs/link-protocol.md 1) is the drive's
// time, not the line's; it is reported beside the wire time, with the ratio
// to both together.
#include "CommSetting.h"
#include "CommandIds.h"
#include "ConnectedSetData.h"
#include "DriveSimulator.h"
#include "FlexGrid.h"
#include "GuiGapMeter.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "MultiMonitorDlg.h"
#include "MultiMonitorDocTemplate.h"
#include "MultiMonitorItems.h"
#include "MultiMonitorRefresh.h"
#include "PollCycle.h"
#include "ProgramFolder.h"
#include "TovrelApp.h"
#include "TrialData.h"
#include "TrialDocTemplate.h"
#include "TrialPage.h"
#include "TrialPoll.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBauds[] = {115200, 1000000};
constexpr int kBitsPerCharacter = 10;
constexpr double kGapCharacters = 3.5;
constexpr double kDriveTurnaroundMs = 1.0; // the simulator's drives
constexpr int kResponseTimeoutMs = 200;    // the shortest the settings offer

constexpr const char* kModel = "QA100"; // a shipped model, so the monitor names it
constexpr double kTargetWireRatio = 1.3;
constexpr double kTargetTrialPollMs = 40.0; // at 115200 baud
constexpr double kTargetRefresh32Ms = 1100.0;
constexpr double kTargetApplyMs = 5.0;
constexpr double kTargetGapMs = 20.0;

// The trial items the pages poll by default: motor speed, DC bus voltage,
// feedback position, the fourth slot.
constexpr u8 kTrialItems[kTrialMonitorItems] = {0, 14, 6, 1};

// A program folder of its own with the language pack, servo-type 0 and 1
// files holding `servoTypeFile`, the connection check off, and a connection
// table of stations 1..`stations` in entries 1..`stations`.
struct ProgramFiles {
    QTemporaryDir folder;
    std::unique_ptr<QTranslator> pack = platform::loadLanguagePack("resENG.qm");
    bool ready = false;

    ProgramFiles(const std::string& servoTypeFile, int stations) {
        platform::setResourcePack(pack.get());
        platform::setProgramFolder(folder.path().toStdString() + "/");
        ready = Write("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[Connect]\nConnectionCheck=0\n"
                                       "[ServoType]\nNumOfServo=2\n"
                                       "[INIFILE]\nIniFile0_ENG=Servo0.ini\nIniFile0=Servo0.ini\n"
                                       "IniFile1_ENG=Servo0.ini\nIniFile1=Servo0.ini\n") &&
                Write("Servo0.ini", servoTypeFile) && WriteTable(stations);
    }
    ~ProgramFiles() {
        platform::resetProgramFolder();
        platform::setResourcePack(nullptr);
    }
    bool Write(const char* name, const std::string& text) const {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    }
    static bool WriteTable(int stations) {
        CConnectedSetData table;
        if (table.readData() != 0)
            return false;
        for (int entry = 1; entry <= kMultiMonitorEntries; ++entry) {
            stConnectedSet record{};
            record.inUse = entry <= stations ? 1 : 0;
            record.station = entry <= stations ? entry : -1;
            std::snprintf(record.name, sizeof record.name, "Axis %d", entry);
            if (table.setConntectionInf(entry, &record, entry <= stations ? 0 : 1) != 0)
                return false;
        }
        table.setConnectionNo(1);
        return table.writeData() == 0;
    }
};

// The simulator serving stations 1..`stations` at `baud` (unpaced: at once),
// and the link on its line at that rate. The stored settings know only the program's baud
// rates, so the link's rate is set after them.
struct SimulatedLine {
    std::unique_ptr<sim::DriveSimulator> simulator;
    bool ready = false;

    SimulatedLine(int baud, int stations, bool paced = true) {
        sim::SimulatorOptions options;
        options.stations.clear();
        for (int station = 1; station <= stations; ++station)
            options.stations.push_back({station, kModel});
        options.baud = paced ? baud : 0;
        options.modelFolder = QUILLMARK_BENCH_DATA "models/";
        simulator = std::make_unique<sim::DriveSimulator>(options);
        if (!simulator->Start())
            return;
        SCommSetting setting;
        setting.port = simulator->PortPath();
        setting.responseTimeoutMs = kResponseTimeoutMs;
        if (setCommSetting(&setting) != 0)
            return;
        drivecall::LinkSettings link = drivecall::GetLinkSettings();
        link.baud = baud;
        drivecall::SetLinkSettings(link);
        // The drives' states and types, once, as a window's first poll asks them.
        CConnectedSetData().setnState();
        CConnectedSetData table;
        ready = table.readData() == 0 && table.readStateFromAmp() == 0;
    }
    ~SimulatedLine() {
        drivecall::ClosePort();
        simulator.reset();
        CConnectedSetData().setnState();
    }
};

std::string ShippedItems() {
    QFile file(QStringLiteral(QUILLMARK_BENCH_DATA "Servo0_ENG.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Times `poll` (which returns false on failure) as the benchmark loop and
// reports its time against the wire time of what the link exchanged.
template <typename Poll>
void MeasureAgainstWire(benchmark::State& state, int baud, double targetMs, Poll&& poll) {
    drivecall::ResetLinkCounters();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        if (!poll()) {
            state.SkipWithError("the poll failed");
            return;
        }
    }
    const double ms =
        static_cast<double>(clock.nsecsElapsed()) / 1e6 / static_cast<double>(state.iterations());
    const drivecall::LinkCounters counters = drivecall::GetLinkCounters();
    const double n = static_cast<double>(state.iterations());
    const double bytes = static_cast<double>(counters.bytesSent + counters.bytesReceived) / n;
    const double transactions = static_cast<double>(counters.transactions) / n;
    const double characterMs = 1000.0 * kBitsPerCharacter / baud;
    const double wireMs = (bytes + transactions * 2 * kGapCharacters) * characterMs;
    const double turnaroundMs =
        transactions * std::max(0.0, kDriveTurnaroundMs - kGapCharacters * characterMs);
    const double ratio = ms / wireMs;
    state.counters["baud"] = baud;
    state.counters["poll_ms"] = ms;
    state.counters["wire_ms"] = wireMs;
    state.counters["x_wire"] = ratio;
    state.counters["drive_turnaround_ms"] = turnaroundMs;
    state.counters["x_wire_and_turnaround"] = ms / (wireMs + turnaroundMs);
    state.counters["target_x_wire"] = kTargetWireRatio;
    state.counters["transactions"] = transactions;
    state.counters["wire_bytes"] = bytes;
    const bool withinRatio = ratio <= kTargetWireRatio;
    const bool withinMs = targetMs <= 0 || ms < targetMs;
    if (targetMs > 0)
        state.counters["target_ms"] = targetMs;
    std::string label = withinRatio ? "wire ratio within target" : "wire ratio OVER target";
    if (targetMs > 0)
        label += withinMs ? ", time within target" : ", time OVER target";
    state.SetLabel(label);
}

// Argument 0: the baud rate's index in kBauds; 1: the page's own step.
void BM_TrialPoll(benchmark::State& state) {
    const int baud = kBauds[state.range(0)];
    const auto step = static_cast<TrialOwnStep>(state.range(1));
    ProgramFiles files("", 1);
    SimulatedLine line(baud, 1);
    if (!files.ready || !line.ready) {
        state.SkipWithError("the simulated line could not be set up");
        return;
    }
    CTrialJogData holder;
    TrialPollData data;
    MeasureAgainstWire(state, baud, baud == kBauds[0] ? kTargetTrialPollMs : 0.0,
                       [&] { return RunTrialPoll(holder, 1, kTrialItems, step, data) == 0; });
}
BENCHMARK(BM_TrialPoll)
    ->ArgsProduct({{0, 1},
                   {static_cast<int>(TrialOwnStep::None), static_cast<int>(TrialOwnStep::PositioningStatus),
                    static_cast<int>(TrialOwnStep::OtherMonitor),
                    static_cast<int>(TrialOwnStep::TuningStatus)}})
    ->ArgNames({"baud_index", "own_step"})
    ->UseRealTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// Argument 0: the baud rate's index in kBauds; 1: the stations in the table.
void BM_MultiMonitorRefresh(benchmark::State& state) {
    const int baud = kBauds[state.range(0)];
    const int stations = static_cast<int>(state.range(1));
    ProgramFiles files(ShippedItems(), stations);
    SimulatedLine line(baud, stations);
    if (!files.ready || !line.ready) {
        state.SkipWithError("the simulated line could not be set up");
        return;
    }
    CConnectedSetData table;
    if (table.readData() != 0) {
        state.SkipWithError("the connection table could not be read");
        return;
    }
    CMultiMonitorItemSection section;
    section.SetServoType(ServoTypeOfCurrentEntry(table));
    const std::vector<MultiMonitorItemEntry> items = section.Items();
    // The window keeps the drives' series from its first refresh on.
    StationSeries series;
    (void)RefreshConnections(table, items, series);
    constexpr std::size_t kStateCell = 4; // name, station, model, alarm, drive state
    const double targetMs = baud == kBauds[0] && stations == kMultiMonitorEntries ? kTargetRefresh32Ms : 0.0;
    MeasureAgainstWire(state, baud, targetMs, [&] {
        const MultiMonitorRefresh refresh = RefreshConnections(table, items, series);
        // Every drive answered: its drive state cell holds a text (a failed
        // read leaves it empty).
        for (int entry = 0; entry < stations; ++entry) {
            const MultiMonitorColumn& column = refresh.columns[static_cast<std::size_t>(entry)];
            if (column.keep || column.cells.size() <= kStateCell || !column.cells[kStateCell] ||
                column.cells[kStateCell]->isEmpty())
                return false;
        }
        return true;
    });
    state.counters["stations"] = stations;
}
BENCHMARK(BM_MultiMonitorRefresh)
    ->ArgsProduct({{0, 1}, {1, 8, 32}})
    ->ArgNames({"baud_index", "stations"})
    ->UseRealTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// The monitor's grid at its largest: 32 shown items, every one of them a value.
std::string FullItemSection() {
    std::string section = "[MultiMonitorItem]\nNumOfItem=32\n"
                          "Item0=Connection name\nMode0=3\nDataType0=8\n"
                          "Item1=Station\nMode1=3\nDataType1=8\n"
                          "Item2=Model\nMode2=1\nCheck2=1\nDataType2=20\n"
                          "Item3=Alarm\nMode3=0\nCheck3=1\nDataType3=21\n"
                          "Item4=Drive state\nMode4=0\nCheck4=1\nDataType4=22\n"
                          "Item5=Control mode\nMode5=0\nCheck5=1\nDataType5=23\n";
    for (int item = 6; item < kMultiMonitorMaxItems; ++item)
        section += "Item" + std::to_string(item) + "=Value " + std::to_string(item) + "\nMode" +
                   std::to_string(item) + "=0\nCheck" + std::to_string(item) + "=1\nDataType" +
                   std::to_string(item) + "=0\n";
    return section;
}

// Times the GUI thread's handling of each refresh result the monitor's poll
// hands back: from the queued call's arrival to the end of the apply.
class ApplyTimer : public QObject {
public:
    explicit ApplyTimer(CUiePollCycle& poll) : m_poll(&poll) {
        poll.installEventFilter(this);
        connect(&poll, &CUiePollCycle::PollApplied, this, [this] {
            lastMs = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
            ++applied;
        });
    }
    ~ApplyTimer() override {
        if (m_poll)
            m_poll->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_poll && event->type() == QEvent::MetaCall)
            m_clock.start();
        return false;
    }
    // Waits for the next applied result; false after `timeoutMs`.
    bool WaitApplied(int timeoutMs) {
        const int before = applied;
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto connection = connect(m_poll, &CUiePollCycle::PollApplied, &loop, &QEventLoop::quit);
        timeout.start(timeoutMs);
        if (applied == before)
            loop.exec();
        disconnect(connection);
        return applied > before;
    }

    double lastMs = 0;
    int applied = 0;

private:
    QPointer<CUiePollCycle> m_poll; // the window may go first
    QElapsedTimer m_clock;
};

// One refresh result of 32 connections × 32 items applied to the monitor's
// grid by the window's own apply path (every value changed since the last
// one); the drives answer at once, so only the GUI thread's part is timed.
void BM_MultiMonitorApply(benchmark::State& state) {
    ProgramFiles files(FullItemSection(), kMultiMonitorEntries);
    SimulatedLine line(kBauds[0], kMultiMonitorEntries, false);
    if (!files.ready || !line.ready) {
        state.SkipWithError("the simulated line could not be set up");
        return;
    }
    CMultiMonitorDlg page;
    page.resize(1366, 768);
    page.show();
    ApplyTimer timer(page.Poll());
    if (!timer.WaitApplied(10000)) {
        state.SkipWithError("the first refresh did not arrive");
        return;
    }
    CUieFlexGrid* grid = page.Grid();
    if (grid->GetRows() != kMultiMonitorMaxItems + 1 || grid->GetCols() != kMultiMonitorEntries + 1) {
        state.SkipWithError("the grid is not 33 x 33");
        return;
    }
    QImage target(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double paintMs = 0;
    double longestMs = 0;
    std::int32_t value = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ++value;
        for (int station = 1; station <= kMultiMonitorEntries; ++station)
            for (int slot = 0; slot < 32; ++slot)
                line.simulator->PinMonitorSlot(station, slot, value * 37 + slot);
        page.Poll().PollNow();
        const bool arrived = timer.WaitApplied(10000);
        state.ResumeTiming();
        if (!arrived) {
            state.SkipWithError("a refresh did not arrive");
            return;
        }
        state.SetIterationTime(timer.lastMs / 1000.0);
        longestMs = std::max(longestMs, timer.lastMs);
        QElapsedTimer paint;
        paint.start();
        grid->viewport()->render(&target);
        paintMs += static_cast<double>(paint.nsecsElapsed()) / 1e6;
    }
    // The grid shows the last values.
    if (grid->GetTextMatrix(7, kMultiMonitorEntries).isEmpty())
        state.SkipWithError("the last column was not written");
    state.counters["grid_rows"] = grid->GetRows();
    state.counters["grid_cols"] = grid->GetCols();
    state.counters["repaint_ms"] = paintMs / static_cast<double>(state.iterations());
    state.counters["target_ms"] = kTargetApplyMs;
    state.counters["longest_apply_ms"] = longestMs;
    state.SetLabel(longestMs < kTargetApplyMs ? "every apply within target" : "an apply OVER target");
}
BENCHMARK(BM_MultiMonitorApply)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// The window under test, opened by its command in the program's main window.
enum class PollingWindow { Trial, MultiMonitor };

// Argument: the window (0 the trial window, 1 the multi-drive monitor). The
// window opens against an answering drive, which then stops answering: every
// later poll waits out the response time-out on the worker. A 1 ms timer on
// the GUI thread records the gaps between its ticks.
void BM_GuiGapWhilePollingSilentDrive(benchmark::State& state) {
    constexpr int kStation = 1;
    constexpr int kRunMs = 3000;
    const auto window = static_cast<PollingWindow>(state.range(0));
    ProgramFiles files(ShippedItems(), 1);
    SimulatedLine line(kBauds[0], 1);
    if (!files.ready || !line.ready) {
        state.SkipWithError("the simulated line could not be set up");
        return;
    }
    double longestMs = 0;
    double polls = 0;
    double timedOut = 0;
    for (auto _ : state) {
        line.simulator->SetOffline(kStation, false);
        theApp.AddDocTemplate(window == PollingWindow::Trial ? MakeTrialDocTemplate()
                                                             : MakeMultiMonitorDocTemplate());
        if (!theApp.InitInstance({})) {
            state.SkipWithError("the program did not start");
            return;
        }
        CMainFrame* frame = theApp.GetMainWnd();
        frame->show();
        const int command = window == PollingWindow::Trial ? cmd::TrialRun : cmd::MultiMonitor;
        QAction* action = nullptr;
        for (QAction* candidate : frame->findChildren<QAction*>())
            if (candidate->data().isValid() && candidate->data().toInt() == command)
                action = candidate;
        if (!action) {
            theApp.ExitInstance();
            state.SkipWithError("the window's command has no action");
            return;
        }
        action->trigger();
        // The window's own poll, not one of the main window's.
        CUiePollCycle* poll = nullptr;
        for (CUiePollCycle* candidate : frame->findChildren<CUiePollCycle*>())
            if (qobject_cast<CTrialPage*>(candidate->parent()) ||
                qobject_cast<CMultiMonitorDlg*>(candidate->parent()))
                poll = candidate;
        if (!poll) {
            theApp.ExitInstance();
            state.SkipWithError("the window did not open");
            return;
        }
        ApplyTimer applies(*poll);
        // The window's first layout, paint and poll are not the silent drive's doing.
        if (!applies.WaitApplied(5000)) {
            theApp.ExitInstance();
            state.SkipWithError("the first poll did not arrive");
            return;
        }
        line.simulator->SetOffline(kStation, true);
        const std::uint64_t asked = line.simulator->RequestsFor(kStation);
        const int appliedBefore = applies.applied;

        GuiGapMeter gaps;
        QEventLoop loop;
        QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
        loop.exec();
        gaps.Stop();
        longestMs = std::max(longestMs, gaps.LongestMs());
        polls += applies.applied - appliedBefore;
        timedOut += static_cast<double>(line.simulator->RequestsFor(kStation) - asked);
        theApp.ExitInstance(); // joins a poll still waiting out its time-out
    }
    state.counters["longest_gap_ms"] = longestMs;
    state.counters["target_ms"] = kTargetGapMs;
    state.counters["polls"] = polls;
    state.counters["unanswered_requests"] = timedOut;
    state.SetLabel(longestMs < kTargetGapMs ? "longest gap within target" : "longest gap OVER target");
}
BENCHMARK(BM_GuiGapWhilePollingSilentDrive)
    ->Arg(static_cast<int>(PollingWindow::Trial))
    ->Arg(static_cast<int>(PollingWindow::MultiMonitor))
    ->ArgName("window")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
