/*
 * Converts between plot settings and pixel positions, working in double so that rounding happens
 * only where a whole sample or level is wanted. TimeAxis and LevelAxis build an AxisMap with a
 * length of at least 1, which keeps the division in PositionOf defined, and the hit tests and
 * level functions go through that map. TraceBand supplies the band that YOfValue and ValueAtY
 * interpolate in. Apart from PointOnAxis, which updates `previous`, and ArrangeBands, which writes
 * offsets and gains, the functions change nothing.
 */
#include "PlotGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plot {

int LeftMargin(int charWidth, int fontHeight) {
    int width = charWidth;
    if (width <= 0)
        width = fontHeight > 0 ? fontHeight / 2 : 6;
    return 25 * width + 5;
}

int WindowLength(int spanMs, int periodMs) {
    if (periodMs <= 0)
        return std::max(1, spanMs);
    return std::max(1, spanMs / periodMs);
}

int WindowStart(int scrollTimeMs, int periodMs) {
    if (periodMs <= 0 || scrollTimeMs <= 0)
        return 0;
    return scrollTimeMs / periodMs;
}

double AxisMap::PositionOf(double index) const {
    return low + (index - start) * (high - low) / length;
}

double AxisMap::IndexAt(double position) const {
    if (high == low)
        return start;
    return (position - low) * length / (high - low) + start;
}

double AxisMap::Density() const {
    return high > low ? static_cast<double>(length) / (high - low) : length;
}

AxisMap TimeAxis(int left, int right, int scrollTimeMs, int spanMs, int periodMs) {
    // Keeps the axis at least one pixel wide, so IndexAt does not fall back to returning `start`
    // for every position.
    return {left, std::max(right, left + 1), WindowStart(scrollTimeMs, periodMs),
            WindowLength(spanMs, periodMs)};
}

AxisHit PointOnAxis(const AxisMap& axis, int position, int last, int& previous) {
    const double step = static_cast<double>(axis.high) / axis.length; // pixels per sample
    AxisHit hit;
    // True within one sample of the low end unless the pointer came from further left. With low 0,
    // high 500 and 50 samples a step is 10 pixels, so position 6 after 8 counts as pushing left.
    const bool pushingLow = position - step <= axis.low && previous >= position - step;
    if (position >= axis.low && position <= axis.high) {
        hit.inside = true;
        hit.index = static_cast<int>(axis.IndexAt(position) + 0.5);
        hit.index = std::clamp(hit.index, 0, std::max(last, 0));
        // Tested before the left edge, so the right one wins when the axis is so short that both
        // apply.
        if (position + step >= axis.high)
            hit.edge = Edge::Right;
        else if (pushingLow) {
            hit.edge = Edge::Left;
            hit.index = axis.start;
        }
    } else if (pushingLow) {
        hit.edge = Edge::Left;
        hit.index = axis.start;
    } else if (position + step >= previous) {
        hit.edge = Edge::Right;
        hit.index = std::min(axis.start + axis.length, std::max(last, 0));
    }
    previous = std::max(position, 0);
    return hit;
}

int LevelLimit(int plotHeight, int fontHeight) {
    return std::max(1, plotHeight + fontHeight);
}

AxisMap LevelAxis(int plotHeight, int limit) {
    return {0, std::max(plotHeight, 1), 0, std::max(limit - 1, 1)};
}

double YOfLevel(double level, int plotHeight, int limit) {
    // Levels grow upwards and y downwards, hence the subtraction: with height 200 and limit 221,
    // level 110 lies at y 100.
    return plotHeight - LevelAxis(plotHeight, limit).PositionOf(level);
}

int LevelAtY(int y, int plotHeight, int limit) {
    const int level =
        static_cast<int>(std::floor(LevelAxis(plotHeight, limit).IndexAt(plotHeight - y) + 0.5));
    return std::clamp(level, 0, std::max(limit - 1, 0));
}

// Offset 150 and gain 2 at height 300 make a unit half a pixel, so the band runs from 75 to 125. A
// gain below 1 counts as 1.
Band TraceBand(int offset, int gain, int height) {
    const double unit = static_cast<double>(height) / kVerticalUnits;
    const double top = offset * unit;
    return {top, top + std::max(gain, 1) * kBandUnitsPerGain * unit};
}

double YOfValue(double value, const Band& band, double scaleMin, double scaleMax) {
    // Infinite or NaN limits also end up in the middle, as the division below would give no usable
    // position.
    if (scaleMax == scaleMin || !std::isfinite(scaleMax - scaleMin))
        return (band.top + band.bottom) / 2;
    return band.bottom - (value - scaleMin) / (scaleMax - scaleMin) * (band.bottom - band.top);
}

double ValueAtY(double y, const Band& band, double scaleMin, double scaleMax) {
    if (band.bottom == band.top)
        return scaleMin;
    return scaleMin + (band.bottom - y) / (band.bottom - band.top) * (scaleMax - scaleMin);
}

double Physical(double raw, double factor) {
    return factor != 0 ? raw * factor : raw;
}

double Raw(double physical, double factor) {
    return factor != 0 ? physical / factor : physical;
}

// The share is computed from all used traces even when only one is arranged, so that one lands
// where a full arrangement would put it. Three used traces get 200 units each and offsets 75, 275
// and 475. A number listed twice takes two shares and ends up in the later one.
bool ArrangeBands(PlotProperties& properties, int trace) {
    std::vector<int> used;
    for (int number : properties.analogTraceNo)
        if (number >= 1 && number <= kTraces)
            used.push_back(number);
    for (int number : properties.digitalTraceNo)
        if (number >= 1 && number <= kTraces)
            used.push_back(number);
    const auto share = used.empty() ? 0 : kVerticalUnits / static_cast<int>(used.size());
    bool arranged = false;
    for (size_t i = 0; i < used.size(); ++i) {
        if (trace != 0 && used[i] != trace)
            continue;
        properties.traceOffset[used[i] - 1] =
            std::max(0, static_cast<int>(i) * share + (share - kBandUnitsPerGain) / 2);
        properties.traceGain[used[i] - 1] = 1;
        arranged = true;
    }
    return arranged;
}

} // namespace plot
