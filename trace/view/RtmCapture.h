// Capture control of the trace window: the start/stop command on the road
// of the configured mode (CRealTimeCapture, CTriggeredCapture), both over
// one drive step (CCaptureDriveStep) that holds the command block, the open
// drives and the print description of a capture.
//
// Threads. Every drive request of a start or a stop runs through
// RunDriveCommand, so the GUI thread never waits on the bus. While a capture
// runs, the acquisition thread of the trace library writes the areas and the
// command block; the GUI thread reads them only through the wavetap::Load...
// functions and the status words through getStatus/getTrgStatus.
#pragma once

#include "CaptureRoad.h"

#include <memory>

class CCaptureDriveStep;
class CRealTimeCapture;
class CRtmCaptureHost;
class CTriggeredCapture;

class CRtmCapture {
public:
    CRtmCapture(CRtmCaptureHost& host, const SRtmCaptureControls& controls);
    // Ends a running capture without asking: stops the worker and joins it,
    // and closes the drives, which joins the acquisition thread.
    ~CRtmCapture();
    CRtmCapture(const CRtmCapture&) = delete;
    CRtmCapture& operator=(const CRtmCapture&) = delete;

    // The start/stop command: the road of the configured capture mode.
    void OnStartStop();
    // 1 when the capture started or stopped (or the parameters were
    // written), 0 otherwise.
    int StartStopRealTimeTrace(bool paramsOnly);
    int StartStopTriggeredTrace(bool paramsOnly);

    void PublishCaptureInfo();
    void PublishTriggerInfo();

    bool DrivesOpen() const;
    bool WorkerRunning() const;
    // Samples the road of the configured mode has given the plot.
    int ShownCount() const;

private:
    STraceSession& m_session;
    SRtmCaptureControls m_c;
    // Before the roads: a road's end still uses the drive step.
    std::unique_ptr<CCaptureDriveStep> m_drive;
    std::unique_ptr<CRealTimeCapture> m_realTime;
    std::unique_ptr<CTriggeredCapture> m_triggered;
};
