// What the measurement page asks of the trace view that holds it: the plot
// whose cursors it shows and moves, the two cursor bars, the read-out that
// fills its value cells and the trace styles its line samples show. The page
// knows its view only through this, so the view's header may include the
// page's without a circle.
#pragma once

#include "TraceConfig.h"
#include "TraceLineStyle.h"

class CUiePlotCtrl;

class CRtmMeasureHost {
public:
    // The view's plot control; it lives as long as the page.
    virtual CUiePlotCtrl& MeasurePlot() = 0;
    // Sets the cursor bar (sample index) to `position`, which the view also
    // keeps as its cursor position; the shown window moves to it when it
    // lies outside.
    virtual void SetCursorBarPosition(int position) = 0;
    // Sets the level bar to `position`.
    virtual void SetLevelBarPosition(int position) = 0;
    // The view's read-out: fills the page's cells for the sample index or
    // level `position`; `show` 1 also updates the view's own position text.
    // 1 when done, 0 when the position lies out of range.
    virtual int UpdateMeasureValues(int position, int show) = 0;
    // The line style of trace 1..8 as the view draws it.
    virtual TraceLineStyle TraceStyle(int trace) const = 0;
    // The live record, for the sampling period of a typed time.
    virtual const STraceConfig& MeasureConfig() const = 0;

protected:
    ~CRtmMeasureHost() = default;
};
