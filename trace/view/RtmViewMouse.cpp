// The mouse on the trace plot: a drag started on the plot moves the cursor
// of the measurement page's mode, pushing the window along at its edges, and
// the release places that cursor where it ends.
#include "RtmView.h"

#include "PlotCtrl.h"
#include "RtmMeasure.h"
#include "RtmMouseDrag.h"
#include "TraceGlobals.h"

#include "ui_D10373.h"

#include <QSignalBlocker>

#include <algorithm>

// Turns the plot's mouse signals into cursor movement: a press starts the drag, moves place the
// selected cursor, and the release places it a last time and ends the drag. The measurement page's
// m_nCursorAxis decides between time and level, its m_nCursorSel which cursor moves. On the time
// axis a move can also scroll the window before the cursor is placed. Moves and releases have no
// effect without a held press, outside the idle state or with no samples.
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
    const int count = wavetap::LoadCount(g_TraceArea);
    // Only a drag that started on the plot moves anything; a capture moves
    // the cursor itself.
    if (!m_mouseHeld || g_nTraceState != kTraceIdle || count <= 0)
        return;
    // The press set m_lastMoveX to -1, so a first move at x = 40 does not count as leftward; a
    // following move to 35 does.
    const bool movingLeft = x < m_lastMoveX;
    m_lastMoveX = x;
    CUiePlotCtrl& plot = Plot();
    if (m_measure->m_nCursorAxis == CRtmMeasure::kLevelAxis) {
        PlaceLevelCursor(plot::LevelAtY(y, plot.height(), plot.LevelBarLimit()));
        return;
    }
    const plot::AxisMap axis = plot.TimeAxisMap();
    const plot::AxisHit hit = plot::PointOnAxis(axis, x, count - 1, m_pointPreviousX);
    const STimeDragStep step = TimeDragStep(hit, m_cursorPosition, axis.start, count - 1, movingLeft);
    // The window scrolls first, so the redraw in PlaceTimeCursor already shows the new window.
    if (step.windowDelta != 0)
        MoveWindowBy(step.windowDelta);
    if (step.moveCursor)
        PlaceTimeCursor(step.cursor);
}

void CRtmView::OnPlotMouseUp(int x, int y) {
    // The flag is cleared ahead of the early returns, so a release outside the plot or during a
    // capture still ends the drag.
    const bool held = m_mouseHeld;
    m_mouseHeld = false;
    const int count = wavetap::LoadCount(g_TraceArea);
    if (!held || g_nTraceState != kTraceIdle || count <= 0)
        return;
    CUiePlotCtrl& plot = Plot();
    // A release outside the data area leaves the cursor where the last move put it.
    if (x < plot.DataAreaLeft() || x > plot.width() || y < 0 || y > plot.height())
        return;
    m_lastReleasePoint = QPoint(x, y);
    if (m_measure->m_nCursorAxis == CRtmMeasure::kLevelAxis) {
        PlaceLevelCursor(plot::LevelAtY(y, plot.height(), plot.LevelBarLimit()));
        return;
    }
    const plot::AxisHit hit = plot::PointOnAxis(plot.TimeAxisMap(), x, count - 1, m_pointPreviousX);
    PlaceTimeCursor(hit.index);
}

void CRtmView::PlaceTimeCursor(int index) {
    CUiePlotCtrl& plot = Plot();
    // The plot's cursors are times, index times period: index 20 at period 5 gives 100. A period
    // of 0 would put every index at time 0.
    const int period = std::max(plot.GetSamplingPeriod(), 1);
    const int last = std::max(wavetap::LoadCount(g_TraceArea) - 1, 0);
    const int selection = m_measure->m_nCursorSel;
    if (selection == CRtmMeasure::kCursor2) {
        plot.SetTimeCursorB(index * period);
    } else if (selection == CRtmMeasure::kCursor1) {
        plot.SetTimeCursorA(index * period);
    } else {
        // Both cursors move together and keep their distance.
        const int distance = plot.GetTimeCursorB() - plot.GetTimeCursorA();
        // The distance has to be read before cursor A is set. With period 10 and 101 samples,
        // cursors at 200 and 500 moved to index 80 give A 800 and B 1100, which is held at 1000;
        // the next move then keeps the shorter distance of 200.
        plot.SetTimeCursorA(index * period);
        plot.SetTimeCursorB(std::clamp(index * period + distance, 0, last * period));
    }
    SetCursorBarPosition(index);
    plot.Redraw(1);
    UpdateMeasureValues(index, 1);
}

void CRtmView::PlaceLevelCursor(int level) {
    CUiePlotCtrl& plot = Plot();
    const int selection = m_measure->m_nCursorSel;
    const auto value = static_cast<float>(level);
    if (selection == CRtmMeasure::kCursor2) {
        plot.SetLevelCursorB(value);
    } else if (selection == CRtmMeasure::kCursor1) {
        plot.SetLevelCursorA(value);
    } else {
        // As on the time axis, but B stops one below the bar's limit: with limit 400, A 100 and B
        // 250, a drag to 300 puts B at 399 instead of 450.
        const float distance = plot.GetLevelCursorB() - plot.GetLevelCursorA();
        plot.SetLevelCursorA(value);
        plot.SetLevelCursorB(
            std::clamp(value + distance, 0.0f, static_cast<float>(plot.LevelBarLimit() - 1)));
    }
    SetLevelBarPosition(level);
    plot.Redraw(1);
    UpdateMeasureValues(level, 1);
}

void CRtmView::MoveWindowBy(int delta) {
    CUiePlotCtrl& plot = Plot();
    plot.ScrollTo(delta, 1);
    // The plot has already scrolled; the blocker keeps the bar from signalling the position it is
    // only being told about.
    const QSignalBlocker block(m_ui->c11446);
    m_ui->c11446->setValue(plot::WindowStart(plot.GetScrollTime(), plot.GetSamplingPeriod()));
}
