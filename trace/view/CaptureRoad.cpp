/*
 * Carries the window's side of a capture for the roads built on it. One timer both blinks the mode
 * picture and calls the road's OnPoll, and the remaining helpers work on the host's session
 * record, which the road, the plot and the library share. The real-time road calls them in a fixed
 * order: refusals first, then PrepareRecords, BeginCapture and UnbindPlotBuffers before the
 * library gets the areas, and FinishCaptureHeader once the drives are closed. Messages gathered
 * with Tell stay in a list until TellAll shows them together.
 */
#include "CaptureRoad.h"

#include "CaptureDriveStep.h"
#include "CaptureTexts.h"
#include "ChannelComposition.h"
#include "ConnectedSetData.h"
#include "DriveCommand.h"
#include "InvSelect.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "PlotCtrl.h"
#include "RtmCaptureHost.h"
#include "TimeSpan.h"
#include "TraceSlotSources.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr unsigned kMsgBadCounts = 14920;
constexpr unsigned kMsgNoConnectionEntry = 32934;
constexpr unsigned kMsgBroadcastEntry = 10845;
constexpr unsigned kMsgParamsWritten = 14394;
constexpr unsigned kStopCaption = 65051;

} // namespace

// A road polling every 10 ms gets 50 / 10 = 5 polls per picture step. A period above 50 ms would
// divide to 0, so the result is held at 1 or more. The start button's caption is taken here,
// before ShowCaptureRunning can replace it with the stop caption.
CCaptureRoad::CCaptureRoad(CRtmCaptureHost& host, const SRtmCaptureControls& controls,
                           CCaptureDriveStep& drive, int pollPeriodMs, QObject* parent)
    : QObject(parent), m_host(host), m_session(host.CaptureSession()), m_c(controls), m_drive(drive),
      m_timer(new QTimer(this)), m_pollsPerStep(std::max(1, kTimerPeriodMs / pollPeriodMs)),
      m_startCaption(controls.start->text()) {
    m_timer->setInterval(pollPeriodMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // The picture is stepped ahead of the drive command test, so it keeps blinking while a
        // command holds back the poll.
        if (++m_pollsSinceStep >= m_pollsPerStep) {
            m_pollsSinceStep = 0;
            m_host.StepModePicture();
        }
        // A tick that falls into a running drive command is dropped, not queued; the next free
        // tick polls instead.
        if (!IsDriveCommandRunning())
            OnPoll();
    });
}

void CCaptureRoad::StartPolling() {
    m_pollsSinceStep = 0;
    m_timer->start();
}

void CCaptureRoad::StopPolling() {
    m_timer->stop();
}

bool CCaptureRoad::RefuseBadCounts() const {
    // Read as unsigned 16 bit, a negative count turns large: -1 becomes 65535 and fails the upper
    // limit. The sum is formed in int, so it cannot wrap back into range.
    const auto analog = static_cast<std::uint16_t>(m_session.config.AnalogCount);
    const auto digital = static_cast<std::uint16_t>(m_session.config.DigitalCount);
    if (analog + digital >= 1 && analog <= kTraceAnalogSlots && digital <= kTraceSlots)
        return false;
    ShowInfoMessage(kMsgBadCounts);
    return true;
}

void CCaptureRoad::ShowNoEntry(int slot) {
    ShowInfoMessageText(
        QStringLiteral("Ch %1 : %2").arg(slot + 1).arg(platform::resString(kMsgNoConnectionEntry)));
}

void CCaptureRoad::ShowBroadcastEntry() {
    ShowInfoMessage(kMsgBroadcastEntry);
}

// The table is read anew on every call, so the answer follows the stored table and not a copy kept
// from an earlier check.
int CCaptureRoad::StationOfEntry(int entry) {
    CConnectedSetData table;
    static_cast<void>(table.readData());
    return StationOfConnectionEntry(table, entry);
}

int CCaptureRoad::ConfiguredSlots() const {
    return static_cast<std::uint16_t>(m_session.config.AnalogCount) +
           static_cast<std::uint16_t>(m_session.config.DigitalCount);
}

void CCaptureRoad::PrepareRecords() {
    WriteChannelSources(m_session.config, m_host.CaptureCatalog(), m_session.param);
    SyncDigitalTrigger(m_session.config, m_session.param);
    ClearUnusedDigitalBits(m_session.config, m_session.param);
    // With nothing counted as shown, the first samples of the new capture are new to the poll,
    // whatever the last capture reached.
    m_shownCount = 0;
    m_host.ApplyCapturePlotDefaults();
}

void CCaptureRoad::SetStatus(unsigned id) {
    m_c.status->setText(platform::resString(id));
}

void CCaptureRoad::ShowCaptureRunning(bool running) {
    m_c.realTime->setEnabled(!running);
    m_c.triggered->setEnabled(!running);
    m_c.start->setText(running ? platform::resString(kStopCaption) : m_startCaption);
    // Every end of a capture gives the mode buttons back: the blink stops
    // there too, whichever picture it was on.
    if (!running)
        m_host.ShowModePicture();
}

// Analog and digital arrays are numbered from 1 on the plot, hence the inclusive loops. The
// real-time road binds the buffers again when it draws its first samples.
void CCaptureRoad::UnbindPlotBuffers() {
    CUiePlotCtrl& plot = m_host.CapturePlot();
    for (int n = 1; n <= plot::kAnalogTraces; ++n)
        plot.SetAnalogData(n, nullptr);
    for (int n = 1; n <= plot::kDigitalArrays; ++n)
        plot.SetDigitalData(n, nullptr);
    plot.SetBankData(nullptr);
    plot.SetDataCount(nullptr);
    plot.ClearTrace(0);
    // The measurement reads the bank buffer too; the library frees it.
    m_session.bankBuffCache = nullptr;
}

void CCaptureRoad::BeginCapture(const char* areaName) {
    m_host.RefreshCaptureLabels();
    m_session.state = kTraceRunning;
    m_session.header.TriggerSeen = 0;
    m_session.header.TriggerIndex = 0;
    m_session.header.TriggerChannelNo = 0;
    // The digital areas are replaced whole, which also wipes their names, so this has to come
    // before the naming loop.
    m_session.digitalLow = SDigitalArea{};
    m_session.digitalHigh = SDigitalArea{};
    for (char* field : {m_session.area.Name, m_session.digitalLow.Name, m_session.digitalHigh.Name}) {
        // Clearing first and copying one byte less than the field holds keeps a terminating zero
        // even for a name that is too long. The analog area's field size serves all three, so the
        // three Name fields must stay equally long.
        std::memset(field, 0, sizeof m_session.area.Name);
        std::strncpy(field, areaName, sizeof m_session.area.Name - 1);
    }
    m_drive.SetSpanMs(TimeSpanMs(m_session.config.TimeDivIndex));
}

void CCaptureRoad::FinishCaptureHeader(int count) {
    m_session.header.FormatWord = kSodFormatWord;
    m_session.header.CaptureKind = kSodRealTime;
    m_session.header.SampleCount = count;
    m_session.header.TraceConfig = m_session.config;
}

void CCaptureRoad::Tell(const QString& text) {
    m_told.append(text);
}

void CCaptureRoad::Tell(unsigned id) {
    Tell(platform::resString(id));
}

void CCaptureRoad::TellAll() {
    if (m_told.isEmpty())
        return;
    const QString text = m_told.join(QLatin1Char('\n'));
    // The list is emptied before the box is shown, so the same account cannot be told twice.
    m_told.clear();
    ShowInfoMessageText(text);
}

int CCaptureRoad::EndAfterParameters() {
    m_drive.Close();
    ShowInfoMessageText(PackFormat(kMsgParamsWritten, {QString()}));
    return 1;
}

// With digital channels this is the number of samples split so far, which can be behind the area's
// own count until the next split.
int CCaptureRoad::CapturedCount() const {
    return m_session.config.DigitalCount >= 1 ? wavetap::LoadCount(m_session.digitalLow)
                                              : wavetap::LoadCount(m_session.area);
}
