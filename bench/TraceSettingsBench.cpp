// The trace settings: loading the trace sources of both shipped servo types
// from the shipped files (the trace view does it when it opens and at every
// update), and writing the oscilloscope's style set back to the main file.
#include "ProgramFolder.h"
#include "ResultLines.h"
#include "ScopeStyleSettings.h"
#include "TraceSources.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// A program folder holding copies of the shipped configuration, made once.
const std::string& ShippedFolder() {
    static QTemporaryDir folder;
    static const std::string path = [] {
        const std::string into = folder.path().toStdString() + "/";
        for (const auto& file : std::filesystem::directory_iterator(QUILLMARK_BENCH_DATA))
            if (file.path().extension() == ".ini")
                std::filesystem::copy_file(file.path(), into + file.path().filename().string());
        platform::setProgramFolder(into);
        return into;
    }();
    return path;
}

void BM_LoadShippedTraceSources(benchmark::State& state) {
    ShippedFolder();
    auto analog = std::make_unique<SAnalogCatalog>();
    auto digital = std::make_unique<SDigitalCatalog>();
    for (auto _ : state) {
        LoadAnalogSources(*analog);
        LoadDigitalSignals(*digital);
        benchmark::DoNotOptimize(analog->data());
        benchmark::DoNotOptimize(digital->data());
    }
    benchlines::Report("trace_sources", "trace_sources load of both shipped types: " +
                                            std::to_string((*analog)[0].count + (*analog)[1].count) +
                                            " analog sources, target under 20 ms");
}
BENCHMARK(BM_LoadShippedTraceSources)->Unit(benchmark::kMillisecond);

void BM_WriteScopeStyles(benchmark::State& state) {
    ShippedFolder();
    SScopeStyles styles = DefaultScopeStyles();
    int round = 0;
    for (auto _ : state) {
        styles[0].width = 1 + round++ % 6; // a change each time, as after an edit
        if (!WriteScopeStyles(styles))
            state.SkipWithError("the style set was not written");
    }
}
BENCHMARK(BM_WriteScopeStyles)->Unit(benchmark::kMillisecond);

} // namespace
