// How well the link uses the line: single-parameter reads, 62-parameter
// block reads and mailbox exchanges against the simulator paced at 115200
// baud. Besides Google Benchmark's table, each case prints one line
//   <case> wire_efficiency=<payload bytes / wire bytes> time_vs_limit=<achieved time / wire time at the baud
//   rate>
// where the wire time is wire bytes × 10 bits / baud.
#include "DriveSimulator.h"
#include "Drivecall.h"
#include "Link.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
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
};
std::map<std::string, Measurement>& Measurements() {
    static std::map<std::string, Measurement> measurements;
    return measurements;
}

// Runs `exchange` (which returns the payload bytes it moved, or a negative
// number on failure) as the benchmark loop and keeps what went over the wire.
template <typename Exchange>
void Measure(benchmark::State& state, const std::string& name, Exchange&& exchange) {
    drivecall::ResetLinkCounters();
    std::uint64_t payload = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int moved = exchange();
        if (moved < 0) {
            state.SkipWithError("the exchange failed");
            return;
        }
        payload += static_cast<std::uint64_t>(moved);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const drivecall::LinkCounters counters = drivecall::GetLinkCounters();
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(payload));
    Measurements()[name] = {elapsed.count(), counters.bytesSent + counters.bytesReceived, payload};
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

void MailboxTraceBlock(benchmark::State& state) {
    u8 reply[256] = {};
    if (Onc_Ploter_Type_Wt(kDriveStation, 1, reply) != kDcOk ||
        Onc_Ploter_Start(kDriveStation, reply) != kDcOk) {
        state.SkipWithError("the trace did not start");
        return;
    }
    Measure(state, "mailbox_trace_block", [] {
        u8 block[1000];
        return Onc_RealPlotDat_Rd(kDriveStation, block, 0) == kDcOk ? 2 + 402 : -1;
    });
    // A drive left sampling is not the drive the next benchmark expects.
    if (Onc_Ploter_Stop(kDriveStation, reply) != kDcOk)
        state.SkipWithError("the trace did not stop");
}

BENCHMARK(ParamReadSingle)->UseRealTime()->MinTime(1.0);
BENCHMARK(ParamReadBlock62)->UseRealTime()->MinTime(1.0);
BENCHMARK(MailboxStationCheck)->UseRealTime()->MinTime(1.0);
BENCHMARK(MailboxAllMonitor)->UseRealTime()->MinTime(1.0);
BENCHMARK(MailboxTraceBlock)->UseRealTime()->MinTime(1.0);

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

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const auto& [name, m] : Measurements()) {
        if (m.wireBytes == 0)
            continue;
        const double wireSeconds = static_cast<double>(m.wireBytes) * kBitsPerCharacter / kBaud;
        std::printf("%s wire_efficiency=%.3f time_vs_limit=%.3f\n", name.c_str(),
                    static_cast<double>(m.payloadBytes) / static_cast<double>(m.wireBytes),
                    m.seconds / wireSeconds);
    }
    drivecall::ClosePort();
    return 0;
}
