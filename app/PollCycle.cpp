#include "PollCycle.h"
#include "DriveCommand.h"

#include "Link.h"
#include "WaitCursor.h"

#include <QTimer>

#include <algorithm>
#include <utility>

CUiePollCycle::CUiePollCycle(Prepare prepare, QObject* parent)
    : QObject(parent), m_prepare(std::move(prepare)) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the period is a lower bound.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &CUiePollCycle::OnTick);
}

CUiePollCycle::~CUiePollCycle() {
    Stop();
}

void CUiePollCycle::SetPeriod(int ms) {
    m_period = std::max(ms, 0);
}

bool CUiePollCycle::IsActive() const {
    return m_active;
}

void CUiePollCycle::Start(int firstDelayMs) {
    m_active = true;
    // A worker under way re-arms the timer when its end arrives.
    if (!IsBusy()) {
        m_stop = false;
        m_timer->start(std::max(firstDelayMs, 0));
    }
}

void CUiePollCycle::PollNow() {
    m_active = true;
    if (IsBusy())
        return;
    m_timer->stop();
    OnTick();
}

void CUiePollCycle::OnTick() {
    if (IsBusy())
        return;
    if (m_closeAgain) {
        CloseWhenNoCommand();
        return;
    }
    if (!m_active)
        return;
    // A window's own drive command has the bus until its result is back;
    // this poll waits for the next period.
    if (IsDriveCommandRunning()) {
        m_timer->start(m_period);
        return;
    }
    Work work = m_prepare ? m_prepare() : Work();
    if (!work) {
        m_timer->start(m_period);
        return;
    }
    m_stop = false;
    const quint64 run = ++m_run;
    m_worker = std::thread([this, work = std::move(work), run] {
        // The exchanges of this worker are the window's own: they never make
        // the window's own station switch refuse.
        drivecall::SetThreadExchangeOwner(this);
        Apply apply = work(m_stop);
        drivecall::SetThreadExchangeOwner(nullptr);
        // Dropped with the cycle when it is destroyed first; Stop joins
        // before that can happen.
        QMetaObject::invokeMethod(
            this, [this, run, apply = std::move(apply)] { OnWorkerEnd(run, apply); }, Qt::QueuedConnection);
    });
}

void CUiePollCycle::OnWorkerEnd(quint64 run, const Apply& apply) {
    if (run != m_run)
        return; // Stop joined this worker and dropped its result
    JoinWorker();
    if (m_closeAgain) {
        // The window asked to close while the worker ran: it closes now,
        // without the result the stopped worker may have cut short.
        m_stop = false;
        CloseWhenNoCommand();
        return;
    }
    if (apply)
        apply();
    // The period runs from the end of this poll; an Apply may have stopped
    // the cycle.
    if (m_active && !IsBusy())
        m_timer->start(m_period);
    emit PollApplied();
}

void CUiePollCycle::JoinWorker() {
    if (m_worker.joinable())
        m_worker.join();
}

void CUiePollCycle::Stop() {
    m_active = false;
    m_timer->stop();
    m_stop = true;
    JoinWorker();
    ++m_run;
    m_closeAgain = nullptr;
    m_closeWait.reset();
}

void CUiePollCycle::CancelRunning() {
    if (IsBusy())
        m_stop = true;
}

void CUiePollCycle::CloseWhenNoCommand() {
    // A drive command under way still uses the window; it closes at the first
    // tick after the command's result is back.
    if (IsDriveCommandRunning()) {
        m_timer->start(m_period);
        return;
    }
    std::function<void()> closeAgain = std::move(m_closeAgain);
    m_closeAgain = nullptr;
    m_closeWait.reset();
    if (m_active)
        m_timer->start(m_period);
    closeAgain(); // may destroy this object
}

bool CUiePollCycle::CanClose(std::function<void()> closeAgain) {
    const bool commandRunning = IsDriveCommandRunning();
    if (!IsBusy() && !commandRunning)
        return true;
    m_closeAgain = std::move(closeAgain);
    if (!m_closeWait)
        m_closeWait = std::make_unique<CUieWaitCursor>();
    if (IsBusy())
        m_stop = true;
    else if (!m_timer->isActive())
        m_timer->start(m_period);
    return false;
}
