#include "ScriptOnlinePoll.h"

#include "Cp936Codec.h"
#include "PollCycle.h"
#include "ScriptDrivePoll.h"
#include "ScriptMonitorPoll.h"
#include "ScriptPageBitmaps.h"
#include "ScriptPollHost.h"

#include <QIcon>
#include <QLabel>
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

CScriptOnlinePoll::CScriptOnlinePoll(CScriptPollHost& host, const SScriptPollControls& controls,
                                     bool scanCycleShown, QObject& cycleParent)
    : m_host(host), m_controls(controls), m_scanCycleShown(scanCycleShown) {
    CreateCycle(cycleParent);
}

CScriptOnlinePoll::~CScriptOnlinePoll() {
    m_cycle->Stop();
}

void CScriptOnlinePoll::CreateCycle(QObject& parent) {
    m_cycle = new CUiePollCycle(
        [this]() -> CUiePollCycle::Work {
            // Only the page's tick asks for a poll; the cycle's own timer
            // finds nothing to do.
            if (!m_pollWanted || !m_online || m_pollHeld)
                return {};
            m_pollWanted = false;
            SScriptPollInput input;
            input.station = static_cast<std::uint8_t>(m_host.ScriptStation());
            input.scanCycleShown = m_scanCycleShown;
            if (m_monitor && m_monitor->IsWatching()) {
                input.monitorWatching = true;
                input.watches = m_monitor->WatchedEntries();
            }
            return [this, input](const std::atomic<bool>& stop) -> CUiePollCycle::Apply {
                auto poll = std::make_shared<SScriptPollResult>(PollScriptDrive(input, stop));
                return [this, poll] { Evaluate(*poll); };
            };
        },
        &parent);
    // The page's tick asks for each poll; the cycle's own timer only idles.
    m_cycle->SetPeriod(60 * 60 * 1000);
}

void CScriptOnlinePoll::ToggleOnline() {
    SetOnline(!m_online);
}

void CScriptOnlinePoll::SetOnline(bool online) {
    if (online == m_online)
        return;
    if (online) {
        m_online = true;
        // A new online session knows nothing of the drive yet: an error it
        // still holds is written, and its line selected, once more.
        m_lastStateCode = 0;
        m_lastErrorWritten.clear();
        ShowOnlineButton(true);
        ShowOnlineLamp(true);
        return;
    }
    // A poll under way finishes; its result is dropped, the page being offline.
    ResetStatusLamps();
    if (m_monitor && m_monitor->IsWatching())
        m_monitor->ShowMonitoringOff();
}

void CScriptOnlinePoll::ResetStatusLamps() {
    m_online = false;
    ShowOnlineLamp(false);
    m_controls.runLamp.setPixmap(ScriptPageBitmap(kScriptLampDark));
    m_controls.errorLamp.setPixmap(ScriptPageBitmap(kScriptLampNoError));
    ShowOnlineButton(false);
}

void CScriptOnlinePoll::SetMonitor(IScriptPollMonitor* monitor) {
    m_monitor = monitor;
}

void CScriptOnlinePoll::ShowOnlineLamp(bool lit) {
    m_onlineLampLit = lit;
    m_controls.onlineLamp.setPixmap(ScriptPageBitmap(lit ? kScriptLampLit : kScriptLampDark));
}

void CScriptOnlinePoll::ShowOnlineButton(bool online) {
    if (m_controls.onlineButton)
        m_controls.onlineButton->setIcon(
            QIcon(ScriptPageBitmap(online ? kScriptOnlineBitmap : kScriptOfflineBitmap)));
}

void CScriptOnlinePoll::OnTick() {
    if (!m_online || m_host.IsTransferBusy())
        return;
    ++m_blinkCounter;
    ++m_pollCounter;
    if (m_blinkCounter >= kBlinkCycleTicks)
        m_blinkCounter = 0; // the lamp keeps its picture on this tick
    else if ((m_blinkCounter < kBlinkLitTicks) != m_onlineLampLit)
        ShowOnlineLamp(m_blinkCounter < kBlinkLitTicks);
    if (m_pollCounter == kPollStartTick)
        StartPoll();
    if (m_pollCounter >= kPollCycleTicks)
        m_pollCounter = 0;
}

void CScriptOnlinePoll::StartPoll() {
    // A poll still under way skips this cycle; none queues behind it.
    if (m_pollHeld || m_cycle->IsBusy())
        return;
    m_pollWanted = true;
    m_cycle->PollNow();
    m_pollWanted = false;
}

bool CScriptOnlinePoll::IsBusy() const {
    return m_cycle->IsBusy();
}

void CScriptOnlinePoll::StopPollThread() {
    // The timer goes on (the title marker needs it); a poll under way is
    // asked to stop at its next check, and the page shows itself offline.
    m_cycle->CancelRunning();
    SetOnline(false);
}

bool CScriptOnlinePoll::CanClose(std::function<void()> closeAgain) {
    m_pollHeld = true;
    return m_cycle->CanClose(std::move(closeAgain));
}

void CScriptOnlinePoll::ReleaseHold() {
    m_pollHeld = false;
}

void CScriptOnlinePoll::Evaluate(const SScriptPollResult& poll) {
    // The drive hands its printed text over once, so it is written even
    // when the rest of a result that arrives after the page went offline
    // is dropped.
    for (const QByteArray& text : poll.printed)
        m_host.AppendDriveText(text);
    if (!m_online)
        return;
    if (poll.result != 0) {
        if (++m_pollFailures > kFailuresTolerated) {
            m_pollFailures = 0;
            m_online = false;
            ShowOnlineLamp(false);
            ShowOnlineButton(false);
            m_host.AppendMessageLine(kOfflineMessage);
            if (m_monitor && m_monitor->IsWatching())
                m_monitor->ShowMonitoringOff();
        }
    } else {
        m_pollFailures = 0;
        if (poll.monitorRead && m_monitor && m_monitor->IsWatching())
            m_monitor->ShowMonitorValues(poll.monitor);
        if (m_scanCycleShown && poll.scanCycle)
            m_controls.scanCycle.setText(QString::asprintf("%d", *poll.scanCycle));
    }
    ShowScriptStatus(poll);
}

void CScriptOnlinePoll::ShowScriptStatus(const SScriptPollResult& poll) {
    if (!poll.status)
        return;
    const int stateCode = poll.status->stateCode;
    const bool running = poll.status->runState == kRunning && stateCode == kStateRunning;
    m_controls.runLamp.setPixmap(ScriptPageBitmap(running ? kScriptLampLit : kScriptLampDark));
    m_controls.errorLamp.setPixmap(ScriptPageBitmap(
        !running && stateCode >= kScriptErrorStateCode ? kScriptLampError : kScriptLampNoError));
    // The error is written, and its line selected, once: when the script
    // has newly stopped on an error or the record read now says another
    // thing. The error lamp keeps showing it meanwhile.
    const bool newError = m_lastStateCode <= kScriptErrorStateCode;
    if (stateCode > kScriptErrorStateCode && poll.error) {
        const QByteArray text(poll.error->text);
        if (newError || text != m_lastErrorWritten) {
            m_lastErrorWritten = text;
            m_host.AppendResultLine(platform::DecodeCp936Lenient(text));
        }
    }
    // A record not yet read leaves the error still to be written.
    if (stateCode <= kScriptErrorStateCode || poll.error)
        m_lastStateCode = stateCode;
}
