/*
 * Runs a capture whose samples are drawn while they arrive. Start checks the slots, opens the
 * drives, writes the parameters, starts the drives and then the library's acquisition, each step
 * only after the one before succeeded. From then on the acquisition thread fills the session's
 * areas, and OnPoll compares the area's count with m_shownCount to draw what is new. A capture
 * ends through Stop, through an end the library reports, or through a failed digital split; all
 * three stop the poll and close the drives.
 */
#include "RealTimeCapture.h"

#include "CaptureDriveStep.h"
#include "CaptureTexts.h"
#include "DriveCommand.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "OldestSamplesDropped.h"
#include "PlotCtrl.h"
#include "RtmCaptureHost.h"
#include "ScopeStyleSettings.h"
#include "TraceConfigFile.h"

#include <QAbstractButton>
#include <QScrollBar>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr unsigned kMsgFolderMissingAgain = 14172;
constexpr unsigned kMsgStopFailed = 14174;
constexpr unsigned kMsgFirstAcquisitionError = 46028; // codes 100..104
constexpr unsigned kRealTimeFileName = 14921;

constexpr std::uint16_t kEndedMask = 0xE000; // the acquisition thread has ended
constexpr int kRealTimeWaitArg = 100;
// A drive at 1 ms sends 50-sample blocks every 50 ms: a poll of the same
// period beats with them and finds some ticks empty and others two blocks
// deep. A fifth of that puts each block on screen within one frame; a poll
// that finds nothing new returns after three atomic loads.
constexpr int kPollPeriodMs = 10;

} // namespace

CRealTimeCapture::CRealTimeCapture(CRtmCaptureHost& host, const SRtmCaptureControls& controls,
                                   CCaptureDriveStep& drive, QObject* parent)
    : CCaptureRoad(host, controls, drive, kPollPeriodMs, parent) {}

// The checks run before any drive is opened, and PrepareRecords before OpenDrives, because the
// parameter record must be complete when WriteParameters saves it. With `paramsOnly` the drives
// are closed again after the write and are never told to start, yet the result is 1.
int CRealTimeCapture::Start(bool paramsOnly) {
    if (!m_host.ConfirmCaptureDriveUse() || !m_drive.ReadFolder(kMsgFolderMissing))
        return 0;
    m_c.start->setEnabled(false);
    m_host.ResetCaptureMeasurement();
    // Samples of an earlier capture are still in the area, so their picture is cleared before the
    // new one begins.
    if (wavetap::LoadCount(m_session.area) > 0) {
        CUiePlotCtrl& plot = m_host.CapturePlot();
        plot.SetTriggerPosition(-1);
        plot.Redraw(0);
        plot.ClearTrace(0);
    }
    if (!CheckSlots() || !m_drive.Check(true))
        return 0;
    m_priming = false;
    PrepareRecords();
    if (!m_drive.ReadFolder(kMsgFolderMissingAgain) || !OpenDrives() || !WriteParameters())
        return 0;
    if (paramsOnly)
        return EndAfterParameters();
    if (!StartDrives() || !StartAcquisition())
        return 0;
    ShowRunning();
    return 1;
}

bool CRealTimeCapture::CheckSlots() {
    // The counts are checked first because the loop below indexes ConnectionNo up to their sum.
    if (RefuseBadCounts())
        return false;
    const int slotCount = ConfiguredSlots();
    for (int slot = 0; slot < slotCount; ++slot) {
        const int entry = m_session.config.ConnectionNo[static_cast<std::size_t>(slot)];
        if (entry < 1) {
            ShowNoEntry(slot);
            return false;
        }
        // A broadcast entry would start every drive of the line.
        if (StationOfEntry(entry) > 255) {
            ShowBroadcastEntry();
            return false;
        }
    }
    return true;
}

bool CRealTimeCapture::OpenDrives() {
    StopPolling();
    m_c.settings->setEnabled(true);
    // Closing joins an acquisition thread that may still run. It has to be gone before the command
    // block is filled again below, since that thread writes the same block.
    m_drive.Close();
    if (!m_drive.OpenLine())
        return false;
    setWaveInfForPrintFileName(CCaptureDriveStep::kRealTimeKind,
                               platform::resString(kRealTimeFileName).toUtf8().constData());
    setMonitorKind(static_cast<std::int16_t>(m_host.CurrentCaptureTab()));
    m_drive.PrepareSourceInfo();
    m_drive.DescribeCapture(CCaptureDriveStep::kRealTimeKind);
    STrgCommand& block = m_drive.Block();
    block.BufferBytes = ReadBufferBytes();
    block.Full = 0;
    std::copy(m_session.config.ChannelKind.begin(), m_session.config.ChannelKind.end(), block.ChannelKind);
    return true;
}

bool CRealTimeCapture::WriteParameters() {
    // The drives are stopped before they get new parameters. The result is ignored; request 1
    // below decides whether the step succeeded.
    static_cast<void>(m_drive.CommandAll(0));
    SaveTraceConfigFile(m_drive.Folder(), m_session.config, [](unsigned id) { ShowInfoMessage(id); });
    WriteLtrsTriggInf(1, m_drive.Folder(), &m_session.param, m_session.config.TriggerEdge.data());
    if (m_drive.CommandAll(1))
        return true;
    ShowInfoMessage(kMsgParamsNotWritten);
    return false;
}

bool CRealTimeCapture::StartDrives() {
    if (m_drive.CommandAll(3))
        return true;
    ShowInfoMessage(kMsgStartFailed);
    // The drives before the failing one trace already.
    static_cast<void>(m_drive.CommandAll(4));
    m_drive.Close();
    return false;
}

bool CRealTimeCapture::StartAcquisition() {
    // The button was disabled for the length of the start; it is needed again now, as it also
    // stops the capture.
    m_c.start->setEnabled(true);
    SetStatus(kStatusCapturing);
    BeginCapture("R1");
    // The plot must drop its pointers before TrgRealTimeTrace is handed the areas, or it could
    // draw from buffers the library has replaced.
    UnbindPlotBuffers();
    const bool digital = m_session.config.DigitalCount >= 1;
    const bool anyChannel = ConfiguredSlots() > 0;
    // BeginCapture has just set the span from the time division, so this must be read after it.
    const auto span = static_cast<std::int16_t>(m_drive.SpanMs());
    // The library reports success with a nonzero result here. Without digital channels it gets
    // null for both digital areas, and the split is skipped.
    const int started = RunDriveCommand([this, digital, anyChannel, span] {
        const int result = TrgRealTimeTrace(
            &m_drive.Block(), -1, 0, &m_session.area, digital ? &m_session.digitalLow : nullptr,
            digital ? &m_session.digitalHigh : nullptr, m_block.data(), kRealTimeWaitArg, 0, 0,
            m_array.data(), m_int, anyChannel ? 2 : 0, span);
        // The first split makes the 16 bit arrays of the area's capacity
        // (16 MB for the shipped area): here, not in the first poll, where it
        // held the GUI thread for tens of milliseconds. A failure shows in
        // the poll's own split.
        if (result != 0 && digital)
            static_cast<void>(SplitDigitalWords());
        return result;
    });
    if (started != 0)
        return true;
    // The code is fetched before the stop requests below, so they cannot change which error is
    // shown. Codes 100 to 104 have pack texts of their own: 102 gives 46028 + 2 = 46030; other
    // codes use the library's text.
    const int code = getErrStatus();
    if (code >= 100 && code <= 104)
        ShowInfoMessage(kMsgFirstAcquisitionError + static_cast<unsigned>(code - 100));
    else
        ShowInfoMessageText(TraceErrorString(code));
    // StartDrives has already set the drives tracing, so they are stopped before the line is
    // closed.
    static_cast<void>(m_drive.CommandAll(4));
    m_drive.Close();
    m_session.state = kTraceIdle;
    SetStatus(kStatusReady);
    return false;
}

void CRealTimeCapture::ShowRunning() {
    // UnbindPlotBuffers cleared this pointer, so it is fetched again now that the acquisition has
    // started. The plot itself stays unbound until the first samples arrive, which m_priming marks
    // for DrawNewSamples.
    m_session.bankBuffCache = getBankBuff();
    m_priming = true;
    for (QScrollBar* bar : {m_c.timeBar, m_c.cursorBar}) {
        bar->setRange(0, 1);
        bar->setValue(1);
    }
    m_c.levelBar->setValue(0);
    StartPolling();
    m_host.SetCaptureUnsaved(true);
    ShowCaptureRunning(true);
}

int CRealTimeCapture::Stop() {
    StopPolling();
    m_c.settings->setEnabled(true);
    m_session.state = kTraceStopping;
    // A failed stop request is only reported; the drives are closed and the capture is finished
    // all the same.
    if (!m_drive.CommandAll(4))
        ShowInfoMessage(kMsgStopFailed);
    // Closing joins the acquisition thread: the area's count is ours after it.
    m_drive.Close();
    SetStatus(kStatusReady);
    // The samples that were never drawn are dropped; a stop right after a
    // ring shift (nothing drawn yet) keeps them all.
    if (m_shownCount > 0 && m_shownCount < wavetap::LoadCount(m_session.area))
        m_session.area.Count = m_shownCount;
    // Taken after the trimming above, so for a capture without digital channels the header's count
    // matches what was drawn.
    FinishCaptureHeader(CapturedCount());
    m_drive.PublishPrintDescription(CCaptureDriveStep::kRealTimeKind);
    m_session.state = kTraceIdle;
    m_host.ShowWholeCapture();
    ShowCaptureRunning(false);
    return 1;
}

void CRealTimeCapture::OnPoll() {
    if (m_session.config.CaptureMode != kCaptureRealTime || !m_drive.IsOpen())
        return;
    std::int16_t channel = 0;
    std::int16_t position = 0;
    const std::uint16_t flags = getTrgStatus(&channel, &position);
    // While the ring is being shifted the samples are on the move, so nothing is read on this
    // tick. Setting the shown count to 0 makes the whole content count as new afterwards.
    if ((flags & WAVETAP_FLAG_SHIFTING) != 0) {
        m_shownCount = 0;
        return;
    }
    const bool shifted = (flags & WAVETAP_FLAG_SHIFTED) != 0;
    // The count can be lower after a shift than before it. Had 1000 samples been shown and 600
    // remained, the comparison below would take them for old without this reset.
    if (shifted)
        m_shownCount = 0;
    const auto status = static_cast<std::uint16_t>(getStatus());
    if ((status & kEndedMask) != 0) {
        EndReportedCapture(status);
        return;
    }
    const int count = wavetap::LoadCount(m_session.area);
    // With 100 shown and 150 in the area the poll goes on; at 150 and 150 it ends here.
    if (count <= m_shownCount)
        return;
    m_shownCount = count;
    // The split comes before drawing because DrawNewSamples takes its sample number from the low
    // digital area.
    if (m_session.config.DigitalCount >= 1 && !SplitDigitalWords()) {
        EndOnSplitFailure();
        return;
    }
    DrawNewSamples(count, shifted);
}

bool CRealTimeCapture::SplitDigitalWords() {
    return TrgDigitalMemSeparation(&m_session.area, kDigitalWordChannel, &m_session.digitalLow,
                                   &m_session.digitalHigh) != 0;
}

// The drives are closed before CapturedCount is read, since closing joins the thread that fills
// the areas. The messages are held back until the window is in its idle state again.
void CRealTimeCapture::EndReportedCapture(std::uint16_t status) {
    StopPolling();
    m_c.settings->setEnabled(true);
    if ((status & WAVETAP_STATUS_DRIVE_ERROR) != 0) {
        Tell(kMsgDriveEndedCapture);
    } else if (m_session.state != kTraceIdle) {
        const bool noReply = (status & WAVETAP_STATUS_NO_REPLY) != 0;
        const bool refused = (status & WAVETAP_STATUS_REFUSED) != 0;
        // Both bits set mean the library's own error code is used; no reply alone gives 2, and any
        // other end gives 3. A drive error has been dealt with above and never gets here.
        const int code = noReply && refused ? getErrStatus() : noReply ? 2 : 3;
        Tell(TraceErrorString(code));
        Tell(kMsgCaptureEnded);
        if (!m_drive.CommandAll(0))
            Tell(kMsgEndStopFailed);
    }
    m_session.state = kTraceIdle;
    SetStatus(kStatusReady);
    m_drive.Close();
    FinishCaptureHeader(CapturedCount());
    m_host.ShowWholeCapture();
    ShowCaptureRunning(false);
    TellAll();
}

void CRealTimeCapture::EndOnSplitFailure() {
    StopPolling();
    ShowInfoMessage(kMsgDigitalSplitFailed);
    m_session.state = kTraceIdle;
    SetStatus(kStatusReady);
    m_drive.Close();
    ShowCaptureRunning(false);
}

// Draws in one of three ways: the first samples bind the buffers and redraw everything, a shifted
// ring binds them again, and otherwise the plot just follows its end. A graph change that was
// waiting is applied after any of them.
void CRealTimeCapture::DrawNewSamples(int count, bool shifted) {
    CUiePlotCtrl& plot = m_host.CapturePlot();
    const int shown = m_session.config.DigitalCount >= 1 ? wavetap::LoadCount(m_session.digitalLow) : count;
    if (shown > 0) {
        // Samples count from 0, so with 50 samples and a period of 2 the cursor goes to 2 * 49 =
        // 98.
        plot.SetTimeCursorA(plot.GetSamplingPeriod() * (shown - 1));
        m_host.ShowCaptureSample(shown - 1);
    }
    plot.SetSampleCount(count);
    if (m_priming) {
        m_priming = false;
        plot.ClearTrace(0);
        m_host.BindCapturePlot(false);
        plot.Redraw(0);
        // Shown a second time because the plot had no buffers at the first call above.
        if (shown > 0)
            m_host.ShowCaptureSample(shown - 1);
    } else if (shifted) {
        m_c.status->setText(OldestSamplesDroppedText());
        m_host.BindCapturePlot(false);
        ResetOffRingBuffSts();
    } else {
        plot.ShowEnd();
        plot.ScrollTo(0, 1);
    }
    m_host.ApplyPendingGraphChange();
}
