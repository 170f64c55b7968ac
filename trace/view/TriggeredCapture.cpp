/*
 * Runs a triggered capture on the drive of slot 1. Start checks the settings, opens the drive,
 * writes the parameters, arms it and leaves the read-out to a worker thread, while a poll timer
 * keeps the status text current. The capture finishes through the worker's queued OnResult or
 * through Stop; both join the worker and then call End, which binds the samples to the plot,
 * publishes the print data and closes the drive. m_generation ties a queued result to its capture,
 * so that a late one is dropped.
 */
#include "TriggeredCapture.h"

#include "CaptureDriveStep.h"
#include "CaptureTexts.h"
#include "DriveCommand.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "PlotCtrl.h"
#include "RtmCaptureHost.h"
#include "ScopeStyleSettings.h"
#include "TraceConfigFile.h"
#include "TraceDrives.h"
#include "TriggerSource.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTimer>

#include <initializer_list>

namespace {

constexpr unsigned kMsgTriggeredFolderMissing = 14144;
constexpr unsigned kMsgTriggeredStopFailed = 14146;
constexpr unsigned kMsgTraceError = 14149;
constexpr unsigned kMsgNoTriggeredCapture = 10836;
constexpr unsigned kTriggeredFileName = 14392;
constexpr unsigned kStatusWaitingForTrigger = 15496;
constexpr unsigned kStatusTriggerSeen = 15497;

// Either of the top two status bits marks an error; ReadOutSucceeded takes its details from the
// lower fourteen.
constexpr std::uint16_t kTriggeredErrorMask = 0xC000;
constexpr int kStoppedTraceCode = 6;
constexpr int kBroadcastStation = 256;

} // namespace

CTriggeredCapture::CTriggeredCapture(CRtmCaptureHost& host, const SRtmCaptureControls& controls,
                                     CCaptureDriveStep& drive, QObject* parent)
    : CCaptureRoad(host, controls, drive, kTimerPeriodMs, parent) {}

// Destroying a joinable std::thread terminates the program, and the worker uses this object's
// members, so it has to be joined here. The stop request goes out first to let the read-out
// return; its outcome is not reported.
CTriggeredCapture::~CTriggeredCapture() {
    if (!m_worker.joinable())
        return;
    ++m_generation;
    std::int16_t reply = 0;
    static_cast<void>(TrgTraceCtrl(m_drive.Net(), m_drive.Station(), 0, 0, &reply));
    m_worker.join();
}

void CTriggeredCapture::JoinEndedWorker() {
    // Idle means the end procedure ran, which joined the worker; a worker
    // left over would only be one that has returned already.
    if (m_worker.joinable()) {
        // Raising the count makes OnResult drop a result this worker has already queued.
        ++m_generation;
        m_worker.join();
    }
}

// Returns 1 once the read-out is running and 0 when a check or drive step fails. With paramsOnly
// nothing is armed, no worker starts, and EndAfterParameters supplies the result.
int CTriggeredCapture::Start(bool paramsOnly) {
    if (!m_host.ConfirmCaptureDriveUse() || !m_drive.ReadFolder(kMsgFolderMissing))
        return 0;
    if (!paramsOnly)
        m_c.start->setEnabled(false);
    int station = 0;
    if (!CheckStation(station) || !m_drive.Check(false))
        return 0;
    if (const int check = CheckTriggerSource(m_session.config, m_session.param); check != kTriggerSourceOk) {
        ShowInfoMessage(TriggerSourceMessage(check));
        return 0;
    }
    // The station, drive and trigger source checks come before this, so a capture they refuse does
    // not get as far as resetting the records and cursors.
    PrepareRecords();
    m_host.ResetCaptureMeasurement();
    if (!m_drive.ReadFolder(kMsgTriggeredFolderMissing))
        return 0;
    m_drive.Close();
    if (!IsTriggerAllowed(m_session.config.DriveType[0])) {
        ShowInfoMessage(kMsgNoTriggeredCapture);
        return 0;
    }
    if (!OpenDrive(station) || !WriteParameters())
        return 0;
    if (paramsOnly)
        return EndAfterParameters();
    if (!ArmDrive())
        return 0;
    StartReadOut();
    return 1;
}

bool CTriggeredCapture::CheckStation(int& station) {
    if (RefuseBadCounts())
        return false;
    // The capture reads slot 1's drive. Its station is settled before any
    // lock or request: none, or the broadcast station, is refused.
    const int entry = m_session.config.ConnectionNo[0];
    // Entries count from 1. An entry of 0 is not looked up but becomes station 0, refused just
    // like an entry without a station.
    station = entry >= 1 ? StationOfEntry(entry) : 0;
    if (station < 1) {
        ShowNoEntry(0);
        return false;
    }
    if (station > 255) {
        ShowBroadcastEntry();
        return false;
    }
    return true;
}

bool CTriggeredCapture::OpenDrive(int station) {
    if (!m_drive.OpenStation(station, ConfiguredSlots()))
        return false;
    m_drive.PrepareSourceInfo();
    // A trace still running on the drive is stopped before new parameters go out. The result is
    // not used, so a failed stop does not end the start.
    RunDriveCommand([this] { TraceStop(m_drive.Net(), m_drive.Station()); });
    return true;
}

bool CTriggeredCapture::WriteParameters() {
    SaveTraceConfigFile(m_drive.Folder(), m_session.config, [](unsigned id) { ShowInfoMessage(id); });
    WriteLtrsTriggInf(0, m_drive.Folder(), &m_session.param, m_session.config.TriggerEdge.data());
    // WriteTraceParameter reports success with a nonzero value, whereas TrgTraceCtrl in ArmDrive
    // reports it with 0. Both methods close the drive on failure, so Start can simply return.
    if (RunDriveCommand([this] {
            return WriteTraceParameter(m_drive.Net(), m_drive.Station(), 0, m_drive.Folder(),
                                       &m_session.param);
        }) != 0)
        return true;
    ShowInfoMessage(kMsgParamsNotWritten);
    m_drive.Close();
    return false;
}

bool CTriggeredCapture::ArmDrive() {
    // The third argument 1 starts the triggered trace; Stop and the destructor pass 0 to end it.
    if (RunDriveCommand([this] {
            std::int16_t reply = 0;
            return TrgTraceCtrl(m_drive.Net(), m_drive.Station(), 1, 0, &reply);
        }) == 0)
        return true;
    ShowInfoMessage(kMsgStartFailed);
    m_drive.Close();
    return false;
}

void CTriggeredCapture::StartReadOut() {
    setWaveInfForPrintFileName(CCaptureDriveStep::kTriggeredKind,
                               platform::resString(kTriggeredFileName).toUtf8().constData());
    SetStatus(kStatusWaitingForTrigger);
    BeginCapture("S1");
    m_drive.DescribeCapture(CCaptureDriveStep::kTriggeredKind);
    // The read-out replaces the area's buffers on the worker: the plot lets
    // go of them first and is bound again only after the worker's result.
    CUiePlotCtrl& plot = m_host.CapturePlot();
    plot.SetTriggerPosition(-1);
    UnbindPlotBuffers();
    plot.Redraw(0);
    // These values are read on the GUI thread and captured by value, so the worker does not read
    // m_generation or the configuration itself.
    const unsigned generation = ++m_generation;
    const bool digital = m_session.config.DigitalCount >= 1;
    const auto span = static_cast<std::int16_t>(m_drive.SpanMs());
    m_worker = std::thread([this, generation, digital, span] {
        const int result = TrgHistoricalTrace(&m_drive.Block(), 0, &m_session.area,
                                              digital ? &m_session.digitalLow : nullptr,
                                              digital ? &m_session.digitalHigh : nullptr, span);
        // Both fields are written before the result is posted and read after the join, so they
        // need no lock. The error status is fetched only when the read-out failed, which is result
        // 0.
        m_workerResult = result;
        m_workerCode = result == 0 ? getErrStatus() : 0;
        // The queued call runs OnResult in this object's thread. Called directly, it would make
        // the worker join itself.
        QMetaObject::invokeMethod(
            this, [this, generation] { OnResult(generation); }, Qt::QueuedConnection);
    });
    StartPolling();
    m_host.SetCaptureUnsaved(true);
    m_c.start->setEnabled(true);
    ShowCaptureRunning(true);
}

void CTriggeredCapture::OnPoll() {
    if (m_session.config.CaptureMode != kCaptureTriggered || m_session.state != kTraceRunning)
        return;
    // The triggered flag wins if both are set; with neither, the waiting text stays.
    const std::uint16_t flags = getTrgStatus(nullptr, nullptr);
    if ((flags & WAVETAP_FLAG_TRIGGERED) != 0)
        SetStatus(kStatusCapturing);
    else if ((flags & WAVETAP_FLAG_PENDING) != 0)
        SetStatus(kStatusTriggerSeen);
}

void CTriggeredCapture::OnResult(unsigned generation) {
    // A result posted for generation 3 is dropped once Stop has raised the count to 4, and so is
    // one whose worker is already joined.
    if (generation != m_generation || !m_worker.joinable())
        return;
    // A drive command under way keeps the GUI thread in its wait: take the
    // result once it is back.
    if (IsDriveCommandRunning()) {
        // The retry keeps its generation, so a Stop in the meantime makes it void.
        QTimer::singleShot(kTimerPeriodMs, this, [this, generation] { OnResult(generation); });
        return;
    }
    // The worker posts as its last step: this join is immediate.
    m_worker.join();
    End(false, m_workerResult, m_workerCode);
}

int CTriggeredCapture::Stop() {
    // Leaving the running state also keeps OnPoll from changing the status text.
    m_session.state = kTraceStopping;
    // Whatever the worker posts from now on belongs to a finished capture.
    ++m_generation;
    int stopped = 0;
    // The stop request has to precede the join, which could otherwise wait for a trigger that
    // never comes.
    RunDriveCommand([this, &stopped] {
        std::int16_t reply = 0;
        stopped = TrgTraceCtrl(m_drive.Net(), m_drive.Station(), 0, 0, &reply);
        // The read-out sees the stop at its next wait, or meets the stopped drive.
        if (m_worker.joinable())
            m_worker.join();
    });
    // A failed stop is reported, but End still runs.
    if (stopped != 0)
        Tell(kMsgTriggeredStopFailed);
    End(true, m_workerResult, m_workerCode);
    return 1;
}

// Common end of a user stop and of a worker result. A nonzero result means the read-out succeeded;
// code matters only when result is 0 and the user did not stop.
void CTriggeredCapture::End(bool userStop, int result, int code) {
    StopPolling();
    m_c.settings->setEnabled(true);
    if (userStop || result != 0) {
        // The order of the conditions counts: ReadOutSucceeded can send a stop and add a message,
        // so it is asked last. A user stop binds whatever samples have arrived.
        if (userStop || !m_drive.IsOpen() || ReadOutSucceeded())
            BindCapture();
    } else if (code == kStoppedTraceCode) {
        Tell(kMsgDriveEndedCapture);
    } else if (code != 0) {
        Tell(TraceErrorString(code));
        Tell(kMsgCaptureEnded);
    }
    if (wavetap::LoadCount(m_session.area) > 0)
        PublishPrintInfo();
    m_session.state = kTraceIdle;
    SetStatus(kStatusReady);
    // Stop has already sent its own request, so only a capture that ended by itself is stopped
    // here, while the drive is still open.
    if (m_drive.IsOpen() && !userStop && m_drive.StopStation() != 0)
        Tell(kMsgEndStopFailed);
    m_drive.Close();
    m_drive.PublishPrintDescription(CCaptureDriveStep::kRealTimeKind);
    m_c.start->setEnabled(true);
    ShowCaptureRunning(false);
    // Last, so that whatever it shows appears with the drive closed and the state idle.
    TellAll();
}

bool CTriggeredCapture::ReadOutSucceeded() {
    auto status = static_cast<std::uint16_t>(getStatus());
    if ((status & kTriggeredErrorMask) == 0)
        return true;
    // This stop goes to the broadcast station, not just to the capture's own drive.
    RunDriveCommand([this] { TraceStop(m_drive.Net(), kBroadcastStation); });
    // The rest is shown as two bytes, low one first: 0xC203 becomes 0x0203 and gives 3 and 2.
    status &= 0x3FFF;
    if (m_session.state != kTraceIdle)
        Tell(PackFormat(kMsgTraceError,
                        {TraceErrorString(3), QString::number(status & 0xFF), QString::number(status >> 8)}));
    return false;
}

void CTriggeredCapture::BindCapture() {
    const int count = wavetap::LoadCount(m_session.area);
    CUiePlotCtrl& plot = m_host.CapturePlot();
    // When no more samples are there than already shown, the split and the binding are skipped and
    // only the steps at the end run.
    if (count > m_shownCount || ConfiguredSlots() == 0) {
        m_shownCount = count;
        // The split comes before the binding. If it returns 0, the method leaves without binding
        // the plot or finishing the header.
        if (m_session.config.DigitalCount >= 1 &&
            TrgDigitalMemSeparation(&m_session.area, kDigitalWordChannel, &m_session.digitalLow,
                                    &m_session.digitalHigh) == 0) {
            Tell(kMsgDigitalSplitFailed);
            return;
        }
        std::int16_t channel = 0;
        std::int16_t position = 0;
        const std::uint16_t flags = getTrgStatus(&channel, &position);
        m_host.BindCapturePlot(true);
        if ((flags & WAVETAP_FLAG_TRIGGERED) != 0) {
            // Channels count from 1. Without a usable one the plot gets 0 and the header keeps its
            // TriggerChannelNo.
            const bool withChannel = (flags & WAVETAP_FLAG_NO_POSITION) == 0 && channel >= 1;
            plot.SetTriggerPosition(position);
            plot.SetTriggerChannel(withChannel ? channel : 0);
            m_session.header.TriggerSeen = 1;
            m_session.header.TriggerIndex = position;
            if (withChannel)
                m_session.header.TriggerChannelNo = channel;
            plot.Redraw(0);
        }
        if (count > 0) {
            for (QScrollBar* bar : {m_c.timeBar, m_c.cursorBar}) {
                bar->setEnabled(true);
                // The bars hold sample indices: 1000 samples give 0 to 999. An empty capture would
                // give an upper end of -1, so its time bar is disabled instead.
                bar->setRange(0, count - 1);
                bar->setValue(0);
            }
        } else {
            m_c.timeBar->setEnabled(false);
        }
        m_c.levelBar->setValue(0);
    }
    m_host.ShowCaptureSample(0);
    FinishCaptureHeader(CapturedCount());
    m_c.timeBar->setValue(0);
}

void CTriggeredCapture::PublishPrintInfo() {
    // The samples are not yet saved under a name, so the print block carries the same resource
    // text that StartReadOut set.
    setWaveInfForPrintFileName(CCaptureDriveStep::kTriggeredKind,
                               platform::resString(kTriggeredFileName).toUtf8().constData());
    m_drive.PublishPrintDescription(CCaptureDriveStep::kTriggeredKind);
}
