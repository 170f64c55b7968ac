// The drive polls of the trial-run window, the multi-drive monitor and the
// drive monitor:
// - one trial poll of each mode page's own step, one refresh of the
//   monitor over 1, 8 and 32 answering stations, and one poll of each drive
//   monitor page, against the simulator paced at 115200 baud and at 1 Mbaud,
//   each timed against the wire time of the frames it exchanged (target:
//   1.3 × the wire time; at 115200 baud also a trial poll under 40 ms, 32
//   stations under 1.1 s and every drive monitor page under 120 ms);
// - one refresh result of 32 items × 32 connections applied to the monitor's
//   grid, offscreen (target: under 5 ms);
// - drive monitor results applied by the sheet, offscreen: an unchanged
//   EtherCAT result (target: no list rebuild), a changed one with 4 + 4
//   mappings of 20 entries (target: rebuilt under 5 ms) and the alarm grid's
//   refill with 20 records (target: under 2 ms);
// - the longest gap in the GUI event loop while the trial window, the
//   multi-drive monitor or the drive monitor polls a drive that has stopped
//   answering (target: under 20 ms).
//
// The wire time is LinkWireTime.h's; the drive's turnaround is reported
// beside it, with the ratio to both together.
#include "CommandIds.h"
#include "ConnectedSetData.h"
#include "DMBreakDownData.h"
#include "DTMonitorData.h"
#include "DampingMntData.h"
#include "DriveBreakDownMntPage.h"
#include "DriveEcatMntPage.h"
#include "DriveMonitorPropSheet.h"
#include "DriveSimulator.h"
#include "EcatMntData.h"
#include "FlexGrid.h"
#include "GetTrialData.h"
#include "GuiGapMeter.h"
#include "IOMonitorData.h"
#include "LanguagePack.h"
#include "Link.h"
#include "LinkWireTime.h"
#include "MainFrame.h"
#include "Mnt2DocTemplate.h"
#include "MultiMonitorDlg.h"
#include "MultiMonitorDocTemplate.h"
#include "MultiMonitorItems.h"
#include "MultiMonitorRefresh.h"
#include "PacedDrive.h"
#include "PollCycle.h"
#include "ProgramFolder.h"
#include "TovrelApp.h"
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
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBauds[] = {115200, 1000000};

constexpr const char* kModel = "QA100"; // a shipped model, so the monitor names it
constexpr double kTargetWireRatio = 1.3;
constexpr double kTargetTrialPollMs = 40.0; // at 115200 baud
constexpr double kTargetRefresh32Ms = 1100.0;
constexpr double kTargetApplyMs = 5.0;
constexpr double kTargetGapMs = 20.0;
constexpr double kTargetMonitorPageMs = 120.0; // at 115200 baud, so the 300 ms period holds
constexpr double kTargetEcatRebuildMs = 5.0;
constexpr double kTargetAlarmRefillMs = 2.0;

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
        // Without the pack every text is empty and the GUI work is not the program's.
        ready = pack &&
                Write("BrenloSRV.ini", "[FileSerive]\nInitialDialog=0\n[Connect]\nConnectionCheck=0\n"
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

// The simulator serving stations 1..`stations`, drives of `model`, at `baud`
// (unpaced: at once), and the link on its line at that rate.
struct SimulatedLine {
    std::unique_ptr<sim::DriveSimulator> simulator;
    bool ready = false;

    SimulatedLine(int baud, int stations, bool paced = true, const char* model = kModel) {
        sim::SimulatorOptions options;
        options.stations.clear();
        for (int station = 1; station <= stations; ++station)
            options.stations.push_back({station, model});
        options.baud = paced ? baud : 0;
        options.modelFolder = QUILLMARK_BENCH_DATA "models/";
        if (!benchdrive::StartSimulatedLine(options, baud, simulator))
            return;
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
// `what` names the poll in the label.
template <typename Poll>
void MeasureAgainstWire(benchmark::State& state, int baud, double targetMs, Poll&& poll,
                        const std::string& what = {}) {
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
    const auto [wireMs, turnaroundMs] = benchwire::WireTimeOf(bytes, transactions, baud);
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
    std::string label = what.empty() ? std::string() : what + ": ";
    label += withinRatio ? "wire ratio within target" : "wire ratio OVER target";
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

// The drive monitor's drive: station 1 of entry 1.
constexpr int kMonitorStation = 1;

// Alarm-history record bytes (docs/link-protocol.md 5.5): the code, the
// hours and the time word.
std::array<std::uint8_t, kAlarmHistoryRecordBytes> AlarmRecordBytes(int code, int hours) {
    std::array<std::uint8_t, kAlarmHistoryRecordBytes> bytes{};
    bytes[0] = static_cast<std::uint8_t>(code);
    bytes[2] = static_cast<std::uint8_t>(hours & 0xFF);
    bytes[3] = static_cast<std::uint8_t>(hours >> 8);
    bytes[6] = static_cast<std::uint8_t>(hours % 60);
    return bytes;
}

// Record `record` (1..20) of the history PutFullHistory(`variant`) puts.
std::array<std::uint8_t, kAlarmHistoryRecordBytes> HistoryRecord(int record, int variant) {
    return AlarmRecordBytes(10 + (record + variant) % 40, 100 * variant + record);
}

// A current alarm and a full history of 20 records; every record differs
// from one variant to the next.
bool PutFullHistory(sim::DriveSimulator& simulator, int variant) {
    if (!simulator.SetCurrentAlarm(kMonitorStation, 50))
        return false;
    for (int record = 1; record <= kAlarmHistoryRecords; ++record)
        if (!simulator.PutAlarmRecord(kMonitorStation, record, HistoryRecord(record, variant)))
            return false;
    return true;
}

// The mapping objects assigned in each direction: all four.
std::vector<std::uint16_t> MappingObjects(bool transmit) {
    std::vector<std::uint16_t> objects;
    for (int k = 0; k < kEcatMaxMappings; ++k)
        objects.push_back(static_cast<std::uint16_t>((transmit ? 0x1A00 : 0x1600) + k));
    return objects;
}

// Entry `e` of mapping object `object` as PutFullMappings(`variant`) sets it:
// object index, subindex, bit length.
std::uint32_t MappingEntry(std::uint16_t object, int e, int variant) {
    const auto index = static_cast<std::uint32_t>(0x6000 + 0x100 * variant + e);
    return index << 16 | static_cast<std::uint32_t>(object & 0xFF) << 8 | (e % 2 ? 0x20u : 0x10u);
}

// 4 + 4 mappings of 20 entries each; every entry differs from one variant to
// the next.
bool PutFullMappings(sim::DriveSimulator& simulator, int variant) {
    if (!simulator.SetEthercatAssignments(kMonitorStation, MappingObjects(false), MappingObjects(true)))
        return false;
    for (const bool transmit : {false, true})
        for (const std::uint16_t object : MappingObjects(transmit)) {
            std::vector<std::uint32_t> entries;
            for (int e = 0; e < kEcatMaxEntries; ++e)
                entries.push_back(MappingEntry(object, e, variant));
            if (!simulator.SetEthercatMapping(kMonitorStation, object, entries))
                return false;
        }
    return true;
}

// The drive each page is measured against: an 8/5 drive, a 16/16 drive, and
// an EtherCAT drive for the alarm and EtherCAT pages.
constexpr const char* kPageModels[CDriveMonitorPropSheet::kPages] = {"QA100", "QS800", "QA100",
                                                                     "QE600", "QA100", "QE600"};
constexpr const char* kPageNames[CDriveMonitorPropSheet::kPages] = {"I/O 8/5", "I/O 16/16", "status",
                                                                    "alarm",   "damping",   "EtherCAT"};

// Argument 0: the baud rate's index in kBauds; 1: the page in tab order. One
// poll is the page holder's Read over the page's data, as the poll worker
// runs it; each checks that the drive's data came.
void BM_DriveMonitorPagePoll(benchmark::State& state) {
    const int baud = kBauds[state.range(0)];
    const auto page = static_cast<int>(state.range(1));
    ProgramFiles files("", 1);
    SimulatedLine line(baud, 1, true, kPageModels[page]);
    if (!files.ready || !line.ready || !PutFullHistory(*line.simulator, 1) ||
        (page == CDriveMonitorPropSheet::kEcatPage && !PutFullMappings(*line.simulator, 1))) {
        state.SkipWithError("the simulated line could not be set up");
        return;
    }
    CIOMonitorData::Data io;
    CCIOMonitorData::Data io16;
    CDTMonitorData::Data status;
    CDMBreakDownData::Data alarm;
    CDampingMntData::Data damping;
    CEcatMntData::Data ecat;
    // The step names are read once per window, not per poll.
    CDampingMntData::LoadStepNames(damping);
    std::function<bool()> poll;
    switch (page) {
    case CDriveMonitorPropSheet::kIoPage:
        poll = [&] { return CIOMonitorData::Read(kMonitorStation, io, nullptr) == 0; };
        break;
    case CDriveMonitorPropSheet::kIo16Page:
        poll = [&] { return CCIOMonitorData::Read(kMonitorStation, io16, nullptr) == 0; };
        break;
    case CDriveMonitorPropSheet::kStatusPage:
        poll = [&] { return CDTMonitorData::Read(kMonitorStation, status, nullptr) == 0; };
        break;
    case CDriveMonitorPropSheet::kAlarmPage:
        poll = [&] {
            const auto last = SAlarmHistoryRec::FromBytes(HistoryRecord(kAlarmHistoryRecords, 1).data());
            return CDMBreakDownData::Read(kMonitorStation, alarm, nullptr) == 0 &&
                   alarm.records.back().alarmCode == last.alarmCode;
        };
        break;
    case CDriveMonitorPropSheet::kDampingPage:
        poll = [&] { return CDampingMntData::Read(kMonitorStation, damping, nullptr) == 0; };
        break;
    default:
        poll = [&] {
            return CEcatMntData::Read(kMonitorStation, ecat, nullptr) == 0 && ecat.statusValid &&
                   CEcatMntData::EntryCount(ecat.txMappings.back()) == kEcatMaxEntries;
        };
        break;
    }
    MeasureAgainstWire(state, baud, baud == kBauds[0] ? kTargetMonitorPageMs : 0.0, poll, kPageNames[page]);
}
BENCHMARK(BM_DriveMonitorPagePoll)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->ArgNames({"baud_index", "page"})
    ->UseRealTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// The drive monitor's sheet on one drive that answers at once, page `page`
// shown. It polls only when asked: its period is far beyond any run.
struct MonitorSheetOnLine {
    static constexpr int kQuietPeriodMs = 3600 * 1000;

    ProgramFiles files{"", 1};
    SimulatedLine line;
    std::unique_ptr<CDriveMonitorPropSheet> sheet;
    std::unique_ptr<ApplyTimer> timer;

    explicit MonitorSheetOnLine(const char* model) : line(kBauds[0], 1, false, model) {}
    ~MonitorSheetOnLine() {
        timer.reset();
        sheet.reset();
    }
    // Builds the sheet, waits for its first polls, shows `page` and waits
    // for the poll its first look asks for.
    bool Open(int page) {
        sheet = std::make_unique<CDriveMonitorPropSheet>();
        timer = std::make_unique<ApplyTimer>(sheet->PollCycle());
        sheet->CreateMonitor(kQuietPeriodMs);
        if (!Settle())
            return false;
        sheet->Tabs()->setCurrentIndex(page);
        return Poll();
    }
    // Once the drive's data is `put`: Open(page).
    bool Open(int page, const std::function<bool(sim::DriveSimulator&)>& put) {
        return files.ready && line.ready && put(*line.simulator) && Open(page);
    }
    // The drive's data changes by `change` with the benchmark's clock paused;
    // then one poll, its apply timed as the iteration's time.
    bool TimedApply(benchmark::State& state, const std::function<bool(sim::DriveSimulator&)>& change,
                    double& longestMs) {
        state.PauseTiming();
        const bool ready = change(*line.simulator) && Poll();
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("a poll did not arrive");
            return false;
        }
        state.SetIterationTime(timer->lastMs / 1000.0);
        longestMs = std::max(longestMs, timer->lastMs);
        return true;
    }
    // Waits for every poll under way to be applied.
    bool Settle() {
        while (timer->applied == 0 || sheet->IsWorkerRunning())
            if (!timer->WaitApplied(10000))
                return false;
        return true;
    }
    // One poll of the shown page, applied.
    bool Poll() {
        if (!Settle())
            return false;
        sheet->PollNow();
        return timer->WaitApplied(10000) && Settle();
    }
};

// Counts the row insertions and resets of a list's model: a rebuild seen
// from outside the page.
struct ListChanges {
    int changes = 0;
    explicit ListChanges(QTreeWidget* list) {
        QAbstractItemModel* model = list->model();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this] { ++changes; });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, [this] { ++changes; });
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++changes; });
    }
};

// Argument: 0, the drive sends the same EtherCAT data every poll; 1, every
// entry of the 4 + 4 mappings of 20 entries changed since the last poll.
// Times the sheet's apply of each result (the page's show path) and counts
// the lists' rebuilds, by the page's own count and by the lists' models.
void BM_DriveMonitorEcatApply(benchmark::State& state) {
    const bool changed = state.range(0) != 0;
    MonitorSheetOnLine on("QE600");
    if (!on.Open(CDriveMonitorPropSheet::kEcatPage,
                 [](sim::DriveSimulator& simulator) { return PutFullMappings(simulator, 0); })) {
        state.SkipWithError("the drive monitor could not be set up");
        return;
    }
    auto* page = static_cast<CDriveEcatMntPage*>(on.sheet->Page(CDriveMonitorPropSheet::kEcatPage));
    auto* rx = page->findChild<QTreeWidget*>(QStringLiteral("c3166"));
    auto* tx = page->findChild<QTreeWidget*>(QStringLiteral("c3167"));
    // Per mapping: its row, 20 entry rows, a spacer.
    constexpr int kRows = kEcatMaxMappings * (kEcatMaxEntries + 2);
    if (!rx || !tx || rx->topLevelItemCount() != kRows || tx->topLevelItemCount() != kRows) {
        state.SkipWithError("the lists were not filled with 4 mappings of 20 entries");
        return;
    }
    ListChanges rxChanges(rx);
    ListChanges txChanges(tx);
    const int rebuildsBefore = page->ListRebuilds();
    QImage target(rx->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double longestMs = 0;
    double paintMs = 0;
    int variant = 0;
    for (auto _ : state) {
        const auto change = [&](sim::DriveSimulator& simulator) {
            if (!changed)
                return true;
            variant = 1 - variant;
            return PutFullMappings(simulator, variant);
        };
        if (!on.TimedApply(state, change, longestMs))
            return;
        QElapsedTimer paint;
        paint.start();
        rx->viewport()->render(&target);
        tx->viewport()->render(&target);
        paintMs += static_cast<double>(paint.nsecsElapsed()) / 1e6;
    }
    // The lists show the last data: the last transmit mapping's last entry.
    const QString lastEntry = QString::asprintf(
        "    0x%08X", static_cast<unsigned>(MappingEntry(0x1A03, kEcatMaxEntries - 1, variant)));
    if (tx->topLevelItemCount() != kRows || tx->topLevelItem(kRows - 2)->text(0) != lastEntry)
        state.SkipWithError("the lists do not show the last data");
    const int rebuilds = page->ListRebuilds() - rebuildsBefore;
    const double n = static_cast<double>(state.iterations());
    state.counters["list_rows"] = rx->topLevelItemCount() + tx->topLevelItemCount();
    state.counters["list_rebuilds"] = rebuilds;
    state.counters["list_model_changes"] = rxChanges.changes + txChanges.changes;
    state.counters["longest_apply_ms"] = longestMs;
    state.counters["repaint_ms"] = paintMs / n;
    if (changed) {
        state.counters["target_ms"] = kTargetEcatRebuildMs;
        const bool everyRebuilt = rebuilds == static_cast<int>(state.iterations());
        state.SetLabel(
            std::string(everyRebuilt ? "rebuilt at every poll" : "a changed poll NOT rebuilt") +
            (longestMs < kTargetEcatRebuildMs ? ", every apply within target" : ", an apply OVER target"));
    } else {
        state.counters["target_list_rebuilds"] = 0;
        state.SetLabel(rebuilds == 0 && rxChanges.changes + txChanges.changes == 0
                           ? "no list rebuild"
                           : "lists rebuilt: OVER target");
    }
}
BENCHMARK(BM_DriveMonitorEcatApply)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("changed")
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

// The alarm page's apply of a full history of 20 records, every record
// changed since the last poll: the grid's refill, the current alarm and the
// detail panel.
void BM_DriveMonitorAlarmRefill(benchmark::State& state) {
    MonitorSheetOnLine on("QE600");
    if (!on.Open(CDriveMonitorPropSheet::kAlarmPage,
                 [](sim::DriveSimulator& simulator) { return PutFullHistory(simulator, 0); })) {
        state.SkipWithError("the drive monitor could not be set up");
        return;
    }
    auto* page = static_cast<CDriveBreakDownMntPage*>(on.sheet->Page(CDriveMonitorPropSheet::kAlarmPage));
    CUieFlexGrid* grid = page->Grid();
    QImage target(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double longestMs = 0;
    double paintMs = 0;
    int variant = 0;
    for (auto _ : state) {
        const auto change = [&](sim::DriveSimulator& simulator) {
            variant = 1 - variant;
            return PutFullHistory(simulator, variant);
        };
        if (!on.TimedApply(state, change, longestMs))
            return;
        // Every row shows its new record.
        for (int row = 1; row <= kAlarmHistoryRecords; ++row)
            if (grid->GetTextMatrix(row, 3) !=
                AlarmHourText(SAlarmHistoryRec::FromBytes(HistoryRecord(row, variant).data()))) {
                state.SkipWithError("the grid does not show the last history");
                return;
            }
        QElapsedTimer paint;
        paint.start();
        grid->viewport()->render(&target);
        paintMs += static_cast<double>(paint.nsecsElapsed()) / 1e6;
    }
    state.counters["grid_rows"] = grid->GetRows();
    state.counters["longest_apply_ms"] = longestMs;
    state.counters["repaint_ms"] = paintMs / static_cast<double>(state.iterations());
    state.counters["target_ms"] = kTargetAlarmRefillMs;
    state.SetLabel(longestMs < kTargetAlarmRefillMs ? "every refill within target" : "a refill OVER target");
}
BENCHMARK(BM_DriveMonitorAlarmRefill)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// The window under test, opened by its command in the program's main window.
enum class PollingWindow { Trial, MultiMonitor, DriveMonitor };

// Argument: the window (0 the trial window, 1 the multi-drive monitor, 2 the
// drive monitor on its first page). The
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
        theApp.AddDocTemplate(window == PollingWindow::Trial          ? MakeTrialDocTemplate()
                              : window == PollingWindow::MultiMonitor ? MakeMultiMonitorDocTemplate()
                                                                      : MakeMnt2DocTemplate());
        if (!theApp.InitInstance({})) {
            state.SkipWithError("the program did not start");
            return;
        }
        CMainFrame* frame = theApp.GetMainWnd();
        frame->show();
        const int command = window == PollingWindow::Trial          ? cmd::TrialRun
                            : window == PollingWindow::MultiMonitor ? cmd::MultiMonitor
                                                                    : cmd::DriveMonitor;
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
                qobject_cast<CMultiMonitorDlg*>(candidate->parent()) ||
                qobject_cast<CDriveMonitorPropSheet*>(candidate->parent()))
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
    ->Arg(static_cast<int>(PollingWindow::DriveMonitor))
    ->ArgName("window")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
