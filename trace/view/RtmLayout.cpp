#include "RtmLayout.h"

#include <algorithm>

namespace {
constexpr int kChineseExtraWidth = 15;
// The plot's distance from the form's right edge, room for the column.
constexpr int kRightColumnRoom = 305;
constexpr int kBarIndent = 70;
constexpr int kLevelBarGap = 2;
constexpr int kColumnGap = 10;
constexpr int kTabAbovePlot = 50;
constexpr int kLabelSpacing = 150;
constexpr int kRadioSpacing = 35;
constexpr int kRowGap = 8;
} // namespace

SRtmLayout ComputeRtmLayout(const SRtmLayoutInput& in) {
    SRtmLayout out;
    const int left = in.anchor.left();
    const int top = in.anchor.bottom() + 1 - 2;
    const int floor = 2 * in.pictureWidth;
    int width = in.viewWidth + (in.chinese ? kChineseExtraWidth : 0) - left - kRightColumnRoom;
    // The column's controls may be wider than that room leaves them: the
    // plot then gives way so the column ends inside the view.
    const int columnWidth = std::max({in.tab.width(), kLabelSpacing + in.label.width(),
                                      in.label.width() + kRowGap + in.station.width(),
                                      2 * in.button.width() + kRowGap, in.radio.width()});
    width =
        std::min(width, in.viewWidth - left - kColumnGap - in.levelBarWidth - columnWidth - kRtmColumnMargin);
    width = std::max({width, kMinPlotWidth, floor});
    int height = in.layoutHeight + 20 - 2 * in.barHeight - top;
    height = std::max({height, kMinPlotHeight, floor});
    out.plot = QRect(left, top, width, height);

    const int barLeft = in.anchor.right() + 1 + kBarIndent;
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
    out.realTimeRadio = QRect(QPoint(column, y), in.radio);
    out.triggeredRadio = QRect(QPoint(column, y + kRadioSpacing), in.radio);
    y += kRadioSpacing + in.radio.height() + kRowGap;
    out.stationLabel = QRect(QPoint(column, y), in.label);
    out.station = QRect(QPoint(out.stationLabel.right() + 1 + kRowGap, y), in.station);
    return out;
}

SRtmFramePlacement PlaceRtmFrame(int formWidth, const QRect& screen) {
    constexpr int kSmallScreen = 600;
    constexpr int kTallScreen = 621;
    SRtmFramePlacement out;
    if (screen.height() <= kSmallScreen) {
        out.maximised = true;
        out.frame = screen;
        return out;
    }
    const int width = std::min(formWidth, screen.width() - 10);
    const int height = screen.height() >= kTallScreen ? 610 : 600;
    QRect frame(0, 0, width, height);
    frame.moveCenter(screen.center());
    frame.setSize(QSize(width - 60, height - 100));
    out.frame = frame;
    return out;
}
