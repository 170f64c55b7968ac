// Printing the parameter list of a full set of 1500 parameters: composing the
// list with the page walk (target under 5 ms), and printing every page to a
// PDF through the editor view's print command path (target under 2 s).
#include "FullParamSet.h"
#include "MessageBox.h"
#include "ParaSet.h"
#include "PrintDialogs.h"
#include "PrintDriver.h"
#include "PrintList.h"
#include "PrmPrintPages.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

using benchsupport::FullSet;

namespace {

// Times two stages of printing a full set: the first benchmark composes the lines and splits them
// into pages in memory, the second runs the whole print command to a PDF. Both build their set
// before the timed loop, which keeps that cost out of the result, and skip with an error when the
// set has no view. The targets are only reported as counters, so missing one fails nothing.
void BM_MakeListAndPaginate(benchmark::State& state) {
    FullSet full;
    if (!full.view) {
        state.SkipWithError("no set");
        return;
    }
    auto list = std::make_unique<SPrintList>();
    const SPrdPara_Data* record = full.doc->GetDataSet()->Record();
    std::size_t pages = 0;
    for (auto _ : state) {
        if (makePrintList(record, list.get(), 1, 1, 0, 0, 100) != 0) {
            state.SkipWithError("list refused");
            return;
        }
        const SPrintList& lines = *list;
        // A line is blank here only if its first character is the terminator; one of spaces is
        // not. The height is 297 mm at 1440 units per inch: 297 / 25.4 * 1440 = 16837.8, cut to
        // 16837.
        pages = prmprint::PaginateLines(
                    lines.lineCount, [&lines](int n) { return lines.lines[n][0] == '\0'; },
                    prmprint::PageGeometry{static_cast<int>(297 / 25.4 * 1440)})
                    .size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["lines"] = list->lineCount;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["target_ms"] = 5;
}
BENCHMARK(BM_MakeListAndPaginate)->Unit(benchmark::kMillisecond);

void BM_PrintEveryPageToPdf(benchmark::State& state) {
    FullSet full;
    QTemporaryDir dir;
    if (!full.view || !dir.isValid()) {
        state.SkipWithError("no set");
        return;
    }
    platform::SuppliedPrinter supplied;
    supplied.pdfPath = dir.filePath("list.pdf");
    const auto previous = platform::setPrintDialogAnswerer(platform::supplyPrinter(supplied));
    // Answers message boxes in code, so that none waits for a user inside the timed loop.
    platform::MessageBoxAnswerer boxes =
        platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest&) { return QMessageBox::Ok; });
    for (auto _ : state)
        if (platform::PrintView(nullptr, *full.view).result != platform::PrintOutcome::Result::Printed) {
            state.SkipWithError("print failed");
            // Leaves by break, not return, so that both earlier answerers are still put back
            // below.
            break;
        }
    platform::setMessageBoxAnswerer(boxes);
    platform::setPrintDialogAnswerer(previous);
    state.counters["target_ms"] = 2000;
}
BENCHMARK(BM_PrintEveryPageToPdf)->Unit(benchmark::kMillisecond);

} // namespace
