// The mouse on the trace plot: a drag started on the plot moves the cursor
// of the measurement page's mode, pushing the window along at its edges, and
// the release places that cursor where it ends. The cursors and the window
// move as the bars move them, so both ways keep the same rules.
#include "RtmView.h"

#include "PlotCtrl.h"
#include "RtmMeasure.h"
#include "RtmMouseDrag.h"
#include "TraceWindowPosition.h"

void CRtmView::ConnectPlotMouse() {
    CUiePlotCtrl& plot = Plot();
    connect(&plot, &CUiePlotCtrl::MouseDown, this, [this](short, short, std::int32_t, std::int32_t) {
        m_mouseHeld = true;
        m_lastMoveX = -1; // a new drag has no direction yet
    });
    connect(&plot, &CUiePlotCtrl::MouseMove, this,
            [this](short, short, std::int32_t x, std::int32_t y) { OnPlotMouseMove(x, y); });
    connect(&plot, &CUiePlotCtrl::MouseUp, this,
            [this](short, short, std::int32_t x, std::int32_t y) { OnPlotMouseUp(x, y); });
}

void CRtmView::OnPlotMouseMove(int x, int y) {
    const int count = wavetap::LoadCount(m_session.area);
    // Only a drag that started on the plot moves anything; a capture moves
    // the cursor itself.
    if (!m_mouseHeld || m_session.state != kTraceIdle || count <= 0)
        return;
    const bool movingLeft = x < m_lastMoveX;
    m_lastMoveX = x;
    CUiePlotCtrl& plot = Plot();
    if (m_measure->m_nCursorAxis == CRtmMeasure::kLevelAxis) {
        MoveLevelCursor(kScrollToPosition, plot::LevelAtY(y, plot.height(), plot.LevelBarLimit()));
        return;
    }
    const plot::AxisMap axis = plot.TimeAxisMap();
    const plot::AxisHit hit = plot::PointOnAxis(axis, x, count - 1, m_pointPreviousX);
    const STimeDragStep step = TimeDragStep(hit, m_cursorPosition, axis.start, count - 1, movingLeft);
    if (step.windowDelta != 0)
        ScrollTimeWindow(kScrollToPosition, axis.start + step.windowDelta);
    if (step.moveCursor)
        MoveTimeCursor(kScrollToPosition, step.cursor);
}

void CRtmView::OnPlotMouseUp(int x, int y) {
    const bool held = m_mouseHeld;
    m_mouseHeld = false;
    const int count = wavetap::LoadCount(m_session.area);
    if (!held || m_session.state != kTraceIdle || count <= 0)
        return;
    CUiePlotCtrl& plot = Plot();
    if (x < plot.DataAreaLeft() || x > plot.width() || y < 0 || y > plot.height())
        return;
    m_lastReleasePoint = QPoint(x, y);
    if (m_measure->m_nCursorAxis == CRtmMeasure::kLevelAxis) {
        MoveLevelCursor(kScrollToPosition, plot::LevelAtY(y, plot.height(), plot.LevelBarLimit()));
        return;
    }
    const plot::AxisHit hit = plot::PointOnAxis(plot.TimeAxisMap(), x, count - 1, m_pointPreviousX);
    MoveTimeCursor(kScrollToPosition, hit.index);
}
