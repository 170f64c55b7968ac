// Where the trace window puts its plot, bars and right-hand column for a
// given size, and how its first frame fits a screen.
#include "RtmLayout.h"

#include <gtest/gtest.h>

namespace {

SRtmLayoutInput Form(int width, int height, bool chinese = false) {
    SRtmLayoutInput in;
    in.viewWidth = width;
    in.layoutHeight = height;
    in.chinese = chinese;
    in.anchor = QRect(10, 60, 60, 18);
    in.barHeight = 16;
    in.levelBarWidth = 16;
    in.pictureWidth = 60;
    in.tab = QSize(250, 380);
    in.label = QSize(100, 18);
    in.button = QSize(110, 26);
    in.radio = QSize(140, 22);
    in.station = QSize(140, 24);
    return in;
}

TEST(RtmLayout, ThePlotGrowsWithTheWindowRightOfItsAnchor) {
    const SRtmLayout l = ComputeRtmLayout(Form(1400, 900));
    // Left of the anchor, two pixels above its bottom edge.
    EXPECT_EQ(l.plot, QRect(10, 76, 1400 - 10 - 305, 900 + 20 - 2 * 16 - 76));
    EXPECT_EQ(l.cursorBar, QRect(140, 60, l.plot.right() + 1 - 140, 16));
    EXPECT_EQ(l.timeBar, QRect(140, l.plot.bottom() + 1, l.plot.right() + 1 - 140, 16));
    EXPECT_EQ(l.levelBar, QRect(l.plot.right() + 3, 76, 16, l.plot.height()));
    EXPECT_EQ(l.tab.topLeft(), QPoint(l.plot.right() + 1 + 10 + 16, 26));
    EXPECT_EQ(l.label2854.left() - l.label2853.left(), 150);
    EXPECT_EQ(l.triggeredRadio.top() - l.realTimeRadio.top(), 35);
    EXPECT_GT(l.start.top(), l.label2853.bottom());
    EXPECT_GT(l.station.left(), l.stationLabel.right());
}

TEST(RtmLayout, TheChinesePackWidensThePlot) {
    EXPECT_EQ(ComputeRtmLayout(Form(1400, 900, true)).plot.width(),
              ComputeRtmLayout(Form(1400, 900)).plot.width() + 15);
}

// The right-hand column as wide as its controls are: the plot gives up width
// so the column ends inside the view, at the sizes of a laptop's and a large
// screen and in both languages, wherever the plot stays above its minimum.
TEST(RtmLayout, TheRightColumnEndsInsideTheView) {
    struct Case {
        int tabWidth;
        int stationWidth;
    };
    for (const Case c : {Case{250, 140}, Case{400, 140}, Case{290, 240}}) {
        for (const int width : {1000, 1366, 2560}) {
            for (const bool chinese : {false, true}) {
                SRtmLayoutInput in = Form(width, 700, chinese);
                in.tab.setWidth(c.tabWidth);
                in.station.setWidth(c.stationWidth);
                const SRtmLayout l = ComputeRtmLayout(in);
                SCOPED_TRACE(testing::Message()
                             << c.tabWidth << " " << c.stationWidth << " " << width << " " << chinese);
                if (l.plot.width() == kMinPlotWidth)
                    continue;
                QRect column;
                for (const QRect& r : {l.tab, l.label2853, l.label2854, l.start, l.settings, l.realTimeRadio,
                                       l.triggeredRadio, l.stationLabel, l.station})
                    column |= r;
                EXPECT_LE(column.right() + 1 + kRtmColumnMargin, width);
                EXPECT_LE(l.plot.width(), width - 10 - 305 + (chinese ? 15 : 0));
            }
        }
    }
}

TEST(RtmLayout, ThePlotNeverDropsBelowItsMinimumOrTwiceThePicture) {
    EXPECT_EQ(ComputeRtmLayout(Form(300, 200)).plot.size(), QSize(kMinPlotWidth, kMinPlotHeight));
    SRtmLayoutInput wide = Form(300, 200);
    wide.pictureWidth = 400;
    EXPECT_EQ(ComputeRtmLayout(wide).plot.size(), QSize(800, 800));
}

TEST(RtmLayout, TheFirstFrameFitsTheScreen) {
    struct Case {
        QRect screen;
        int formWidth;
        SRtmFramePlacement expected;
    };
    const Case cases[] = {
        {QRect(0, 0, 1920, 1080), 940, {QRect(490, 235, 880, 510), false}},
        {QRect(0, 0, 1024, 620), 940, {QRect(42, 10, 880, 500), false}},
        {QRect(0, 0, 800, 700), 940, {QRect(5, 45, 730, 510), false}},
        {QRect(0, 0, 800, 600), 940, {QRect(0, 0, 800, 600), true}},
    };
    for (const Case& c : cases) {
        const SRtmFramePlacement place = PlaceRtmFrame(c.formWidth, c.screen);
        EXPECT_EQ(place.frame, c.expected.frame) << c.screen.height();
        EXPECT_EQ(place.maximised, c.expected.maximised) << c.screen.height();
    }
}

} // namespace
