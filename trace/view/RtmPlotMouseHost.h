// What the mouse on the trace plot asks of the window around it: where the
// time cursor stands, which axis the measurement page's cursors are on, and
// the moves the bars make. GUI thread only.
#pragma once

class CRtmPlotMouseHost {
public:
    // The measurement page moves its level cursors, not its time cursors.
    virtual bool MouseMovesLevelCursor() const = 0;
    // The sample the time cursor stands at.
    virtual int MouseCursorPosition() const = 0;
    // `code` is a TraceScrollCode, as the bars give it.
    virtual void MouseScrollTimeWindow(int code, int position) = 0;
    virtual void MouseMoveTimeCursor(int code, int position) = 0;
    virtual void MouseMoveLevelCursor(int code, int position) = 0;

protected:
    ~CRtmPlotMouseHost() = default;
};
