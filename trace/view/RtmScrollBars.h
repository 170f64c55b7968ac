// The trace window's three bars (time window, time cursor, level cursor)
// with the cursor position and the time texts beside them. The bars'
// actions become scroll codes; where the window and the cursors go is the
// arithmetic of TraceWindowPosition.h, applied here to the bars, the plot
// and the time texts. The bars move nothing without samples or while a
// capture runs.
#pragma once

#include "TraceSession.h"

#include <QObject>

class CRtmScrollBarsHost;
class CUiePlotCtrl;
class QLabel;
class QScrollBar;

// The form's controls the bars own.
struct SRtmScrollControls {
    QScrollBar* timeBar = nullptr;   // 11446
    QScrollBar* cursorBar = nullptr; // 11815
    QScrollBar* levelBar = nullptr;  // 2774
    QLabel* windowStart = nullptr;   // 11912, the window's start in ms
    QLabel* windowSpan = nullptr;    // 2648, "start ms - end ms"
};

class CRtmScrollBars : public QObject {
    Q_OBJECT
public:
    CRtmScrollBars(const SRtmScrollControls& controls, CUiePlotCtrl& plot, STraceSession& session,
                   CRtmScrollBarsHost& host, QObject* parent);

    // Samples in the capture: the digital area's count when digital channels
    // are configured, else the trace area's.
    int SampleCount() const;
    // The plot's sampling period in ms, at least 1.
    int SamplingPeriod() const;
    // The sample the time cursor stands at.
    int CursorPosition() const { return m_cursorPosition; }
    // The level the level bar stands at.
    int LevelPosition() const;

    // The window start := start + delta, held to the samples (0 without
    // any), into the plot, the header and the time texts. Returns it.
    int SetWindowStart(int start, int delta);
    // `code` is a TraceScrollCode, `position` the thumb's or a given one.
    // The time bar's move of the shown window.
    void ScrollTimeWindow(int code, int position);
    // The cursor bar's move of the time cursors (time axis); the window
    // follows a cursor that leaves it.
    void MoveTimeCursor(int code, int position);
    // The level bar's move of the level cursors (level axis).
    void MoveLevelCursor(int code, int position);
    // The measurement page's cursor(s) to sample or level `index`; both
    // cursors keep their distance.
    void PlaceCursors(int index);
    // The cursor bar and the kept cursor position, the window left as it is.
    void ShowCursorBarAt(int position);
    void ShowLevelBarAt(int position);
    // The measurement page went to a cursor at `position`: the cursor bar
    // there, and the window brought to it when it lies outside.
    void GoToCursor(int position);
    // A loaded trace: the window from `startMs`, both time bars over all
    // samples.
    void ShowWindowFrom(int startMs);
    // After a capture: the bars over all samples at the last one, time
    // cursor 1 there.
    void ShowWholeCapture();
    // The time texts for the window the plot shows.
    void RefreshTimeLabels();

private:
    void ConnectBars();

    SRtmScrollControls m_c;
    CUiePlotCtrl& m_plot;
    STraceSession& m_session;
    CRtmScrollBarsHost& m_host;
    int m_cursorPosition = 0;
};
