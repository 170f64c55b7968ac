// The memory an open trace costs: the program started on the offscreen
// platform with the shipped configuration (4,000,000 bytes a channel), then
// a trace file of 1,000,000 samples of 8 channels (3 analog, 5 digital)
// opened with File > Open as a person does, into the trace window the open
// makes, and drawn. The capture lost a few blocks: a gap every 100,000
// samples. A gap's digital word has every bit set, so a capture with a gap
// in every few thousand samples writes all 16 bit arrays, not only the
// five its channels use.
//
// One line after Google Benchmark's table:
//   <case> growth_mib=<x> file_mib=<x> ratio=<x> trimmed_mib=<x> peak_mib=<x> boxes=<n> load="..."
//   target="..."
// - growth_mib: the resident set after the trace is drawn less the one
//   before the open; ratio: that over the file's size.
// - trimmed_mib: the same growth after the allocator handed back what it
//   keeps free (memory the program holds but no longer uses).
// - peak_mib: the highest resident set during the open, above the one
//   before it; open_ms: File > Open until the file is in the window (the
//   question answered at once), before the first paint.
// - samples_mib: of the growth, the resident pages of the trace library's
//   sample buffers (channel buffers, bank, bit arrays: the form its readers
//   take), and the same over the file's size as samples_ratio; the rest is
//   the plot's summaries and the window.
#include "CommandIds.h"
#include "EventLoopWaits.h"
#include "FileDialog.h"
#include "MainFrame.h"
#include "ResultLines.h"
#include "RtmView.h"
#include "SodBenchCapture.h"
#include "SodFile.h"
#include "TraceBenchProgram.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSamples = 1'000'000;
constexpr int kAnalog = 3;
constexpr int kDigital = 5;
constexpr int kAreaBytes = 4'000'000;
constexpr double kTargetRatio = 1.5;
constexpr double kMiB = 1024.0 * 1024.0;

// The resident bytes of a buffer of `bytes` bytes (0 for null).
double ResidentBytes(const void* buffer, std::size_t bytes) {
    if (buffer == nullptr || bytes == 0)
        return 0.0;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(buffer) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(buffer) + bytes;
    std::vector<unsigned char> resident((end - first + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0)
        return 0.0;
    return static_cast<double>(std::count_if(resident.begin(), resident.end(),
                                             [](unsigned char flags) { return (flags & 1) != 0; })) *
           static_cast<double>(page);
}

// The resident bytes of the trace library's buffers behind a session.
double SampleBufferBytes(const STraceSession& session, int bufferBytes) {
    const auto bytes = static_cast<std::size_t>(bufferBytes);
    const auto capacity = static_cast<std::size_t>(session.area.Capacity);
    double total = ResidentBytes(session.bankBuffCache, bytes);
    for (const std::int32_t* channel : session.area.Data)
        total += ResidentBytes(channel, bytes);
    for (const SDigitalArea* digital : {&session.digitalLow, &session.digitalHigh})
        for (const std::uint8_t* bits : digital->Bits)
            total += ResidentBytes(bits, capacity);
    return total;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) * 1024.0;
    return 0.0;
}

// Starts a new peak: the kernel's high-water mark drops to the resident set.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The capture as a file on entry 1, sampled every millisecond.
bool WriteTraceFile(const QString& path, int gapEvery) {
    benchsod::Capture capture(kAnalog, kDigital, kSamples, gapEvery);
    STraceConfig& config = capture.header.TraceConfig;
    config.SamplingIndex = 0;
    config.TimeDivIndex = 4;
    config.ConnectionNo.fill(1);
    return SaveSodFile(QFile::encodeName(path).toStdString(), capture.header, capture.Buffers(), 0);
}

void OpenTrace(benchmark::State& state) {
    const int gapEvery = static_cast<int>(state.range(0));
    const std::string name = "trace_memory_1M_8ch/gap_every_" + std::to_string(gapEvery);
    for (auto _ : state) {
        benchtrace::TraceBenchProgram program(kAreaBytes, [](const QDir&) { return true; });
        const QString path = program.folder.filePath(QStringLiteral("large.SOD"));
        if (!program.ready || !WriteTraceFile(path, gapEvery)) {
            state.SkipWithError("the program or its trace file was not set up");
            return;
        }
        CMainFrame* frame = program.Start();
        if (!frame) {
            state.SkipWithError("the program did not start");
            return;
        }
        benchwaits::RunLoopFor(300); // the main window's first layout and paint
        malloc_trim(0);
        const double before = StatusBytes("VmRSS");
        ResetPeak();

        const platform::FileDialogAnswerer previous =
            platform::setFileDialogAnswerer([path](const platform::FileDialogRequest&) { return path; });
        QElapsedTimer opening;
        opening.start();
        const bool triggered = benchprogram::TriggerCommand(*frame, cmd::FileOpen);
        const double openMs = static_cast<double>(opening.nsecsElapsed()) / 1e6;
        platform::setFileDialogAnswerer(previous);
        auto* view = qobject_cast<CRtmView*>(frame->GetActiveView());
        if (!triggered || !view || view->Document().GetPathName() != path) {
            state.SkipWithError("the trace file did not open");
            return;
        }
        benchwaits::RunLoopFor(500); // the window's layout and the trace drawn
        const double after = StatusBytes("VmRSS");
        const double peak = StatusBytes("VmHWM");
        const double sampleBytes = SampleBufferBytes(view->Document().Session(), kAreaBytes);
        malloc_trim(0);
        const double trimmed = StatusBytes("VmRSS");
        const double fileBytes = static_cast<double>(QFileInfo(path).size());

        const double growth = (after - before) / kMiB;
        const double ratio = (after - before) / fileBytes;
        char text[512];
        std::snprintf(text, sizeof text,
                      "%s growth_mib=%.1f file_mib=%.1f ratio=%.2f samples_mib=%.1f samples_ratio=%.2f "
                      "trimmed_mib=%.1f peak_mib=%.1f open_ms=%.0f boxes=%d "
                      "load=\"%s\" target=\"growth at most %.1f x the file\"",
                      name.c_str(), growth, fileBytes / kMiB, ratio, sampleBytes / kMiB,
                      sampleBytes / fileBytes, (trimmed - before) / kMiB, (peak - before) / kMiB, openMs,
                      program.boxes, benchprogram::LoadAverage().c_str(), kTargetRatio);
        benchlines::Report(name, text);
        state.counters["growth_mib"] = growth;
        state.counters["ratio"] = ratio;
    }
}

} // namespace

BENCHMARK(OpenTrace)->Arg(100'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
