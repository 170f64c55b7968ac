// The modal dialog under which every long drive transfer runs (parameter sets,
// position tables, scripts): it runs the transfer in a worker thread, polls its
// progress, shows an animation of the direction of the transfer, offers Cancel
// and closes itself a moment after the transfer has completed.
//
// The transfer is a CUieProgressJob that the caller, the dialog and the worker
// thread share through std::shared_ptr. Threads are never killed (a killed
// thread could leave the bus lock held): Cancel sets a flag that the job checks
// between bus transactions. DoModal returns once the worker has ended and has
// been joined, so the caller reads a finished outcome. The worker tells the
// dialog when the job has ended, so the end does not wait for a poll. Only a
// worker that has
// not stopped within the cancel time-out is given up: the dialog closes with
// the outcome kProgressCancelled (silently, unless the quiet flag is cleared:
// then with message 15498), and the worker keeps running on its own shared
// job, never on the caller's data, until it ends; it is joined then, at the
// latest when the application object is destroyed.
#pragma once

#include <QDialog>
#include <QString>

#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <thread>

namespace Ui {
class D10248;
}
class QMovie;
class QTimer;

// The outcome of a transfer that was cancelled, by the user or by the dialog
// giving up on it.
constexpr int kProgressCancelled = -31;
// The outcome of a job whose Run ended with an exception.
constexpr int kProgressJobFailed = -1;

// A transfer run under the progress dialog. A derived job keeps its inputs and
// everything it produces as members; the caller keeps a shared_ptr to it and
// takes the results out after DoModal when Result() is 0.
class CUieProgressJob {
public:
    CUieProgressJob() = default;
    CUieProgressJob(const CUieProgressJob&) = delete;
    CUieProgressJob& operator=(const CUieProgressJob&) = delete;
    virtual ~CUieProgressJob() = default;

    // Worker thread: carries out the transfer, advancing the counters, and
    // returns 0 for success or a negative code. Between bus transactions it
    // checks IsCancelRequested() and then returns kProgressCancelled.
    virtual int Run() = 0;

    // GUI thread (poll): the percentage 0..99 while running, 100 or more once
    // the job has completed, negative once it ended without completing. The
    // default follows the counters and reports the end only once Run has
    // returned, so the outcome is in place when the dialog closes.
    virtual int Poll() const;
    // GUI thread (the user pressed Cancel): sets the cancel flag.
    virtual void RequestCancel();

    bool IsCancelRequested() const { return m_cancel.load(); }

    // Progress counters: the percentage is done * 100 / total, 0 while the
    // total is 0. Either thread.
    void SetProgress(int done, int total);
    int Done() const { return m_done.load(); }
    int Total() const { return m_total.load(); }

    // A text the dialog shows under the animation after each poll; an empty
    // text leaves the shown one. Either thread.
    void SetStatusText(const QString& text);
    QString StatusText() const;

    // The outcome: kResultPending while the worker runs, then Run's result, or
    // kProgressCancelled when the dialog gave the worker up. Once set it does
    // not change.
    static constexpr int kResultPending = INT_MIN;
    int Result() const { return m_result.load(); }
    // Run has returned.
    bool IsFinished() const { return m_finished.load(); }

protected:
    // The running percentage of the counters: 0 until both are positive,
    // at most 99 (completion is only reported once Run has returned).
    static int RunningPercent(int done, int total);

private:
    friend class CUieProgressDlg;
    // The worker thread's body: Run, then the outcome.
    void Execute();
    // Fixes the outcome as cancelled unless the worker has already set it;
    // returns true when it did.
    bool GiveUp();

    std::atomic<int> m_done{0};
    std::atomic<int> m_total{0};
    std::atomic<int> m_result{kResultPending};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    mutable std::mutex m_textMutex;
    QString m_statusText;
};

// The intervals of the progress dialog.
struct CUieProgressTiming {
    int pollMs = 400;            // period of the progress poll
    int closeDelayMs = 1000;     // from completion to the dialog closing
    int cancelTimeoutMs = 15000; // from Cancel to giving the worker up
};

class CUieProgressDlg : public QDialog {
    Q_OBJECT
public:
    enum class Animation { None, PcToDrive, DriveToPc };
    enum class State { Created, Running, Completed, Ending, Ended };

    using Timing = CUieProgressTiming;
    static constexpr Timing kDefaultTiming{};

    explicit CUieProgressDlg(std::shared_ptr<CUieProgressJob> job, QWidget* parent = nullptr);
    ~CUieProgressDlg() override;

    // The animation shown while the job runs: writes to a drive (PcToDrive)
    // or reads from it (DriveToPc).
    void SetAnimation(Animation animation) { m_animation = animation; }
    // Whether Cancel (the button, Esc, the close box) is offered while the job
    // runs; once it has completed the button closes the dialog either way.
    void SetCancelEnabled(bool enabled) { m_cancelEnabled = enabled; }
    // Whether giving up a worker that ignored Cancel goes without a message
    // (the default: the caller reports the cancelled outcome) or shows
    // message 15498.
    void SetQuietTimeout(bool quiet) { m_quietTimeout = quiet; }

    // Starts the worker and shows the dialog until the job has ended. Returns
    // QDialog::Rejected in every case: the outcome is the job's Result().
    int DoModal();

    State GetState() const { return m_state; }

    // Test hook: the intervals of every dialog opened from now on; pass
    // kDefaultTiming to restore the program's own.
    static void SetTimingForTests(const Timing& timing);

    // Workers given up after an unanswered Cancel that are still running.
    static int AbandonedWorkerCount();
    // Waits until every given-up worker has ended. Also runs when the
    // application object is destroyed.
    static void JoinAbandonedWorkers();

    void accept() override {} // Enter does not close the dialog
    void reject() override;   // Cancel, Esc and the close box

private:
    // The worker's word that the job has ended, so that the dialog acts on
    // it at once instead of at its next poll. The dialog cuts it before it
    // lets go of a worker it gave up.
    class EndNotice;

    void OnPollTimer();
    void OnCloseTimer();
    void OnCancelTimer();
    void Complete();
    void EndJob();
    void Finish();
    void GiveUpWorker();
    void StartAnimation();

    std::shared_ptr<CUieProgressJob> m_job;
    std::unique_ptr<Ui::D10248> m_ui;
    Animation m_animation = Animation::None;
    bool m_cancelEnabled = true;
    bool m_quietTimeout = true;
    Timing m_timing;
    State m_state = State::Created;
    int m_lastShown = 0;
    bool m_gaveUp = false;
    std::thread m_worker;
    std::shared_ptr<EndNotice> m_endNotice;
    QMovie* m_movie = nullptr;
    QTimer* m_pollTimer = nullptr;
    QTimer* m_closeTimer = nullptr;
    QTimer* m_cancelTimer = nullptr;
};
