// How fast the list, spin and counter controls draw, on the offscreen
// platform: a full repaint of the visible page of a 1500-item report list
// whose 8 columns all hold over-long texts (target under 8 ms), one ellipsis
// fit of a 1000-character text (target under 50 us), and the counter's paint
// at 200 pixels height (target under 1 ms). Each benchmark names its target
// in its counters so the output says it.
#include "CListCtrl.h"
#include "FitTextWithEllipsis.h"
#include "StaticCounter.h"

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QImage>
#include <QTreeWidgetItem>

namespace {

constexpr int kItems = 1500;

QString LongText(int item, int column) {
    return QStringLiteral("P%1.%2 %3").arg(item / 100).arg(column).arg(QString(120, QLatin1Char('m')));
}

void BM_ListRepaintVisiblePage(benchmark::State& state) {
    CCListCtrl list;
    list.resize(900, 600);
    list.setColumnCount(CCListCtrl::kMaxColumns);
    for (int item = 0; item < kItems; ++item) {
        auto* row = new QTreeWidgetItem(&list);
        for (int column = 0; column < CCListCtrl::kMaxColumns; ++column)
            row->setText(column, LongText(item, column));
    }
    for (int column = 0; column < CCListCtrl::kMaxColumns; ++column)
        list.setColumnWidth(column, 110);
    list.scrollToItem(list.topLevelItem(kItems / 2));
    list.show();
    QImage target(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        list.viewport()->render(&target);
    state.counters["target_ms"] = 8;
    state.counters["rows_per_page"] =
        list.viewport()->height() / list.visualItemRect(list.topLevelItem(0)).height();
}
BENCHMARK(BM_ListRepaintVisiblePage)->Unit(benchmark::kMillisecond);

void BM_FitThousandCharacterText(benchmark::State& state) {
    const QFontMetrics metrics{QFont()};
    const QString text = QString(1000, QLatin1Char('x'));
    int measured = 0;
    for (auto _ : state) {
        const QString fitted = FitTextWithEllipsis(metrics, text, 200, 4);
        benchmark::DoNotOptimize(fitted.size());
        measured = static_cast<int>(fitted.size());
    }
    state.counters["target_us"] = 50;
    state.counters["result_chars"] = measured;
}
BENCHMARK(BM_FitThousandCharacterText)->Unit(benchmark::kMicrosecond);

void BM_CounterPaintAt200Pixels(benchmark::State& state) {
    CStaticCounter counter;
    counter.resize(8 * counter::MetricsForHeight(200).cellWidth(), 200);
    counter.SetDouble(-12345.67);
    QImage target(counter.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        counter.render(&target);
    state.counters["target_ms"] = 1;
}
BENCHMARK(BM_CounterPaintAt200Pixels)->Unit(benchmark::kMillisecond);

} // namespace
