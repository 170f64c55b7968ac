// A live real-time capture through the trace window: the program started on
// the offscreen platform with the shipped configuration, its trace window
// capturing 8 channels (3 analog, 5 digital) of one simulated drive sampling
// every millisecond at 115200 baud for 20 s, started and stopped with the
// window's button as a person does. The real view, the real trace library
// and its acquisition thread, the simulator on a pseudo-terminal.
//
// Each case prints one line after Google Benchmark's table:
//   <case> frames_per_s=<x> slowest_second=<n> lost=<n> of=<n> first_lost=<n> gap_ms=<x> boxes=<n>
//   load="<1 5 15 min>"
//   target="..."
// - frames_per_s: paints of the plot over the run; slowest_second: the
//   fewest paints in any whole second after the first.
// - lost: counter values missing on channel 1, which carries the drive's
//   sample counter; of: the highest counter value seen plus one. A watcher
//   thread reads the newest samples every 20 ms through the library's
//   loads, so samples a ring shift discards are seen before they go.
// - gap_ms: the GUI thread's longest gap between the ticks of a 1 ms timer.
// - boxes: message boxes shown (any box means the run went wrong).
// - load: the machine's load average when the case ended.
// The first case lowers Scope_Max_ByteSize to 51,200 bytes a channel, so the
// area shifts within the run; the second uses the shipped 4,000,000 bytes,
// which never move in 20 s. Run it also with every core busy (stress-ng --cpu
// <cores>).
#include "CommandIds.h"
#include "EventLoopWaits.h"
#include "GuiGapMeter.h"
#include "MainFrame.h"
#include "PlotCtrl.h"
#include "ResultLines.h"
#include "RtmView.h"
#include "TraceBenchProgram.h"
#include "TraceConfig.h"
#include "TraceConfigFile.h"
#include "TraceParamFields.h"
#include "TraceSession.h"
#include "TraceSlotSources.h"
#include "Wavetap.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kRunMs = 20000;
constexpr int kLimitMs = 30000; // ends only a wait that never ends
constexpr std::uint8_t kCounterSource = 35;
constexpr std::uint8_t kSineSource = 32;
constexpr std::uint8_t kSawSource = 33;
constexpr std::uint8_t kSamplingCode1Ms = 3;
constexpr int kAnalogSlots = 3;
constexpr int kDigitalSlots = 5;

using benchwaits::RunLoopFor;

// Runs the event loop until `done` holds, checked every 10 ms; false after
// the limit.
bool RunLoopUntil(const std::function<bool()>& done) {
    return benchwaits::RunLoopUntil(done, kLimitMs, 10);
}

// Slots 1-3 analog, 4-8 digital, all on entry 1, sampling every 1 ms.
bool WriteTraceConfig(const QDir& folder) {
    STraceConfig config;
    config.AnalogCount = kAnalogSlots;
    config.DigitalCount = kDigitalSlots;
    for (int slot = 0; slot < kAnalogSlots + kDigitalSlots; ++slot)
        config.ChannelKind[static_cast<std::size_t>(slot)] =
            slot < kAnalogSlots ? kChannelAnalog : kChannelDigital;
    config.TimeDivIndex = 4;
    config.SamplingIndex = 0;
    config.ConnectionNo.fill(1);
    const TraceConfigBytes bytes = EncodeTraceConfig(config);
    QFile file(folder.filePath(QString::fromLatin1(kTraceConfigFileName)));
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

// Slot `slot` of the live record samples the source the drive knows as
// `code`; false when the slot's drive type lists no such source.
bool ChooseAnalogSource(STraceConfig& config, const SAnalogCatalog& catalog, int slot, int code) {
    const std::optional<int> type = SlotScopeType(config, slot);
    if (!type)
        return false;
    const STraceSourceTable& table = catalog[static_cast<std::size_t>(*type)];
    for (int k = 0; k < kListedSources; ++k)
        if (const STraceSource* source = ListedSource(table, k);
            source != nullptr && source->SrcIndex == code) {
            config.SourceIndex[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(k);
            return true;
        }
    return false;
}

// Paints of a widget per second of the run.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) : m_widget(widget) {
        m_clock.start();
        widget.installEventFilter(this);
    }
    ~PaintCounter() override { m_widget.removeEventFilter(this); }
    int Total() const { return m_total; }
    // The fewest paints in a whole second, the first second left out.
    int SlowestSecond() const {
        if (m_perSecond.size() < 3)
            return 0;
        return *std::min_element(m_perSecond.begin() + 1, m_perSecond.end() - 1);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_widget && event->type() == QEvent::Paint) {
            const auto second = static_cast<std::size_t>(m_clock.elapsed() / 1000);
            if (m_perSecond.size() <= second)
                m_perSecond.resize(second + 1, 0);
            ++m_perSecond[second];
            ++m_total;
        }
        return false;
    }

private:
    QWidget& m_widget;
    QElapsedTimer m_clock;
    std::vector<int> m_perSecond;
    int m_total = 0;
};

// Marks the counter values of channel 1 as they arrive, from a thread of its
// own, reading the area only through the library's loads.
class CounterWatcher {
public:
    // Reads `area`, which the trace library fills on its own thread.
    explicit CounterWatcher(const STraceArea& area) : m_area(area), m_thread([this] { Run(); }) {}
    ~CounterWatcher() { Stop(); }
    void Stop() {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    long Highest() const { return m_highest; }
    long Seen() const { return static_cast<long>(m_seen.count()); }
    // The first counter value below the highest that never showed; -1 for none.
    long FirstMissing() const {
        for (long value = 0; value < m_highest; ++value)
            if (!m_seen.test(static_cast<std::size_t>(value)))
                return value;
        return -1;
    }

private:
    // The newest samples a pass reads: 4 s of 1 ms samples covers any pause.
    static constexpr int kNewest = 4000;

    void Run() {
        while (!m_stop.load()) {
            Scan();
            std::this_thread::sleep_for(20ms);
        }
        Scan();
    }
    void Scan() {
        // Values moved by a shift in progress could land anywhere.
        if (getTrgStatus(nullptr, nullptr) & WAVETAP_FLAG_SHIFTING)
            return;
        const STraceArea& area = m_area;
        const std::int32_t* data = area.Data[0];
        const int capacity = area.Capacity;
        const int count = wavetap::LoadCount(area);
        const int start = wavetap::LoadStart(area);
        const std::int16_t* bank = getBankBuff();
        if (!data || capacity <= 0)
            return;
        for (int i = std::max(0, count - kNewest); i < count; ++i) {
            const int at = (start + i) % capacity;
            if (bank && wavetap::LoadBank(bank, at) == 1)
                continue; // a gap mark holds no sample
            const auto value = static_cast<std::uint16_t>(wavetap::LoadSample(data, at));
            m_seen.set(value);
            m_highest = std::max<long>(m_highest, value);
        }
    }

    const STraceArea& m_area;
    std::atomic<bool> m_stop{false};
    std::bitset<65536> m_seen;
    long m_highest = -1;
    std::thread m_thread;
};

void Live(benchmark::State& state) {
    const int areaBytes = static_cast<int>(state.range(0));
    const std::string name = "trace_live_8ch_1x1ms_115200/" + std::to_string(areaBytes);
    for (auto _ : state) {
        benchtrace::TraceBenchProgram program(areaBytes, WriteTraceConfig);
        CMainFrame* frame = program.ready ? program.Start() : nullptr;
        if (!frame || !benchprogram::TriggerCommand(*frame, cmd::RealTimeTrace)) {
            state.SkipWithError("the trace window did not open");
            return;
        }
        QApplication::processEvents();
        auto* view = qobject_cast<CRtmView*>(frame->GetActiveView());
        auto* start = view ? view->Form()->findChild<QAbstractButton*>(QStringLiteral("c13088")) : nullptr;
        if (!start) {
            state.SkipWithError("the trace window has no start button");
            return;
        }
        STraceSession& session = view->Document().Session();
        wavetap::SetField(session.param, wavetap::trace_field::smpltsel, kSamplingCode1Ms);
        // The capture sends the sources the live record names.
        if (!ChooseAnalogSource(session.config, view->AnalogCatalog(), 0, kCounterSource) ||
            !ChooseAnalogSource(session.config, view->AnalogCatalog(), 1, kSineSource) ||
            !ChooseAnalogSource(session.config, view->AnalogCatalog(), 2, kSawSource)) {
            state.SkipWithError("the drive type lists no counter, sine or saw source");
            return;
        }
        for (int bit = 0; bit < kDigitalSlots; ++bit) {
            wavetap::SetField(session.param, wavetap::trace_field::bsrcpU(bit), 3);
            wavetap::SetField(session.param, wavetap::trace_field::bsrcpL(bit),
                              static_cast<std::uint32_t>(bit));
        }
        RunLoopFor(200); // the window's first layout and paint

        // A drive that gave no type when the window opened greys the button,
        // and a click on it does nothing; the tool tip says why.
        if (!start->isEnabled()) {
            const std::string why = "the start button is greyed: " + start->toolTip().toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        GuiGapMeter gaps;
        PaintCounter paints(view->Plot());
        // The click returns once the start has run: its drive requests wait
        // in local event loops, so a capture that started runs now.
        QTest::mouseClick(start, Qt::LeftButton);
        if (session.state != kTraceRunning) {
            const std::string why = "the capture did not start, boxes=" + std::to_string(program.boxes);
            state.SkipWithError(why.c_str());
            return;
        }
        CounterWatcher watcher(session.area);
        QElapsedTimer clock;
        clock.start();
        RunLoopUntil([&] { return clock.elapsed() >= kRunMs || session.state != kTraceRunning; });
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        const bool ranThrough = session.state == kTraceRunning;
        watcher.Stop();
        const int frames = paints.Total();
        const int slowest = paints.SlowestSecond();
        gaps.Stop();
        const double gapMs = gaps.LongestMs();
        if (ranThrough) {
            QTest::mouseClick(start, Qt::LeftButton);
            RunLoopUntil([&] { return session.state == kTraceIdle; });
        }
        const long of = watcher.Highest() + 1;
        const long lost = of - watcher.Seen();
        char text[512];
        std::snprintf(text, sizeof text,
                      "%s frames_per_s=%.1f slowest_second=%d lost=%ld of=%ld first_lost=%ld gap_ms=%.1f "
                      "boxes=%d%s load=\"%s\" "
                      "target=\"20 frames a second (at least 19), lost=0, gap under 20 ms\"",
                      name.c_str(), frames / seconds, slowest, lost, of, watcher.FirstMissing(), gapMs,
                      program.boxes, ranThrough ? "" : " ended_early=1", benchprogram::LoadAverage().c_str());
        benchlines::Report(name, text);
        state.counters["frames_per_s"] = frames / seconds;
        state.counters["lost"] = static_cast<double>(lost);
        state.counters["gap_ms"] = gapMs;
    }
}

} // namespace

BENCHMARK(Live)->Arg(51200)->Arg(4000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
