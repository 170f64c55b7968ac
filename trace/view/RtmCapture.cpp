/*
 * Sends the start/stop command to the real-time or the triggered road, whichever mode the
 * configuration names at that moment. The session's state, shared by both roads, decides whether
 * the call starts or stops. Print and trigger descriptions come from the drive step that both
 * roads use.
 */
#include "RtmCapture.h"

#include "CaptureDriveStep.h"
#include "DriveCommand.h"
#include "RealTimeCapture.h"
#include "RtmCaptureHost.h"
#include "TriggeredCapture.h"

#include <QAbstractButton>

CRtmCapture::CRtmCapture(CRtmCaptureHost& host, const SRtmCaptureControls& controls)
    : m_session(host.CaptureSession()), m_c(controls), m_drive(std::make_unique<CCaptureDriveStep>(host)),
      m_realTime(std::make_unique<CRealTimeCapture>(host, controls, *m_drive, nullptr)),
      m_triggered(std::make_unique<CTriggeredCapture>(host, controls, *m_drive, nullptr)) {}

CRtmCapture::~CRtmCapture() {
    // The worker first, then the drives: closing joins the acquisition
    // thread, which writes the command block.
    m_triggered.reset();
    m_realTime.reset();
    m_drive.reset();
    m_session.state = kTraceIdle;
}

void CRtmCapture::OnStartStop() {
    // A click that comes while a drive command still runs is dropped, so a start and a stop cannot
    // overlap.
    if (IsDriveCommandRunning())
        return;
    int result = 0;
    if (m_session.config.CaptureMode == kCaptureTriggered) {
        if (!m_c.start->isEnabled())
            return;
        result = StartStopTriggeredTrace(false);
    } else {
        result = StartStopRealTimeTrace(false);
    }
    // 0 means nothing was started or stopped, so the button is made usable again for another try.
    if (result == 0)
        m_c.start->setEnabled(true);
}

int CRtmCapture::StartStopRealTimeTrace(bool paramsOnly) {
    // Any state but idle leads to a stop, and paramsOnly then has no effect.
    if (m_session.state != kTraceIdle)
        return m_realTime->Stop();
    // The ended worker can stem from an earlier triggered capture, so a real-time start joins it
    // too.
    m_triggered->JoinEndedWorker();
    return m_realTime->Start(paramsOnly);
}

int CRtmCapture::StartStopTriggeredTrace(bool paramsOnly) {
    if (m_session.state != kTraceIdle)
        return m_triggered->Stop();
    m_triggered->JoinEndedWorker();
    return m_triggered->Start(paramsOnly);
}

void CRtmCapture::PublishCaptureInfo() {
    m_drive->PublishPrintDescription(CCaptureDriveStep::kRealTimeKind);
}

void CRtmCapture::PublishTriggerInfo() {
    m_drive->PublishTriggerInfo();
}

bool CRtmCapture::DrivesOpen() const {
    return m_drive->IsOpen();
}

bool CRtmCapture::WorkerRunning() const {
    return m_triggered->WorkerRunning();
}

int CRtmCapture::ShownCount() const {
    return m_session.config.CaptureMode == kCaptureTriggered ? m_triggered->ShownCount()
                                                             : m_realTime->ShownCount();
}
