// The trace library's speed: the real libwavetap with its own acquisition
// thread against the simulator on a pseudo-terminal paced at each case's
// baud rate, and the library's in-memory work.
//
// Real-time cases (30 s each, the sample-counter wave on every analog slot)
// print one line each:
//   <case> produced=<n> delivered=<n> lost=<n> line_share=<ratio> polls_per_block=<ratio>
//   empty_poll_bytes=<n> [blocks_per_50ms=<x>] [ended=<s>s status=0x<hex>] target="<target>"
// - produced: the samples the drives took (the simulator's counters).
// - delivered: the samples the library stored, checked one by one against the
//   counter wave of each analog slot: a missing, repeated or misplaced sample
//   is not delivered. The blocks of a round the stop cut short count when
//   they stand behind Count carrying on the counter. A drive without an analog slot (digital slots only)
//   has no counter to check: its delivered samples are the area's samples,
//   stored round by round with those of the checked drives.
// - lost: produced − delivered − what the drives still queue at the end.
// - line_share: wire bytes × 10 / baud / elapsed (LinkCounters).
// - polls_per_block: the drives' read commands (0x14) per block they sent.
// - empty_poll_bytes: the wire bytes of one poll that finds no block,
//   measured on the same line after the capture.
// The area is large enough that it never shifts or resets during a run.
//
// The other cases print their figure against the target:
// - an empty poll: transactions and wire bytes;
// - the triggered read-out of a 500-sample capture at 115200 baud:
//   time_vs_limit as bench/LinkBench.cpp defines it (achieved time / wire
//   bytes × 10 / baud);
// - the store of one 50-slot block of four channels with format-11
//   conversion (RealDataToMem, in memory), beside the entry log line that
//   export writes and the acquisition thread's store does not;
// - TrgDigitalMemSeparation of a whole area of 12,800 and 1,000,000
//   samples, and of one more 50-sample block at the end of each, as a live
//   capture's poll splits.
#include "CommSetting.h"
#include "DriveSimulator.h"
#include "Drivecall.h"
#include "Link.h"
#include "Log.h"
#include "Wavetap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kBitsPerCharacter = 10;
constexpr int kTimeoutMs = 500;
constexpr std::uint8_t kCounterSource = 35; // the drive's sample number since its trace started
constexpr int kBlockSamples = 50;
constexpr int kEmptyPollsMeasured = 20;
// 30 s of 1 ms samples and more: the area never shifts during a run.
constexpr int kRunBufferBytes = 4 * 50000;
constexpr int kDefaultAreaBytes = 51200; // a small area of 12,800 samples
constexpr int kBlockSlots = 50;          // samples a drive sends in one block

constexpr double kRunSeconds = 30.0;

// Result lines, printed after Google Benchmark's table in the order run.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// The records the library registers live as long as the process: its tables
// keep pointing at them.
STraceArea& Area() {
    static STraceArea area{};
    return area;
}
STrgCommand& Command() {
    static STrgCommand command{};
    return command;
}
SDigitalArea& Low() {
    static SDigitalArea low{};
    return low;
}
SDigitalArea& High() {
    static SDigitalArea high{};
    return high;
}

// The simulator serving stations 1..`stations` paced at `baud`, the link on
// its line at that rate and the library's connection open.
struct TraceLine {
    std::unique_ptr<sim::DriveSimulator> simulator;
    int net = 0;
    bool ready = false;

    TraceLine(int stations, int baud) {
        sim::SimulatorOptions options;
        options.stations.clear();
        for (int station = 1; station <= stations; ++station)
            options.stations.push_back({station, ""});
        options.baud = baud;
        options.modelFolder = QUILLMARK_BENCH_DATA "models/";
        simulator = std::make_unique<sim::DriveSimulator>(options);
        std::string error;
        if (!simulator->Start(&error)) {
            std::fprintf(stderr, "quillmark_trace_bench: %s\n", error.c_str());
            return;
        }
        drivecall::LinkSettings link;
        link.device = simulator->PortPath();
        link.baud = baud;
        link.timeoutMs = kTimeoutMs;
        drivecall::SetLinkSettings(link);
        ready = TrgNetOpen(1, &net) == 0;
    }
    ~TraceLine() {
        TrgNetClose(net);
        DeleteIDTraceArea(1, 2);
        DeleteBnkStsArea();
        drivecall::ClosePort();
        simulator.reset();
    }

    // Stops, parameterises and starts the trace of each station, as the
    // trace view does before it starts the acquisition (mode 1 real-time,
    // 0 triggered).
    bool StartDrives(int stations, const STraceParam& record, std::uint8_t mode) const {
        for (int station = 1; station <= stations; ++station) {
            std::uint8_t reply[256] = {};
            if (Onc_Ploter_Stop(station, reply) != kDcOk ||
                Onc_Ploter_Para_Wt(station, record.bytes, 27, reply) != kDcOk ||
                Onc_Ploter_Type_Wt(station, mode, reply) != kDcOk ||
                Onc_Ploter_Start(station, reply) != kDcOk)
                return false;
        }
        return true;
    }
};

// A trace record: sampling code 3 (1 ms) or 4 (2 ms), the counter on every
// analog channel; with `digital` channel 4 carries the digital bits (the test
// bits of status word 3).
STraceParam CounterRecord(int periodMs, bool digital) {
    STraceParam record{};
    record.bytes[1] = static_cast<std::uint8_t>((digital ? 0xC0 : 0xE0) | (periodMs == 2 ? 4 : 3));
    for (int c = 0; c < 4; ++c)
        record.bytes[8 + 2 * c] = kCounterSource;
    for (int k = 0; k < 8; ++k)
        record.bytes[15 + k] = static_cast<std::uint8_t>(0x30 | k);
    return record;
}

// Samples of `channel` that follow the counter wave: each one on from the
// last delivered, a jump forward counting the skipped numbers as missing, a
// step back (a repeat or a misplaced sample) not counted. Gap blocks (bank
// entry 1) hold no sample.
std::uint64_t CounterSamplesDelivered(int channel) {
    const STraceArea& area = Area();
    const int count = wavetap::LoadCount(area);
    const int start = wavetap::LoadStart(area);
    std::uint64_t delivered = 0;
    std::uint16_t expected = 0;
    for (int i = 0; i < count; ++i) {
        const int at = (start + i) % area.Capacity;
        if (wavetap::LoadBank(getBankBuff(), at) == 1)
            continue;
        const auto value = static_cast<std::uint16_t>(wavetap::LoadSample(area.Data[channel], at));
        const auto ahead = static_cast<std::uint16_t>(value - expected);
        if (ahead < 0x8000) {
            ++delivered;
            expected = static_cast<std::uint16_t>(value + 1);
        }
    }
    // A stop between two drives of a round leaves the blocks read in that
    // round stored behind Count, unpublished: stored all the same when they
    // carry on the counter exactly.
    for (int i = count; i < std::min(count + kBlockSamples, area.Capacity); ++i) {
        const int at = (start + i) % area.Capacity;
        if (static_cast<std::uint16_t>(wavetap::LoadSample(area.Data[channel], at)) != expected)
            break;
        ++delivered;
        ++expected;
    }
    return delivered;
}

struct RealTimeCase {
    const char* name;
    int drives;
    int periodMs;
    int baud;
    std::vector<int> analog;  // station per analog slot
    std::vector<int> digital; // station per digital slot
    const char* target;
    bool reportBlocksPer50ms;
};

// The wire bytes and transactions of one poll that finds no block, on a
// stopped drive's stream.
bool MeasureEmptyPoll(int station, double& bytes, double& transactions) {
    std::uint8_t reply[256] = {};
    if (Onc_Ploter_Stop(station, reply) != kDcOk)
        return false;
    drivecall::ResetLinkCounters();
    for (int i = 0; i < kEmptyPollsMeasured; ++i) {
        std::uint8_t block[1000] = {};
        if (Onc_RealPlotDat_Rd(station, block, 0) != kDcOk || !(block[1] & 0x20))
            return false;
    }
    const drivecall::LinkCounters counters = drivecall::GetLinkCounters();
    bytes = static_cast<double>(counters.bytesSent + counters.bytesReceived) / kEmptyPollsMeasured;
    transactions = static_cast<double>(counters.transactions) / kEmptyPollsMeasured;
    return true;
}

void RealTime(benchmark::State& state, const RealTimeCase& c) {
    TraceLine line(c.drives, c.baud);
    if (!line.ready || !line.StartDrives(c.drives, CounterRecord(c.periodMs, !c.digital.empty()), 1)) {
        state.SkipWithError("the simulated line could not be set up");
        return;
    }
    STraceArea& area = Area();
    area = STraceArea{};
    std::memcpy(area.Name, "R1", 3);
    STrgCommand& command = Command();
    command = STrgCommand{};
    int slot = 0;
    for (int station : c.analog)
        command.Drive[slot++] = station;
    for (int station : c.digital)
        command.Drive[slot++] = station;
    command.AnalogCount = static_cast<std::int32_t>(c.analog.size());
    command.DigitalCount = static_cast<std::int32_t>(c.digital.size());
    command.BufferBytes = kRunBufferBytes;
    command.Kind = 1;

    std::uint64_t produced = 0, queued = 0, blocks = 0;
    std::map<int, std::uint64_t> delivered;
    double seconds = 0;
    drivecall::LinkCounters link;
    std::uint64_t polls = 0;
    std::int16_t status = 0;
    for (auto _ : state) {
        const sim::SimulatorCounters before = line.simulator->Counters();
        drivecall::ResetLinkCounters();
        const auto start = Clock::now();
        SDigitalArea* low = c.digital.empty() ? nullptr : &Low();
        SDigitalArea* high = c.digital.empty() ? nullptr : &High();
        if (TrgRealTimeTrace(&command, -1, 0, &area, low, high, nullptr, 100, 0, 0, nullptr, 0, 0, 1000) !=
            1) {
            state.SkipWithError("the acquisition did not start");
            return;
        }
        const auto end =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kRunSeconds));
        while (Clock::now() < end && getStatus() == 0)
            std::this_thread::sleep_for(20ms);
        // Ends the thread and waits for it; then the drives' counters at once,
        // before their rings could overflow.
        TrgNetClose(line.net);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        link = drivecall::GetLinkCounters();
        const sim::SimulatorCounters after = line.simulator->Counters();
        polls = (after.commandsCarriedOut - before.commandsCarriedOut) +
                (after.repeatsAnswered - before.repeatsAnswered);
        status = getStatus();
        for (int station = 1; station <= c.drives; ++station) {
            sim::TraceCounters counters;
            if (!line.simulator->TraceCountersOf(station, counters)) {
                state.SkipWithError("no trace counters");
                return;
            }
            produced += counters.taken;
            queued += counters.queued;
            blocks += counters.blocksSent + counters.blocksResent;
        }
    }
    if (getTrgStatus(nullptr, nullptr) & WAVETAP_FLAG_SHIFTED)
        state.SkipWithError("the area shifted: make it larger");

    // Per drive, the fewest samples any of its analog slots delivered.
    for (std::size_t s = 0; s < c.analog.size(); ++s) {
        const std::uint64_t n = CounterSamplesDelivered(static_cast<int>(s));
        const auto [it, fresh] = delivered.emplace(c.analog[s], n);
        if (!fresh)
            it->second = std::min(it->second, n);
    }
    for (int station : c.digital)
        delivered.emplace(station, static_cast<std::uint64_t>(wavetap::LoadCount(area)));
    std::uint64_t deliveredAll = 0;
    for (const auto& [station, n] : delivered)
        deliveredAll += n;

    double emptyBytes = 0, emptyTransactions = 0;
    if (!MeasureEmptyPoll(1, emptyBytes, emptyTransactions))
        state.SkipWithError("the empty poll failed");

    const double lineShare =
        static_cast<double>(link.bytesSent + link.bytesReceived) * kBitsPerCharacter / c.baud / seconds;
    const auto lost = static_cast<std::int64_t>(produced) - static_cast<std::int64_t>(deliveredAll) -
                      static_cast<std::int64_t>(queued);
    char text[512];
    int at =
        std::snprintf(text, sizeof text,
                      "%s produced=%llu delivered=%llu lost=%lld line_share=%.3f polls_per_block=%.2f "
                      "empty_poll_bytes=%.0f",
                      c.name, static_cast<unsigned long long>(produced),
                      static_cast<unsigned long long>(deliveredAll), static_cast<long long>(lost), lineShare,
                      blocks ? static_cast<double>(polls) / static_cast<double>(blocks) : 0.0, emptyBytes);
    if (c.reportBlocksPer50ms)
        at += std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), " blocks_per_50ms=%.2f",
                            static_cast<double>(blocks) * 0.05 / seconds);
    if (status != 0)
        at +=
            std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), " ended=%.1fs status=0x%04X",
                          seconds, static_cast<unsigned>(static_cast<std::uint16_t>(status)));
    std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), " target=\"%s\"", c.target);
    Lines().emplace_back(text);
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["line_share"] = lineShare;
}

const std::vector<RealTimeCase>& RealTimeCases() {
    static const std::vector<RealTimeCase> cases = {
        {"trace_realtime_1x1ms_115200",
         1,
         1,
         115200,
         {1, 1, 1},
         {1},
         "lost=0, line_share about 0.93, polls_per_block about 1.5",
         false},
        {"trace_realtime_2x2ms_115200", 2, 2, 115200, {1, 2}, {}, "lost=0", false},
        {"trace_realtime_1x1ms_1000000", 1, 1, 1000000, {1}, {}, "lost=0", false},
        {"trace_realtime_2x1ms_1000000", 2, 1, 1000000, {1, 2}, {}, "lost=0", false},
        {"trace_realtime_4x1ms_1000000", 4, 1, 1000000, {1, 2, 3, 4}, {}, "lost=0", false},
        {"trace_realtime_8x1ms_1000000",
         8,
         1,
         1000000,
         {1, 2, 3, 4},
         {5, 6, 7, 8},
         "reported: about seven blocks fit in 50 ms",
         true},
    };
    return cases;
}

// Empty polls on a stopped stream, at each baud rate.
void EmptyPoll(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    TraceLine line(1, baud);
    if (!line.ready || !line.StartDrives(1, CounterRecord(1, false), 1)) {
        state.SkipWithError("the simulated line could not be set up");
        return;
    }
    double bytes = 0, transactions = 0;
    for (auto _ : state)
        if (!MeasureEmptyPoll(1, bytes, transactions)) {
            state.SkipWithError("the empty poll failed");
            return;
        }
    char text[256];
    std::snprintf(
        text, sizeof text,
        "trace_empty_poll_%d transactions=%.2f empty_poll_bytes=%.0f target=\"one transaction of at most "
        "190 wire bytes\"",
        baud, transactions, bytes);
    Lines().emplace_back(text);
}

// The triggered read-out of a complete 500-sample capture at 115200 baud,
// timed from the call to its return; the drive has finished its capture
// before the call, so no wait for it is timed.
void TriggeredReadout(benchmark::State& state) {
    constexpr int kBaud = 115200;
    TraceLine line(1, kBaud);
    if (!line.ready) {
        state.SkipWithError("the simulated line could not be set up");
        return;
    }
    STraceArea& area = Area();
    area = STraceArea{};
    std::memcpy(area.Name, "S1", 3);
    STrgCommand& command = Command();
    std::chrono::duration<double> elapsed{0};
    std::uint64_t wireBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        STraceParam record = CounterRecord(1, false);
        record.bytes[23] = 99; // post-trigger samples
        const bool armed = line.StartDrives(1, record, 0) && line.simulator->ForceTrigger(1);
        // The drive stops sampling once its capture is complete.
        sim::TraceCounters counters;
        std::uint64_t taken = 0;
        bool complete = false;
        const auto deadline = Clock::now() + 5s;
        while (armed && !complete && Clock::now() < deadline &&
               line.simulator->TraceCountersOf(1, counters)) {
            complete = counters.taken >= 500 && counters.taken == taken;
            taken = counters.taken;
            std::this_thread::sleep_for(10ms);
        }
        command = STrgCommand{};
        command.Drive[0] = 1;
        command.AnalogCount = 1;
        command.TriggerSamples = 500;
        drivecall::ResetLinkCounters();
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("the capture did not complete");
            return;
        }
        const auto start = Clock::now();
        const int result = TrgHistoricalTrace(&command, 0, &area, nullptr, nullptr, 0);
        elapsed += Clock::now() - start;
        const drivecall::LinkCounters link = drivecall::GetLinkCounters();
        wireBytes += link.bytesSent + link.bytesReceived;
        if (result != 1 || wavetap::LoadCount(area) != 500) {
            state.SkipWithError("the read-out failed");
            return;
        }
    }
    const double wireSeconds = static_cast<double>(wireBytes) * kBitsPerCharacter / kBaud;
    char text[256];
    std::snprintf(text, sizeof text,
                  "trace_triggered_500_115200 time_vs_limit=%.3f ms_per_readout=%.1f wire_bytes=%.0f "
                  "target=\"time_vs_limit at most 1.3\"",
                  elapsed.count() / wireSeconds,
                  1000.0 * elapsed.count() / static_cast<double>(state.iterations()),
                  static_cast<double>(wireBytes) / static_cast<double>(state.iterations()));
    Lines().emplace_back(text);
}

// A reply as the drive sends it: the two flag bytes, then 50 slots of four
// little-endian words.
std::array<std::uint8_t, 1000> BlockReply(std::uint16_t first) {
    std::array<std::uint8_t, 1000> reply{};
    for (int g = 0; g < kBlockSamples; ++g)
        for (int c = 0; c < 4; ++c) {
            const auto word = static_cast<std::uint16_t>(first + g + 1000 * c);
            reply[static_cast<std::size_t>(2 + 8 * g + 2 * c)] = static_cast<std::uint8_t>(word);
            reply[static_cast<std::size_t>(3 + 8 * g + 2 * c)] = static_cast<std::uint8_t>(word >> 8);
        }
    return reply;
}

// One 50-slot block of four channels with format-11 conversion stored into a
// default area, as the acquisition thread stores it; the area is emptied,
// untimed, before it would be full.
void StoreBlock(benchmark::State& state) {
    STraceArea& area = Area();
    area = STraceArea{};
    std::memcpy(area.Name, "R1", 3);
    if (GetTraceDataArea(1, &area, kDefaultAreaBytes) != 1 || GetBnkStsArea(kDefaultAreaBytes) != 1) {
        state.SkipWithError("the area could not be made");
        return;
    }
    area.Capacity = kDefaultAreaBytes / 4;
    STrgCommand& command = Command();
    command = STrgCommand{};
    command.AnalogCount = 4;
    for (int c = 0; c < 4; ++c) {
        command.Drive[c] = 1;
        command.Format[c] = 11;
    }
    command.DriveCount = 1;
    const auto reply = BlockReply(0);
    std::uint64_t stored = 0;
    for (auto _ : state) {
        if (wavetap::LoadCount(area) + kBlockSamples > area.Capacity) {
            state.PauseTiming();
            area.Count = area.Start = area.Write = 0;
            state.ResumeTiming();
        }
        int error = -1;
        RealDataToMem(reply.data(), &command, 1, 1, 0, &error);
        if (error != 0) {
            state.SkipWithError("the store failed");
            return;
        }
        ++stored;
    }
    DeleteIDTraceArea(1, 2);
    DeleteBnkStsArea();
    state.SetItemsProcessed(static_cast<std::int64_t>(stored));
}

// The entry log line every export writes (RealDataToMem's included), timed
// by itself: the store's own time is the difference.
void EntryLog(benchmark::State& state) {
    for (auto _ : state)
        if (writeLog("TRGACS:RealDataToMem", -12) != 0) {
            state.SkipWithError("the log refused the line");
            return;
        }
    cindral::FlushLog();
}

// The digital split of an area of `capacity` samples (range 0): the whole
// area into new bit arrays, as the first split after a file opens (range 1
// = 0); or one more 50-sample block at its end, as each poll of a live
// capture does (range 1 = 1), from half full to full and over again.
void DigitalSplit(benchmark::State& state) {
    const int capacity = static_cast<int>(state.range(0));
    const bool block = state.range(1) != 0;
    STraceArea& area = Area();
    area = STraceArea{};
    std::memcpy(area.Name, "R1", 3);
    if (GetTraceDataArea(1, &area, capacity * 4) != 1) {
        state.SkipWithError("the area could not be made");
        return;
    }
    area.Capacity = capacity;
    for (int i = 0; i < capacity; ++i)
        area.Data[3][i] = (i * 37) & 0xFFFF;
    area.Start = 0;
    const auto setWrite = [&area](int write) {
        area.Write = write;
        area.Count = write + 1;
    };
    const auto split = [&area] { return TrgDigitalMemSeparation(&area, 4, &Low(), &High()) == 1; };
    Low() = SDigitalArea{};
    High() = SDigitalArea{};
    const int half = capacity / 2 - 1;
    int write = half;
    setWrite(block ? write : capacity - 1);
    bool ok = split();
    for (auto _ : state) {
        if (!block) {
            Low() = SDigitalArea{};
            High() = SDigitalArea{};
        } else {
            if (write + kBlockSlots > capacity - 1) {
                state.PauseTiming();
                write = half;
                Low() = SDigitalArea{};
                High() = SDigitalArea{};
                setWrite(write);
                ok = ok && split();
                state.ResumeTiming();
            }
            write += kBlockSlots;
            setWrite(write);
        }
        ok = ok && split();
    }
    if (!ok)
        state.SkipWithError("the split failed");
    DeleteIDTraceArea(1, 2);
}

// Google Benchmark's times of the in-memory cases, as result lines.
class LineReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.benchmark_name();
            char text[256];
            if (name.rfind("StoreBlock", 0) == 0) {
                m_storeUs = seconds * 1e6;
                continue;
            }
            if (name.rfind("EntryLog", 0) == 0)
                std::snprintf(
                    text, sizeof text,
                    "trace_store_block us_per_block=%.2f us_entry_log=%.2f us_store=%.2f target=\"under "
                    "20 us\"",
                    m_storeUs, seconds * 1e6, m_storeUs - seconds * 1e6);
            else if (name.rfind("DigitalSplit", 0) == 0)
                std::snprintf(text, sizeof text,
                              "trace_digital_split/%s ms_per_split=%.3f target=\"under 1 ms\"",
                              name.substr(std::string("DigitalSplit/").size()).c_str(), seconds * 1e3);
            else
                continue;
            Lines().emplace_back(text);
        }
    }

private:
    double m_storeUs = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The stored settings are put into effect once; each case's line goes over them.
    cindral::EnsureLinkConfigured();
    if (TrgInit() != 1) {
        std::fprintf(stderr, "quillmark_trace_bench: the trace library did not start\n");
        return 1;
    }

    for (const RealTimeCase& c : RealTimeCases())
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { RealTime(state, c); })
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("trace_empty_poll", EmptyPoll)
        ->Arg(115200)
        ->Arg(1000000)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::RegisterBenchmark("trace_triggered_500_115200", TriggeredReadout)
        ->Iterations(5)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StoreBlock", StoreBlock)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EntryLog", EntryLog)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DigitalSplit", DigitalSplit)
        ->Args({12'800, 0})
        ->Args({1'000'000, 0})
        ->Args({12'800, 1})
        ->Args({1'000'000, 1})
        ->Unit(benchmark::kMicrosecond);

    LineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& text : Lines())
        std::printf("%s\n", text.c_str());
    return 0;
}
