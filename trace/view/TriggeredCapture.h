// The triggered road: slot 1's drive is set up and armed, a worker waits in
// the trace library's read-out of the whole capture, and its result comes
// back by a queued call tagged with the capture's generation. A result of a
// capture that has been stopped or replaced meanwhile is dropped, so exactly
// one end runs per capture. The worker only blocks in TrgHistoricalTrace.
#pragma once

#include "CaptureRoad.h"

#include <thread>

class CTriggeredCapture : public CCaptureRoad {
    Q_OBJECT
public:
    CTriggeredCapture(CRtmCaptureHost& host, const SRtmCaptureControls& controls, CCaptureDriveStep& drive,
                      QObject* parent);
    // Ends a running read-out without asking: the drive is told to stop and
    // the worker is joined.
    ~CTriggeredCapture() override;

    int Start(bool paramsOnly) override;
    int Stop() override;
    bool WorkerRunning() const { return m_worker.joinable(); }
    // Joins a worker left over from a capture that has ended.
    void JoinEndedWorker();

protected:
    void OnPoll() override;

private:
    // The start's steps, each false once it has refused or failed (and said
    // why).
    bool CheckStation(int& station);
    bool OpenDrive(int station);
    bool WriteParameters();
    bool ArmDrive();
    void StartReadOut();
    // The worker's queued result of capture `generation`.
    void OnResult(unsigned generation);
    // The end after the read-out, once per capture; a user stop counts as a
    // stopped read-out whatever the library returned.
    void End(bool userStop, int result, int code);
    // False when the library reported the read-out as failed (and said so).
    bool ReadOutSucceeded();
    void BindCapture();
    void PublishPrintInfo();

    std::thread m_worker;
    // Set by the worker before it posts its result; read after the join.
    int m_workerResult = 0;
    int m_workerCode = 0;
    unsigned m_generation = 0;
};
