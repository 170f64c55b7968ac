/*
 * Runs a job on a worker thread under a modal dialog and sees that the thread is joined in the
 * end. DoModal starts the worker, whose Execute stores the outcome and then has EndNotice queue an
 * OnPollTimer call; that slot, also driven by the poll timer, takes the dialog from Running to
 * Completed and on to its end through EndJob and Finish. Cancel only sets a flag and starts a
 * time-out. When that expires, GiveUpWorker passes the thread to AbandonedWorkers unless the job
 * has just set its outcome, which only the first writer can do.
 */
#include "ProgressDlg.h"
#include "ui_D10248.h"

#include "LanguagePack.h"
#include "MessageBox.h"
#include "MessageHelpers.h"

#include <QCoreApplication>
#include <QMovie>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr unsigned kAppTitleId = 57344;
constexpr unsigned kCloseTextId = 15437;     // Cancel button caption once completed
constexpr unsigned kCompletedTextId = 15438; // status once completed
constexpr unsigned kCancellingTextId = 15439;
constexpr unsigned kGaveUpTextId = 15498;

CUieProgressDlg::Timing g_timing = CUieProgressDlg::kDefaultTiming;

bool OnGuiThread() {
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Workers given up by their dialog. Each keeps its job alive through its own
// shared_ptr; the keeper joins a worker once it has ended, and every one of
// them before the application object goes.
class AbandonedWorkers {
public:
    // Destroying a std::thread that is still joinable ends the program, so the last workers are
    // waited for here.
    ~AbandonedWorkers() { JoinAll(); }

    void Add(std::thread thread, std::shared_ptr<CUieProgressJob> job) {
        {
            std::lock_guard lock(m_mutex);
            m_workers.push_back({std::move(thread), std::move(job)});
        }
        if (QCoreApplication::instance() != nullptr) {
            // Removing it first keeps the routine registered once, however many workers are added
            // during the application's life.
            qRemovePostRoutine(&AbandonedWorkers::JoinAllAtExit);
            qAddPostRoutine(&AbandonedWorkers::JoinAllAtExit);
        }
        ReapFinished();
    }

    int Count() {
        ReapFinished();
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_workers.size());
    }

    void JoinAll() {
        // The list is emptied under the lock and joined outside it, so a slow worker does not
        // block Add or Count. The wait has no time limit.
        std::vector<Worker> workers;
        {
            std::lock_guard lock(m_mutex);
            workers.swap(m_workers);
        }
        for (Worker& worker : workers)
            worker.thread.join();
    }

    static AbandonedWorkers& Instance() {
        static AbandonedWorkers instance;
        return instance;
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<CUieProgressJob> job;
    };

    static void JoinAllAtExit() { Instance().JoinAll(); }

    void ReapFinished() {
        std::vector<Worker> finished;
        {
            std::lock_guard lock(m_mutex);
            // Running workers move to the front and stay; the finished ones, from split on, are
            // taken out.
            auto split = std::stable_partition(m_workers.begin(), m_workers.end(),
                                               [](const Worker& w) { return !w.job->IsFinished(); });
            std::move(split, m_workers.end(), std::back_inserter(finished));
            m_workers.erase(split, m_workers.end());
        }
        for (Worker& worker : finished)
            worker.thread.join();
    }

    std::mutex m_mutex;
    std::vector<Worker> m_workers;
};

} // namespace

// ---------------------------------------------------------------------------
// CUieProgressJob

int CUieProgressJob::Poll() const {
    if (IsFinished()) {
        const int result = Result();
        return result < 0 ? result : 100;
    }
    return RunningPercent(Done(), Total());
}

int CUieProgressJob::RunningPercent(int done, int total) {
    if (total <= 0 || done <= 0)
        return 0;
    // 3 of 8 gives 300 / 8 = 37; 12 of 10 gives 120 and is capped at 99. The wide type keeps done
    // * 100 from overflowing.
    const long long percent = static_cast<long long>(done) * 100 / total;
    return static_cast<int>(std::min<long long>(percent, 99));
}

void CUieProgressJob::RequestCancel() {
    m_cancel.store(true);
}

void CUieProgressJob::SetProgress(int done, int total) {
    m_total.store(total);
    m_done.store(done);
}

void CUieProgressJob::SetStatusText(const QString& text) {
    std::lock_guard lock(m_textMutex);
    m_statusText = text;
}

QString CUieProgressJob::StatusText() const {
    std::lock_guard lock(m_textMutex);
    return m_statusText;
}

void CUieProgressJob::Execute() {
    // The outcome if Run throws; the exception is caught here because one leaving the thread
    // function would end the program.
    int result = kProgressJobFailed;
    try {
        result = Run();
    } catch (const std::exception& error) {
        qWarning("Progress job ended with an exception: %s", error.what());
    } catch (...) {
        qWarning("Progress job ended with an unknown exception");
    }
    // A Run that returned the pending mark would otherwise leave the outcome open for good.
    if (result == kResultPending)
        result = kProgressJobFailed;
    int expected = kResultPending;
    // Succeeds only while the outcome is pending, so a kProgressCancelled set by GiveUp stands and
    // Run's late result is dropped.
    m_result.compare_exchange_strong(expected, result);
    // Set last, so whoever sees IsFinished true also finds the final Result.
    m_finished.store(true);
}

// Does not stop the worker or mark it finished; it only settles who sets the outcome. False means
// Execute was first and its thread is about to return.
bool CUieProgressJob::GiveUp() {
    int expected = kResultPending;
    return m_result.compare_exchange_strong(expected, kProgressCancelled);
}

// ---------------------------------------------------------------------------
// CUieProgressDlg

class CUieProgressDlg::EndNotice {
public:
    explicit EndNotice(CUieProgressDlg* dialog) : m_dialog(dialog) {}

    // Worker thread: has the dialog poll once its event loop gets to it. The
    // lock keeps the dialog from being cut loose, and so from going, meanwhile.
    void Send() {
        std::lock_guard lock(m_mutex);
        if (m_dialog != nullptr)
            QMetaObject::invokeMethod(
                m_dialog, [dialog = m_dialog] { dialog->OnPollTimer(); }, Qt::QueuedConnection);
    }
    // GUI thread: no notice reaches the dialog from now on.
    void Cut() {
        std::lock_guard lock(m_mutex);
        m_dialog = nullptr;
    }

private:
    std::mutex m_mutex;
    CUieProgressDlg* m_dialog;
};

CUieProgressDlg::CUieProgressDlg(std::shared_ptr<CUieProgressJob> job, QWidget* parent)
    : QDialog(parent), m_job(std::move(job)), m_ui(std::make_unique<Ui::D10248>()) {
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    m_ui->c11429->setRange(0, 100);
    m_ui->c11429->setValue(0);
    // Enter must not press Cancel.
    m_ui->c2->setAutoDefault(false);
    m_ui->c2->setDefault(false);
    connect(m_ui->c2, &QPushButton::clicked, this, &CUieProgressDlg::reject);

    m_pollTimer = new QTimer(this);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    // A coarse timer may close up to 5 % of the delay late.
    m_closeTimer->setTimerType(Qt::PreciseTimer);
    m_cancelTimer = new QTimer(this);
    m_cancelTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &CUieProgressDlg::OnPollTimer);
    connect(m_closeTimer, &QTimer::timeout, this, &CUieProgressDlg::OnCloseTimer);
    connect(m_cancelTimer, &QTimer::timeout, this, &CUieProgressDlg::OnCancelTimer);
}

CUieProgressDlg::~CUieProgressDlg() {
    // Cut first, so that no notice is sent to a dialog being destroyed; Cut waits for a Send in
    // progress.
    if (m_endNotice)
        m_endNotice->Cut();
    // DoModal leaves no worker behind; this covers a dialog destroyed while
    // its event loop still ran.
    if (m_worker.joinable()) {
        m_job->RequestCancel();
        // A job with its outcome set is about to return, so that join is short. Otherwise the
        // thread goes to the keeper, as waiting here could hold up the GUI thread.
        if (m_job->IsFinished() || !m_job->GiveUp())
            m_worker.join();
        else
            AbandonedWorkers::Instance().Add(std::move(m_worker), m_job);
    }
}

void CUieProgressDlg::SetTimingForTests(const Timing& timing) {
    g_timing = timing;
}

int CUieProgressDlg::AbandonedWorkerCount() {
    return AbandonedWorkers::Instance().Count();
}

void CUieProgressDlg::JoinAbandonedWorkers() {
    AbandonedWorkers::Instance().JoinAll();
}

int CUieProgressDlg::DoModal() {
    Q_ASSERT_X(OnGuiThread(), "CUieProgressDlg::DoModal", "called outside the GUI thread");
    if (!m_job) {
        qWarning("CUieProgressDlg::DoModal: no job to run");
        return QDialog::Rejected;
    }
    if (m_state != State::Created) {
        qWarning("CUieProgressDlg::DoModal: the dialog has already run its job");
        return QDialog::Rejected;
    }
    m_timing = g_timing;
    m_lastShown = 0;
    const QString status = m_job->StatusText();
    if (!status.isEmpty())
        m_ui->c11010->setText(status);
    StartAnimation();
    m_ui->c2->setEnabled(m_cancelEnabled);

    m_endNotice = std::make_shared<EndNotice>(this);
    // The thread captures the job and the notice by shared_ptr and not the dialog, so it can
    // outlive the dialog.
    m_worker = std::thread([job = m_job, notice = m_endNotice] {
        job->Execute();
        notice->Send();
    });
    // In time even for a job that ends at once: the queued notice is not delivered before exec
    // runs the event loop.
    m_state = State::Running;
    m_pollTimer->start(m_timing.pollMs);
    exec();

    if (m_worker.joinable()) {
        // The event loop ended from outside (the owner went): stop the job.
        m_job->RequestCancel();
        GiveUpWorker();
    }
    if (m_gaveUp && !m_quietTimeout) {
        platform::MessageBoxRequest request;
        request.text = platform::resString(kGaveUpTextId);
        request.caption = platform::resString(kAppTitleId);
        request.icon = QMessageBox::Critical;
        platform::showMessageBox(parentWidget() != nullptr ? parentWidget() : MessageOwner(), request);
    }
    return QDialog::Rejected;
}

void CUieProgressDlg::StartAnimation() {
    const bool animated = m_animation != Animation::None;
    if (animated) {
        const QString path = m_animation == Animation::PcToDrive ? QStringLiteral(":/progress/pc2drive.gif")
                                                                 : QStringLiteral(":/progress/drive2pc.gif");
        m_movie = new QMovie(path, QByteArray(), this);
        m_ui->c11619->setMovie(m_movie);
        m_movie->start();
    }
    m_ui->c11619->setVisible(animated);
    m_ui->c11428->setVisible(!animated);
}

// Called by the poll timer and by the worker's notice, so a call can come after the state has
// moved on; the state checks make such a late call do nothing.
void CUieProgressDlg::OnPollTimer() {
    if (m_state == State::Ending) {
        if (m_job->IsFinished())
            Finish();
        return;
    }
    if (m_state != State::Running)
        return;
    const int percent = m_job->Poll();
    // The bar does not move back: after 40, a poll of 35 is not shown. reject sets m_lastShown to
    // 0 to allow a lower value after Cancel.
    if (percent >= 0 && percent >= m_lastShown) {
        m_ui->c11429->setValue(std::min(percent, 100));
        m_lastShown = percent;
    }
    const QString status = m_job->StatusText();
    if (!status.isEmpty())
        m_ui->c11010->setText(status);
    if (percent >= 100)
        Complete();
    else if (percent < 0)
        EndJob();
}

// The worker is joined later, by way of EndJob. Completion overrides a pending Cancel, whose
// time-out is stopped, and the button is enabled even where Cancel was not offered, because it now
// closes the dialog.
void CUieProgressDlg::Complete() {
    m_state = State::Completed;
    m_pollTimer->stop();
    m_cancelTimer->stop();
    m_closeTimer->start(m_timing.closeDelayMs);
    m_ui->c2->setEnabled(true);
    m_ui->c2->setText(platform::resString(kCloseTextId));
    m_ui->c11010->setText(platform::resString(kCompletedTextId));
    if (m_movie != nullptr)
        m_movie->stop();
}

void CUieProgressDlg::OnCloseTimer() {
    if (m_state == State::Completed)
        EndJob();
}

void CUieProgressDlg::reject() {
    switch (m_state) {
    case State::Running:
        if (!m_cancelEnabled)
            break;
        // The dialog keeps polling: it ends when the job reports its end, or
        // when the time-out after the last Cancel expires.
        m_ui->c11010->setText(platform::resString(kCancellingTextId));
        m_lastShown = 0;
        m_cancelTimer->start(m_timing.cancelTimeoutMs);
        m_job->RequestCancel();
        break;
    case State::Completed:
        EndJob();
        break;
    default:
        break;
    }
}

void CUieProgressDlg::OnCancelTimer() {
    if (m_state == State::Running || m_state == State::Ending)
        GiveUpWorker();
}

void CUieProgressDlg::EndJob() {
    m_closeTimer->stop();
    if (m_job->IsFinished()) {
        Finish();
        return;
    }
    // The job reported its end before its worker returned: wait for the
    // worker, at most for the cancel time-out, without blocking the window.
    m_state = State::Ending;
    m_ui->c2->setEnabled(false);
    // Complete has stopped this timer, but the Ending state needs it to notice the worker's end.
    if (!m_pollTimer->isActive())
        m_pollTimer->start(m_timing.pollMs);
    // A time-out already started by Cancel keeps running, so its deadline is not extended.
    if (!m_cancelTimer->isActive())
        m_cancelTimer->start(m_timing.cancelTimeoutMs);
}

// Called only once IsFinished is true, so the join waits at most for the worker to send its
// notice. QDialog::done then ends exec in DoModal.
void CUieProgressDlg::Finish() {
    m_pollTimer->stop();
    m_closeTimer->stop();
    m_cancelTimer->stop();
    if (m_worker.joinable())
        m_worker.join();
    m_state = State::Ended;
    QDialog::done(QDialog::Rejected);
}

// Ends the dialog without waiting for a job that ignores Cancel. GiveUp decides the race with
// Execute: on true, the caller reads kProgressCancelled even if Run succeeds later.
void CUieProgressDlg::GiveUpWorker() {
    m_pollTimer->stop();
    m_closeTimer->stop();
    m_cancelTimer->stop();
    if (m_worker.joinable()) {
        if (m_job->GiveUp()) {
            m_gaveUp = true;
            // Must come before the handover, since the worker may finish at any time and the
            // dialog may be gone by then.
            m_endNotice->Cut();
            AbandonedWorkers::Instance().Add(std::move(m_worker), m_job);
        } else {
            // The worker set its outcome just now and is returning.
            m_worker.join();
        }
    }
    m_state = State::Ended;
    QDialog::done(QDialog::Rejected);
}
