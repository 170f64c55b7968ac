// Where the trace window puts its plot, bars and right-hand column for a
// given size, and how its first frame fits a screen.
#include "RtmLayout.h"

#include <gtest/gtest.h>

namespace {

SRtmLayoutInput Form(int width, int height) {
    SRtmLayoutInput in;
    in.viewWidth = width;
    in.layoutHeight = height;
    in.anchor = QRect(10, 60, 60, 18);
    in.barHeight = 16;
    in.levelBarWidth = 16;
    in.pictureWidth = 60;
    in.tab = QSize(420, 380);
    in.label = QSize(140, 18);
    in.stationLabel = QSize(60, 18);
    in.button = QSize(110, 26);
    in.radio = QSize(100, 22);
    in.station = QSize(130, 24);
    return in;
}

TEST(RtmLayout, ThePlotGrowsWithTheWindowRightOfItsAnchor) {
    const SRtmLayout l = ComputeRtmLayout(Form(1400, 900));
    // Left of the anchor, two pixels above its bottom edge; the column right
    // of it only as wide as the tab control, the plot all the rest.
    EXPECT_EQ(l.plot, QRect(10, 76, 1400 - 10 - 10 - 16 - 420 - kRtmColumnMargin, 900 + 20 - 2 * 16 - 76));
    EXPECT_EQ(l.cursorBar, QRect(140, 60, l.plot.right() + 1 - 140, 16));
    EXPECT_EQ(l.timeBar, QRect(140, l.plot.bottom() + 1, l.plot.right() + 1 - 140, 16));
    EXPECT_EQ(l.levelBar, QRect(l.plot.right() + 3, 76, 16, l.plot.height()));
    EXPECT_EQ(l.tab.topLeft(), QPoint(l.plot.right() + 1 + 10 + 16, 26));
    EXPECT_EQ(l.label2854.left() - l.label2853.left(), 150);
    EXPECT_GT(l.start.top(), l.label2853.bottom());
    // The mode buttons and the station share one row below Start.
    EXPECT_GT(l.realTimeRadio.top(), l.start.bottom());
    for (const QRect& r : {l.triggeredRadio, l.stationLabel, l.station})
        EXPECT_EQ(r.top(), l.realTimeRadio.top());
    EXPECT_GT(l.triggeredRadio.left(), l.realTimeRadio.right());
    EXPECT_GT(l.stationLabel.left(), l.triggeredRadio.right());
    EXPECT_GT(l.station.left(), l.stationLabel.right());
}

// The right-hand column as wide as its controls are and no wider: it ends at
// the view's margin, at the sizes of a laptop's and a large screen,
// wherever the plot stays above its minimum; a station row
// too wide for the column goes below the mode buttons.
TEST(RtmLayout, TheRightColumnEndsInsideTheView) {
    struct Case {
        int tabWidth;
        int stationWidth;
    };
    for (const Case c : {Case{250, 140}, Case{420, 130}, Case{290, 240}}) {
        for (const int width : {1000, 1366, 2560}) {
            SRtmLayoutInput in = Form(width, 700);
            in.tab.setWidth(c.tabWidth);
            in.station.setWidth(c.stationWidth);
            const SRtmLayout l = ComputeRtmLayout(in);
            SCOPED_TRACE(testing::Message() << c.tabWidth << " " << c.stationWidth << " " << width);
            if (l.plot.width() == kMinPlotWidth)
                continue;
            QRect column;
            for (const QRect& r : {l.tab, l.label2853, l.label2854, l.start, l.settings, l.realTimeRadio,
                                   l.triggeredRadio, l.stationLabel, l.station})
                column |= r;
            EXPECT_EQ(column.right() + 1 + kRtmColumnMargin, width);
            for (const QRect& r : {l.stationLabel, l.station})
                EXPECT_FALSE(r.intersects(l.triggeredRadio));
        }
    }
}

TEST(RtmLayout, ThePlotNeverDropsBelowItsMinimumOrTwiceThePicture) {
    EXPECT_EQ(ComputeRtmLayout(Form(300, 200)).plot.size(), QSize(kMinPlotWidth, kMinPlotHeight));
    SRtmLayoutInput wide = Form(300, 200);
    wide.pictureWidth = 400;
    EXPECT_EQ(ComputeRtmLayout(wide).plot.size(), QSize(800, 800));
}

TEST(RtmLayout, TheFirstFrameFitsTheAreaCentred) {
    struct Case {
        QRect area;
        QSize frame;
        SRtmFramePlacement expected;
    };
    const Case cases[] = {
        // Room to spare: the frame as asked, centred.
        {QRect(0, 0, 1920, 950), QSize(1090, 660), {QRect(415, 145, 1090, 660), false}},
        // A laptop's area: as high as the area, centred across.
        {QRect(0, 0, 1366, 620), QSize(1090, 660), {QRect(138, 0, 1090, 620), false}},
        {QRect(0, 0, 1000, 650), QSize(1090, 660), {QRect(0, 0, 1000, 650), false}},
        // A small area: maximised.
        {QRect(0, 0, 800, 600), QSize(1090, 660), {QRect(0, 0, 800, 600), true}},
    };
    for (const Case& c : cases) {
        const SRtmFramePlacement place = PlaceRtmFrame(c.frame, c.area);
        EXPECT_EQ(place.frame, c.expected.frame) << c.area.width() << "x" << c.area.height();
        EXPECT_EQ(place.maximised, c.expected.maximised) << c.area.width() << "x" << c.area.height();
    }
}

} // namespace
