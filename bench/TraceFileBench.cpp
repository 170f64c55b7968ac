// The trace file and the CSV export: save and load of a default capture
// (12,800 samples of 4 analog channels) and of 1,000,000 samples of 3 analog
// and 5 digital channels, with the file cache warm, and the CSV export of
// the large capture. Each save goes through a temporary file and a rename,
// each load reads and checks the whole file into a staging capture, as the
// trace document does. Each case sets its mean's ratio to its target.
#include "SodBenchCapture.h"
#include "SodFile.h"
#include "TraceCsv.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string g_folder;

using benchsod::Capture;

const Capture& DefaultCapture() {
    static const Capture capture(4, 0, 12'800);
    return capture;
}
const Capture& LargeCapture() {
    static const Capture capture(3, 5, 1'000'000);
    return capture;
}

TraceCsvTexts Texts() {
    return {QStringLiteral("Trace,%s"),
            QStringLiteral("Real-time trace"),
            QStringLiteral("Triggered trace"),
            QStringLiteral("Trigger seen,%d"),
            QStringLiteral("Trigger index,%d"),
            QStringLiteral("Trigger channel,%d"),
            QStringLiteral("Plot,%d"),
            QStringLiteral(",Sampling period [ms],%d"),
            QStringLiteral(",Time span [ms],%d"),
            QStringLiteral(",Division [ms],%d"),
            QStringLiteral("Channels"),
            QStringLiteral(",Analog,%d"),
            QStringLiteral(",Digital,%d"),
            QStringLiteral(",Sampling index,%d"),
            QStringLiteral("Samples"),
            QStringLiteral(",Count,%d"),
            QStringLiteral("Time [ms]")};
}

// Targets, in ms a pass.
constexpr double kDefaultTargetMs = 5.0;
constexpr double kMillionTargetMs = 150.0;
constexpr double kCsvTargetMs = 1500.0;

// Times each pass of `pass` (null, or what went wrong) and sets the mean's
// ratio to `targetMs` beside the target.
template <typename Pass> void Timed(benchmark::State& state, double targetMs, Pass pass) {
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (const char* error = pass()) {
            state.SkipWithError(error);
            return;
        }
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["target_ms"] = targetMs;
    state.counters["ratio"] = meanMs / targetMs;
    state.SetLabel(meanMs <= targetMs ? "within target" : "OVER target");
}

void Save(benchmark::State& state, const Capture& capture, const char* name, double targetMs) {
    const std::string path = g_folder + name;
    Timed(state, targetMs, [&]() -> const char* {
        return SaveSodFile(path, capture.header, capture.Buffers(), 0) ? nullptr
                                                                       : "the trace file was not written";
    });
}

void Load(benchmark::State& state, const Capture& capture, const char* name, double targetMs) {
    const std::string path = g_folder + name;
    if (!SaveSodFile(path, capture.header, capture.Buffers(), 0)) {
        state.SkipWithError("the trace file was not written");
        return;
    }
    SSodCapture staged;
    Timed(state, targetMs, [&]() -> const char* {
        const bool read = ReadSodFile(path, capture.header.SampleCount, staged).ok();
        benchmark::DoNotOptimize(staged.channel[0].data());
        return read ? nullptr : "the trace file was refused";
    });
}

void BM_SaveDefaultCapture(benchmark::State& state) {
    Save(state, DefaultCapture(), "default.SOD", kDefaultTargetMs);
}
void BM_LoadDefaultCapture(benchmark::State& state) {
    Load(state, DefaultCapture(), "default.SOD", kDefaultTargetMs);
}
void BM_SaveMillionSamples(benchmark::State& state) {
    Save(state, LargeCapture(), "large.SOD", kMillionTargetMs);
}
void BM_LoadMillionSamples(benchmark::State& state) {
    Load(state, LargeCapture(), "large.SOD", kMillionTargetMs);
}
void BM_ExportCsvMillionSamples(benchmark::State& state) {
    const Capture& capture = LargeCapture();
    const TraceCsvTexts texts = Texts();
    const std::string path = g_folder + "large.csv";
    Timed(state, kCsvTargetMs, [&]() -> const char* {
        return SaveTraceCsv(path, capture.header, capture.CsvSamples(), texts)
                   ? nullptr
                   : "the CSV file was not written";
    });
}

BENCHMARK(BM_SaveDefaultCapture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefaultCapture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMillionSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMillionSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsvMillionSamples)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    g_folder = folder.path().toStdString() + "/";
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
