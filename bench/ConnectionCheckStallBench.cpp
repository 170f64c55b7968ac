// The longest stall of the GUI thread while the main window's connection
// check polls a silent drive at the shortest response time-out (200 ms) and
// the shortest interval, and transfers suspend and resume the check every
// 50 ms as parameter writes do. A 1 ms timer on the GUI thread records the
// gaps between its ticks; the target for the longest gap is under 20 ms.
#include "CommSetting.h"
#include "ConnectedSetData.h"
#include "ConnectionCheck.h"
#include "DriveSimulator.h"
#include "GuiGapMeter.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "Link.h"
#include "MainFrame.h"
#include "ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kSilentStation = 5;
constexpr int kRunMs = 3000;
constexpr int kTransferEveryMs = 50;
constexpr int kTransferMs = 5;
constexpr double kTargetMs = 20.0;

// A program folder with the check on at its shortest interval and one
// connection entry in use, whose drive never answers.
struct SilentLine {
    QTemporaryDir folder;
    std::unique_ptr<QTranslator> pack = platform::loadLanguagePack("resENG.qm");
    std::unique_ptr<sim::DriveSimulator> simulator;
    bool ready = false;

    explicit SilentLine(bool checkOn) {
        platform::setResourcePack(pack.get());
        platform::setProgramFolder(folder.path().toStdString() + "/");
        std::FILE* ini = std::fopen((folder.path() + "/BrenloSRV.ini").toLocal8Bit().constData(), "w");
        if (!ini)
            return;
        std::fprintf(ini, "[Connect]\nConnectionCheck=%d\nC_CheckInterval=10\n", checkOn ? 1 : 0);
        std::fclose(ini);
        sim::SimulatorOptions options;
        options.stations = {{kSilentStation, ""}};
        options.modelFolder = QUILLMARK_BENCH_MODELS;
        simulator = std::make_unique<sim::DriveSimulator>(options);
        if (!simulator->Start())
            return;
        simulator->SetOffline(kSilentStation, true);
        SCommSetting setting;
        setting.port = simulator->PortPath();
        setting.responseTimeoutMs = cindral::kResponseTimeouts[0];
        if (setCommSetting(&setting) != 0)
            return;
        CConnectedSetData list;
        if (list.readData() != 0)
            return;
        stConnectedSet record{};
        record.inUse = 1;
        record.station = kSilentStation;
        std::snprintf(record.name, sizeof record.name, "%s", "Silent");
        ready = list.setConntectionInf(1, &record, 0) == 0 && list.writeData() == 0;
    }
    ~SilentLine() {
        drivecall::ClosePort();
        simulator.reset();
        platform::resetProgramFolder();
        platform::setResourcePack(nullptr);
    }
};

void BM_GuiStallWhileCheckingASilentDrive(benchmark::State& state) {
    SilentLine line(state.range(0) != 0);
    if (!line.ready) {
        state.SkipWithError("the simulated line could not be set up");
        return;
    }
    double longestMs = 0;
    double longestAt = 0;
    double transfers = 0;
    double asked = 0;
    for (auto _ : state) {
        auto frame = std::make_unique<CMainFrame>();
        QEventLoop loop;
        frame->show();
        // The window's first layout and paint are not the check's doing.
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        const auto before = line.simulator->RequestsFor(kSilentStation);
        GuiGapMeter gaps;
        QTimer transfer;
        QObject::connect(&transfer, &QTimer::timeout, [&] {
            frame->SuspendConnectionCheck(true, [&] {
                ++transfers;
                QTimer::singleShot(kTransferMs, frame.get(), [&] { frame->SuspendConnectionCheck(false); });
            });
        });
        transfer.start(kTransferEveryMs);
        QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
        loop.exec();
        gaps.Stop();
        transfer.stop();
        if (gaps.LongestMs() > longestMs) {
            longestMs = gaps.LongestMs();
            longestAt = gaps.LongestAtMs();
        }
        asked += static_cast<double>(line.simulator->RequestsFor(kSilentStation) - before);
        frame.reset(); // joins a check still waiting out its time-out
    }
    state.counters["longest_stall_ms"] = longestMs;
    state.counters["longest_stall_at_ms"] = longestAt;
    state.counters["target_ms"] = kTargetMs;
    state.counters["transfers"] = transfers;
    state.counters["checks_of_silent_drive"] = asked;
    state.SetLabel(longestMs < kTargetMs ? "longest stall within target" : "longest stall OVER target");
}
// Argument 1: the check polls the silent drive; 0: the check is switched off
// (the same window and timers, the drive never asked), the floor to compare with.
BENCHMARK(BM_GuiStallWhileCheckingASilentDrive)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("check_on")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
