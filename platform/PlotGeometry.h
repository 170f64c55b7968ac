// Where the plot widget puts things, as plain functions the trace view uses
// too: the data area's left margin, sample index <-> x, value <-> y in a
// trace's band, and level cursor <-> y. A click maps back onto the sample
// drawn under it because both directions are the same function here.
#pragma once

#include "PlotProperties.h"

namespace plot {

// The trace offsets and band heights are given on a scale of 600 units over
// the data area's height, so that a layout keeps its proportions at any size.
constexpr int kVerticalUnits = 600;
// Height of a trace's band per step of its gain (gain 1..20).
constexpr int kBandUnitsPerGain = 50;

// The data area starts 25 characters and 5 pixels from the left; a font
// without a character width counts half its height as one, and 6 pixels
// when it has no height either.
int LeftMargin(int charWidth, int fontHeight);

// Samples in the shown window: span / period, at least 1.
int WindowLength(int spanMs, int periodMs);
// The first shown sample: ScrollTime / period.
int WindowStart(int scrollTimeMs, int periodMs);

// One axis mapped onto pixel positions: `length` samples (or levels) from
// `start` run from position `low` to position `high`.
struct AxisMap {
    int low = 0;
    int high = 1;
    int start = 0;
    int length = 1;

    double PositionOf(double index) const;
    // The exact inverse of PositionOf.
    double IndexAt(double position) const;
    // Samples per pixel.
    double Density() const;
};

// The horizontal mapping of the data area from `left` to `right` for the
// window of ScrollTime/TimeSpan at SamplingPeriod.
AxisMap TimeAxis(int left, int right, int scrollTimeMs, int spanMs, int periodMs);

enum class Edge { None, Left, Right };
struct AxisHit {
    int index = 0;
    Edge edge = Edge::None;
    bool inside = false;
};

// The view's point-to-index routine: the sample under `position`, rounded
// to the nearest, at most `last`; near the edges it reports the edge the
// pointer is pushing against (compared with `previous`, the position of the
// last call, which it then updates).
AxisHit PointOnAxis(const AxisMap& axis, int position, int last, int& previous);

// Levels of the level bar: 0 at the data area's bottom edge, limit - 1 at the
// top. The limit is the plot height plus the font height.
int LevelLimit(int plotHeight, int fontHeight);
AxisMap LevelAxis(int plotHeight, int limit);
// The y pixel of a level, and the level under a y pixel (nearest, clamped).
double YOfLevel(double level, int plotHeight, int limit);
int LevelAtY(int y, int plotHeight, int limit);

// A trace's band in pixels: its top at TraceOffset units, its height
// TraceGain x 50 units, over a data area `height` pixels high.
struct Band {
    double top = 0;
    double bottom = 0;
};
Band TraceBand(int offset, int gain, int height);

// A value between a trace's ScaleMin (band bottom) and ScaleMax (band top);
// equal limits put every value on the band's middle.
double YOfValue(double value, const Band& band, double scaleMin, double scaleMax);
double ValueAtY(double y, const Band& band, double scaleMin, double scaleMax);
// Raw samples and physical values; a factor of 0 takes raw as physical.
double Physical(double raw, double factor);
double Raw(double physical, double factor);

// Arrange(trace): every used trace (analog trace numbers first, then the
// digital ones) gets a band of gain 1 centred in its own equal share of the
// height; trace 0 arranges all, another number only that trace. Returns
// false for a trace number that is not in use.
bool ArrangeBands(PlotProperties& properties, int trace);

} // namespace plot
