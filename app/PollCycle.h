// The poll of a window that watches drives: a single-shot timer and at most
// one worker thread. At each tick the window copies every input the poll
// needs (station, item numbers, tables) into a work item; the worker makes
// the drive calls and hands back what to show, which the GUI thread applies
// before it re-arms the timer. The period thus runs from the end of one poll
// to the start of the next, and the GUI thread never waits on the bus.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class CUieWaitCursor;
class QTimer;

class CUiePollCycle : public QObject {
    Q_OBJECT
public:
    // Runs on the GUI thread and shows a poll's result.
    using Apply = std::function<void()>;
    // Runs on the worker: makes the drive calls, checking `stop` between
    // them, and returns what to show (may be empty). It touches no widget
    // and no member the GUI thread uses.
    using Work = std::function<Apply(const std::atomic<bool>& stop)>;
    // Runs on the GUI thread at each tick: copies every input by value. An
    // empty Work skips this poll (the timer is re-armed).
    using Prepare = std::function<Work()>;

    explicit CUiePollCycle(Prepare prepare, QObject* parent = nullptr);
    ~CUiePollCycle() override; // Stop()

    void SetPeriod(int ms);
    int Period() const { return m_period; }
    // Arms the timer for the first poll.
    void Start(int firstDelayMs = 0);
    // A poll now (starting the cycle when it is not started); while one
    // runs, the request is merged with it.
    void PollNow();
    bool IsBusy() const { return m_worker.joinable(); }
    bool IsActive() const; // started and not stopped
    // Stops the timer, sets the stop flag and joins a running worker (every
    // link call returns within one transaction time-out). No Apply runs
    // afterwards, and the cycle stays stopped until the next Start.
    void Stop();
    // Asks a running worker to stop at its next check, without waiting; its
    // result still arrives. The cycle goes on.
    void CancelRunning();
    // The deferred close: true when no worker runs and no drive command is
    // under way. Otherwise the first refusal shows the wait cursor and asks a
    // worker to stop at its next check, and `closeAgain` runs on the GUI
    // thread once the worker's end arrives and no command runs (a window's
    // command may still use it); a later refusal only replaces `closeAgain`,
    // with no second wait cursor.
    bool CanClose(std::function<void()> closeAgain);
    // Whether a refused close waits for the worker's end.
    bool IsClosePending() const { return static_cast<bool>(m_closeAgain); }

signals:
    // After each result was applied and the timer re-armed.
    void PollApplied();

private:
    void OnTick();
    void OnWorkerEnd(quint64 run, const Apply& apply);
    // Runs the pending close, or waits a period while a drive command runs.
    void CloseWhenNoCommand();
    void JoinWorker();

    Prepare m_prepare;
    QTimer* m_timer = nullptr;
    int m_period = 500;
    bool m_active = false;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    quint64 m_run = 0; // the worker's run number; a stale end is ignored
    std::function<void()> m_closeAgain;
    std::unique_ptr<CUieWaitCursor> m_closeWait;
};
