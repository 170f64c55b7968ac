// The script page online: the poll of the drive's script status, printed
// text, error record, monitor values and scan cycle on the shared poll
// cycle, paced by the page's 10 ms tick and evaluated once per result.
#include "ScriptEditDlg.h"

#include "Cp936Codec.h"
#include "PollCycle.h"
#include "ResultLineRewrite.h"
#include "ScriptDrivePoll.h"
#include "ScriptMonitorPoll.h"
#include "ui_D554.h"

#include <QToolButton>

namespace {
// The lamp is lit for 15 ticks and dark for 15; a poll starts at tick 15 of
// each 20-tick cycle.
constexpr int kBlinkLitTicks = 15;
constexpr int kBlinkCycleTicks = 30;
constexpr int kPollStartTick = 15;
constexpr int kPollCycleTicks = 20;
// The sixth failed poll in a row puts the page offline.
constexpr int kFailuresTolerated = 5;
constexpr unsigned kOfflineMessage = 29001;
// The run state and state code of a running script.
constexpr int kRunning = 1;
constexpr int kStateRunning = 2;
} // namespace

void CScriptEditDlg::CreatePollCycle() {
    m_pollCycle = new CUiePollCycle(
        [this]() -> CUiePollCycle::Work {
            // Only the page's tick asks for a poll; the cycle's own timer
            // finds nothing to do.
            if (!m_pollWanted || !m_online || m_pollHeld)
                return {};
            m_pollWanted = false;
            SScriptPollInput input;
            input.station = static_cast<std::uint8_t>(ScriptStation());
            input.scanCycleShown = m_scanCycleShown;
            if (m_pollMonitor && m_pollMonitor->IsWatching()) {
                input.monitorWatching = true;
                input.watches = m_pollMonitor->WatchedEntries();
            }
            return [this, input](const std::atomic<bool>& stop) -> CUiePollCycle::Apply {
                auto poll = std::make_shared<SScriptPollResult>(PollScriptDrive(input, stop));
                return [this, poll] { EvaluatePoll(*poll); };
            };
        },
        this);
    // The page's tick asks for each poll; the cycle's own timer only idles.
    m_pollCycle->SetPeriod(60 * 60 * 1000);
}

void CScriptEditDlg::OnOnline() {
    SetOnline(!m_online);
}

void CScriptEditDlg::SetOnline(bool online) {
    if (online == m_online)
        return;
    if (online) {
        m_online = true;
        // A new online session knows nothing of the drive yet: an error it
        // still holds is written, and its line selected, once more.
        m_lastStateCode = 0;
        m_lastErrorWritten.clear();
        if (QToolButton* button = Button(kOnline))
            button->setIcon(QIcon(ScriptPageBitmap(kScriptOnlineBitmap)));
        ShowOnlineLamp(true);
        return;
    }
    // A poll under way finishes; its result is dropped, the page being offline.
    ResetStatusLamps();
    if (m_pollMonitor && m_pollMonitor->IsWatching())
        m_pollMonitor->ShowMonitoringOff();
}

void CScriptEditDlg::SetPollMonitor(IScriptPollMonitor* monitor) {
    m_pollMonitor = monitor;
}

void CScriptEditDlg::ShowOnlineLamp(bool lit) {
    m_onlineLampLit = lit;
    m_ui->c3065->setPixmap(ScriptPageBitmap(lit ? kScriptLampLit : kScriptLampDark));
}

void CScriptEditDlg::OnPollTick() {
    if (!m_online || m_downloadBusy || m_uploadBusy)
        return;
    ++m_blinkCounter;
    ++m_pollCounter;
    if (m_blinkCounter >= kBlinkCycleTicks)
        m_blinkCounter = 0; // the lamp keeps its picture on this tick
    else if ((m_blinkCounter < kBlinkLitTicks) != m_onlineLampLit)
        ShowOnlineLamp(m_blinkCounter < kBlinkLitTicks);
    if (m_pollCounter == kPollStartTick)
        StartPollThread();
    if (m_pollCounter >= kPollCycleTicks)
        m_pollCounter = 0;
}

void CScriptEditDlg::StartPollThread() {
    // A poll still under way skips this cycle; none queues behind it.
    if (m_pollHeld || m_pollCycle->IsBusy())
        return;
    m_pollWanted = true;
    m_pollCycle->PollNow();
    m_pollWanted = false;
}

bool CScriptEditDlg::IsPollBusy() const {
    return m_pollCycle && m_pollCycle->IsBusy();
}

void CScriptEditDlg::StopPollThread() {
    // The timer goes on (the title marker needs it); a poll under way is
    // asked to stop at its next check, and the page shows itself offline.
    if (m_pollCycle)
        m_pollCycle->CancelRunning();
    SetOnline(false);
}

bool CScriptEditDlg::CanClosePoll(std::function<void()> closeAgain) {
    m_pollHeld = true;
    if (!m_pollCycle || m_pollCycle->CanClose(std::move(closeAgain)))
        return true;
    return false;
}

void CScriptEditDlg::ReleasePollHold() {
    m_pollHeld = false;
}

void CScriptEditDlg::EvaluatePoll(const SScriptPollResult& poll) {
    // The drive hands its printed text over once, so it is written even
    // when the rest of a result that arrives after the page went offline
    // is dropped.
    for (const QByteArray& text : poll.printed)
        AppendDriveText(text);
    if (!m_online)
        return;
    if (poll.result != 0) {
        if (++m_pollFailures > kFailuresTolerated) {
            m_pollFailures = 0;
            m_online = false;
            ShowOnlineLamp(false);
            if (QToolButton* button = Button(kOnline))
                button->setIcon(QIcon(ScriptPageBitmap(kScriptOfflineBitmap)));
            AppendMessageLine(kOfflineMessage);
            if (m_pollMonitor && m_pollMonitor->IsWatching())
                m_pollMonitor->ShowMonitoringOff();
        }
    } else {
        m_pollFailures = 0;
        if (poll.monitorRead && m_pollMonitor && m_pollMonitor->IsWatching())
            m_pollMonitor->ShowMonitorValues(poll.monitor);
        if (m_scanCycleShown && poll.scanCycle)
            m_ui->c3093->setText(QString::asprintf("%d", *poll.scanCycle));
    }
    ShowScriptStatus(poll);
}

void CScriptEditDlg::ShowScriptStatus(const SScriptPollResult& poll) {
    if (!poll.status)
        return;
    const int stateCode = poll.status->stateCode;
    const bool running = poll.status->runState == kRunning && stateCode == kStateRunning;
    m_ui->c3066->setPixmap(ScriptPageBitmap(running ? kScriptLampLit : kScriptLampDark));
    m_ui->c3067->setPixmap(ScriptPageBitmap(
        !running && stateCode >= kScriptErrorStateCode ? kScriptLampError : kScriptLampNoError));
    // The error is written, and its line selected, once: when the script
    // has newly stopped on an error or the record read now says another
    // thing. The error lamp keeps showing it meanwhile.
    const bool newError = m_lastStateCode <= kScriptErrorStateCode;
    if (stateCode > kScriptErrorStateCode && poll.error) {
        const QByteArray text(poll.error->text);
        if (newError || text != m_lastErrorWritten) {
            m_lastErrorWritten = text;
            AppendResultLine(platform::DecodeCp936Lenient(text));
        }
    }
    // A record not yet read leaves the error still to be written.
    if (stateCode <= kScriptErrorStateCode || poll.error)
        m_lastStateCode = stateCode;
}
