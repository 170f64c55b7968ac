// How well the link uses the line: single-parameter reads, 62-parameter
// block reads and mailbox exchanges against the simulator paced at 115200
// baud. Besides Google Benchmark's table, each case prints one line
//   <case> wire_efficiency=<payload bytes / wire bytes> time_vs_limit=<achieved time / wire time at the baud
//   rate> wire_bytes_per_call=<wire bytes / calls>
// where the wire time is wire bytes × 10 bits / baud.
#include "DriveSimulator.h"
#include "Drivecall.h"
#include "Link.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kBaud = 115200;
constexpr int kBitsPerCharacter = 10;
// The benchmark drive (bench/models) and the program's default drive.
constexpr int kBlockStation = 1;
constexpr int kDriveStation = 2;

struct Measurement {
    double seconds = 0;
    std::uint64_t wireBytes = 0;
    std::uint64_t payloadBytes = 0;
    std::uint64_t calls = 0;
};
// The simulator, for cases that wait for a drive without using the line.
sim::DriveSimulator* g_simulator = nullptr;
std::map<std::string, Measurement>& Measurements() {
    static std::map<std::string, Measurement> measurements;
    return measurements;
}

// Runs `exchange` (which returns the payload bytes it moved, or a negative
// number on failure) as the benchmark loop and keeps what went over the
// wire. `prepare`, untimed and off the line, runs before each exchange.
template <typename Exchange, typename Prepare>
void Measure(benchmark::State& state, const std::string& name, Exchange&& exchange, Prepare&& prepare) {
    drivecall::ResetLinkCounters();
    std::uint64_t payload = 0;
    std::chrono::duration<double> elapsed{0};
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = prepare();
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("the drive did not get ready");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const int moved = exchange();
        elapsed += std::chrono::steady_clock::now() - start;
        if (moved < 0) {
            state.SkipWithError("the exchange failed");
            return;
        }
        payload += static_cast<std::uint64_t>(moved);
    }
    const drivecall::LinkCounters counters = drivecall::GetLinkCounters();
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(payload));
    Measurements()[name] = {elapsed.count(), counters.bytesSent + counters.bytesReceived, payload,
                            static_cast<std::uint64_t>(state.iterations())};
}

template <typename Exchange>
void Measure(benchmark::State& state, const std::string& name, Exchange&& exchange) {
    Measure(state, name, std::forward<Exchange>(exchange), [] { return true; });
}

void ParamReadSingle(benchmark::State& state) {
    Measure(state, "param_read_single", [] {
        std::int32_t value = 0;
        return drivecall::ReadParams(kDriveStation, 1, 20, 1, &value, nullptr) == kDcOk ? 4 : -1;
    });
}

void ParamReadBlock62(benchmark::State& state) {
    Measure(state, "param_read_block62", [] {
        std::int32_t values[62];
        return drivecall::ReadParams(kBlockStation, 1, 1, 62, values, nullptr) == kDcOk ? 62 * 4 : -1;
    });
}

void MailboxStationCheck(benchmark::State& state) {
    Measure(state, "mailbox_station_check", [] {
        u8 station = 0;
        return drivecall::CheckStation(kDriveStation, &station) == kDcOk ? 4 : -1;
    });
}

void MailboxAllMonitor(benchmark::State& state) {
    Measure(state, "mailbox_all_monitor", [] {
        u16 scratch = 0;
        u8 block[131];
        return Onc_All_Mon_Rd(kDriveStation, &scratch, block) == kDcOk ? 2 + 131 : -1;
    });
}

// A real-time trace on the benchmark drive: 1 ms sampling, or stopped so
// that every poll finds no block.
bool StartTrace(bool stopped) {
    u8 reply[256] = {};
    u8 record[27] = {0, 0xE3};
    if (Onc_Ploter_Stop(kDriveStation, reply) != kDcOk ||
        Onc_Ploter_Para_Wt(kDriveStation, record, 27, reply) != kDcOk ||
        Onc_Ploter_Type_Wt(kDriveStation, 1, reply) != kDcOk ||
        Onc_Ploter_Start(kDriveStation, reply) != kDcOk)
        return false;
    return !stopped || Onc_Ploter_Stop(kDriveStation, reply) == kDcOk;
}

// Whether the drive holds a whole block, asked of the simulator, not the line.
bool BlockQueued() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    sim::TraceCounters counters;
    while (g_simulator->TraceCountersOf(kDriveStation, counters) && counters.queued < 50) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One block per call: the poll is timed only once the drive has a block.
void MailboxTraceBlock(benchmark::State& state) {
    if (!StartTrace(false)) {
        state.SkipWithError("the trace did not start");
        return;
    }
    Measure(
        state, "mailbox_trace_block",
        [] {
            u8 block[1000] = {};
            return Onc_RealPlotDat_Rd(kDriveStation, block, 0) == kDcOk && !(block[1] & 0x20) ? 2 + 402 : -1;
        },
        BlockQueued);
    // A drive left sampling is not the drive the next benchmark expects.
    u8 reply[256] = {};
    if (Onc_Ploter_Stop(kDriveStation, reply) != kDcOk)
        state.SkipWithError("the trace did not stop");
}

// A poll that finds no block: st and the two flag bytes come back.
void MailboxTraceEmptyPoll(benchmark::State& state) {
    if (!StartTrace(true)) {
        state.SkipWithError("the trace did not start");
        return;
    }
    Measure(state, "mailbox_trace_empty_poll", [] {
        u8 block[1000] = {};
        return Onc_RealPlotDat_Rd(kDriveStation, block, 0) == kDcOk && (block[1] & 0x20) ? 2 + 2 : -1;
    });
}

BENCHMARK(ParamReadSingle)->UseRealTime()->MinTime(1.0);
BENCHMARK(ParamReadBlock62)->UseRealTime()->MinTime(1.0);
BENCHMARK(MailboxStationCheck)->UseRealTime()->MinTime(1.0);
BENCHMARK(MailboxAllMonitor)->UseRealTime()->MinTime(1.0);
BENCHMARK(MailboxTraceBlock)->UseRealTime()->MinTime(1.0);
BENCHMARK(MailboxTraceEmptyPoll)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    sim::SimulatorOptions options;
    options.stations = {{kBlockStation, "QX990"}, {kDriveStation, ""}};
    options.baud = kBaud;
    options.modelFolder = QUILLMARK_BENCH_MODELS;
    sim::DriveSimulator simulator(options);
    std::string error;
    if (!simulator.Start(&error)) {
        std::fprintf(stderr, "quillmark_link_bench: %s\n", error.c_str());
        return 1;
    }
    drivecall::LinkSettings settings;
    settings.device = simulator.PortPath();
    settings.baud = kBaud;
    settings.timeoutMs = 500;
    drivecall::SetLinkSettings(settings);
    g_simulator = &simulator;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const auto& [name, m] : Measurements()) {
        if (m.wireBytes == 0)
            continue;
        const double wireSeconds = static_cast<double>(m.wireBytes) * kBitsPerCharacter / kBaud;
        std::printf(
            "%s wire_efficiency=%.3f time_vs_limit=%.3f wire_bytes_per_call=%.1f\n", name.c_str(),
            static_cast<double>(m.payloadBytes) / static_cast<double>(m.wireBytes), m.seconds / wireSeconds,
            static_cast<double>(m.wireBytes) / static_cast<double>(std::max<std::uint64_t>(m.calls, 1)));
    }
    drivecall::ClosePort();
    return 0;
}
