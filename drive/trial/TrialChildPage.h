// Base of the five mode pages of the trial-run window: what a poll leaves
// behind, the station the window shows, the drive accesses of a page, and the
// conventions the pages share for their toggle buttons and result messages.
#pragma once

#include "TrialPoll.h"

#include <QWidget>

#include <atomic>
#include <functional>

class CGetTrialData;
class CTrialPageHost;
class CUieFormsToggleButton;

class CTrialChildPage : public QWidget {
    Q_OBJECT
public:
    explicit CTrialChildPage(QWidget* parent = nullptr);
    ~CTrialChildPage() override;

    void SetOwner(CTrialPageHost* owner) { m_owner = owner; }
    CTrialPageHost* Owner() const { return m_owner; }

    // The station of the entry the owning window shows; 0 when it shows none.
    // Polls, commands and parameter accesses all go to this one station.
    int GetStation() const;

    // The poll, run on the window's poll worker: it may use only its
    // arguments (never the widgets or members of the page). `inOut` holds the
    // page's last poll on entry and what this poll read on return, steps that
    // succeeded before a failure included. The base polls nothing and returns
    // -1.
    virtual short Poll(CGetTrialData& data, int station, const u8 items[4], TrialPollData& inOut,
                       const std::atomic<bool>* stop) const;

    // What the last poll left behind (GUI thread).
    const TrialPollData& LastPoll() const { return m_lastPoll; }
    // Stores a poll's data on the GUI thread, then lets the page update its
    // own displays through OnPolled.
    void ApplyPoll(short result, const TrialPollData& data);

    // Reads what the page shows from the drive at the start, once the owner
    // shows a station.
    virtual void OnInitDialog() {}
    // The window made this page's tab the current one.
    virtual void OnTabActivated() {}
    // Whether an easy tuning runs (only the easy-tuning page says yes); the
    // window shows control mode 8 as 11 meanwhile.
    virtual bool IsTuningRunning() const { return false; }

    // Result messages: string `failureId` when `result` is a failure, string
    // failureId + 1 when it is a success.
    static void ShowResultMessage(short result, unsigned failureId);
    // A command with one message shows it on failure only.
    static void ShowFailureMessage(short result, unsigned failureId);

    // A latched start button, driven by its Change: value false unlocks it and
    // runs `released`; value true locks it and runs `command`. On failure
    // `afterFailure` runs when given (it undoes what the command reached and
    // tells the user what came of it), else string `failureId` shows; then the
    // button is unlocked and released (which runs `released` too). On success
    // it stays pressed and locked until a stop or a timer sets its value false.
    struct LatchedStart {
        std::function<short()> command;
        unsigned failureId = 0;
        std::function<void()> afterFailure;
        std::function<void()> released;
    };
    static void MakeLatchedStart(QObject* context, CUieFormsToggleButton* button, LatchedStart start);
    // A momentary button, driven by its Click: acts only when its value is
    // true, sets it false first, then runs `command`.
    static void MakeMomentary(QObject* context, CUieFormsToggleButton* button, std::function<void()> command);

protected:
    // After a poll's data was stored; `result` 0 when the poll succeeded.
    virtual void OnPolled(short result) { (void)result; }

    // Runs `steps` as one drive command to the shown station: on a worker,
    // one request after the other, while the window paints and refuses
    // input. The steps touch no widget and only what the GUI thread leaves
    // alone meanwhile (the page's holder, the caller's locals). A failure
    // when no station is shown.
    short OnShownStation(const std::function<short(int station)>& steps) const;
    // Sends a trial command to the shown station as a drive command; a
    // failure when no station is shown.
    short SendTrialCommand(CGetTrialData& data, int code, int value) const;
    // Parameter access outside the poll, as a drive command: opens the shown
    // station, reads or writes, closes. A failed open skips the access and
    // is its result.
    short ReadParameters(CGetTrialData& data, int group, int number, int count, int* values) const;
    short WriteParameters(CGetTrialData& data, int group, int number, int count, const int* values) const;
    // The same on the worker of OnShownStation, for steps that make several.
    static short ReadParametersAt(CGetTrialData& data, int station, int group, int number, int count,
                                  int* values);
    static short WriteParametersAt(CGetTrialData& data, int station, int group, int number, int count,
                                   const int* values);

private:
    // On the worker: opens `station`, runs `access` and closes it again.
    static short WithOpenStation(CGetTrialData& data, int station,
                                 const std::function<short(int station)>& access);

    CTrialPageHost* m_owner = nullptr;
    TrialPollData m_lastPoll;
};
