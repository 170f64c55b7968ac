/*
 * Computes the trace window's rectangles from the sizes of its controls. The plot is sized first,
 * from the room the right-hand column leaves, and the bars and the column are then placed from its
 * edges. A second function places the window's first frame.
 */
#include "RtmLayout.h"

#include <algorithm>

namespace {
constexpr int kBarIndent = 70;
constexpr int kLevelBarGap = 2;
constexpr int kColumnGap = 10;
constexpr int kTabAbovePlot = 50;
constexpr int kLabelSpacing = 150;
constexpr int kRowGap = 8;
} // namespace

SRtmLayout ComputeRtmLayout(const SRtmLayoutInput& in) {
    SRtmLayout out;
    const int left = in.anchor.left();
    // QRect's bottom() is the last row inside, so 1 is added to get the edge. An anchor with rows
    // 40 to 59 gives 58, two pixels of overlap.
    const int top = in.anchor.bottom() + 1 - 2;
    const int floor = 2 * in.pictureWidth;
    // The column is as wide as its widest control; the plot takes the rest.
    const int modeRowWidth = 2 * in.radio.width() + kRowGap;
    const int stationRowWidth = in.stationLabel.width() + kRowGap + in.station.width();
    const int columnWidth = std::max({in.tab.width(), kLabelSpacing + in.label.width(), stationRowWidth,
                                      2 * in.button.width() + kRowGap, modeRowWidth});
    // A view 1200 wide with left 20, level bar 30 and column 300 leaves 830. At 900 only 530 would
    // remain; the minimum of 610 wins and the column runs past the view's right edge.
    int width = in.viewWidth - left - kColumnGap - in.levelBarWidth - columnWidth - kRtmColumnMargin;
    width = std::max({width, kMinPlotWidth, floor});
    int height = in.layoutHeight + 20 - 2 * in.barHeight - top;
    height = std::max({height, kMinPlotHeight, floor});
    out.plot = QRect(left, top, width, height);

    const int barLeft = in.anchor.right() + 1 + kBarIndent;
    // An anchor reaching beyond the plot would give a negative width, so the bars shrink to
    // nothing instead.
    const int barWidth = std::max(out.plot.right() + 1 - barLeft, 0);
    out.cursorBar = QRect(barLeft, top - in.barHeight, barWidth, in.barHeight);
    out.timeBar = QRect(barLeft, out.plot.bottom() + 1, barWidth, in.barHeight);
    out.levelBar = QRect(out.plot.right() + 1 + kLevelBarGap, top, in.levelBarWidth, height);

    const int column = out.plot.right() + 1 + kColumnGap + in.levelBarWidth;
    out.tab = QRect(QPoint(column, top - kTabAbovePlot), in.tab);
    int y = out.tab.bottom() + 1 + kRowGap;
    out.label2853 = QRect(QPoint(column, y), in.label);
    out.label2854 = QRect(QPoint(column + kLabelSpacing, y), in.label);
    y += in.label.height() + kRowGap;
    out.start = QRect(QPoint(column, y), in.button);
    out.settings = QRect(QPoint(column + in.button.width() + kRowGap, y), in.button);
    y += in.button.height() + kRowGap;
    // The mode buttons side by side, and the station beside them when the
    // column has room, so the column fits a laptop screen's height.
    out.realTimeRadio = QRect(QPoint(column, y), in.radio);
    out.triggeredRadio = QRect(QPoint(out.realTimeRadio.right() + 1 + kRowGap, y), in.radio);
    int stationLeft = column;
    // Radios 100 wide and a station row of 200 need 208 + 8 + 200 = 416. In a narrower column y
    // moves down and the station gets its own row.
    if (modeRowWidth + kRowGap + stationRowWidth <= columnWidth)
        stationLeft = out.triggeredRadio.right() + 1 + kRowGap;
    else
        y += in.radio.height() + kRowGap;
    out.stationLabel = QRect(QPoint(stationLeft, y), in.stationLabel);
    out.station = QRect(QPoint(out.stationLabel.right() + 1 + kRowGap, y), in.station);
    return out;
}

SRtmFramePlacement PlaceRtmFrame(const QSize& frameSize, const QRect& area) {
    constexpr int kSmallScreen = 600;
    SRtmFramePlacement out;
    if (area.height() <= kSmallScreen) {
        out.maximised = true;
        out.frame = area;
        return out;
    }
    // A frame larger than the area is cut to it before centring, so no edge falls outside.
    QRect frame(QPoint(0, 0), frameSize.boundedTo(area.size()));
    frame.moveCenter(area.center());
    out.frame = frame;
    return out;
}
