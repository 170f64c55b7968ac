/*
 * Works out the printed positions once, in the constructor, from the plot's font, size and
 * properties; afterwards the object only hands out the stored results. Unit texts are loaded first
 * because the trace loop looks them up. Visibility and unit are found by the slot that holds the
 * trace number, while limits, offset and gain are indexed by the trace number itself.
 */
#include "CalGrpPos.h"

#include "LanguagePack.h"
#include "PlotCtrl.h"
#include "PlotGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

bool Usable(double maximum, double minimum) {
    // Equal limits leave no span to scale a value by, so they count as unusable just like NaN or
    // infinity.
    return std::isfinite(maximum) && std::isfinite(minimum) && maximum != minimum;
}

} // namespace

CCalGrpPos::CCalGrpPos(const CUiePlotCtrl& plot) {
    // A font that reports no width counts half its height as one; one that
    // reports neither counts as 12 by 6.
    const int height = plot.FontHeight();
    const int width = plot.CharWidth();
    m_fontHeight = height > 0 ? height : 12;
    // A height of 20 without a width gives 10; a height of 1 still gives 1, not 0.
    m_charWidth = width > 0 ? width : (height > 0 ? std::max(height / 2, 1) : 6);
    for (int i = 0; i < kUnitCount; ++i)
        m_units[static_cast<std::size_t>(i)] = platform::resString(14000u + static_cast<unsigned>(i));

    const plot::PlotProperties& p = plot.Properties();
    const int left = plot::LeftMargin(m_charWidth, m_fontHeight);
    const int areaHeight = plot.height();
    for (int trace = 1; trace <= plot::kTraces; ++trace) {
        SGrpChannelPos& c = m_channels[static_cast<std::size_t>(trace - 1)];
        const auto t = static_cast<std::size_t>(trace - 1);
        c.channel = trace;
        bool analog = false;
        for (int j = 0; j < plot::kAnalogTraces; ++j) {
            if (p.analogTraceNo[static_cast<std::size_t>(j)] != trace)
                continue;
            analog = true;
            c.shown = p.analogVisible[static_cast<std::size_t>(j)];
            const int unit = p.traceUnit[static_cast<std::size_t>(j)];
            if (unit >= 0 && unit < kUnitCount)
                c.unit = m_units[static_cast<std::size_t>(unit)];
        }
        if (!analog)
            c.shown = p.digitalVisible && std::find(p.digitalTraceNo.begin(), p.digitalTraceNo.end(),
                                                    trace) != p.digitalTraceNo.end();

        c.scaleMax = p.scaleMax[t];
        c.scaleMin = p.scaleMin[t];
        // Both limits are replaced together, so a default is never paired with a limit from the
        // plot.
        if (!Usable(c.scaleMax, c.scaleMin)) {
            c.scaleMax = kDefaultMax[t];
            c.scaleMin = t < kDefaultAnalogMin.size() ? kDefaultAnalogMin[t] : kDefaultMin;
        }

        const plot::Band band = plot::TraceBand(p.traceOffset[t], p.traceGain[t], areaHeight);
        c.axisX = left - kTextSpacing;
        c.axisTop = static_cast<int>(std::lround(band.top));
        c.axisBottom = static_cast<int>(std::lround(band.bottom));
        const double zero = plot::YOfValue(0.0, band, c.scaleMin, c.scaleMax);
        // With limits 100 to 200 the value 0 lies outside the band, so the line rests on its edge.
        // std::clamp needs its bounds in order, hence the min and max.
        c.zeroLine = static_cast<int>(
            std::lround(std::clamp(zero, std::min(band.top, band.bottom), std::max(band.top, band.bottom))));
        c.maxTextY = c.axisTop;
        // Text is placed by its top, so one font height is taken off to make it end at the band's
        // bottom.
        c.minTextY = c.axisBottom - m_fontHeight;
        c.labelX = plot.width() + kLabelSpacing;
        c.labelY = c.zeroLine - m_fontHeight / 2;
    }
}
