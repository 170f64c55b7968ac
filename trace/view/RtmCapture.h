// Capture control of the trace window: the start/stop command on its two
// roads (real-time and triggered), the two 50 ms poll timers, the worker that
// reads a triggered capture out, the status words and the print description
// of a capture.
//
// Threads. Every drive request of a start or a stop runs through
// RunDriveCommand, so the GUI thread never waits on the bus. While a capture
// runs, the acquisition thread of the trace library writes the areas and the
// command block; the GUI thread reads them only through the wavetap::Load...
// functions and the status words through getStatus/getTrgStatus. The
// triggered worker only blocks in TrgHistoricalTrace and hands its result
// back by a queued call tagged with the capture's generation: a result of a
// capture that has been stopped or replaced meanwhile is dropped, so exactly
// one end procedure runs per capture.
#pragma once

#include "TraceSession.h"
#include "TraceSources.h"
#include "Wavetap.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <thread>

class CRtmCaptureHost;
class QAbstractButton;
class QLabel;
class QScrollBar;
class QTimer;

// The form's controls the capture enables, disables and fills.
struct SRtmCaptureControls {
    QAbstractButton* start = nullptr;     // 13088
    QAbstractButton* settings = nullptr;  // 13092
    QAbstractButton* realTime = nullptr;  // 2631
    QAbstractButton* triggered = nullptr; // 2632
    QLabel* status = nullptr;             // 13089
    QScrollBar* timeBar = nullptr;        // 11446
    QScrollBar* cursorBar = nullptr;      // 11815
    QScrollBar* levelBar = nullptr;       // 2774
};

// What WriteSourceInf is given: the trigger of the capture as the library
// reports it after a triggered read-out.
struct SRtmSourceInfo {
    std::int16_t triggerChannel = 0; // 1 + analog slot, 0 for none
    std::int16_t rawFullScale = 0;
    std::int16_t sign = 0;
    std::int16_t levelPercent = 0;
    float level = 0.0f;
    std::int16_t edge = -1; // 1 rising, 0 falling, -1 no analog trigger
    std::int16_t preTrigger = 0;
    std::int16_t postTrigger = 0;
    std::int16_t digitalFlag = 0; // 4 with digital channels
    std::array<std::int16_t, 8> digitalFlags{};
    std::array<std::int16_t, 8> digitalCodes{};
};

// The source description of `config` for a capture of `triggerSamples`
// samples; writes the analog trigger level into `param`.
SRtmSourceInfo MakeSourceInfo(const STraceConfig& config, const SAnalogCatalog& catalog, int triggerSamples,
                              STraceParam& param);

class CRtmCapture : public QObject {
    Q_OBJECT
public:
    static constexpr int kRealTimeTimer = 1;
    static constexpr int kTriggeredTimer = 2;
    static constexpr int kTimerPeriodMs = 50;

    CRtmCapture(CRtmCaptureHost& host, const SRtmCaptureControls& controls, QObject* parent = nullptr);
    // Ends a running capture without asking: stops the worker and joins it,
    // and closes the drives, which joins the acquisition thread.
    ~CRtmCapture() override;

    // The start/stop command: the road of the configured capture mode.
    void OnStartStop();
    // 1 when the capture started or stopped (or the parameters were
    // written), 0 otherwise.
    int StartStopRealTimeTrace(bool paramsOnly);
    int StartStopTriggeredTrace(bool paramsOnly);
    void OnTimer(int id);

    void PrepareSourceInfo();
    void PublishCaptureInfo();
    void PublishTriggerInfo();

    bool DrivesOpen() const { return m_drivesOpen; }
    bool WorkerRunning() const { return m_worker.joinable(); }
    int ShownCount() const { return m_shownCount; }
    const SRtmSourceInfo& SourceInfo() const { return m_source; }

private:
    int StartRealTime(bool paramsOnly);
    int StopRealTime();
    int StartTriggered(bool paramsOnly);
    int StopTriggered();
    void OnRealTimeTick();
    void OnTriggeredTick();
    // The worker's queued result of capture `generation`.
    void OnTriggeredResult(unsigned generation);
    // Steps 3-5 after the read-out, once per capture; a user stop counts as
    // a stopped read-out whatever the library returned.
    void EndTriggeredTrace(bool userStop, int result, int code);
    void BindTriggeredCapture();
    void JoinEndedWorker();
    void PublishTriggeredPrintInfo();

    bool ConfigCountsBad() const;
    bool ReadFolder(unsigned messageId);
    void StopTimers();
    void CloseDrives();
    // Stops every distinct drive of the block (type 4); false when one failed.
    bool StopAllDrives(int type);
    // The drive check of every configured slot, or of slot 1 only, off the
    // GUI thread, with its messages; false after 14196 for the entry that failed.
    bool CheckDrives(bool allSlots);
    void SetStatus(unsigned id);
    void SetModeButtonsEnabled(bool enabled);
    // The plot lets go of every buffer of the areas before the library
    // replaces them.
    void UnbindPlotBuffers();
    void ClearTriggerFields();
    void FinishCaptureHeader(int count);
    int CapturedCount() const;
    void NameAreas(const char* name);

    CRtmCaptureHost& m_host;
    // The host's session, for the capture's whole life.
    STraceSession& m_session;
    SRtmCaptureControls m_c;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;

    // Written by the acquisition thread until the drives are closed: read
    // only through wavetap::LoadDriveCount and the like.
    STrgCommand m_command{};
    std::array<char, 260> m_folder{};
    std::array<std::uint8_t, 12> m_realTimeBlock{};
    std::array<int, 4> m_realTimeArray{};
    int m_realTimeInt = 0;

    SRtmSourceInfo m_source;
    bool m_drivesOpen = false;
    int m_port = 0;
    int m_station = 0;
    int m_net = 0;
    int m_shownCount = 0;
    bool m_priming = false;
    int m_timeSpanMs = 0;

    std::thread m_worker;
    // Set by the worker before it posts its result; read after the join.
    int m_workerResult = 0;
    int m_workerCode = 0;
    unsigned m_generation = 0;
};
