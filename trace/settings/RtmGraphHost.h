// What the graph page asks of the trace view that holds it. The page knows
// its view only through this, so it depends neither on the view's class nor
// on the plot widget, and the view may include the page freely.
#pragma once

#include "ColorRef.h"
#include "ScopeStyleSettings.h"
#include "TraceConfig.h"

class CRtmGraphHost {
public:
    // The live record the page edits at once, and the capture header's copy
    // of it, kept in step so a later save stores what is shown.
    virtual STraceConfig& GraphLiveConfig() = 0;
    virtual STraceConfig& GraphHeaderConfig() = 0;
    // The view's line styles of traces 1..8 and the two grids; the page edits
    // a trace's entry in place and saves the whole set.
    virtual SScopeStyles& LineStyles() = 0;

    // The plot's background colour as the view keeps it.
    virtual platform::COLORREF BackColor() const = 0;
    // Takes a new background into the view and the plot and redraws the plot
    // (Redraw(0)). The page saves it to the main file itself.
    virtual void SetBackColor(platform::COLORREF color) = 0;

    // Lets the plot re-spread trace `channel` (1..8) and returns the offset
    // it gave that trace (TraceOffset<channel>).
    virtual int ArrangeTrace(int channel) = 0;

    // The page changed the live record: apply styles, scales and labels to
    // the plot now. The view reads and clears the page's changed flag there.
    virtual void ReapplyDisplay() = 0;

    // The print information changed (time span caption, line styles).
    virtual void RefreshPrintInfo() = 0;

protected:
    ~CRtmGraphHost() = default;
};
