#include "ConnectionCheck.h"

#include "AppHost.h"
#include "CheckedFormat.h"
#include "Cindral.h"
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "ConnectionCheckHost.h"
#include "DocTemplate.h"
#include "DriveCommand.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "WaitCursor.h"

#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
constexpr unsigned kStateTextIds[] = {14420, 14421, 14422, 14423};
constexpr unsigned kOtherStateTextId = 14424;
constexpr unsigned kPaneFormatId = 14425; // "No.%d: "
constexpr unsigned kAlarmPaneFormatId = 14452;
constexpr unsigned kOfferMonitorId = 14413;
constexpr unsigned kMonitorOpenAlarmId = 10817;
constexpr unsigned kCheckOffId = 11800;
constexpr unsigned kAppTitleId = 57344;

QString formatEntry(unsigned id, int entry) {
    return platform::checkedFormat(platform::resString(id), {platform::FormatArg::integer(entry)});
}
} // namespace

COncConnectionCheckManager::COncConnectionCheckManager() {
    // A period under 10 ms would poll the bus faster than any drive can answer
    // and starve the other windows' requests, so the check runs at 10 ms at least.
    m_interval = std::max(ReadMainIniInt("Connect", "C_CheckInterval", 1000), kMinimumInterval);
    m_enabled = ReadMainIniInt("Connect", "ConnectionCheck", 0) != 0 ? 1 : 0;
}

void COncConnectionCheckManager::SetEnabled(int enabled, bool notify) {
    const bool wasOn = m_enabled != 0;
    m_enabled = enabled != 0 ? 1 : 0;
    WriteMainIniInt("Connect", "ConnectionCheck", m_enabled);
    if (wasOn && !m_enabled && notify) {
        platform::MessageBoxRequest request;
        request.text = platform::resString(kCheckOffId);
        request.caption = platform::resString(kAppTitleId);
        request.icon = QMessageBox::Warning;
        platform::showMessageBox(nullptr, request);
    }
}

int COncConnectionCheckManager::Check(int station, std::uint8_t* state) const {
    if (!m_enabled)
        return 1;
    std::uint8_t byte = 0;
    if (checkStation(station, &byte) != 0)
        return -1;
    if (state)
        *state = byte;
    return 0;
}

CConnectionCheck::CConnectionCheck(CConnectionCheckHost& frame)
    : QObject(frame.CheckWindow()), m_frame(frame) {
    m_checkTimer = new QTimer(this);
    m_checkTimer->setSingleShot(true);
    connect(m_checkTimer, &QTimer::timeout, this, &CConnectionCheck::OnCheckTimer);
    m_checkTimer->start(m_settings.GetInterval());
    m_blinkTimer = new QTimer(this);
    connect(m_blinkTimer, &QTimer::timeout, this, &CConnectionCheck::OnBlinkTimer);
    m_blinkTimer->start(kBlinkMs);
}

CConnectionCheck::~CConnectionCheck() {
    Stop();
}

void CConnectionCheck::Stop() {
    m_checkTimer->stop();
    m_blinkTimer->stop();
    JoinWorker();
}

void CConnectionCheck::JoinWorker() {
    if (m_worker.joinable())
        m_worker.join();
}

void CConnectionCheck::OnCheckTimer() {
    // A window's drive command has the bus to itself while it runs.
    if (!m_workerRunning && m_frame.IsConnectionCheckAllowed() && !m_frame.IsTrialRunDocOpen() &&
        !IsDriveCommandRunning()) {
        JoinWorker();
        m_workerRunning = true;
        const int start = m_nextIndex;
        m_worker = std::thread([this, start] {
            const Result result = CheckNextConnection(start);
            QMetaObject::invokeMethod(
                this, [this, result] { TakeResult(result); }, Qt::QueuedConnection);
        });
    } else if (!m_workerRunning) {
        // No check this time: the next tick comes after the interval all the same.
        m_checkTimer->start(m_settings.GetInterval());
    }
    m_frame.UpdateConnectionPane();
}

// Worker thread: reads the connection list and asks the next entry in use.
CConnectionCheck::Result CConnectionCheck::CheckNextConnection(int startIndex) {
    Result result;
    result.nextIndex = startIndex;
    CConnectedSetData list;
    if (list.readData() != 0)
        return result; // the states and the next entry stay as they are
    result.nextIndex = 0;
    for (int i = startIndex; i < kEntries; ++i) {
        stConnectedSet record{};
        if (list.getInformation(i + 1, &record) != 0)
            continue;
        if (record.inUse == 1 && record.station > 0) {
            result.found = true;
            result.entry = i;
            result.station = record.station;
            result.nextIndex = i + 1 == kEntries ? 0 : i + 1;
            break;
        }
        result.emptyEntries[static_cast<std::size_t>(i)] = true;
    }
    if (!result.found)
        return result;
    // The transaction boundary: a transfer that asked for the line while this
    // run read the list has it to itself once this run has handed back; the
    // entry is asked on a later run.
    if (!m_frame.IsConnectionCheckAllowed()) {
        result.found = false;
        result.nextIndex = startIndex;
        return result;
    }
    const int outcome = m_settings.Check(result.station, &result.stateByte);
    if (outcome == 0)
        result.state = (result.stateByte & 0x80) ? 3 : 2;
    else if (outcome == 1)
        result.state = 0;
    else
        result.state = 1;
    return result;
}

void CConnectionCheck::TakeResult(const Result& result) {
    JoinWorker();
    m_workerRunning = false;
    m_visitedNow.fill(false);
    for (int i = 0; i < kEntries; ++i)
        if (result.emptyEntries[static_cast<std::size_t>(i)])
            m_state[static_cast<std::size_t>(i)] = 0;
    m_nextIndex = result.nextIndex;
    if (result.found) {
        const auto i = static_cast<std::size_t>(result.entry);
        m_currentEntry = result.entry;
        m_currentStation = result.station;
        m_visitedNow[i] = true;
        m_state[i] = result.state;
        if (result.state == 2 || result.state == 3)
            m_resultByte[i] = result.stateByte;
    }
    // Checks never overlap: the period is the interval plus the check's time.
    m_checkTimer->start(m_settings.GetInterval());
    m_frame.UpdateConnectionPane();
    emit checked();
    // Whoever waits for the line gets it now; a waiter may run a modal
    // transfer, so the list is taken first.
    std::vector<IdleWaiter> waiters;
    waiters.swap(m_idleWaiters);
    for (IdleWaiter& waiter : waiters)
        if (waiter.context)
            waiter.then();
}

void CConnectionCheck::WhenIdle(QObject* context, std::function<void()> then) {
    if (!m_workerRunning) {
        then();
        return;
    }
    m_idleWaiters.push_back({context, std::move(then)});
}

QString CConnectionCheck::ConnectionPaneText() const {
    const int state = m_state[static_cast<std::size_t>(m_currentEntry)];
    const unsigned textId = state >= 0 && state <= 3 ? kStateTextIds[state] : kOtherStateTextId;
    return formatEntry(kPaneFormatId, m_currentEntry + 1) + platform::resString(textId);
}

void CConnectionCheck::OnBlinkTimer() {
    const auto i = static_cast<std::size_t>(m_currentEntry);
    if (m_state[i] == 2 || m_state[i] == 3) {
        m_alarm[i] = (m_resultByte[i] & 0x01) != 0;
        if (m_visitedNow[i] && !m_previousAlarm[i] && m_alarm[i]) {
            // A new alarm: offered once, until the alarm has cleared again.
            m_previousAlarm[i] = true;
            const CUieDocTemplate* monitor = AppHost().FindTemplate(
                [](const CUieDocTemplate& docTemplate) { return docTemplate.GetKind().showsDriveAlarms; });
            if (monitor) {
                platform::MessageBoxRequest request;
                request.caption = platform::resString(kAppTitleId);
                request.icon = QMessageBox::Warning;
                if (monitor->HasDocument()) {
                    request.text = formatEntry(kMonitorOpenAlarmId, m_currentEntry + 1);
                    platform::showMessageBox(m_frame.CheckWindow(), request);
                } else {
                    request.text = formatEntry(kOfferMonitorId, m_currentEntry + 1);
                    request.buttons = QMessageBox::Yes | QMessageBox::No;
                    if (platform::showMessageBox(m_frame.CheckWindow(), request) == QMessageBox::Yes)
                        m_frame.OnCommand(monitor->GetKind().openCommand);
                }
            }
        }
        const auto current = static_cast<std::size_t>(m_currentEntry);
        m_previousAlarm[current] = m_alarm[current];
    }
    QString text;
    int phase = 0;
    if (m_visitedNow[i] && m_alarm[i]) {
        m_blinkOn = !m_blinkOn;
        phase = m_blinkOn ? 1 : 2;
        if (m_blinkOn)
            text = formatEntry(kAlarmPaneFormatId, m_currentEntry + 1);
    }
    if (phase != m_alarmPaneState) {
        m_alarmPaneState = phase;
        m_frame.SetPaneText(1, text);
    }
}

void CConnectionCheck::Toggle() {
    const bool wasOn = m_settings.IsEnabled() != 0;
    m_settings.SetEnabled(wasOn ? 0 : 1, true);
    if (wasOn && m_workerRunning) {
        // The cursor goes back when the check under way has ended.
        auto wait = std::make_shared<CUieWaitCursor>();
        WhenIdle(this, [wait] {});
    }
}
