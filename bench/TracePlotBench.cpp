// The trace plot widget drawing a whole capture: 4 analog curves and 4
// digital lanes with gaps, 1920 pixels wide, offscreen into an image, at the
// default buffer (12,800 samples a channel) and at 1,000,000 samples. The
// summary build after a bind is measured on its own (once per bind, not per
// frame). The same data drawn by QCustomPlot, its data loaded beforehand and
// its adaptive sampling at its default, gives the ratio of the frame times;
// and each channel drawn alone by both is checked column by column against
// the exact envelope of the raw samples.
#include "PlotCtrl.h"
#include "ResultLines.h"

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 800;
constexpr int kDefaultSamples = 12'800;
constexpr int kLargeSamples = 1'000'000;

// One capture as the acquisition leaves it: -1 in the cells of a gap (every
// bit 1 after the digital split) and the gap marked in the bank.
struct Capture {
    std::array<std::vector<std::int32_t>, 4> analog;
    std::array<std::vector<std::uint8_t>, 4> bits;
    std::vector<std::int16_t> bank;
    std::int32_t count = 0;
    std::array<int, 4> spikes{};

    explicit Capture(int size) : bank(size), count(size) {
        std::uint32_t noise = 12345;
        for (int k = 0; k < 4; ++k) {
            analog[k].resize(size);
            bits[k].resize(size);
            const double period = size / (3.0 + 2 * k);
            for (int i = 0; i < size; ++i) {
                noise = noise * 1664525u + 1013904223u;
                analog[k][i] = static_cast<std::int32_t>(std::lround(8000 * std::sin(2 * M_PI * i / period) +
                                                                     static_cast<int>(noise >> 22) - 512));
                bits[k][i] = static_cast<std::uint8_t>((i / (37 * (k + 1))) % 2);
            }
            spikes[k] = size * (k + 2) / 7 + 3;
            analog[k][spikes[k]] = 30'000; // one sample far above the rest
        }
        for (int g = 1; g <= 3; ++g)
            for (int i = size * g / 4; i < size * g / 4 + size / 200; ++i) {
                bank[i] = 1;
                for (int k = 0; k < 4; ++k) {
                    analog[k][i] = -1;
                    bits[k][i] = 1;
                }
            }
    }
};

void Bind(CUiePlotCtrl& plot, Capture& capture) {
    plot.resize(kWidth, kHeight);
    plot.SetSamplingPeriod(1);
    plot.SetTimeSpan(capture.count);
    plot.SetScrollTime(0);
    plot.SetHoriGridColor(0x404040);
    plot.SetVertGridColor(0x404040);
    for (int k = 1; k <= 4; ++k) {
        plot.SetAnalogTraceNo(k, k);
        plot.SetAnalogData(k, capture.analog[k - 1].data());
        plot.SetScaleMax(k, 32'000);
        plot.SetScaleMin(k, -32'000);
        plot.SetDigitalTraceNo(k, 4 + k);
        plot.SetDigitalData(k, capture.bits[k - 1].data());
    }
    plot.SetBankData(capture.bank.data());
    plot.SetDataCount(&capture.count);
    plot.Arrange(0);
}

std::map<int, double>& FrameMs(bool ours) {
    static std::map<int, double> frames[2];
    return frames[ours ? 1 : 0];
}

void ReportRatio(int size) {
    const auto ours = FrameMs(true).find(size), theirs = FrameMs(false).find(size);
    if (ours == FrameMs(true).end() || theirs == FrameMs(false).end() || theirs->second <= 0)
        return;
    char line[200];
    std::snprintf(line, sizeof line, "BM_PlotFrame/%d %.3f ms a frame, QCustomPlot %.3f ms: ratio %.3f", size,
                  ours->second, theirs->second, ours->second / theirs->second);
    benchlines::Report("BM_PlotFrame/" + std::to_string(size), line);
}

void BM_PlotFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Capture capture(size);
    CUiePlotCtrl plot;
    Bind(plot, capture);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        plot.render(painter, image.rect()); // builds the summaries
    }
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        QPainter painter(&image);
        plot.render(painter, image.rect());
    }
    FrameMs(true)[size] =
        static_cast<double>(timer.nsecsElapsed()) / 1e6 / static_cast<double>(state.iterations());
    ReportRatio(size);
    state.SetItemsProcessed(state.iterations() * 8LL * size);
}

// The summaries of eight channels built from nothing, as after a bind.
void BM_PlotSummaryBuild(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Capture capture(size);
    for (auto _ : state) {
        std::array<plot::CUiePlotSummary, 8> summaries;
        for (int k = 0; k < 4; ++k) {
            summaries[k].Update({capture.analog[k].data(), nullptr, capture.bank.data()}, size);
            summaries[4 + k].Update({nullptr, capture.bits[k].data(), capture.bank.data()}, size);
        }
        benchmark::DoNotOptimize(summaries);
    }
    state.SetItemsProcessed(state.iterations() * 8LL * size);
}

// QCustomPlot drawing over the whole image, without axes or antialiasing,
// keys 0 .. size over the width; NaN breaks a line at a gap.
void Prepare(QCustomPlot& custom, int size, double low, double high, bool grid) {
    custom.resize(kWidth, kHeight);
    custom.setNotAntialiasedElements(QCP::aeAll);
    custom.axisRect()->setAutoMargins(QCP::msNone);
    custom.axisRect()->setMargins(QMargins(0, 0, 0, 0));
    custom.xAxis->setVisible(false);
    custom.yAxis->setVisible(false);
    custom.xAxis->grid()->setVisible(grid);
    custom.yAxis->grid()->setVisible(grid);
    custom.setBackground(Qt::black);
    custom.xAxis->setRange(0, size);
    custom.yAxis->setRange(low, high);
}

void AddGraph(QCustomPlot& custom, const Capture& capture, const std::function<double(int)>& value) {
    const int size = capture.count;
    QVector<double> keys(size), values(size);
    for (int i = 0; i < size; ++i) {
        keys[i] = i;
        values[i] = capture.bank[i] == 1 ? std::numeric_limits<double>::quiet_NaN() : value(i);
    }
    QCPGraph* graph = custom.addGraph();
    graph->setPen(QPen(Qt::white, 1));
    graph->setData(keys, values, true);
}

// The same eight traces, each digital lane in a band of its own as ours.
void LoadAll(QCustomPlot& custom, const Capture& capture) {
    Prepare(custom, capture.count, -32'000, 32'000, true);
    for (int k = 0; k < 4; ++k) {
        AddGraph(custom, capture, [&](int i) { return capture.analog[k][i]; });
        AddGraph(custom, capture, [&](int i) { return -28'000 + 6000 * k + 4000 * capture.bits[k][i]; });
    }
}

void BM_QCustomPlotFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Capture capture(size);
    QCustomPlot custom;
    LoadAll(custom, capture);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        QCPPainter painter(&image);
        custom.toPainter(&painter, kWidth, kHeight);
    }
    FrameMs(false)[size] =
        static_cast<double>(timer.nsecsElapsed()) / 1e6 / static_cast<double>(state.iterations());
    ReportRatio(size);
    state.SetItemsProcessed(state.iterations() * 8LL * size);
}

// Topmost and bottommost white pixel of each column; -1 for an empty one.
struct Column {
    int top = -1;
    int bottom = -1;
};

std::vector<Column> Envelope(const QImage& image, int fromX) {
    std::vector<Column> columns(kWidth);
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(fromX + x, y) & 0xFFFFFF) == 0xFFFFFF) {
                if (columns[x].top < 0)
                    columns[x].top = y;
                columns[x].bottom = y;
            }
    return columns;
}

// The exact envelope of a channel: per column the rows of the largest and
// smallest valid sample it holds, on a vertical scale of `low` .. `high`.
std::vector<Column> ExactEnvelope(const std::vector<double>& values, const std::vector<std::int16_t>& bank,
                                  double low, double high) {
    std::vector<double> top(kWidth, -1e300), bottom(kWidth, 1e300);
    const int size = static_cast<int>(values.size());
    for (int i = 0; i < size; ++i) {
        if (bank[i] == 1)
            continue;
        const int x = static_cast<int>(std::floor(static_cast<double>(i) * kWidth / size));
        top[x] = std::max(top[x], values[i]);
        bottom[x] = std::min(bottom[x], values[i]);
    }
    std::vector<Column> columns(kWidth);
    const auto row = [&](double v) {
        return std::clamp(static_cast<int>(std::lround(kHeight - (v - low) / (high - low) * kHeight)), 0,
                          kHeight - 1);
    };
    for (int x = 0; x < kWidth; ++x)
        if (top[x] > -1e300)
            columns[x] = {row(top[x]), row(bottom[x])};
    return columns;
}

// Columns where two envelopes differ by more than a pixel, or where one has
// pixels and the other none; a neighbour's envelope may stand in for a
// sample that falls on a column boundary.
int Mismatches(const std::vector<Column>& a, const std::vector<Column>& b) {
    int mismatches = 0;
    const auto close = [](const Column& p, const Column& q) {
        return (p.top < 0) == (q.top < 0) && std::abs(p.top - q.top) <= 1 &&
               std::abs(p.bottom - q.bottom) <= 1;
    };
    for (int x = 0; x < kWidth; ++x) {
        bool ok = close(a[x], b[x]);
        for (const int nx : {x - 1, x + 1})
            if (!ok && nx >= 0 && nx < kWidth) {
                Column merged = b[x];
                if (b[nx].top >= 0) {
                    merged.top = merged.top < 0 ? b[nx].top : std::min(merged.top, b[nx].top);
                    merged.bottom = std::max(merged.bottom, b[nx].bottom);
                }
                ok = close(a[x], merged) || close(a[x], b[nx]);
            }
        mismatches += ok ? 0 : 1;
    }
    return mismatches;
}

void BM_EnvelopeCheck(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Capture capture(size);
    int ours = 0, theirs = 0, spikesMissed = 0;
    for (auto _ : state) {
        ours = theirs = spikesMissed = 0;
        for (int channel = 0; channel < 8; ++channel) {
            const bool digital = channel >= 4;
            std::vector<double> values(size);
            for (int i = 0; i < size; ++i)
                values[i] = digital ? capture.bits[channel - 4][i] : capture.analog[channel][i];
            const double low = digital ? 0 : -32'000, high = digital ? 1 : 32'000;

            CUiePlotCtrl plot;
            const int left = plot.DataAreaLeft();
            plot.resize(left + kWidth, kHeight);
            plot.SetBackColor(0);
            plot.SetHoriGridColor(0);
            plot.SetVertGridColor(0);
            plot.SetSamplingPeriod(1);
            plot.SetTimeSpan(size);
            plot.SetTraceColor(1, 0xFFFFFF);
            plot.SetTraceOffset(1, 0);
            plot.SetTraceGain(1, plot::kVerticalUnits / plot::kBandUnitsPerGain);
            plot.SetScaleMax(1, static_cast<float>(high));
            plot.SetScaleMin(1, static_cast<float>(low));
            if (digital) {
                plot.SetDigitalTraceNo(1, 1);
                plot.SetDigitalData(1, capture.bits[channel - 4].data());
            } else {
                plot.SetAnalogTraceNo(1, 1);
                plot.SetAnalogData(1, capture.analog[channel].data());
            }
            plot.SetBankData(capture.bank.data());
            plot.SetDataCount(&capture.count);
            QImage mine(left + kWidth, kHeight, QImage::Format_RGB32);
            {
                QPainter painter(&mine);
                plot.render(painter, mine.rect());
            }
            QCustomPlot custom;
            Prepare(custom, size, low, high, false);
            AddGraph(custom, capture, [&](int i) { return values[i]; });
            QImage theirsImage(kWidth, kHeight, QImage::Format_RGB32);
            {
                QCPPainter painter(&theirsImage);
                custom.toPainter(&painter, kWidth, kHeight);
            }
            const std::vector<Column> exact = ExactEnvelope(values, capture.bank, low, high);
            const std::vector<Column> drawnOurs = Envelope(mine, left);
            ours += Mismatches(drawnOurs, exact);
            theirs += Mismatches(Envelope(theirsImage, 0), exact);
            if (!digital) {
                const int x = static_cast<int>(static_cast<double>(capture.spikes[channel]) * kWidth / size);
                const int want = exact[x].top;
                bool seen = false;
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, kWidth - 1); ++nx)
                    seen = seen || (drawnOurs[nx].top >= 0 && std::abs(drawnOurs[nx].top - want) <= 1);
                spikesMissed += seen ? 0 : 1;
            }
        }
    }
    state.counters["ours_mismatching_columns"] = ours;
    state.counters["qcustomplot_mismatching_columns"] = theirs;
    state.counters["spikes_missed"] = spikesMissed;
    benchlines::Report("BM_EnvelopeCheck/" + std::to_string(size),
                       "BM_EnvelopeCheck/" + std::to_string(size) + " mismatching columns: ours " +
                           std::to_string(ours) + ", QCustomPlot " + std::to_string(theirs) +
                           "; planted spikes missed by ours: " + std::to_string(spikesMissed));
}

BENCHMARK(BM_PlotSummaryBuild)->Arg(kDefaultSamples)->Arg(kLargeSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotFrame)->Arg(kDefaultSamples)->Arg(kLargeSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QCustomPlotFrame)->Arg(kDefaultSamples)->Arg(kLargeSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnvelopeCheck)->Arg(kLargeSamples)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
