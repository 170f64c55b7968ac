// How fast the parameter chart page shows a full set of 1500 parameters: the
// page refresh that fills the table and builds the tree, switching the view
// between all parameters, one group and the changed ones, opening the group
// selection dialog (target under 10 ms), one repaint of the information
// window with a long range text, taking a value from the value entry dialog,
// on the offscreen platform; and the compare result window setting two
// 1500-entry sets against each other with every entry different, the list
// fill included (target under 150 ms).
#include "FlexGrid.h"
#include "FullParamSet.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "ParaSet.h"
#include "PrmChartEditPage.h"
#include "PrmEditDoc.h"
#include "PrmEditView.h"
#include "PrmInfoDlg.h"
#include "PrmMaruMSelectFuncDlg.h"
#include "UieCmpExecDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QTranslator>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using benchsupport::FullSet;
using benchsupport::kEntries;

void BM_RefreshFullSet(benchmark::State& state) {
    FullSet full;
    if (!full.Page()) {
        state.SkipWithError("no set");
        return;
    }
    for (auto _ : state)
        full.Page()->OnPageRefresh();
    state.counters["rows"] = full.Page()->Grid()->GetRows() - 1;
}
BENCHMARK(BM_RefreshFullSet)->Unit(benchmark::kMillisecond);

void BM_SwitchViewMode(benchmark::State& state) {
    FullSet full;
    CPrmChartEditPage* page = full.Page();
    if (!page) {
        state.SkipWithError("no set");
        return;
    }
    page->OnPageRefresh();
    QTreeWidgetItem* views[] = {page->TreeItem(0), page->TreeItem(3), page->TreeItem(2 + 9)};
    int k = 0;
    for (auto _ : state)
        page->OnTreeClick(views[k++ % 3]);
    state.counters["shown"] = page->Grid()->GetRowHeight(1) > 0 ? 1 : 0;
}
BENCHMARK(BM_SwitchViewMode)->Unit(benchmark::kMillisecond);

// Opening the group selection dialog for the document: the groups found over
// the 1500 entries and their check list, as Select Groups shows it.
void BM_OpenGroupDialog(benchmark::State& state) {
    constexpr double kTargetMs = 10.0;
    FullSet full;
    CPrmChartEditPage* page = full.Page();
    if (!page) {
        state.SkipWithError("no set");
        return;
    }
    int lines = 0;
    double longestMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CPrmMaruMSelectFuncDlg dialog(page, full.doc.get());
        dialog.show();
        lines = dialog.findChild<QListWidget*>(QStringLiteral("c2374"))->count();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        longestMs = std::max(longestMs, took.count());
        dialog.hide();
    }
    state.counters["lines"] = lines;
    state.counters["longest_ms"] = longestMs;
    state.counters["target_ms"] = kTargetMs;
    state.SetLabel(longestMs < kTargetMs ? "longest open within target" : "longest open OVER target");
}
BENCHMARK(BM_OpenGroupDialog)->Unit(benchmark::kMillisecond);

// The window follows the row: every repaint is of another entry, each with a
// range text of some 2,000 characters, so the text is laid out and the scroll
// range set anew each time.
void BM_InfoWindowRepaint(benchmark::State& state) {
    FullSet full;
    if (!full.Page()) {
        state.SkipWithError("no set");
        return;
    }
    CPrmDataSet& set = *full.doc->GetDataSet();
    std::string range;
    for (int choice = 0; range.size() < 2000; ++choice)
        range += std::to_string(choice) + ": a choice of a long list of settings, ";
    // Two choice entries: their range text is their own field.
    std::vector<int> entries;
    for (int i = 1; i <= set.GetEntryCount() && entries.size() < 2; ++i)
        if (set.GetEntry(i)->rangeText[0] != 0 &&
            set.GetRangeText(i) == QString::fromUtf8(set.GetEntry(i)->rangeText))
            entries.push_back(i);
    if (entries.size() < 2) {
        state.SkipWithError("no choice entries");
        return;
    }
    for (const int entry : entries)
        std::snprintf(set.GetEntry(entry)->rangeText, sizeof set.GetEntry(entry)->rangeText, "%s",
                      range.c_str());
    CPrmInfoDlg window;
    window.resize(250, 100);
    window.show();
    // Painted as the screen would be, into an image of the window's size.
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    int k = 0;
    for (auto _ : state) {
        window.Show(entries[k++ % 2], &set);
        window.render(&image);
    }
    state.counters["scroll_lines"] = window.ScrollBar()->maximum();
    state.counters["target_ms"] = 2; // one repaint of a long range text
}
BENCHMARK(BM_InfoWindowRepaint)->Unit(benchmark::kMillisecond);

// The value entry's OK on the entry at P1.42 (code "142"), whose value limits
// the speed limits: rounding, the row, the document, the linked parameters
// and the rebuilt tree and rows. Under 50 ms.
void BM_ValueEntryOk(benchmark::State& state) {
    FullSet full;
    CPrmChartEditPage* page = full.Page();
    if (!page) {
        state.SkipWithError("no set");
        return;
    }
    page->OnPageRefresh();
    int row = 0;
    for (int r = 1; r < page->Grid()->GetRows() && !row; ++r)
        if (const SPrdPara_Entry* e = page->RowEntry(r); e && std::strcmp(e->code, "142") == 0)
            row = r;
    if (row == 0 || isLinkedPara("142", full.doc->GetDataSet()->Record()->setKind) == 0) {
        state.SkipWithError("no linked parameter");
        return;
    }
    page->SetCurrentRow(row);
    // A refused value would stop on a box: it counts as a failure instead.
    QString refusal;
    const auto previous = platform::setMessageBoxAnswerer([&refusal](const platform::MessageBoxRequest& box) {
        refusal = box.text;
        return QMessageBox::Ok;
    });
    int k = 0;
    for (auto _ : state) {
        // A change every time, within the range the entry took from the model.
        const double value = page->RowEntry(row)->minimum + 0.4 + (k++ % 2);
        page->TakeEnteredValue(QString::number(value, 'f', 0), value);
    }
    platform::setMessageBoxAnswerer(previous);
    if (!refusal.isEmpty())
        state.SkipWithError(("the value was refused: " + refusal).toUtf8().constData());
    state.counters["value"] = CPrmDataSet::GetEntryValue(*page->RowEntry(row));
    state.counters["target_ms"] = 50; // the OK path up to the refreshed row
}
BENCHMARK(BM_ValueEntryOk)->Unit(benchmark::kMillisecond);

} // namespace

// The result window's compare of the document's 1500 entries against a
// second set of the same entries with every value changed, and the fill of
// its list with the 1500 differing rows. A parameter file holds at most one
// drive's 396 parameters, so the second set is made in memory; loading a file
// is measured by the parameter set benchmark.
void BM_CompareAndListFullSet(benchmark::State& state) {
    constexpr double kTargetMs = 150.0;
    FullSet full;
    if (!full.Page()) {
        state.SkipWithError("no set");
        return;
    }
    CPrmDataSet& document = *full.doc->GetDataSet();
    // Every entry a plain number of the first numeric entry's format, so
    // every entry differs in its text as well.
    const SPrdPara_Entry* numeric = nullptr;
    for (int i = 1; i <= kEntries && !numeric; ++i)
        if (document.GetEntry(i)->notation == 0 && document.GetEntry(i)->maximum > 1000)
            numeric = document.GetEntry(i);
    if (!numeric) {
        state.SkipWithError("no numeric entry");
        return;
    }
    const SPrdPara_Entry pattern = *numeric;
    for (int i = 1; i <= kEntries; ++i) {
        SPrdPara_Entry& e = *document.GetEntry(i);
        e.displayFormat = pattern.displayFormat;
        e.valueFormat = pattern.valueFormat;
        e.notation = pattern.notation;
        e.minimum = pattern.minimum;
        e.maximum = pattern.maximum;
        e.value = pattern.minimum;
        e.flags = 3;
        e.accessLevel = 0;
    }
    auto other = std::make_unique<CPrmDataSet>(document.GetKind());
    other->CopyFrom(document.Record());
    for (int i = 1; i <= kEntries; ++i)
        other->GetEntry(i)->value = pattern.maximum;
    QWidget frame;
    CUieCmpExecDlg window(0, full.view.get(), &frame);
    window.show();
    int listed = 0;
    double longestMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.CompareSets(document, *other);
        window.FillResultList();
        QApplication::processEvents(); // the list lays out and paints its rows
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        longestMs = std::max(longestMs, took.count());
        listed = window.GetListedCount();
    }
    state.counters["listed"] = listed;
    state.counters["longest_ms"] = longestMs;
    state.counters["target_ms"] = kTargetMs;
    state.SetLabel(listed == kEntries && longestMs < kTargetMs
                       ? "longest compare within target"
                       : "longest compare OVER target or rows missing");
}
BENCHMARK(BM_CompareAndListFullSet)->Unit(benchmark::kMillisecond);
