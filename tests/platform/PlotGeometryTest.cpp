/*
 * Pins down the arithmetic that places samples, levels and values on the plot and turns pixels
 * back into them. TimeAxis builds a map from margin, width, scroll, span and period, and
 * PointOnAxis reads a pixel through it. PointOnAxis also updates the previous position passed by
 * reference, so consecutive calls depend on each other. The vertical tests go from level or value
 * to row and back, and the last one lets ArrangeBands fill in the offsets and gains that TraceBand
 * turns into bands.
 */
#include "PlotGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace plot;

struct MarginCase {
    int charWidth;
    int fontHeight;
    int margin;
};

// A character width of 7 gives 25 * 7 + 5 = 180, the left edge used for the axes below. When both
// sizes are 0, a width of 6 is assumed, which gives 155.
TEST(PlotGeometry, LeftMarginIs25CharactersAnd5Pixels) {
    const MarginCase cases[] = {
        {7, 15, 25 * 7 + 5},
        {0, 15, 25 * 7 + 5}, // half the font height stands for the width
        {0, 0, 25 * 6 + 5},
        {10, 0, 25 * 10 + 5},
    };
    for (const MarginCase& c : cases)
        EXPECT_EQ(LeftMargin(c.charWidth, c.fontHeight), c.margin) << c.charWidth << " " << c.fontHeight;
}

TEST(PlotGeometry, AWindowShorterThanOneSampleStillHasOne) {
    // 100 / 200 is 0 whole samples and is raised to 1. A period of 0 counts as 1, so a span of
    // 1000 keeps 1000 samples.
    EXPECT_EQ(WindowLength(100, 200), 1);
    EXPECT_EQ(WindowLength(1000, 10), 100);
    EXPECT_EQ(WindowLength(1000, 0), 1000);
    const AxisMap axis = TimeAxis(180, 610, 0, 100, 200);
    int previous = -1;
    EXPECT_EQ(PointOnAxis(axis, 400, 10, previous).index, 1); // no division by zero
}

// Every sample drawn at its pixel is the sample a click there picks (away
// from the edges, where a click pushes the window instead).
TEST(PlotGeometry, AClickPicksTheSampleDrawnUnderIt) {
    struct Case {
        int scrollMs, spanMs, periodMs;
    };
    for (const Case c : {Case{50, 1000, 10}, Case{0, 200, 1}, Case{1230, 100, 2}, Case{0, 400, 1}}) {
        const AxisMap axis = TimeAxis(180, 610, c.scrollMs, c.spanMs, c.periodMs);
        // With more than one sample per pixel, neighbours would share a column and a click could
        // not tell them apart. The densest case here puts 400 samples on about 430 pixels.
        ASSERT_LE(axis.Density(), 1.0);
        const int last = axis.start + axis.length;
        int checked = 0;
        for (int i = axis.start; i <= last; ++i) {
            const int x = static_cast<int>(std::lround(axis.PositionOf(i)));
            int previous = x; // standing still
            const AxisHit hit = PointOnAxis(axis, x, last, previous);
            ASSERT_TRUE(hit.inside) << i;
            if (hit.edge != Edge::None)
                continue;
            EXPECT_EQ(hit.index, i) << "x " << x << " span " << c.spanMs;
            ++checked;
        }
        // Samples near the edges were skipped, so this makes sure that more than half of the
        // window was really compared.
        EXPECT_GT(checked, axis.length / 2);
    }
}

TEST(PlotGeometry, PointsNearTheEdgesPushTheWindow) {
    const AxisMap axis = TimeAxis(180, 610, 100, 1000, 10); // window 10 .. 110
    int previous = 600;
    AxisHit hit = PointOnAxis(axis, 609, 500, previous);
    EXPECT_EQ(hit.edge, Edge::Right);
    EXPECT_EQ(previous, 609);
    // An edge pushes only while the pointer moves towards it. Going from 190 to 182 pushes left,
    // but going from 100 to 182 does not, although the point is the same.
    previous = 190;
    hit = PointOnAxis(axis, 182, 500, previous); // moving left at the margin
    EXPECT_EQ(hit.edge, Edge::Left);
    EXPECT_EQ(hit.index, 10);
    previous = 100;
    hit = PointOnAxis(axis, 182, 500, previous); // moving right at the margin
    EXPECT_EQ(hit.edge, Edge::None);
    hit = PointOnAxis(axis, 650, 50, previous); // beyond the right edge
    EXPECT_FALSE(hit.inside);
    EXPECT_EQ(hit.edge, Edge::Right);
    EXPECT_EQ(hit.index, 50); // at most the last sample
}

TEST(PlotGeometry, LevelsRunFromTheBottomEdgeToTheLimitAtTheTop) {
    for (const int height : {590, 300, 1400}) {
        const int limit = LevelLimit(height, 17);
        EXPECT_EQ(limit, height + 17);
        EXPECT_EQ(LevelAtY(height, height, limit), 0);
        EXPECT_EQ(LevelAtY(0, height, limit), limit - 1);
        // Levels run from 0 to limit - 1, so a height of 590 has 607 levels and each is 590 / 606,
        // about 0.97 pixels, high. Rounding to the nearest level can move a row by half of that,
        // and 1e-9 absorbs floating-point error.
        const double perLevel = static_cast<double>(height) / (limit - 1);
        int before = limit;
        for (int y = 0; y <= height; ++y) {
            const int level = LevelAtY(y, height, limit);
            EXPECT_LE(level, before);
            EXPECT_LE(std::abs(YOfLevel(level, height, limit) - y), perLevel / 2 + 1e-9) << y;
            before = level;
        }
    }
}

TEST(PlotGeometry, DefaultOffsetsAndGainsGiveThreeBandsInside) {
    for (const int height : {200, 590, 1400}) {
        // Offsets count down from the top, so the band at 20 lies above the one at 203. Trying
        // several heights shows that the bands keep apart when they are scaled.
        const Band a = TraceBand(20, 2, height), b = TraceBand(203, 2, height), c = TraceBand(396, 2, height);
        EXPECT_GE(a.top, 0);
        EXPECT_LT(a.bottom, b.top);
        EXPECT_LT(b.bottom, c.top);
        EXPECT_LE(c.bottom, height);
    }
}

TEST(PlotGeometry, ValuesMapBetweenTheScaleLimitsAndBack) {
    const Band band = TraceBand(100, 4, 600);
    EXPECT_DOUBLE_EQ(YOfValue(500, band, -500, 500), band.top);
    EXPECT_DOUBLE_EQ(YOfValue(-500, band, -500, 500), band.bottom);
    EXPECT_DOUBLE_EQ(ValueAtY(YOfValue(123, band, -500, 500), band, -500, 500), 123);
    // Equal limits leave no range to divide by, so the value goes to the middle of the band.
    EXPECT_DOUBLE_EQ(YOfValue(7, band, 3, 3), (band.top + band.bottom) / 2);
    EXPECT_DOUBLE_EQ(Raw(Physical(40, 0.25), 0.25), 40);
    // A factor of 0 leaves the value as it is.
    EXPECT_DOUBLE_EQ(Physical(40, 0), 40);
}

std::vector<Band> UsedBands(const PlotProperties& p, int height) {
    std::vector<Band> bands;
    for (int trace = 1; trace <= 5; ++trace)
        bands.push_back(TraceBand(p.traceOffset[trace - 1], p.traceGain[trace - 1], height));
    return bands;
}

TEST(PlotGeometry, ArrangeGivesEveryUsedTraceItsOwnBand) {
    PlotProperties p;
    // A 0 marks an unused slot, so traces 1 to 5 are in use and 6 to 8 are not. The gains of 7 and
    // offsets of 0 are starting values that the arrangement has to replace for the used traces.
    p.analogTraceNo = {1, 2, 0, 0};
    p.digitalTraceNo = {3, 4, 5, 0, 0, 0, 0, 0};
    p.traceGain = {7, 7, 7, 7, 7, 7, 7, 7};
    p.traceOffset = {0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ArrangeBands(p, 0));
    const std::vector<Band> bands = UsedBands(p, 590);
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(p.traceGain[i], 1);
        EXPECT_GE(bands[i].top, 0);
        EXPECT_LE(bands[i].bottom, 590);
        if (i > 0) {
            EXPECT_LE(bands[i - 1].bottom, bands[i].top) << "analog first, then the digital lanes";
        }
    }
    EXPECT_EQ(p.traceOffset[5], 0) << "an unused trace keeps its offset";

    PlotProperties one = p;
    one.traceOffset = {9, 9, 9, 9, 9, 9, 9, 9};
    // The second argument picks one trace, where 0 arranged them all. Trace 4 gets the same place
    // as before while trace 1 keeps its 9, and trace 7 is refused because no slot uses it.
    ASSERT_TRUE(ArrangeBands(one, 4));
    EXPECT_EQ(one.traceOffset[3], p.traceOffset[3]);
    EXPECT_EQ(one.traceOffset[0], 9);
    EXPECT_FALSE(ArrangeBands(one, 7));
}

} // namespace
