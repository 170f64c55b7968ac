// What the trace window's bars ask of the window around them: the
// measurement page's cursor axis and go-to target, and its values for a
// cursor position. GUI thread only.
#pragma once

class CRtmScrollBarsHost {
public:
    // CRtmMeasure::CursorAxis of the measurement page.
    virtual int BarsCursorAxis() const = 0;
    // CRtmMeasure::CursorSel of the page's last go-to: the cursor(s) the
    // cursor and level bars move.
    virtual int BarsJumpTarget() const = 0;
    // The page's values at `position`, its read-out shown when `show` is 1;
    // 0 when none were filled.
    virtual int BarsUpdateMeasureValues(int position, int show) = 0;

protected:
    ~CRtmScrollBarsHost() = default;
};
