/*
 * Follows a mouse drag on the plot and asks the host for the matching cursor and window moves; the
 * plot itself is just read. The press sets m_held, moves act while it is set, and the release
 * clears it and places the cursor a last time. OnMove and OnRelease both pass m_pointPreviousX to
 * PointOnAxis, so that value carries over between them.
 */
#include "RtmPlotMouse.h"

#include "PlotCtrl.h"
#include "RtmMouseDrag.h"
#include "RtmPlotMouseHost.h"
#include "TraceWindowPosition.h"

CRtmPlotMouse::CRtmPlotMouse(CUiePlotCtrl& plot, const STraceSession& session, CRtmPlotMouseHost& host,
                             QObject* parent)
    : QObject(parent), m_plot(plot), m_session(session), m_host(host) {
    connect(&plot, &CUiePlotCtrl::MouseDown, this, [this](short, short, std::int32_t, std::int32_t) {
        m_held = true;
        m_lastMoveX = -1; // a new drag has no direction yet
    });
    connect(&plot, &CUiePlotCtrl::MouseMove, this,
            [this](short, short, std::int32_t x, std::int32_t y) { OnMove(x, y); });
    connect(&plot, &CUiePlotCtrl::MouseUp, this,
            [this](short, short, std::int32_t x, std::int32_t y) { OnRelease(x, y); });
}

void CRtmPlotMouse::OnMove(int x, int y) {
    const int count = wavetap::LoadCount(m_session.area);
    // Only a drag that started on the plot moves anything; a capture moves
    // the cursor itself.
    if (!m_held || m_session.state != kTraceIdle || count <= 0)
        return;
    // After a press the last x is -1, so the first move does not count as leftward. From then on x
    // going from 120 to 115 does.
    const bool movingLeft = x < m_lastMoveX;
    m_lastMoveX = x;
    if (m_host.MouseMovesLevelCursor()) {
        m_host.MouseMoveLevelCursor(kScrollToPosition,
                                    plot::LevelAtY(y, m_plot.height(), m_plot.LevelBarLimit()));
        return;
    }
    const plot::AxisMap axis = m_plot.TimeAxisMap();
    const plot::AxisHit hit = plot::PointOnAxis(axis, x, count - 1, m_pointPreviousX);
    const STimeDragStep step =
        TimeDragStep(hit, m_host.MouseCursorPosition(), axis.start, count - 1, movingLeft);
    // The window is moved before the cursor, so the cursor is placed against the shifted window. A
    // start of 100 with a delta of 2 asks for 102.
    if (step.windowDelta != 0)
        m_host.MouseScrollTimeWindow(kScrollToPosition, axis.start + step.windowDelta);
    if (step.moveCursor)
        m_host.MouseMoveTimeCursor(kScrollToPosition, step.cursor);
}

void CRtmPlotMouse::OnRelease(int x, int y) {
    const bool held = m_held;
    // Cleared before the early returns, so a release outside the plot or during a capture still
    // ends the drag.
    m_held = false;
    const int count = wavetap::LoadCount(m_session.area);
    if (!held || m_session.state != kTraceIdle || count <= 0)
        return;
    // A release outside the data area places nothing; the cursor stays where the last drag step
    // left it.
    if (x < m_plot.DataAreaLeft() || x > m_plot.width() || y < 0 || y > m_plot.height())
        return;
    m_lastRelease = QPoint(x, y);
    if (m_host.MouseMovesLevelCursor()) {
        m_host.MouseMoveLevelCursor(kScrollToPosition,
                                    plot::LevelAtY(y, m_plot.height(), m_plot.LevelBarLimit()));
        return;
    }
    const plot::AxisHit hit = plot::PointOnAxis(m_plot.TimeAxisMap(), x, count - 1, m_pointPreviousX);
    m_host.MouseMoveTimeCursor(kScrollToPosition, hit.index);
}
