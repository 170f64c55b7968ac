// The script page online: the online state and its pictures, and the poll of
// the drive's script status, printed text, error record, monitor values and
// scan cycle on the shared poll cycle, paced by the page's 10 ms tick and
// evaluated once per result. The run and error lamps show the script's state;
// a script error is written to the output pane once, with its line selected.
#pragma once

#include <QByteArray>

#include <functional>

class CScriptPollHost;
class CUiePollCycle;
class IScriptPollMonitor;
class QLabel;
class QObject;
class QToolButton;
struct SScriptPollResult;

// The page's controls that show the poll's state.
struct SScriptPollControls {
    QToolButton* onlineButton; // its picture online or offline; may be null
    QLabel& onlineLamp;        // blinks while online
    QLabel& runLamp;           // lit while the script runs
    QLabel& errorLamp;         // whether the script stopped on an error
    QLabel& scanCycle;         // the drive's scan cycle, with its debug setting
};

class CScriptOnlinePoll {
public:
    // The poll cycle becomes a child of `cycleParent`. With `scanCycleShown`
    // each poll reads the drive's scan cycle too.
    CScriptOnlinePoll(CScriptPollHost& host, const SScriptPollControls& controls, bool scanCycleShown,
                      QObject& cycleParent);
    // Joins a poll still under way before what it reports to goes.
    ~CScriptOnlinePoll();
    CScriptOnlinePoll(const CScriptOnlinePoll&) = delete;
    CScriptOnlinePoll& operator=(const CScriptOnlinePoll&) = delete;

    bool IsOnline() const { return m_online; }
    // The online toggle (command 3005) and what the monitor's Monitoring
    // button uses: the pictures of the state, no drive request.
    void SetOnline(bool online);
    void ToggleOnline();
    // One tick of the page: the online lamp's blink and, once per cycle, a
    // poll. Nothing while offline or while a transfer runs.
    void OnTick();
    // Offline, with the lamps dark and the error lamp showing no error.
    void ResetStatusLamps();
    // Stops the online poll and shows the page offline; the page's timer
    // keeps running. A poll under way is told to stop and its result dropped.
    void StopPollThread();
    // The monitor window while it exists (null: the poll reads no variables).
    void SetMonitor(IScriptPollMonitor* monitor);
    // The deferred close: false while a poll runs; `closeAgain` then runs
    // once it has ended. Until ReleaseHold no poll starts.
    bool CanClose(std::function<void()> closeAgain);
    void ReleaseHold();
    bool IsBusy() const;

private:
    void CreateCycle(QObject& parent);
    void StartPoll();
    void Evaluate(const SScriptPollResult& poll);
    void ShowScriptStatus(const SScriptPollResult& poll);
    void ShowOnlineLamp(bool lit);
    void ShowOnlineButton(bool online);

    CScriptPollHost& m_host;
    SScriptPollControls m_controls;
    const bool m_scanCycleShown;
    CUiePollCycle* m_cycle = nullptr;
    IScriptPollMonitor* m_monitor = nullptr;
    bool m_online = false;
    bool m_pollWanted = false;
    bool m_pollHeld = false;
    int m_blinkCounter = 0;
    int m_pollCounter = 0;
    int m_pollFailures = 0;
    bool m_onlineLampLit = false;
    int m_lastStateCode = 0;
    QByteArray m_lastErrorWritten;
};
