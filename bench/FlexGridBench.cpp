// How fast the grid takes a parameter-sized table: 1500 rows of 12 columns
// filled as the parameter chart fills them (texts, alternating row colours,
// row heights, with painting suspended), and scrolled a page at a time with a
// full repaint of the view, on the offscreen platform.
#include "FlexGrid.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

constexpr int kEntries = 1500;
constexpr int kCols = 12;

void Fill(CUieFlexGrid& grid) {
    grid.SetRedraw(false);
    grid.SetCols(kCols);
    grid.SetRows(kEntries + 1);
    for (int row = 1; row <= kEntries; ++row) {
        grid.SetRow(row);
        for (int col = 1; col < kCols; ++col) {
            grid.SetTextMatrix(row, col, QStringLiteral("P%1.%2").arg(row / 100).arg(row % 100));
            grid.SetCol(col);
            grid.SetCellBackColor(row % 2 ? 0xC0C0C0 : 0xFFFFFF);
        }
        grid.SetRowHeight(row, 280);
    }
    grid.SetRedraw(true);
}

// Paints the whole view, as the screen would show it.
void Paint(CUieFlexGrid& grid, QImage& target) {
    grid.viewport()->render(&target);
}

void BM_FillParameterTable(benchmark::State& state) {
    QImage target(900, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        CUieFlexGrid grid;
        grid.resize(900, 600);
        Fill(grid);
        Paint(grid, target);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_FillParameterTable)->Unit(benchmark::kMillisecond);

void BM_ScrollAPageAndRepaint(benchmark::State& state) {
    QImage target(900, 600, QImage::Format_ARGB32_Premultiplied);
    CUieFlexGrid grid;
    grid.resize(900, 600);
    Fill(grid);
    int top = 1;
    for (auto _ : state) {
        top = top + 25 < kEntries ? top + 25 : 1;
        grid.SetTopRow(top);
        Paint(grid, target);
    }
}
BENCHMARK(BM_ScrollAPageAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
