// The trace plot widget drawing 4 analog curves and 4 digital lanes with
// gaps, 1920 pixels wide, offscreen into an image: a whole capture at the
// default buffer (12,800 samples a channel) and at 1,000,000 samples; windows
// of 125,000, 12,800 and 1,800 samples of the large capture, each repainted
// where it stands (an expose, a cursor moved) and panned by a tenth of the
// window every frame; and a live capture growing by one 50-sample block a
// frame with the window at its end. The summary build after a bind is
// measured on its own (once per bind, not per frame). The same data drawn by
// QCustomPlot, its data loaded beforehand and its adaptive sampling at its
// default, gives the ratio of the frames' CPU times; and each channel drawn
// alone by both, in each of those windows, is checked column by column
// against the exact envelope of the raw samples.
#include "PlotCtrl.h"
#include "ResultLines.h"

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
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

// How a frame case's window moves from one frame to the next.
enum Motion { kStill = 0, kPan = 1, kLive = 2 };

// The first sample of the window of `window` samples that a still case shows
// of a capture of `size`: it holds a planted spike, and at 125,000 a gap.
int StillStart(const Capture& capture, int size, int window) {
    return std::clamp(capture.spikes[1] - window / 3, 0, size - window);
}

// The next frame's window start when panning: a tenth of the window on, back
// to the start at the end.
int PanStart(int start, int size, int window) {
    start += std::max(window / 10, 1);
    return start + window > size ? 0 : start;
}

// The block a live capture publishes a frame, and where its count starts.
constexpr int kLiveBlock = 50;
int LiveFirstCount(int size) {
    return size / 2;
}

void Bind(CUiePlotCtrl& plot, Capture& capture, int start, int window) {
    plot.resize(kWidth, kHeight);
    plot.SetSamplingPeriod(1);
    plot.SetTimeSpan(window);
    // Ten divisions a window, as the trace window sets them.
    plot.SetDivisionTime(std::max(window / 10, 1));
    plot.SetScrollTime(start);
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

// The drawing thread's CPU time in ms: both plots draw on the calling thread
// alone, and on a shared, busy machine this stays near what the frame costs
// where wall time takes in every preemption.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct FrameCase {
    int size = 0;
    int window = 0;
    int motion = kStill;
    auto operator<=>(const FrameCase&) const = default;
};

FrameCase CaseOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
            static_cast<int>(state.range(2))};
}

std::map<FrameCase, double>& FrameMs(bool ours) {
    static std::map<FrameCase, double> frames[2];
    return frames[ours ? 1 : 0];
}

// Our frame time over QCustomPlot's should be at most this.
double TargetRatio(const FrameCase& frame) {
    if (frame.window >= 1'000'000)
        return 0.10;
    return frame.window <= 1'800 ? 0.5 : 0.25;
}

void ReportRatio(const FrameCase& frame) {
    const auto ours = FrameMs(true).find(frame), theirs = FrameMs(false).find(frame);
    if (ours == FrameMs(true).end() || theirs == FrameMs(false).end() || theirs->second <= 0)
        return;
    static const char* const kMotions[] = {"still", "panned", "live"};
    const std::string name = "BM_PlotFrame/" + std::to_string(frame.size) + "/" +
                             std::to_string(frame.window) + "/" + kMotions[frame.motion];
    char line[300];
    std::snprintf(
        line, sizeof line, "%s %.3f ms CPU a frame, QCustomPlot %.3f ms: ratio %.3f (target at most %.2f)",
        name.c_str(), ours->second, theirs->second, ours->second / theirs->second, TargetRatio(frame));
    benchlines::Report(name, line);
}

void BM_PlotFrame(benchmark::State& state) {
    const FrameCase frame = CaseOf(state);
    Capture capture(frame.size);
    int start = StillStart(capture, frame.size, frame.window);
    if (frame.motion == kLive) {
        capture.count = LiveFirstCount(frame.size);
        start = std::max(capture.count - 1 - frame.window, 0);
    }
    CUiePlotCtrl plot;
    Bind(plot, capture, start, frame.window);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        plot.render(painter, image.rect()); // builds the summaries
    }
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        if (frame.motion == kPan) {
            start = PanStart(start, frame.size, frame.window);
            plot.SetScrollTime(start);
        } else if (frame.motion == kLive) {
            capture.count += kLiveBlock;
            plot.ShowEnd();
        }
        QPainter painter(&image);
        plot.render(painter, image.rect());
    }
    FrameMs(true)[frame] = (ThreadCpuMs() - started) / static_cast<double>(state.iterations());
    ReportRatio(frame);
    state.SetItemsProcessed(state.iterations() * 8LL * frame.window);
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
// keys `from` .. `to` over the width; NaN breaks a line at a gap.
void Prepare(QCustomPlot& custom, double from, double to, double low, double high, bool grid) {
    custom.resize(kWidth, kHeight);
    custom.setNotAntialiasedElements(QCP::aeAll);
    custom.axisRect()->setAutoMargins(QCP::msNone);
    custom.axisRect()->setMargins(QMargins(0, 0, 0, 0));
    custom.xAxis->setVisible(false);
    custom.yAxis->setVisible(false);
    custom.xAxis->grid()->setVisible(grid);
    custom.yAxis->grid()->setVisible(grid);
    custom.setBackground(Qt::black);
    custom.xAxis->setRange(from, to);
    custom.yAxis->setRange(low, high);
}

// Samples `from` .. `to` - 1 of one channel as QCustomPlot's keys and values.
void AppendSamples(QCPGraph& graph, const Capture& capture, const std::function<double(int)>& value, int from,
                   int to) {
    QVector<double> keys(to - from), values(to - from);
    for (int i = from; i < to; ++i) {
        keys[i - from] = i;
        values[i - from] = capture.bank[i] == 1 ? std::numeric_limits<double>::quiet_NaN() : value(i);
    }
    graph.addData(keys, values, true);
}

// A graph of the first `count` samples of one channel.
QCPGraph* AddGraph(QCustomPlot& custom, const Capture& capture, const std::function<double(int)>& value,
                   int count) {
    QCPGraph* graph = custom.addGraph();
    graph->setPen(QPen(Qt::white, 1));
    AppendSamples(*graph, capture, value, 0, count);
    return graph;
}

// The value functions of the eight traces, each digital lane in a band of
// its own as ours.
std::vector<std::function<double(int)>> TraceValues(const Capture& capture) {
    std::vector<std::function<double(int)>> values;
    for (int k = 0; k < 4; ++k) {
        values.emplace_back([&capture, k](int i) { return capture.analog[k][i]; });
        values.emplace_back([&capture, k](int i) { return -28'000 + 6000 * k + 4000 * capture.bits[k][i]; });
    }
    return values;
}

void BM_QCustomPlotFrame(benchmark::State& state) {
    const FrameCase frame = CaseOf(state);
    Capture capture(frame.size);
    int start = StillStart(capture, frame.size, frame.window);
    int count = frame.size;
    if (frame.motion == kLive) {
        count = LiveFirstCount(frame.size);
        start = std::max(count - 1 - frame.window, 0);
    }
    QCustomPlot custom;
    Prepare(custom, start, start + frame.window, -32'000, 32'000, true);
    const std::vector<std::function<double(int)>> values = TraceValues(capture);
    std::vector<QCPGraph*> graphs;
    for (const auto& value : values)
        graphs.push_back(AddGraph(custom, capture, value, count));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const double started = ThreadCpuMs();
    for (auto _ : state) {
        if (frame.motion == kPan) {
            start = PanStart(start, frame.size, frame.window);
            custom.xAxis->setRange(start, start + frame.window);
        } else if (frame.motion == kLive) {
            for (size_t g = 0; g < graphs.size(); ++g)
                AppendSamples(*graphs[g], capture, values[g], count, count + kLiveBlock);
            count += kLiveBlock;
            start = count - 1 - frame.window;
            custom.xAxis->setRange(start, start + frame.window);
        }
        QCPPainter painter(&image);
        custom.toPainter(&painter, kWidth, kHeight);
    }
    FrameMs(false)[frame] = (ThreadCpuMs() - started) / static_cast<double>(state.iterations());
    ReportRatio(frame);
    state.SetItemsProcessed(state.iterations() * 8LL * frame.window);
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

// The exact envelope of a channel in the window of `length` samples from
// `start`, of which the first `count` are published: per column the rows of
// the largest and smallest valid sample it holds, on a vertical scale of
// `low` .. `high`. Where two valid neighbours fall in neighbouring columns,
// the line between them crosses the boundary: each column takes the value
// half way, as the widget's pictures are specified (docs/plot-widget.md).
std::vector<Column> ExactEnvelope(const std::vector<double>& values, const std::vector<std::int16_t>& bank,
                                  int start, int length, int count, double low, double high, bool digital) {
    std::vector<double> top(kWidth, -1e300), bottom(kWidth, 1e300);
    const int end = std::min(start + length, count);
    const auto columnOf = [&](int i) {
        return static_cast<int>(std::floor(static_cast<double>(i - start) * kWidth / length));
    };
    const auto cover = [&](int x, double value) {
        top[x] = std::max(top[x], value);
        bottom[x] = std::min(bottom[x], value);
    };
    if (length <= kWidth) {
        // Fewer samples than columns: the line through the samples at their
        // nearest columns, each column taking the line's values over its own
        // width; a lane steps at each sample. The sample at the right edge
        // ends the last line.
        const auto positionOf = [&](int i) {
            return static_cast<double>(std::lround(static_cast<double>(i - start) * kWidth / length));
        };
        const int through = std::min(start + length, count - 1);
        for (int i = start; i <= through; ++i) {
            if (bank[i] == 1)
                continue;
            const double xi = positionOf(i);
            if (xi < kWidth)
                cover(static_cast<int>(xi), values[i]);
            if (i + 1 > through || bank[i + 1] == 1)
                continue;
            const double xj = positionOf(i + 1);
            const double vi = values[i], vj = values[i + 1];
            for (int x = static_cast<int>(xi); x <= static_cast<int>(xj) && x < kWidth; ++x) {
                if (digital) {
                    cover(x, x < xj ? vi : vj);
                    if (x == static_cast<int>(xj))
                        cover(x, vi);
                    continue;
                }
                const auto at = [&](double position) {
                    return vi + (vj - vi) * (std::clamp(position, xi, xj) - xi) / (xj - xi);
                };
                cover(x, at(x - 0.5));
                cover(x, at(x + 0.5));
            }
        }
    } else {
        for (int i = start; i < end; ++i) {
            if (bank[i] == 1)
                continue;
            const int x = columnOf(i);
            cover(x, values[i]);
            if (i + 1 < end && bank[i + 1] != 1 && columnOf(i + 1) == x + 1) {
                const double middle = (values[i] + values[i + 1]) / 2;
                cover(x, middle);
                cover(x + 1, middle);
            }
        }
    }
    std::vector<Column> columns(kWidth);
    // A lane's levels are held half its 1-pixel pen inside the data area.
    const auto row = [&](double v) {
        const double y = kHeight - (v - low) / (high - low) * kHeight;
        return static_cast<int>(std::lround(digital ? std::clamp(y, 0.5, kHeight - 1.5) : y));
    };
    // A run wholly below the image shows nothing; one that reaches into it
    // shows its part inside.
    for (int x = 0; x < kWidth; ++x)
        if (top[x] > -1e300 && row(top[x]) < kHeight && row(bottom[x]) >= 0)
            columns[x] = {std::max(row(top[x]), 0), std::min(row(bottom[x]), kHeight - 1)};
    return columns;
}

// The rows of columns x - 1 .. x + 1 together.
Column Around(const std::vector<Column>& envelope, int x) {
    Column rows;
    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, kWidth - 1); ++nx) {
        const Column& c = envelope[static_cast<std::size_t>(nx)];
        if (c.top < 0)
            continue;
        rows.top = rows.top < 0 ? c.top : std::min(rows.top, c.top);
        rows.bottom = std::max(rows.bottom, c.bottom);
    }
    return rows;
}

// Where a window holds fewer samples than columns the curve is a line through
// the samples, and a steep stretch may change columns half a column from
// where the reference's rounding puts it: each column's rows must lie within
// the other's rows of that column and its neighbours, give or take a pixel,
// both ways. A wrong value or a missing stretch still shows.
int LineMismatches(const std::vector<Column>& a, const std::vector<Column>& b) {
    const auto within = [](const Column& inner, const Column& outer) {
        return inner.top < 0 ||
               (outer.top >= 0 && inner.top >= outer.top - 1 && inner.bottom <= outer.bottom + 1);
    };
    int mismatches = 0;
    for (int x = 0; x < kWidth; ++x) {
        const auto at = static_cast<std::size_t>(x);
        mismatches += within(a[at], Around(b, x)) && within(b[at], Around(a, x)) ? 0 : 1;
    }
    return mismatches;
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

// Each channel drawn alone by both, in the window a frame case shows (a
// live one after its count has grown through a run of frames, each painted),
// against the exact envelope; and every planted spike in the window shown.
void BM_EnvelopeCheck(benchmark::State& state) {
    const FrameCase frame = CaseOf(state);
    Capture capture(frame.size);
    int ours = 0, theirs = 0, spikesMissed = 0;
    for (auto _ : state) {
        ours = theirs = spikesMissed = 0;
        for (int channel = 0; channel < 8; ++channel) {
            const bool digital = channel >= 4;
            std::vector<double> values(frame.size);
            for (int i = 0; i < frame.size; ++i)
                values[i] = digital ? capture.bits[channel - 4][i] : capture.analog[channel][i];
            const double low = digital ? 0 : -32'000, high = digital ? 1 : 32'000;

            capture.count = frame.motion == kLive ? LiveFirstCount(frame.size) : frame.size;
            const int still = StillStart(capture, frame.size, frame.window);
            CUiePlotCtrl plot;
            const int left = plot.DataAreaLeft();
            plot.resize(left + kWidth, kHeight);
            plot.SetBackColor(0);
            plot.SetHoriGridColor(0);
            plot.SetVertGridColor(0);
            plot.SetSamplingPeriod(1);
            plot.SetTimeSpan(frame.window);
            plot.SetScrollTime(still);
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
            const auto paint = [&] {
                QPainter painter(&mine);
                plot.render(painter, mine.rect());
            };
            if (frame.motion == kLive) {
                plot.ShowEnd();
                paint();
                for (int k = 0; k < 20; ++k) {
                    capture.count += kLiveBlock;
                    plot.ShowEnd();
                    paint();
                }
            } else {
                paint();
            }
            const int start = plot::WindowStart(plot.GetScrollTime(), 1);
            QCustomPlot custom;
            Prepare(custom, start, start + frame.window, low, high, false);
            AddGraph(
                custom, capture, [&](int i) { return values[i]; }, capture.count);
            QImage theirsImage(kWidth, kHeight, QImage::Format_RGB32);
            {
                QCPPainter painter(&theirsImage);
                custom.toPainter(&painter, kWidth, kHeight);
            }
            const std::vector<Column> exact =
                ExactEnvelope(values, capture.bank, start, frame.window, capture.count, low, high, digital);
            const std::vector<Column> drawnOurs = Envelope(mine, left);
            const auto compare = frame.window <= kWidth ? LineMismatches : Mismatches;
            ours += compare(drawnOurs, exact);
            theirs += compare(Envelope(theirsImage, 0), exact);
            const int spike = digital ? -1 : capture.spikes[channel];
            if (spike >= start && spike < std::min(start + frame.window, capture.count)) {
                const int x = static_cast<int>(static_cast<double>(spike - start) * kWidth / frame.window);
                const int want = exact[x].top;
                bool seen = false;
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, kWidth - 1); ++nx)
                    seen = seen || (drawnOurs[nx].top >= 0 && std::abs(drawnOurs[nx].top - want) <= 1);
                spikesMissed += seen ? 0 : 1;
            }
        }
    }
    capture.count = frame.size;
    state.counters["ours_mismatching_columns"] = ours;
    state.counters["qcustomplot_mismatching_columns"] = theirs;
    state.counters["spikes_missed"] = spikesMissed;
    const std::string name = "BM_EnvelopeCheck/" + std::to_string(frame.size) + "/" +
                             std::to_string(frame.window) + (frame.motion == kLive ? "/live" : "");
    benchlines::Report(name, name + " mismatching columns: ours " + std::to_string(ours) + ", QCustomPlot " +
                                 std::to_string(theirs) + "; planted spikes missed by ours: " +
                                 std::to_string(spikesMissed) + " (target 0 and 0)");
}

// Each frame case as samples a channel, window and motion, ours and
// QCustomPlot's one after the other, so that both see the machine alike. A
// live run is a fixed number of frames: the count must stay within the
// buffer, and a wrap would rebuild the summaries.
int RegisterFrameCases() {
    std::vector<std::vector<std::int64_t>> cases{{kDefaultSamples, kDefaultSamples, kStill},
                                                 {kLargeSamples, kLargeSamples, kStill}};
    for (const int window : {125'000, 12'800, 1'800})
        for (const int motion : {kStill, kPan})
            cases.push_back({kLargeSamples, window, motion});
    cases.push_back({kLargeSamples, 12'800, kLive});
    for (const auto& args : cases) {
        for (const auto& [name, function] : {std::pair{"BM_PlotFrame", &BM_PlotFrame},
                                             std::pair{"BM_QCustomPlotFrame", &BM_QCustomPlotFrame}}) {
            benchmark::internal::Benchmark* bench = benchmark::RegisterBenchmark(name, function);
            bench->Args(args)->Unit(benchmark::kMillisecond);
            if (args[2] == kLive)
                bench->Iterations(1000);
        }
    }
    return 0;
}

BENCHMARK(BM_PlotSummaryBuild)->Arg(kDefaultSamples)->Arg(kLargeSamples)->Unit(benchmark::kMillisecond);
const int kFrameCases = RegisterFrameCases();
BENCHMARK(BM_EnvelopeCheck)
    ->Args({kLargeSamples, kLargeSamples, kStill})
    ->Args({kLargeSamples, 125'000, kStill})
    ->Args({kLargeSamples, 12'800, kStill})
    ->Args({kLargeSamples, 1'800, kStill})
    ->Args({kLargeSamples, 12'800, kLive})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
