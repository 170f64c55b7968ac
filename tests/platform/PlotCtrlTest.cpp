#include "PlotCtrl.h"
#include "PlotFixture.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace plottest;

struct PenCase {
    int kind;
    int thickness;
};

// A one-sample spike shows in its column, whether a column holds dozens of
// samples or fewer than one, with a solid pen, a patterned one and a thick one.
TEST(PlotCtrl, ASingleSampleSpikeShowsInItsColumn) {
    const PenCase pens[] = {{0, 1}, {1, 1}, {0, 3}, {1, 3}};
    for (const PenCase& pen : pens)
        for (const int size : {20'000, 1'000'000, 150}) {
            SCOPED_TRACE(testing::Message() << "kind " << pen.kind << " thickness " << pen.thickness);
            PlotFixture f(size);
            f.plot.SetTraceKind(1, pen.kind);
            f.plot.SetTraceThickness(1, pen.thickness);
            f.BindAnalog();
            const int spike = size * 61 / 100 + 1;
            f.samples[spike] = 900;
            const QImage image = f.Render();
            const int column = f.ColumnOf(spike);
            EXPECT_TRUE(Near(image, column, f.RowOf(900), 1)) << size;
            // Far from the spike nothing reaches that high.
            const int elsewhere = f.ColumnOf(size / 5);
            EXPECT_FALSE(Near(image, elsewhere, f.RowOf(900), 1)) << size;
            EXPECT_TRUE(Near(image, elsewhere, f.RowOf(0), 1)) << size;
        }
}

struct GapCase {
    int size;
    int from;
    int to; // end, exclusive
    bool digital;
};

// Nothing is drawn into a gap, across it or out of it; the -1 in its cells
// (every bit set, for a digital word) never shows.
TEST(PlotCtrl, AGapBreaksCurvesAndLanes) {
    const GapCase cases[] = {
        {20'000, 6000, 9000, false},
        {200, 80, 120, false},
        {20'000, 6000, 9000, true},
        {200, 80, 120, true},
    };
    for (const GapCase& c : cases) {
        PlotFixture f(c.size);
        for (int i = 0; i < c.size; ++i) {
            f.samples[i] = static_cast<std::int32_t>(800 * std::sin(i * 0.7));
            f.bits[i] = static_cast<std::uint8_t>(i % 2);
        }
        for (int i = c.from; i < c.to; ++i) {
            f.bank[i] = 1;
            f.samples[i] = -1;
            f.bits[i] = 1;
        }
        c.digital ? f.BindDigital() : f.BindAnalog();
        const QImage image = f.Render();
        const int left = f.ColumnOf(c.from - 1) + 1;
        const int right = f.ColumnOf(c.to);
        ASSERT_GT(right - left, 10);
        for (int x = left + 1; x < right; ++x)
            ASSERT_FALSE(ColumnHas(image, x))
                << "column " << x << " size " << c.size << " digital " << c.digital;
        EXPECT_TRUE(ColumnHas(image, f.ColumnOf(c.from / 2)));
        EXPECT_TRUE(ColumnHas(image, f.ColumnOf((c.to + c.size) / 2)));
    }
}

TEST(PlotCtrl, NullAddressesDrawNothing) {
    PlotFixture f(500);
    std::fill(f.samples.begin(), f.samples.end(), 300);
    std::fill(f.bits.begin(), f.bits.end(), 1);
    const int left = f.plot.DataAreaLeft();
    const auto nothingDrawn = [&](const QImage& image) {
        for (int x = left; x < image.width(); ++x)
            if (ColumnHas(image, x))
                return false;
        return true;
    };
    f.plot.SetAnalogTraceNo(1, 1); // a trace number without data
    EXPECT_TRUE(nothingDrawn(f.Render()));
    EXPECT_EQ(f.plot.Redraw(0), CUiePlotCtrl::kMissingData + 1);
    f.plot.SetAnalogTraceNo(1, 0);
    f.plot.SetDigitalTraceNo(1, 1);
    EXPECT_TRUE(nothingDrawn(f.Render()));
    EXPECT_EQ(f.plot.Redraw(0), CUiePlotCtrl::kMissingData + 1);
    f.plot.SetDigitalData(1, f.bits.data());
    EXPECT_EQ(f.plot.Redraw(0), 0);
    EXPECT_FALSE(nothingDrawn(f.Render()));
    f.plot.SetDataCount(nullptr); // the configuration changed
    EXPECT_TRUE(nothingDrawn(f.Render()));
    EXPECT_EQ(f.plot.Redraw(0), 0);
}

// The defaults give three curves in bands of their own, one under the
// other, none cut off at the plot's edges, at any size.
TEST(PlotCtrl, DefaultOffsetsAndGainsGiveThreeBands) {
    const int colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (const QSize size : {QSize(610, 590), QSize(400, 300), QSize(1300, 1400)}) {
        CUiePlotCtrl plot;
        plot.resize(size);
        plot.SetBackColor(0);
        plot.SetSamplingPeriod(1);
        plot.SetTimeSpan(1000);
        std::vector<std::int32_t> samples(1000);
        for (int i = 0; i < 1000; ++i)
            samples[i] = static_cast<std::int32_t>(std::lround(1000 * std::sin(i * 0.05)));
        std::int32_t count = 1000;
        plot.SetDataCount(&count);
        for (int n = 1; n <= 3; ++n) {
            plot.SetAnalogTraceNo(n, n);
            plot.SetAnalogData(n, samples.data());
            plot.SetTraceColor(n, colors[n - 1]);
            plot.SetScaleMax(n, 1000);
            plot.SetScaleMin(n, -1000);
        }
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        plot.render(painter, image.rect());
        painter.end();
        int previousBottom = -1;
        for (const int ole : colors) {
            const QColor color(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF);
            int top = size.height(), bottom = -1;
            for (int y = 0; y < size.height(); ++y)
                for (int x = plot.DataAreaLeft(); x < size.width(); ++x)
                    if (image.pixelColor(x, y) == color) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            ASSERT_GE(bottom, 0) << "trace missing at " << size.width();
            EXPECT_GT(top, 0);
            EXPECT_LT(bottom, size.height() - 1);
            EXPECT_GT(top, previousBottom) << "bands overlap at " << size.width() << "x" << size.height();
            EXPECT_GT(bottom - top, size.height() / 8) << "band too flat";
            previousBottom = bottom;
        }
    }
}

struct ScaleTextCase {
    int offset;
    int gain;
};

// A scale text stands at the height of the value it names: the maximum's
// text covers the band's top row, the minimum's its bottom row, and no text
// sits on the curve's zero half way between.
TEST(PlotCtrl, EachScaleTextStandsAtTheHeightOfItsValue) {
    const ScaleTextCase cases[] = {{20, 2}, {203, 2}, {396, 2}, {100, 1}, {0, 4}, {200, 8}};
    for (const ScaleTextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " gain " << c.gain);
        CUiePlotCtrl plot;
        plot.resize(700, 590);
        plot.SetBackColor(0);
        plot.SetHoriGridColor(0);
        plot.SetVertGridColor(0);
        plot.SetAnalogTraceNo(1, 1);
        plot.SetTraceColor(1, 0x0000FF);
        plot.SetTraceOffset(1, c.offset);
        plot.SetTraceGain(1, c.gain);
        plot.SetScaleMax(1, 10000);
        plot.SetScaleMin(1, -10000);
        plot.SetTraceNameOn(1, 1);
        plot.SetTraceName(1, QStringLiteral("Sine"));
        QImage image(plot.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        plot.render(painter, image.rect());
        painter.end();
        // Rows with text in the number column, right of where names end.
        const auto textInRow = [&](int y) {
            for (int x = plot.DataAreaLeft() / 2; x < plot.DataAreaLeft(); ++x)
                if (image.pixelColor(x, y).red() > 120)
                    return true;
            return false;
        };
        const plot::Band band = plot::TraceBand(c.offset, c.gain, plot.height());
        const int top = static_cast<int>(std::lround(band.top));
        const int bottom = static_cast<int>(std::lround(band.bottom));
        const int line = plot.FontHeight();
        // The ink of a text centred on a row crosses it; a text at the
        // plot's edge stays whole, half a line inside.
        const auto textOn = [&](int row) {
            const int centre = std::clamp(row, line / 2, plot.height() - 1 - line / 2);
            return textInRow(centre - 1) || textInRow(centre) || textInRow(centre + 1);
        };
        EXPECT_TRUE(textOn(top)) << "no text on the top row " << top;
        EXPECT_TRUE(textOn(bottom)) << "no text on the bottom row " << bottom;
        const int zero = (top + bottom) / 2;
        if (bottom - top > 3 * line) {
            EXPECT_FALSE(textInRow(zero)) << "a text on the zero row " << zero;
        }
    }
}

// Traces sharing a band share the place of their scale texts: the texts stack
// instead of printing over each other, also at the bands' bottom.
TEST(PlotCtrl, ScaleTextsOfTracesInOneBandDoNotOverlap) {
    const int colors[] = {0x0000FF, 0x00FF00, 0xFF0000}; // red, green, blue
    CUiePlotCtrl plot;
    plot.resize(700, 400);
    plot.SetBackColor(0);
    plot.SetHoriGridColor(0);
    plot.SetVertGridColor(0);
    plot.SetSamplingPeriod(1);
    plot.SetTimeSpan(100);
    for (int n = 1; n <= 3; ++n) {
        plot.SetAnalogTraceNo(n, n);
        plot.SetTraceColor(n, colors[n - 1]);
        plot.SetTraceOffset(n, 0);
        plot.SetTraceGain(n, 10);
        plot.SetScaleMax(n, 1000 * n);
        plot.SetScaleMin(n, -1000 * n);
        plot.SetTraceNameOn(n, 1);
        plot.SetTraceName(n, QStringLiteral("Channel %1").arg(n));
    }
    QImage image(plot.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    plot.render(painter, image.rect());
    painter.end();
    // The rows each trace's texts take left of the data area.
    std::vector<std::vector<bool>> rows(3, std::vector<bool>(static_cast<std::size_t>(image.height())));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < plot.DataAreaLeft(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int channel[] = {c.red(), c.green(), c.blue()};
            for (int k = 0; k < 3; ++k)
                if (channel[k] > 120 && channel[(k + 1) % 3] < 60 && channel[(k + 2) % 3] < 60)
                    rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(y)] = true;
        }
    for (int a = 0; a < 3; ++a) {
        ASSERT_NE(std::count(rows[a].begin(), rows[a].end(), true), 0) << "no texts of trace " << a + 1;
        for (int b = a + 1; b < 3; ++b)
            for (int y = 0; y < image.height(); ++y)
                EXPECT_FALSE(rows[a][y] && rows[b][y])
                    << "traces " << a + 1 << " and " << b + 1 << " at row " << y;
    }
}

// The summary follows the bound count: new samples show as the count grows,
// and a fall (the library moved its samples) drops what was summarised.
TEST(PlotCtrl, ThePictureFollowsTheCountAndTheBinding) {
    PlotFixture f(400'000); // thousands of samples a column: the blocks answer
    f.BindAnalog();
    f.count = 100'000;
    f.samples[60'000] = 900;
    f.samples[300'000] = -900;
    QImage image = f.Render();
    EXPECT_TRUE(Near(image, f.ColumnOf(60'000), f.RowOf(900), 1));
    EXPECT_FALSE(ColumnHas(image, f.ColumnOf(300'000)));
    f.count = 400'000;
    image = f.Render();
    EXPECT_TRUE(Near(image, f.ColumnOf(300'000), f.RowOf(-900), 1));

    // A ring reset: the samples change below the count, which falls.
    f.samples[60'000] = 0;
    f.samples[80'000] = 700;
    f.count = 90'000;
    image = f.Render();
    EXPECT_FALSE(Near(image, f.ColumnOf(60'000), f.RowOf(900), 1));
    EXPECT_TRUE(Near(image, f.ColumnOf(80'000), f.RowOf(700), 1));

    // Rebound to another buffer.
    std::vector<std::int32_t> other(400'000, 0);
    other[20'000] = 500;
    f.plot.SetAnalogData(1, other.data());
    image = f.Render();
    EXPECT_TRUE(Near(image, f.ColumnOf(20'000), f.RowOf(500), 1));
    EXPECT_FALSE(Near(image, f.ColumnOf(80'000), f.RowOf(700), 1));

    // ClearTrace empties the picture until the next bind.
    f.plot.ClearTrace(0);
    image = f.Render();
    EXPECT_FALSE(ColumnHas(image, f.ColumnOf(20'000)));
    f.plot.SetDataCount(&f.count);
    image = f.Render();
    EXPECT_TRUE(Near(image, f.ColumnOf(20'000), f.RowOf(500), 1));
}

struct MappingChange {
    const char* name;
    std::function<void(PlotFixture&)> apply;
    // Trace 1's band offset and scale after the change.
    int offset;
    double scaleMin;
    double scaleMax;
};

// A frame after a change of the window, the scale, the band or the size
// draws the spike where the new mapping puts it, not where the frame before
// had it; the count and the buffers stay the same throughout.
TEST(PlotCtrl, ARepaintFollowsEveryChangeOfTheMapping) {
    const MappingChange changes[] = {
        {"scrolled", [](PlotFixture& f) { f.plot.SetScrollTime(9000); }, 50, -1000, 1000},
        {"zoomed", [](PlotFixture& f) { f.plot.SetTimeSpan(14'000); }, 50, -1000, 1000},
        {"rescaled", [](PlotFixture& f) { f.plot.SetScaleMax(1, 3000); }, 50, -1000, 3000},
        {"band moved", [](PlotFixture& f) { f.plot.SetTraceOffset(1, 0); }, 0, -1000, 1000},
        {"resized", [](PlotFixture& f) { f.plot.resize(450, 300); }, 50, -1000, 1000},
    };
    for (const MappingChange& change : changes) {
        SCOPED_TRACE(change.name);
        PlotFixture f(20'000);
        f.BindAnalog();
        const int spike = 12'001;
        f.samples[spike] = 900;
        // The topmost lit row of the spike's column, within a column either side.
        const auto spikeTop = [&](const QImage& image) {
            const int column = f.ColumnOf(spike);
            for (int y = 0; y < image.height(); ++y)
                for (int x = column - 1; x <= column + 1; ++x)
                    if (Has(image, x, y))
                        return y;
            return -1;
        };
        ASSERT_NEAR(spikeTop(f.Render()), f.RowOf(900), 1);
        change.apply(f);
        const plot::Band band = plot::TraceBand(change.offset, 10, f.plot.height());
        const int row =
            static_cast<int>(std::lround(plot::YOfValue(900, band, change.scaleMin, change.scaleMax)));
        EXPECT_NEAR(spikeTop(f.Render()), row, 1);
    }
}

TEST(PlotCtrl, ScrollToStopsAtBothEndsWithTwo) {
    PlotFixture f(100);
    f.BindAnalog();
    f.plot.SetSamplingPeriod(5);
    f.plot.SetTimeSpan(50); // 10 samples
    EXPECT_EQ(f.plot.ScrollTo(-1, 0), 2);
    EXPECT_EQ(f.plot.GetScrollTime(), 0);
    EXPECT_EQ(f.plot.ScrollTo(40, 0), 0);
    EXPECT_EQ(f.plot.GetScrollTime(), 200);
    EXPECT_EQ(f.plot.ScrollTo(59, 1), 0);
    EXPECT_EQ(f.plot.GetScrollTime(), 99 * 5);
    EXPECT_EQ(f.plot.ScrollTo(1, 1), 2);
    EXPECT_EQ(f.plot.GetScrollTime(), 99 * 5);
    EXPECT_EQ(f.plot.ScrollTo(-1000, 1), 2);
    EXPECT_EQ(f.plot.GetScrollTime(), 0);

    // ShowEnd puts the newest sample at the right edge.
    f.samples[99] = 900;
    EXPECT_EQ(f.plot.ShowEnd(), 0);
    EXPECT_EQ(f.plot.GetScrollTime(), (99 - 10) * 5);
    const QImage image = f.Render();
    EXPECT_EQ(static_cast<int>(std::lround(f.plot.TimeAxisMap().PositionOf(99))), f.plot.width());
    EXPECT_TRUE(Near(image, f.plot.width() - 1, f.RowOf(900), 1));
}

// CursorValue1..16 are raw: physical values through the trace's factor.
TEST(PlotCtrl, CursorValuesAreRawUnderTheLevelCursors) {
    PlotFixture f(100);
    f.BindAnalog();
    f.plot.SetTraceOffset(1, 0);
    f.plot.SetTraceGain(1, 12); // the band fills the height
    f.plot.SetTraceFactor(1, 0.5f);
    const int limit = f.plot.LevelBarLimit();
    f.plot.SetLevelCursorA(static_cast<float>(limit - 1)); // top edge
    f.plot.SetLevelCursorB(0);                             // bottom edge
    EXPECT_NEAR(f.plot.GetCursorValue(1), 2000, 1e-3);
    EXPECT_NEAR(f.plot.GetCursorValue(2), -2000, 1e-3);
    EXPECT_NEAR(f.plot.GetCursorValue(9), 2000, 1e-3);
    EXPECT_NEAR(f.plot.GetCursorValue(10), -2000, 1e-3);
    f.plot.SetLevelCursorA(static_cast<float>(limit - 1) / 2);
    EXPECT_NEAR(f.plot.GetCursorValue(1), 0, 1e-3);
    // The level under a y pixel is the view's: the same function maps back.
    const int y = f.plot.height() / 4;
    f.plot.SetLevelCursorA(static_cast<float>(plot::LevelAtY(y, f.plot.height(), limit)));
    const double physical = 1000 - 2000.0 * y / f.plot.height();
    EXPECT_NEAR(f.plot.GetCursorValue(1), physical / 0.5, 2000.0 / f.plot.height() * 2);
}

// The range a trace shows is its own band as drawn, not the data area: a
// level cursor above or below the band lies outside it, so the read-out can
// say "over" instead of extrapolating.
TEST(PlotCtrl, TheShownRangeIsTheTracesBand) {
    PlotFixture f(100);
    f.BindAnalog();
    f.plot.SetTraceOffset(1, 200);
    f.plot.SetTraceGain(1, 4); // rows 1/3 .. 2/3 of the height
    f.plot.SetTraceFactor(1, 0.5f);
    const int limit = f.plot.LevelBarLimit();
    EXPECT_NEAR(f.plot.GetCursorValue(9), 2000, 1e-3);
    EXPECT_NEAR(f.plot.GetCursorValue(10), -2000, 1e-3);
    f.plot.SetLevelCursorA(static_cast<float>(limit - 1)); // top edge, above the band
    f.plot.SetLevelCursorB(0);                             // bottom edge, below it
    EXPECT_GT(f.plot.GetCursorValue(1), f.plot.GetCursorValue(9));
    EXPECT_LT(f.plot.GetCursorValue(2), f.plot.GetCursorValue(10));
}

struct EdgeLaneCase {
    int offset;
    int thickness;
    std::uint8_t level; // the level that lies at the edge
};

// A digital lane whose band touches the data area's top or bottom edge shows
// that level whole: as many rows of its colour as its pen is thick.
TEST(PlotCtrl, ALaneAtTheEdgeShowsItsLevelWhole) {
    const EdgeLaneCase cases[] = {{0, 3, 1}, {0, 1, 1}, {550, 3, 0}, {550, 4, 0}};
    for (const EdgeLaneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " thickness " << c.thickness);
        PlotFixture f(200);
        std::fill(f.bits.begin(), f.bits.end(), c.level);
        f.BindDigital();
        f.plot.SetTraceOffset(1, c.offset);
        f.plot.SetTraceGain(1, 1);
        f.plot.SetTraceThickness(1, c.thickness);
        const QImage image = f.Render();
        const int column = f.ColumnOf(100);
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            rows += Has(image, column, y) ? 1 : 0;
        EXPECT_EQ(rows, c.thickness);
    }
}

TEST(PlotCtrl, AutoFitTakesTheWholeCaptureWithoutItsGaps) {
    PlotFixture f(10'000);
    for (int i = 0; i < 10'000; ++i)
        f.samples[i] = 5 + i % 700;
    f.samples[9'876] = 1234;
    for (int i = 100; i < 200; ++i) {
        f.bank[i] = 1;
        f.samples[i] = -1;
    }
    f.BindAnalog();
    f.plot.SetTraceFactor(1, 2.0f);
    f.plot.SetScrollTime(500); // the window shows only part of the capture
    f.plot.SetTimeSpan(100);
    EXPECT_EQ(f.plot.AutoFit(), 0);
    EXPECT_FLOAT_EQ(f.plot.GetScaleMax(1), 2468);
    EXPECT_FLOAT_EQ(f.plot.GetScaleMin(1), 10);
    f.count = 0;
    EXPECT_NE(f.plot.AutoFit(), 0) << "nothing to fit";
}

TEST(PlotCtrl, ArrangeSpreadsTheUsedTraces) {
    PlotFixture f(100);
    f.plot.SetAnalogTraceNo(1, 1);
    f.plot.SetAnalogTraceNo(2, 2);
    f.plot.SetDigitalTraceNo(1, 3);
    f.plot.SetTraceOffset(1, 0);
    f.plot.SetTraceOffset(2, 0);
    f.plot.SetTraceOffset(3, 0);
    EXPECT_EQ(f.plot.Arrange(0), 0);
    EXPECT_LT(f.plot.GetTraceOffset(1), f.plot.GetTraceOffset(2));
    EXPECT_LT(f.plot.GetTraceOffset(2), f.plot.GetTraceOffset(3));
    EXPECT_EQ(f.plot.GetTraceGain(3), 1);
    const int third = f.plot.GetTraceOffset(3);
    f.plot.SetTraceOffset(3, 0);
    f.plot.SetTraceOffset(1, 7);
    EXPECT_EQ(f.plot.Arrange(3), 0);
    EXPECT_EQ(f.plot.GetTraceOffset(3), third);
    EXPECT_EQ(f.plot.GetTraceOffset(1), 7);
    EXPECT_NE(f.plot.Arrange(6), 0);
}

// The screen shows what render draws.
TEST(PlotCtrl, PaintingAndRenderDrawTheSame) {
    PlotFixture f(3000);
    for (int i = 0; i < 3000; ++i)
        f.samples[i] = (i * 37) % 1500 - 750;
    f.BindAnalog();
    f.plot.SetTriggerPosition(1200);
    f.plot.SetTriggerMarkMode(5);
    f.plot.SetCursorShow(1, true);
    f.plot.SetTimeCursorA(2000);
    EXPECT_EQ(f.plot.grab().toImage().convertToFormat(QImage::Format_RGB32), f.Render());
}

TEST(PlotCtrl, MouseEventsCarryButtonShiftAndPoint) {
    CUiePlotCtrl plot;
    plot.resize(300, 200);
    QSignalSpy down(&plot, &CUiePlotCtrl::MouseDown);
    QSignalSpy up(&plot, &CUiePlotCtrl::MouseUp);
    QTest::mousePress(&plot, Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 45));
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::ControlModifier, QPoint(121, 46));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].value<short>(), 1);
    EXPECT_EQ(down[0][1].value<short>(), 1);
    EXPECT_EQ(down[0][2].toInt(), 120);
    EXPECT_EQ(down[0][3].toInt(), 45);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up[0][1].value<short>(), 2);
    EXPECT_EQ(up[0][2].toInt(), 121);
}

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A burst of Redraw(1), as a mouse drag gives, paints once.
TEST(PlotCtrl, ABurstOfRedrawsPaintsOnce) {
    PlotFixture f(1000);
    f.BindAnalog();
    PaintCounter counter;
    f.plot.installEventFilter(&counter);
    f.plot.show();
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, testsupport::kHungTestMs);
    QCoreApplication::processEvents();
    const int before = counter.paints;
    for (int i = 0; i < 50; ++i) {
        f.plot.ScrollTo(1, 1);
        f.plot.Redraw(1);
    }
    EXPECT_EQ(counter.paints, before) << "no paint inside the calls";
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints > before, testsupport::kHungTestMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, before + 1);
}

} // namespace
