// Where the trace window puts its plot, its three bars and its right-hand
// column for a given size, and how its first frame is sized on a screen.
// Pure arithmetic over the sizes the form gives, so tests run it for any
// window and screen without a display.
#pragma once

#include <QRect>
#include <QSize>

struct SRtmLayoutInput {
    int viewWidth = 0;     // the form's right edge
    int layoutHeight = 0;  // the height the layout is run for
    QRect anchor;          // control 11814, above the plot's left end
    int barHeight = 0;     // the horizontal bars 11815 and 11446
    int levelBarWidth = 0; // the vertical bar 2774
    int pictureWidth = 0;  // the mode picture 11844
    QSize tab;             // the tab control 13087
    QSize label;           // labels 2853 and 2854
    QSize stationLabel;    // label 3042
    QSize button;          // buttons 13088 and 13092
    QSize radio;           // radios 2631 and 2632
    QSize station;         // the station selector 11030
};

struct SRtmLayout {
    QRect plot;
    QRect cursorBar; // 11815, above the plot
    QRect timeBar;   // 11446, below it
    QRect levelBar;  // 2774, right of it
    QRect tab;
    QRect label2853, label2854;
    QRect start, settings;
    QRect realTimeRadio, triggeredRadio;
    QRect stationLabel, station;
};

inline constexpr int kMinPlotWidth = 610;
// Low enough that the plot and its time bar fit a laptop screen's height.
inline constexpr int kMinPlotHeight = 300;
// The room the layout keeps right of the column's widest control.
inline constexpr int kRtmColumnMargin = 10;

SRtmLayout ComputeRtmLayout(const SRtmLayoutInput& in);

// The first frame of the window in `area` (the main window's child area):
// the frame the form asks for, held to the area and centred in it;
// maximised instead in an area at most 600 high.
struct SRtmFramePlacement {
    QRect frame;
    bool maximised = false;
};
SRtmFramePlacement PlaceRtmFrame(const QSize& frameSize, const QRect& area);
