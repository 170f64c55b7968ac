// What the two capture roads (real time, triggered) share on the window's
// side: the poll, the status words, the mode buttons, letting the plot
// go of the areas, the capture header and the refusals before any drive
// request. Each road starts, polls and stops its own capture over the shared
// drive step.
#pragma once

#include "TraceSession.h"

#include <QObject>
#include <QStringList>

class CCaptureDriveStep;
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

class CCaptureRoad : public QObject {
    Q_OBJECT
public:
    // The mode picture's step, and the triggered road's poll.
    static constexpr int kTimerPeriodMs = 50;

    // `pollPeriodMs` divides kTimerPeriodMs: the mode picture steps every
    // kTimerPeriodMs whatever the road polls at.
    CCaptureRoad(CRtmCaptureHost& host, const SRtmCaptureControls& controls, CCaptureDriveStep& drive,
                 int pollPeriodMs, QObject* parent);

    // 1 when the capture started (or the parameters were written), 0 otherwise.
    virtual int Start(bool paramsOnly) = 0;
    // Ends the running capture on the user's word; 1.
    virtual int Stop() = 0;
    // Samples of the capture the plot has been given.
    int ShownCount() const { return m_shownCount; }

protected:
    // Messages and status words both roads show.
    static constexpr unsigned kMsgFolderMissing = 14171;
    static constexpr unsigned kMsgParamsNotWritten = 14173;
    static constexpr unsigned kMsgStartFailed = 14145;
    static constexpr unsigned kMsgCaptureEnded = 14148;
    static constexpr unsigned kMsgDigitalSplitFailed = 14150;
    static constexpr unsigned kMsgEndStopFailed = 14151;
    static constexpr unsigned kMsgDriveEndedCapture = 46042;
    static constexpr unsigned kStatusCapturing = 15457;
    static constexpr unsigned kStatusReady = 15458;

    // One poll of the running capture; not while a drive command runs.
    virtual void OnPoll() = 0;
    void StartPolling();
    void StopPolling();

    // The refusals both roads make before they ask a drive anything: 14920
    // for channel counts out of range, the slot without a connection entry,
    // 10845 for the broadcast entry.
    bool RefuseBadCounts() const;
    static void ShowNoEntry(int slot);
    static void ShowBroadcastEntry();
    // The station of connection entry `entry` in the table on disk.
    static int StationOfEntry(int entry);
    // Analog plus digital slots of the live record.
    int ConfiguredSlots() const;
    // What both roads do before they open the drives: the channel sources
    // into the parameter record, the measurement and the plot to their start.
    void PrepareRecords();
    void SetStatus(unsigned id);
    // The window while a capture runs: the mode buttons greyed and the start
    // button named for what a press does then (stop); and back at its end.
    void ShowCaptureRunning(bool running);
    // The plot lets go of every buffer of the areas before the library
    // replaces them.
    void UnbindPlotBuffers();
    // A new capture named `areaName` ("R1", "S1") begins: the header's
    // trigger fields cleared, the areas named, the span taken.
    void BeginCapture(const char* areaName);
    void FinishCaptureHeader(int count);
    // What the end of a capture has to say, told in one box once the end
    // has run: a failure and its consequences are one account, not a row
    // of boxes.
    void Tell(const QString& text);
    void Tell(unsigned id);
    void TellAll();
    // The end of a start that only wrote the parameters: the drives closed
    // and 14394 shown; 1.
    int EndAfterParameters();
    int CapturedCount() const;

    CRtmCaptureHost& m_host;
    // The host's session, for the capture's whole life.
    STraceSession& m_session;
    SRtmCaptureControls m_c;
    CCaptureDriveStep& m_drive;
    int m_shownCount = 0;

private:
    QTimer* m_timer = nullptr;
    // Polls per step of the mode picture, and the polls since the last step.
    int m_pollsPerStep = 1;
    int m_pollsSinceStep = 0;
    // The start button's own caption, for when no capture runs.
    QString m_startCaption;
    QStringList m_told;
};
