// The mouse on the trace plot: a drag started on the plot moves the cursor
// of the measurement page's mode, pushing the window along at its edges, and
// the release places that cursor where it ends. The cursors and the window
// move as the bars move them, so both ways keep the same rules.
#pragma once

#include "TraceSession.h"

#include <QObject>
#include <QPoint>

class CRtmPlotMouseHost;
class CUiePlotCtrl;

class CRtmPlotMouse : public QObject {
    Q_OBJECT
public:
    CRtmPlotMouse(CUiePlotCtrl& plot, const STraceSession& session, CRtmPlotMouseHost& host, QObject* parent);

private:
    void OnMove(int x, int y);
    void OnRelease(int x, int y);

    CUiePlotCtrl& m_plot;
    const STraceSession& m_session;
    CRtmPlotMouseHost& m_host;
    bool m_held = false;
    int m_lastMoveX = -1;     // x of the last drag step
    int m_pointPreviousX = 0; // x of the last point-to-index
    QPoint m_lastRelease;     // where the last release on the plot was
};
