// The drive script's speed: the download and upload workers against the
// simulator's script drive (QS700) paced at 115200 baud and at 1 Mbaud, the
// compiler with a 10,000-line script, and the ".SEF" records of a 64 KB image.
//
// The transfers print one line each:
//   <case> bytes=<n> transactions=<t> (minimum <m>) wire_bytes=<w>
//   wire_efficiency=<payload / wire bytes> time=<s> bound=<s> time_vs_bound=<x>
//   (target 1.15) drive_side=<us> program_side=<us> pause_taken=<us>
// where the payload is the script's n bytes and the bound is the frames' wire
// time (LinkWireTime.h: the characters and the silences before each frame),
// the drive's 1 ms turnaround per transaction and the 1 ms pause after each
// 32-byte frame. The frame layout is fixed (32 bytes per exchange), so the
// payload share is what it is; the time is what the code controls: the
// minimum counts one exchange per frame, the end frame and, for the
// download, three flash passes of their blocks and closing request.
// drive_side and program_side split a transaction's mean time as the
// simulator saw it; pause_taken is what a 1 ms pause took on the machine
// just before the case.
//
// The in-memory cases print their mean time against their target: compiling
// the 10,000-line script (under 20 ms) and building the ".SEF" records of
// its image (under 5 ms).
//
// The download sends the compiled image of the compile case's script (its
// bytecode is close to the 64 KB image); the upload reads back a source text
// of 65,534 bytes, the longest the end frame describes, which each case first
// downloads untimed.
#include "Crc16.h"
#include "Link.h"
#include "LinkWireTime.h"
#include "PacedDrive.h"
#include "RequestSides.h"
#include "ResultLines.h"
#include "ScriptCompiler.h"
#include "ScriptProtocol.h"
#include "ScriptStation.h"
#include "ScriptTransfer.h"
#include "SefFile.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kBauds[] = {115200, 1000000};
using benchdrive::kStation;
constexpr double kTargetBoundRatio = 1.15;
constexpr double kFramePauseMs = 1.0;
constexpr int kScriptLines = 10000;
constexpr int kScriptBytes = 60 * 1024;
constexpr int kUploadBytes = 65534;
constexpr double kTargetCompileMs = 20.0;
constexpr double kTargetSefMs = 5.0;

using benchlines::Report;

// A script of exactly kScriptLines lines (LF) and about kScriptBytes bytes
// whose bytecode still fits the drive's 64 KB image. With its line
// information every instruction costs 8 bytes of the image, so a script of
// this length fits only with short statements (about one instruction each)
// in a few long functions, and the lines between them comments or empty.
QByteArray CompileCaseScript() {
    static const char* const kStatements[] = {
        "a=a+b", "b=b-1", "c=a*2+b", "if a>c then a=c end", "b=b+c", "c=c%7", "a=a//2", "d[1]=a+c", "b=b|1",
    };
    constexpr int kFunctionBody = 120;
    QByteArray text;
    text.reserve(kScriptBytes + 4096);
    int line = 0;
    const auto add = [&](const QByteArray& s) {
        text += s;
        text += '\n';
        ++line;
    };
    add("-- A long script for the compiler's speed: short statements in long functions.");
    for (int f = 0; line < kScriptLines - 2; ++f) {
        add("function Step" + QByteArray::number(f) + "(a,b,c,d)");
        for (int i = 0; i < kFunctionBody && line < kScriptLines - 4; ++i) {
            add(kStatements[(i + f) % std::size(kStatements)]);
            // Comment and empty lines between the statements keep the image
            // within 64 KB and the text at its length.
            add(i % 8 == 0 ? QByteArray("-- steps") : QByteArray("--"));
        }
        add("return a");
        add("end");
    }
    while (line < kScriptLines - 1)
        add({});
    text += "print(Step0(1,2,3,{}))";
    return text;
}

// The compile case's image, compiled once.
const QByteArray& CompiledImage() {
    static const QByteArray bytes = [] {
        auto image = std::make_unique<SScriptImage>();
        auto error = std::make_unique<SCompileError>();
        if (CompileLuaScript(CompileCaseScript(), *image, *error) != 0) {
            std::fprintf(stderr, "quillmark_script_transfer_bench: the script did not compile: %s\n",
                         error->text);
            return QByteArray();
        }
        return QByteArray(reinterpret_cast<const char*>(image->bytes), static_cast<qsizetype>(image->length));
    }();
    return bytes;
}

// A source text of `n` bytes, lines of Lua comments.
QByteArray SourceText(int n) {
    QByteArray text;
    text.reserve(n);
    while (text.size() < n)
        text += "-- a comment line of the uploaded script, number " + QByteArray::number(text.size()) + "\n";
    text.truncate(n);
    return text;
}

std::uint16_t Crc(const QByteArray& bytes) {
    return drivecall::Crc16Modbus(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size()));
}

// The simulator's script drive.
struct PacedScriptDrive : benchdrive::PacedDrive {
    explicit PacedScriptDrive(int baud)
        : benchdrive::PacedDrive(baud, "QS700", QUILLMARK_BENCH_DATA "models/") {}
};

// Counts what the worker reports; never cancels.
struct CountingProgress : scriptdrive::IScriptTransferProgress {
    std::atomic<int> total{0}, done{0};
    void SetTotal(int value) override { total = value; }
    void Advance(int amount) override { done += amount; }
    void SetDone(int value) override { done = value; }
    void SetStatus(const QString&) override {}
    bool CancelRequested() const override { return false; }
};

scriptdrive::SScriptDownloadData DownloadData(std::shared_ptr<const scriptdrive::CScriptStation> station,
                                              const QByteArray& bytes, bool bytecode, bool flash) {
    scriptdrive::SScriptDownloadData data;
    data.station = std::move(station);
    data.bytes = bytes;
    data.bytecode = bytecode;
    data.flash = flash;
    return data;
}

int Frames(int n) {
    return n / scriptdrive::kScriptFrameBytes + 1;
}

// What a 1 ms pause takes on this machine just now (mean µs of 200): on a
// loaded machine the overshoot of each wake-up is the machine's, not the
// code's, and a transaction has four (the drive hearing the request, its
// turnaround, the program reading the reply, the pause).
double PauseTakenUs() {
    constexpr int kPauses = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPauses; ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>(1000 * kFramePauseMs)));
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           kPauses;
}

// Runs `transfer` once, timed, and prints its line against the bound.
template <typename Transfer>
void MeasureTransfer(benchmark::State& state, const sim::DriveSimulator& simulator, const std::string& name,
                     int baud, int payload, int minimumTransactions, Transfer&& transfer) {
    for (auto _ : state) {
        const double pauseUs = PauseTakenUs();
        drivecall::ResetLinkCounters();
        const std::uint64_t mark = simulator.LastRequest();
        const auto start = std::chrono::steady_clock::now();
        const short result = transfer();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (result != 0) {
            state.SkipWithError((name + " failed with " + std::to_string(result)).c_str());
            return;
        }
        state.SetIterationTime(elapsed.count());
        const drivecall::LinkCounters counters = drivecall::GetLinkCounters();
        const double wireBytes = static_cast<double>(counters.bytesSent + counters.bytesReceived);
        const double transactions = static_cast<double>(counters.transactions);
        const auto [wireMs, excessTurnaroundMs] = benchwire::WireTimeOf(wireBytes, transactions, baud);
        // The drive's whole 1 ms turnaround per transaction: the silence
        // before its reply (in wireMs) and the rest (excessTurnaroundMs).
        const double boundMs = wireMs + excessTurnaroundMs + Frames(payload) * kFramePauseMs;
        const double ms = 1000.0 * elapsed.count();
        const auto [driveUs, programUs] = benchwire::SidesOf(simulator.RequestLogSince(mark));
        char line[640];
        std::snprintf(line, sizeof line,
                      "%s bytes=%d transactions=%.0f (minimum %d) wire_bytes=%.0f wire_efficiency=%.3f "
                      "time=%.3fs bound=%.3fs time_vs_bound=%.3f (target %.2f) drive_side=%.0fus "
                      "program_side=%.0fus pause_taken=%.0fus",
                      name.c_str(), payload, transactions, minimumTransactions, wireBytes,
                      payload / wireBytes, ms / 1000.0, boundMs / 1000.0, ms / boundMs, kTargetBoundRatio,
                      driveUs, programUs, pauseUs);
        Report(name, line);
        state.counters["time_vs_bound"] = ms / boundMs;
        state.counters["wire_efficiency"] = payload / wireBytes;
        state.counters["transactions"] = transactions;
    }
}

// Argument: the baud rate's index in kBauds.
void BM_ScriptDownload(benchmark::State& state) {
    const int baud = kBauds[state.range(0)];
    const QByteArray& image = CompiledImage();
    PacedScriptDrive drive(baud);
    if (image.isEmpty() || !drive.ready) {
        state.SkipWithError("the simulated drive or the image could not be set up");
        return;
    }
    const int n = static_cast<int>(image.size());
    const int flashBlocks = n / scriptdrive::kScriptFlashBlock + 1;
    auto station = std::make_shared<const scriptdrive::CScriptStation>(kStation);
    CountingProgress progress;
    const scriptdrive::SScriptDownloadData data = DownloadData(station, image, true, true);
    MeasureTransfer(state, *drive.simulator, "download_bytecode_" + std::to_string(baud), baud, n,
                    Frames(n) + 1 + 3 * (flashBlocks + 1),
                    [&] { return scriptdrive::RunScriptDownload(data, progress); });
    scriptdrive::SScriptTransferStatus status;
    if (scriptdrive::ReadScriptTransferStatus(kStation, status) != 0 || status.storedLength != n ||
        status.storedChecksum != Crc(image) || progress.done != progress.total)
        state.SkipWithError("the drive does not hold the downloaded image");
}
BENCHMARK(BM_ScriptDownload)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("baud_index")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Argument: the baud rate's index in kBauds.
void BM_ScriptUpload(benchmark::State& state) {
    const int baud = kBauds[state.range(0)];
    PacedScriptDrive drive(baud);
    const QByteArray source = SourceText(kUploadBytes);
    auto station = std::make_shared<const scriptdrive::CScriptStation>(kStation);
    CountingProgress stored;
    scriptdrive::SScriptTransferStatus status;
    if (!drive.ready ||
        scriptdrive::RunScriptDownload(DownloadData(station, source, false, false), stored) != 0 ||
        scriptdrive::ReadScriptTransferStatus(kStation, status) != 0) {
        state.SkipWithError("the simulated drive could not be set up");
        return;
    }
    CountingProgress progress;
    QByteArray text;
    MeasureTransfer(state, *drive.simulator, "upload_source_" + std::to_string(baud), baud, kUploadBytes,
                    Frames(kUploadBytes),
                    [&] { return scriptdrive::RunScriptUpload(station, status, progress, text); });
    if (text != source)
        state.SkipWithError("the upload did not bring back the downloaded text");
}
BENCHMARK(BM_ScriptUpload)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("baud_index")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Reports the mean of a case's iterations against its target.
void ReportInMemory(benchmark::State& state, const std::string& name, double totalMs, double targetMs,
                    const std::string& detail) {
    const double ms = totalMs / static_cast<double>(state.iterations());
    char line[256];
    std::snprintf(line, sizeof line, "%s %s time=%.3fms (target under %.0f ms)", name.c_str(), detail.c_str(),
                  ms, targetMs);
    Report(name, line);
}

void BM_CompileScript(benchmark::State& state) {
    const QByteArray text = CompileCaseScript();
    auto image = std::make_unique<SScriptImage>();
    auto error = std::make_unique<SCompileError>();
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int result = CompileLuaScript(text, *image, *error);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (result != 0) {
            state.SkipWithError(std::string("the script did not compile: ").append(error->text).c_str());
            return;
        }
    }
    ReportInMemory(state, "compile", totalMs, kTargetCompileMs,
                   "text_bytes=" + std::to_string(text.size()) +
                       " lines=" + std::to_string(text.count('\n') + 1) +
                       " image_bytes=" + std::to_string(image->length));
}
BENCHMARK(BM_CompileScript)->Unit(benchmark::kMillisecond);

void BM_BuildSef(benchmark::State& state) {
    const QByteArray& image = CompiledImage();
    if (image.isEmpty()) {
        state.SkipWithError("the image could not be compiled");
        return;
    }
    double totalMs = 0;
    qsizetype size = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray records = BuildSefRecords(image, false, true);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        size = records.size();
        benchmark::DoNotOptimize(records.constData());
    }
    ReportInMemory(state, "build_sef", totalMs, kTargetSefMs,
                   "image_bytes=" + std::to_string(image.size()) + " file_bytes=" + std::to_string(size));
}
BENCHMARK(BM_BuildSef)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return benchlines::RunAndPrintLines(argc, argv);
}
