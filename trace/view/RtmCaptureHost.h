// What the capture control of the trace window asks of its view: the plot,
// the source catalogue, the pages and the display steps that belong to the
// view. GUI thread only.
#pragma once

#include "TraceSession.h"
#include "TraceSources.h"

class CUiePlotCtrl;

class CRtmCaptureHost {
public:
    // The trace document's session: the capture reads and writes its
    // records, state and buffers.
    virtual STraceSession& CaptureSession() = 0;
    // Marks the capture as one closing must ask about, or not.
    virtual void SetCaptureUnsaved(bool unsaved) = 0;
    virtual CUiePlotCtrl& CapturePlot() = 0;
    virtual const SAnalogCatalog& CaptureCatalog() const = 0;
    // The main frame's question whether the drives may be used by this window.
    virtual bool ConfirmCaptureDriveUse() = 0;
    // The measurement page back to its start (cursors and values).
    virtual void ResetCaptureMeasurement() = 0;
    virtual void ApplyCapturePlotDefaults() = 0;
    virtual void RefreshCaptureLabels() = 0;
    // Binds the plot to the areas of the capture. A triggered capture binds
    // no bank buffer: all its samples are valid.
    virtual void BindCapturePlot(bool triggered) = 0;
    // Applies a change the graph page made while the capture ran.
    virtual void ApplyPendingGraphChange() = 0;
    // The time cursor and the measurement at sample `index`.
    virtual void ShowCaptureSample(int index) = 0;
    // The whole capture once it has ended.
    virtual void ShowWholeCapture() = 0;
    // One blink step of the mode picture while a capture runs, and the still
    // picture of the mode once it has ended.
    virtual void StepModePicture() = 0;
    virtual void ShowModePicture() = 0;
    // The tab shown: 0 graph, 1 measurement.
    virtual int CurrentCaptureTab() const = 0;

protected:
    ~CRtmCaptureHost() = default;
};
