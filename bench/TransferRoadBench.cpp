// The drive transfers of the windows under the progress dialog, started as a
// person starts them, against the simulator paced at 115200 baud, beside the
// library's time for the same requests:
// - the position table window closed with unsaved changes, the close dialog
//   answered "write" (15 points and the two settings);
// - the parameter window's Write of the whole set (the ROM and model checks,
//   the confirmation answered OK, the set under the progress dialog).
// The settings and the connection table are the program's defaults (entry 1
// is station 1, the connection check off); only the port is the simulator's.
// A second run of each adds an entry of a station that never answers and
// turns the connection check on, at its default interval.
// The road is timed from the press until the window is gone or the command
// has returned; the target is 1.1 × the library's time plus the dialog's
// fixed close delay. Each case prints one line after Google Benchmark's
// table, with the program's and the simulator's side of each exchange and
// the longest pause between two requests, from the simulator's request log.
#include "Cindral.h"
#include "CommSetting.h"
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "DocTemplate.h"
#include "DriveSimulator.h"
#include "EventLoopWaits.h"
#include "FileCloseDlg.h"
#include "LanguagePack.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "ParaSet.h"
#include "PosEditDoc.h"
#include "PosEditDocTemplate.h"
#include "PosTableTransfer.h"
#include "PrmChartHost.h"
#include "PrmDataSet.h"
#include "PrmDocTemplate.h"
#include "PrmEditView.h"
#include "ProgramFolder.h"
#include "ProgramInFolder.h"
#include "ProgressDlg.h"
#include "RequestSides.h"
#include "ResultLines.h"
#include "TovrelApp.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kBaud = 115200;
constexpr int kStation = 1; // the default connection table's entry 1
constexpr int kEntry = 1;
constexpr int kSilentStation = 9; // not on the line
constexpr int kWriteMode = 1;     // the whole set, as the parameter set benchmark writes it
constexpr double kTargetRatio = 1.1;
constexpr int kLimitMs = 60000; // ends only a road that never ends

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A program folder of its own with the shipped files, the language pack and
// the bench's full-set drive model, the simulator's station 1 of `model`
// paced at 115200 baud as its port. Every message box is answered OK.
struct SimulatedProgram {
    QTemporaryDir folder;
    std::unique_ptr<QTranslator> pack = platform::loadLanguagePack("resENG.qm");
    std::unique_ptr<sim::DriveSimulator> simulator;
    platform::MessageBoxAnswerer previousAnswerer;
    benchprogram::StartedProgram run;
    bool ready = false;

    // `silentEntry`: entry 2 names a station that never answers and the
    // connection check is on, at its default interval.
    SimulatedProgram(const std::string& model, bool silentEntry) {
        platform::setResourcePack(pack.get());
        platform::setProgramFolder(folder.path().toStdString() + "/");
        previousAnswerer = platform::setMessageBoxAnswerer(
            [](const platform::MessageBoxRequest&) { return QMessageBox::Ok; });
        if (!pack ||
            !benchprogram::CopyShippedFiles(QStringLiteral(QUILLMARK_BENCH_DATA), folder.path(),
                                            {QStringLiteral(QUILLMARK_BENCH_MODELS)}) ||
            !WriteMainIniInt("FileSerive", "InitialDialog", 0))
            return;
        sim::SimulatorOptions options;
        options.stations = {{kStation, model}};
        options.baud = kBaud;
        options.modelFolder = folder.path().toStdString() + "/models/";
        simulator = std::make_unique<sim::DriveSimulator>(options);
        if (!simulator->Start())
            return;
        SCommSetting setting; // the program's defaults: 115200 baud, 1 s time-out
        setting.port = simulator->PortPath();
        ready = cindral::kBaudRates[setting.baudRateIndex] == kBaud && setCommSetting(&setting) == 0 &&
                (!silentEntry || AddSilentEntry());
    }
    static bool AddSilentEntry() {
        CConnectedSetData table;
        stConnectedSet record{1, kSilentStation, {0, 0}, 0, {}};
        std::snprintf(record.name, sizeof record.name, "Silent");
        return table.readData() == 0 && table.setConntectionInf(2, &record, 0) == 0 &&
               table.writeData() == 0 && WriteMainIniInt("Connect", "ConnectionCheck", 1);
    }
    ~SimulatedProgram() {
        End();
        drivecall::ClosePort();
        simulator.reset();
        benchprogram::RestoreProcess(previousAnswerer);
    }
    CMainFrame* Start(std::unique_ptr<CUieDocTemplate> docTemplate) {
        theApp.SetFileKind(0);
        return run.Start(std::move(docTemplate));
    }
    void End() { run.End(); }
    std::uint64_t LastRequest() const { return simulator->LastRequest(); }
};

struct Road {
    double roadMs = 0;
    double libraryMs = 0;
    int requests = 0;
    double programSideUs = 0;
    double simulatorSideUs = 0;
    double longestPauseMs = 0; // a reply's end to the next request, the longest
    double leadInMs = 0;       // the press to the first request
    double tailMs = 0;         // the last reply to the road's end
};

// The sides of the exchanges logged after `since`, the longest pause, and
// the road's time before the first request and after the last reply.
void AddLog(const SimulatedProgram& program, std::uint64_t since, Clock::time_point start,
            Clock::time_point end, Road& road) {
    const std::vector<sim::LoggedRequest> log = program.simulator->RequestLogSince(since);
    road.requests = static_cast<int>(log.size());
    if (!log.empty())
        road.leadInMs = std::chrono::duration<double, std::milli>(log.front().arrival - start).count();
    for (const sim::LoggedRequest& request : log)
        if (request.replied)
            road.tailMs = std::chrono::duration<double, std::milli>(end - *request.replied).count();
    std::tie(road.simulatorSideUs, road.programSideUs) = benchwire::SidesOf(log);
    for (std::size_t i = 0; i + 1 < log.size(); ++i)
        if (log[i].replied)
            road.longestPauseMs = std::max(
                road.longestPauseMs,
                std::chrono::duration<double, std::milli>(log[i + 1].arrival - *log[i].replied).count());
}

// Clicks through every modal dialog of kind `Dialog` as `answer` does while
// the road runs, recording when it answered.
template <typename Dialog> class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(Dialog&)> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == m_answered)
                return;
            m_answered = dialog;
            m_at = Clock::now();
            m_answer(*dialog);
        });
        m_watch.start(1);
    }
    bool Answered() const { return m_answered != nullptr; }
    Clock::time_point At() const { return m_at; }

private:
    std::function<void(Dialog&)> m_answer;
    QTimer m_watch;
    Dialog* m_answered = nullptr;
    Clock::time_point m_at;
};

// A new position table with every point changed, its window closed and the
// close dialog answered "write" without a save; the road runs from the
// click on OK until the window is gone.
Road PositionTableCloseWrite(bool silentEntry, std::string& failure) {
    Road road;
    SimulatedProgram program("QA100", silentEntry);
    std::unique_ptr<CUieDocTemplate> made = MakePosEditDocTemplate();
    CUieDocTemplate* docTemplate = made.get();
    CMainFrame* frame = program.ready ? program.Start(std::move(made)) : nullptr;
    auto* document =
        frame ? qobject_cast<CPosEditDoc*>(docTemplate->OpenDocumentFile(QString(), {})) : nullptr;
    if (!document) {
        failure = "the position table window did not open";
        return road;
    }
    benchwaits::RunLoopFor(200); // the window's first layout and paint
    SPosTableData table = *document->GetTable();
    for (int n = 0; n < kPosTablePoints; ++n)
        document->GetTable()->Points[n].lPosition = 1000 * (n + 1);
    document->SetModifiedFlag(true);
    table = *document->GetTable();

    const std::uint64_t since = program.LastRequest();
    ModalAnswerer<CUieFileCloseDlg> closer([](CUieFileCloseDlg& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("c11902"))->setChecked(true);  // write
        dialog.findChild<QCheckBox*>(QStringLiteral("c11901"))->setChecked(false); // save
        dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    document->GetViews().front()->Frame()->close();
    const bool gone =
        benchwaits::RunLoopUntil([&] { return docTemplate->GetDocuments().empty(); }, kLimitMs, 1);
    const Clock::time_point end = Clock::now();
    if (!closer.Answered() || !gone) {
        failure = "the window did not close through the close dialog";
        return road;
    }
    road.roadMs = std::chrono::duration<double, std::milli>(end - closer.At()).count();
    AddLog(program, since, closer.At(), end, road);

    // The library: the same whole write on the same line.
    const auto start = Clock::now();
    if (PosTableWriteDrive(kStation, true, &table) != 0)
        failure = "the library's write failed";
    road.libraryMs = MsSince(start);
    return road;
}

// The parameter window of station 1's set, and its Write of the whole set;
// the road runs from the command until it has returned.
Road ParameterSetWrite(const std::string& model, bool silentEntry, std::string& failure) {
    Road road;
    SimulatedProgram program(model, silentEntry);
    g_bParaAuthority1 = true;
    g_bParaAuthority2 = true;
    CMainFrame* frame = program.ready ? program.Start(MakePrmDocTemplate()) : nullptr;
    auto* view = frame && frame->OpenNewDocFromStation(kEntry, QStringLiteral(".FPD")) == 0
                     ? qobject_cast<CPrmEditView*>(frame->GetActiveView())
                     : nullptr;
    if (!view || !view->GetDataSet()) {
        failure = "the parameter window did not open";
        return road;
    }
    benchwaits::RunLoopFor(200);
    QAction* write = nullptr;
    for (QAction* action : frame->findChildren<QAction*>())
        if (action->data().isValid() &&
            action->data().toInt() == CPrmChartHost::WriteCommandOfMode(kWriteMode) && action->isEnabled())
            write = action;
    if (!write) {
        failure = "the window offers no Write";
        return road;
    }
    const std::uint64_t since = program.LastRequest();
    const auto start = Clock::now();
    write->trigger();
    road.roadMs = MsSince(start);
    AddLog(program, since, start, Clock::now(), road);
    const SPrdPara_Data& written = *view->GetDataSet()->Record();
    if (written.resultCode != 0 || written.writtenCount == 0) {
        failure = "the window's write failed";
        return road;
    }

    // The library: the ROM check's model read, the model check's P3.91 and
    // the set's write, on the same line.
    auto set = std::make_unique<SPrdPara_Data>(written);
    set->optionListHandle = 0;
    const auto libraryStart = Clock::now();
    int value = 0;
    unsigned char reply[4] = {};
    int link = 0;
    const bool checked =
        readParaValue(kStation, 3, 99, &value, reply) == 0 && openStation(kStation, &link) == 0;
    const bool read = checked && readPara(kStation, 3, 91, 1, nullptr, reply, &value) == 0;
    if (checked)
        Onc_Net_Close(link);
    const std::string target = std::to_string(kEntry);
    if (!read || saveParaSet(nullptr, target.c_str(), 0, kWriteMode, set.get(), 1, 1, 0, 0) != 0)
        failure = "the library's write failed";
    road.libraryMs = MsSince(libraryStart);
    g_bParaAuthority1 = false;
    g_bParaAuthority2 = false;
    return road;
}

void Measure(benchmark::State& state, const std::string& name, const std::function<Road(std::string&)>& run) {
    Road road;
    std::string failure;
    for (auto _ : state)
        road = run(failure);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const double closeDelayMs = CUieProgressDlg::kDefaultTiming.closeDelayMs;
    const double targetMs = kTargetRatio * road.libraryMs + closeDelayMs;
    state.counters["road_ms"] = road.roadMs;
    state.counters["library_ms"] = road.libraryMs;
    state.counters["target_ms"] = targetMs;
    state.SetLabel(road.roadMs <= targetMs ? "within target" : "OVER target");
    char line[500];
    std::snprintf(line, sizeof line,
                  "%s road=%.0fms library=%.0fms ratio=%.2f (road less the close delay: %.2f) "
                  "target=%.0fms (%.1f x the library + the %.0f ms close delay) requests=%d "
                  "program_side=%.0fus simulator_side=%.0fus longest_pause=%.1fms lead_in=%.1fms tail=%.1fms",
                  name.c_str(), road.roadMs, road.libraryMs, road.roadMs / road.libraryMs,
                  (road.roadMs - closeDelayMs) / road.libraryMs, targetMs, kTargetRatio, closeDelayMs,
                  road.requests, road.programSideUs, road.simulatorSideUs, road.longestPauseMs, road.leadInMs,
                  road.tailMs);
    benchlines::Report(name, line);
}

// Argument: 1 with a silent entry and the connection check on.
void BM_PositionTableCloseWrite(benchmark::State& state) {
    const bool silentEntry = state.range(0) != 0;
    Measure(state, std::string("position_table_close_write") + (silentEntry ? "_silent_entry_checked" : ""),
            [silentEntry](std::string& failure) { return PositionTableCloseWrite(silentEntry, failure); });
}
BENCHMARK(BM_PositionTableCloseWrite)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Argument 0: 0 a drive of the program's default kind (QA100), 1 the bench's
// drive with all 396 parameters (QX996). Argument 1: 1 with a silent entry
// and the connection check on.
void BM_ParameterSetWrite(benchmark::State& state) {
    const std::string model = state.range(0) == 0 ? "QA100" : "QX996";
    const bool silentEntry = state.range(1) != 0;
    Measure(state, "parameter_set_write_" + model + (silentEntry ? "_silent_entry_checked" : ""),
            [&model, silentEntry](std::string& failure) {
                return ParameterSetWrite(model, silentEntry, failure);
            });
}
BENCHMARK(BM_ParameterSetWrite)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
