#include "RtmCapture.h"
#include "AnalogTriggerLevel.h"

#include "ChannelComposition.h"
#include "ConfigFiles.h"
#include "ConnectedSetData.h"
#include "DriveCommand.h"
#include "ErrorTexts.h"
#include "InvSelect.h"
#include "LanguagePack.h"
#include "MeasureReadout.h"
#include "MessageHelpers.h"
#include "OldestSamplesDropped.h"
#include "PlotCtrl.h"
#include "RtmCaptureHost.h"
#include "SamplingPeriod.h"
#include "ScopeStyleSettings.h"
#include "TimeSpan.h"
#include "TraceConfigFile.h"
#include "TraceDrives.h"
#include "TraceParamFields.h"
#include "TraceSlotSources.h"
#include "TriggerSource.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <vector>

namespace {

constexpr unsigned kMsgFolderMissing = 14171;
constexpr unsigned kMsgFolderMissingAgain = 14172;
constexpr unsigned kMsgTriggeredFolderMissing = 14144;
constexpr unsigned kMsgBadCounts = 14920;
constexpr unsigned kMsgNoConnectionEntry = 32934;
constexpr unsigned kMsgDriveCheckFailed = 14196;
constexpr unsigned kMsgNoChannel = 14143;
constexpr unsigned kMsgParamsNotWritten = 14173;
constexpr unsigned kMsgStartFailed = 14145;
constexpr unsigned kMsgStopFailed = 14174;
constexpr unsigned kMsgTriggeredStopFailed = 14146;
constexpr unsigned kMsgCaptureEnded = 14148;
constexpr unsigned kMsgTraceError = 14149;
constexpr unsigned kMsgDigitalSplitFailed = 14150;
constexpr unsigned kMsgEndStopFailed = 14151;
constexpr unsigned kMsgParamsWritten = 14394;
constexpr unsigned kMsgDriveEndedCapture = 46042;
constexpr unsigned kMsgFirstAcquisitionError = 46028; // codes 100..104
constexpr unsigned kMsgNoTriggeredCapture = 10836;
constexpr unsigned kMsgBroadcastEntry = 10845;
constexpr unsigned kRealTimeFileName = 14921;
constexpr unsigned kTriggeredFileName = 14392;
constexpr unsigned kTriggeredStampFormat = 14330;
constexpr unsigned kRealTimeStampFormat = 14331;
constexpr unsigned kStatusCapturing = 15457;
constexpr unsigned kStatusReady = 15458;
constexpr unsigned kStatusWaitingForTrigger = 15496;
constexpr unsigned kStatusTriggerSeen = 15497;

constexpr std::uint16_t kEndedMask = 0xE000; // the acquisition thread has ended
constexpr std::uint16_t kTriggeredErrorMask = 0xC000;
constexpr std::uint16_t kDriveErrorBit = WAVETAP_STATUS_DRIVE_ERROR;
constexpr std::uint16_t kRefusedBit = WAVETAP_STATUS_REFUSED;
constexpr std::uint16_t kNoReplyBit = WAVETAP_STATUS_NO_REPLY;
constexpr int kStoppedTraceCode = 6;
constexpr int kBroadcastStation = 256;
constexpr int kErrorTextBytes = 400;
constexpr int kRealTimeWaitArg = 100;

// The pack's text with its "%s"/"%d" placeholders filled in order.
QString PackFormat(unsigned id, std::initializer_list<QString> values) {
    QString text = platform::resString(id);
    int from = 0;
    for (const QString& value : values) {
        int at = from;
        while ((at = text.indexOf(QLatin1Char('%'), at)) >= 0 && at + 1 < text.size() &&
               text[at + 1] != QLatin1Char('s') && text[at + 1] != QLatin1Char('d'))
            at += 2;
        if (at < 0 || at + 1 >= text.size())
            break;
        text.replace(at, 2, value);
        from = at + static_cast<int>(value.size());
    }
    return text;
}

QString TraceErrorString(int code) {
    std::array<char, kErrorTextBytes> text{};
    getTraceErrorText(code, kErrorTextBytes, text.data());
    return QString::fromUtf8(text.data());
}

void ShowText(const QString& text) {
    ShowInfoMessageText(text);
}

std::string StampNow(unsigned formatId) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string format = platform::resString(formatId).toStdString();
    std::array<char, 64> text{};
    if (std::strftime(text.data(), text.size(), format.c_str(), &local) == 0)
        return {};
    return text.data();
}

int ConfiguredSlots(const STraceConfig& config) {
    return static_cast<std::uint16_t>(config.AnalogCount) + static_cast<std::uint16_t>(config.DigitalCount);
}

int StationOfEntry(int entry) {
    CConnectedSetData table;
    static_cast<void>(table.readData());
    return StationOfConnectionEntry(table, entry);
}

// What a digital trigger condition 1..4 is to the library.
constexpr std::array<std::int16_t, 4> kDigitalCodes{0, 1, 7, 8};
constexpr std::int16_t kNoDigitalCode = 10;

} // namespace

SRtmSourceInfo MakeSourceInfo(const STraceConfig& config, const SAnalogCatalog& catalog, int triggerSamples,
                              STraceParam& param) {
    SRtmSourceInfo info;
    info.postTrigger = static_cast<std::int16_t>(triggerSamples - 1);
    info.digitalCodes.fill(kNoDigitalCode);
    const int analog = std::clamp<int>(config.AnalogCount, 0, kTraceAnalogSlots);
    bool triggerSet = false;
    for (int slot = 0; slot < analog; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        if (config.TriggerOn[s] == 0)
            continue;
        info.triggerChannel = static_cast<std::int16_t>(slot + 1);
        info.levelPercent = config.TriggerLevel[s];
        info.level = config.TriggerLevelPhys[s];
        info.edge = config.TriggerEdge[s] == 1 ? 1 : 0;
        int word = 0;
        if (const STraceSource* source = AnalogSlotSource(config, catalog, slot)) {
            info.rawFullScale = static_cast<std::int16_t>(source->MaxCommData);
            info.sign = source->Sign;
            word = AnalogTriggerSourceLevel(*source, info.level);
        }
        wavetap::SetField(param, wavetap::trace_field::atrglv,
                          static_cast<std::uint16_t>(static_cast<std::int16_t>(word)));
        triggerSet = true;
        break;
    }
    const int digital = std::clamp<int>(config.DigitalCount, 0, kTraceSlots - analog);
    for (int k = 0; k < digital; ++k) {
        const int edge = config.TriggerEdge[static_cast<std::size_t>(analog + k)];
        if (edge < 1 || edge > static_cast<int>(kDigitalCodes.size()))
            continue;
        info.digitalFlags[static_cast<std::size_t>(k)] = 1;
        info.digitalCodes[static_cast<std::size_t>(k)] = kDigitalCodes[static_cast<std::size_t>(edge - 1)];
        triggerSet = true;
    }
    if (triggerSet) {
        info.preTrigger = static_cast<std::int16_t>(triggerSamples - 1 - config.PostTrigger);
        info.postTrigger = config.PostTrigger;
    }
    if (digital > 0)
        info.digitalFlag = 4;
    return info;
}

CRtmCapture::CRtmCapture(CRtmCaptureHost& host, const SRtmCaptureControls& controls, QObject* parent)
    : QObject(parent), m_host(host), m_session(host.CaptureSession()), m_c(controls),
      m_timer1(new QTimer(this)), m_timer2(new QTimer(this)) {
    m_timer1->setInterval(kTimerPeriodMs);
    m_timer2->setInterval(kTimerPeriodMs);
    connect(m_timer1, &QTimer::timeout, this, [this] { OnTimer(kRealTimeTimer); });
    connect(m_timer2, &QTimer::timeout, this, [this] { OnTimer(kTriggeredTimer); });
}

CRtmCapture::~CRtmCapture() {
    StopTimers();
    if (m_worker.joinable()) {
        ++m_generation;
        std::int16_t reply = 0;
        static_cast<void>(TrgTraceCtrl(m_net, m_station, 0, 0, &reply));
        m_worker.join();
    }
    // Closing joins the acquisition thread, which writes m_command.
    if (m_drivesOpen)
        CloseTraceDrives(m_port, m_command);
    m_drivesOpen = false;
    if (m_session.state != kTraceIdle)
        m_session.state = kTraceIdle;
}

void CRtmCapture::OnStartStop() {
    if (IsDriveCommandRunning())
        return;
    int result = 0;
    if (m_session.config.CaptureMode == kCaptureTriggered) {
        if (!m_c.start->isEnabled())
            return;
        result = StartStopTriggeredTrace(false);
    } else {
        result = StartStopRealTimeTrace(false);
    }
    if (result == 0)
        m_c.start->setEnabled(true);
}

int CRtmCapture::StartStopRealTimeTrace(bool paramsOnly) {
    if (m_session.state != kTraceIdle)
        return StopRealTime();
    JoinEndedWorker();
    return StartRealTime(paramsOnly);
}

int CRtmCapture::StartStopTriggeredTrace(bool paramsOnly) {
    if (m_session.state != kTraceIdle)
        return StopTriggered();
    JoinEndedWorker();
    return StartTriggered(paramsOnly);
}

void CRtmCapture::JoinEndedWorker() {
    // Idle means the end procedure ran, which joined the worker; a worker
    // left over would only be one that has returned already.
    if (m_worker.joinable()) {
        ++m_generation;
        m_worker.join();
    }
}

bool CRtmCapture::ConfigCountsBad() const {
    const auto analog = static_cast<std::uint16_t>(m_session.config.AnalogCount);
    const auto digital = static_cast<std::uint16_t>(m_session.config.DigitalCount);
    return analog + digital < 1 || analog > kTraceAnalogSlots || digital > kTraceSlots;
}

bool CRtmCapture::ReadFolder(unsigned messageId) {
    std::string folder;
    if (GetProgramFolder(folder) != 0 || folder.size() >= m_folder.size()) {
        if (messageId == kMsgTriggeredFolderMissing)
            ShowText(PackFormat(messageId, {QString::fromStdString(folder)}));
        else
            ShowInfoMessage(messageId);
        return false;
    }
    m_folder.fill('\0');
    std::memcpy(m_folder.data(), folder.data(), folder.size());
    return true;
}

void CRtmCapture::StopTimers() {
    m_timer1->stop();
    m_timer2->stop();
}

void CRtmCapture::CloseDrives() {
    if (!m_drivesOpen)
        return;
    RunDriveCommand([this] { CloseTraceDrives(m_port, m_command); });
    m_drivesOpen = false;
    m_port = 0;
    m_net = 0;
}

bool CRtmCapture::StopAllDrives(int type) {
    m_command.Type = type;
    return RunDriveCommand([this] { return MultiInvTraceCommand(&m_command); }) != 0;
}

void CRtmCapture::SetStatus(unsigned id) {
    m_c.status->setText(platform::resString(id));
}

bool CRtmCapture::CheckDrives(bool allSlots) {
    // On a copy, so nothing the check writes is shared with its worker; only
    // the connection texts it fills are taken over.
    STraceConfig checked = m_session.config;
    TraceDriveTypes types{};
    types.fill(-1);
    int failing = -1;
    std::vector<STraceDriveMessage> messages;
    const int result = RunDriveCommand([&] {
        return CheckTraceDrives(checked, types, failing, allSlots,
                                [&messages](const STraceDriveMessage& m) { messages.push_back(m); });
    });
    for (const STraceDriveMessage& m : messages)
        ShowText(m.text);
    m_session.config.ChannelAux = checked.ChannelAux;
    if (result < 0) {
        const int entry = m_session.config.ConnectionNo[static_cast<std::size_t>(std::max(failing, 0))];
        ShowText(PackFormat(kMsgDriveCheckFailed, {QString::number(entry)}));
        return false;
    }
    return true;
}

void CRtmCapture::SetModeButtonsEnabled(bool enabled) {
    m_c.realTime->setEnabled(enabled);
    m_c.triggered->setEnabled(enabled);
    // Every end of a capture gives the mode buttons back: the blink stops
    // there too, whichever picture it was on.
    if (enabled)
        m_host.ShowModePicture();
}

void CRtmCapture::UnbindPlotBuffers() {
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

void CRtmCapture::ClearTriggerFields() {
    m_session.header.TriggerSeen = 0;
    m_session.header.TriggerIndex = 0;
    m_session.header.TriggerChannelNo = 0;
}

int CRtmCapture::CapturedCount() const {
    return m_session.config.DigitalCount >= 1 ? wavetap::LoadCount(m_session.digitalLow)
                                              : wavetap::LoadCount(m_session.area);
}

void CRtmCapture::FinishCaptureHeader(int count) {
    m_session.header.FormatWord = kSodFormatWord;
    m_session.header.CaptureKind = kSodRealTime;
    m_session.header.SampleCount = count;
    m_session.header.TraceConfig = m_session.config;
}

void CRtmCapture::NameAreas(const char* name) {
    m_session.digitalLow = SDigitalArea{};
    m_session.digitalHigh = SDigitalArea{};
    for (char* field : {m_session.area.Name, m_session.digitalLow.Name, m_session.digitalHigh.Name}) {
        std::memset(field, 0, sizeof m_session.area.Name);
        std::strncpy(field, name, sizeof m_session.area.Name - 1);
    }
}

// ---- real-time road ----------------------------------------------------

int CRtmCapture::StartRealTime(bool paramsOnly) {
    if (!m_host.ConfirmCaptureDriveUse())
        return 0;
    if (!ReadFolder(kMsgFolderMissing))
        return 0;
    m_c.start->setEnabled(false);
    m_host.ResetCaptureMeasurement();
    CUiePlotCtrl& plot = m_host.CapturePlot();
    if (wavetap::LoadCount(m_session.area) > 0) {
        plot.SetTriggerPosition(-1);
        plot.Redraw(0);
        plot.ClearTrace(0);
    }
    if (ConfigCountsBad()) {
        ShowInfoMessage(kMsgBadCounts);
        return 0;
    }
    const int slotCount = ConfiguredSlots(m_session.config);
    for (int slot = 0; slot < slotCount; ++slot) {
        const int entry = m_session.config.ConnectionNo[static_cast<std::size_t>(slot)];
        if (entry < 1) {
            ShowText(
                QStringLiteral("Ch %1 : %2").arg(slot + 1).arg(platform::resString(kMsgNoConnectionEntry)));
            return 0;
        }
        // A broadcast entry would start every drive of the line.
        if (StationOfEntry(entry) > 255) {
            ShowInfoMessage(kMsgBroadcastEntry);
            return 0;
        }
    }

    if (!CheckDrives(true))
        return 0;

    m_shownCount = 0;
    m_priming = false;
    m_host.ApplyCapturePlotDefaults();
    WriteChannelSources(m_session.config, m_host.CaptureCatalog(), m_session.param);
    SyncDigitalTrigger(m_session.config, m_session.param);
    ClearUnusedDigitalBits(m_session.config, m_session.param);
    if (!ReadFolder(kMsgFolderMissingAgain))
        return 0;

    StopTimers();
    m_c.settings->setEnabled(true);
    CloseDrives();
    {
        std::vector<STraceDriveMessage> messages;
        const int opened = RunDriveCommand([&] {
            return OpenTraceDrives(m_port, m_command, m_session.config,
                                   [&messages](const STraceDriveMessage& m) { messages.push_back(m); });
        });
        for (const STraceDriveMessage& m : messages)
            ShowText(m.text);
        if (opened == 0)
            return 0;
    }
    m_drivesOpen = true;
    WriteSourceFormats(m_session.config, m_host.CaptureCatalog(), m_command);

    setWaveInfForPrintFileName(1, platform::resString(kRealTimeFileName).toUtf8().constData());
    setMonitorKind(static_cast<std::int16_t>(m_host.CurrentCaptureTab()));
    PrepareSourceInfo();

    m_command.Param = &m_session.param;
    m_command.Kind = 1;
    m_command.Folder = m_folder.data();
    m_command.AnalogCount = m_session.config.AnalogCount;
    m_command.DigitalCount = m_session.config.DigitalCount;
    m_command.BufferBytes = ReadBufferBytes();
    m_command.TriggerSamples = ReadTriggerSamples();
    m_command.Full = 0;
    std::copy(m_session.config.ChannelKind.begin(), m_session.config.ChannelKind.end(),
              m_command.ChannelKind);

    static_cast<void>(StopAllDrives(0));
    SaveTraceConfigFile(m_folder.data(), m_session.config, [](unsigned id) { ShowInfoMessage(id); });
    WriteLtrsTriggInf(1, m_folder.data(), &m_session.param, m_session.config.TriggerEdge.data());

    m_command.Type = 1;
    if (RunDriveCommand([this] { return MultiInvTraceCommand(&m_command); }) == 0) {
        ShowInfoMessage(kMsgParamsNotWritten);
        return 0;
    }
    if (paramsOnly) {
        CloseDrives();
        ShowText(PackFormat(kMsgParamsWritten, {QString()}));
        return 1;
    }
    m_command.Type = 3;
    if (RunDriveCommand([this] { return MultiInvTraceCommand(&m_command); }) == 0) {
        ShowInfoMessage(kMsgStartFailed);
        // The drives before the failing one trace already.
        static_cast<void>(StopAllDrives(4));
        CloseDrives();
        return 0;
    }

    m_c.start->setEnabled(true);
    SetStatus(kStatusCapturing);
    m_host.RefreshCaptureLabels();
    m_session.state = kTraceRunning;
    ClearTriggerFields();
    NameAreas("R1");
    m_timeSpanMs = TimeSpanMs(m_session.config.TimeDivIndex);
    UnbindPlotBuffers();

    const bool digital = m_session.config.DigitalCount >= 1;
    const bool anyChannel = ConfiguredSlots(m_session.config) > 0;
    const int started = RunDriveCommand([this, digital, anyChannel] {
        return TrgRealTimeTrace(&m_command, -1, 0, &m_session.area, digital ? &m_session.digitalLow : nullptr,
                                digital ? &m_session.digitalHigh : nullptr, m_realTimeBlock.data(),
                                kRealTimeWaitArg, 0, 0, m_realTimeArray.data(), m_realTimeInt,
                                anyChannel ? 2 : 0, static_cast<std::int16_t>(m_timeSpanMs));
    });
    if (started == 0) {
        const int code = getErrStatus();
        if (code >= 100 && code <= 104)
            ShowInfoMessage(kMsgFirstAcquisitionError + static_cast<unsigned>(code - 100));
        else
            ShowText(TraceErrorString(code));
        static_cast<void>(StopAllDrives(4));
        CloseDrives();
        m_session.state = kTraceIdle;
        SetStatus(kStatusReady);
        return 0;
    }

    m_session.bankBuffCache = getBankBuff();
    m_priming = true;
    for (QScrollBar* bar : {m_c.timeBar, m_c.cursorBar}) {
        bar->setRange(0, 1);
        bar->setValue(1);
    }
    m_c.levelBar->setValue(0);
    m_timer1->start();
    m_host.SetCaptureUnsaved(true);
    SetModeButtonsEnabled(false);
    return 1;
}

int CRtmCapture::StopRealTime() {
    StopTimers();
    m_c.settings->setEnabled(true);
    m_session.state = kTraceStopping;
    if (!StopAllDrives(4))
        ShowInfoMessage(kMsgStopFailed);
    // Closing joins the acquisition thread: the area's count is ours after it.
    CloseDrives();
    SetStatus(kStatusReady);
    // The samples that were never drawn are dropped; a stop right after a
    // ring shift (nothing drawn yet) keeps them all.
    if (m_shownCount > 0 && m_shownCount < wavetap::LoadCount(m_session.area))
        m_session.area.Count = m_shownCount;
    const int count = CapturedCount();
    FinishCaptureHeader(count);
    PublishCaptureInfo();
    m_session.state = kTraceIdle;
    m_host.ShowWholeCapture();
    SetModeButtonsEnabled(true);
    return 1;
}

void CRtmCapture::OnTimer(int id) {
    m_host.StepModePicture();
    if (IsDriveCommandRunning())
        return;
    if (id == kRealTimeTimer)
        OnRealTimeTick();
    else if (id == kTriggeredTimer)
        OnTriggeredTick();
}

void CRtmCapture::OnRealTimeTick() {
    if (m_session.config.CaptureMode != kCaptureRealTime || !m_drivesOpen)
        return;
    std::int16_t channel = 0;
    std::int16_t position = 0;
    const std::uint16_t flags = getTrgStatus(&channel, &position);
    if ((flags & WAVETAP_FLAG_SHIFTING) != 0) {
        m_shownCount = 0;
        return;
    }
    const bool shifted = (flags & WAVETAP_FLAG_SHIFTED) != 0;
    if (shifted)
        m_shownCount = 0;

    const auto status = static_cast<std::uint16_t>(getStatus());
    if ((status & kEndedMask) != 0) {
        StopTimers();
        m_c.settings->setEnabled(true);
        if ((status & kDriveErrorBit) != 0) {
            ShowInfoMessage(kMsgDriveEndedCapture);
        } else if (m_session.state != kTraceIdle) {
            const bool noReply = (status & kNoReplyBit) != 0;
            const bool refused = (status & kRefusedBit) != 0;
            const int code = noReply && refused ? getErrStatus() : noReply ? 2 : 3;
            ShowText(TraceErrorString(code));
            ShowInfoMessage(kMsgCaptureEnded);
            if (!StopAllDrives(0))
                ShowInfoMessage(kMsgEndStopFailed);
        }
        m_session.state = kTraceIdle;
        SetStatus(kStatusReady);
        CloseDrives();
        FinishCaptureHeader(CapturedCount());
        m_host.ShowWholeCapture();
        SetModeButtonsEnabled(true);
        return;
    }

    const int count = wavetap::LoadCount(m_session.area);
    if (count <= m_shownCount)
        return;
    m_shownCount = count;
    const bool digital = m_session.config.DigitalCount >= 1;
    if (digital &&
        TrgDigitalMemSeparation(&m_session.area, 4, &m_session.digitalLow, &m_session.digitalHigh) == 0) {
        StopTimers();
        ShowInfoMessage(kMsgDigitalSplitFailed);
        m_session.state = kTraceIdle;
        SetStatus(kStatusReady);
        CloseDrives();
        SetModeButtonsEnabled(true);
        return;
    }
    CUiePlotCtrl& plot = m_host.CapturePlot();
    const int shown = digital ? wavetap::LoadCount(m_session.digitalLow) : count;
    if (shown > 0) {
        plot.SetTimeCursorA(plot.GetSamplingPeriod() * (shown - 1));
        m_host.ShowCaptureSample(shown - 1);
    }
    plot.SetSampleCount(count);
    if (m_priming) {
        m_priming = false;
        plot.ClearTrace(0);
        m_host.BindCapturePlot(false);
        plot.Redraw(0);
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

// ---- triggered road ----------------------------------------------------

int CRtmCapture::StartTriggered(bool paramsOnly) {
    if (!m_host.ConfirmCaptureDriveUse())
        return 0;
    if (!ReadFolder(kMsgFolderMissing))
        return 0;
    if (!paramsOnly)
        m_c.start->setEnabled(false);
    if (ConfigCountsBad()) {
        ShowInfoMessage(kMsgBadCounts);
        return 0;
    }
    // The capture reads slot 1's drive. Its station is settled before any
    // lock or request: none, or the broadcast station, is refused.
    const int entry = m_session.config.ConnectionNo[0];
    const int station = entry >= 1 ? StationOfEntry(entry) : 0;
    if (station < 1) {
        ShowText(QStringLiteral("Ch %1 : %2").arg(1).arg(platform::resString(kMsgNoConnectionEntry)));
        return 0;
    }
    if (station > 255) {
        ShowInfoMessage(kMsgBroadcastEntry);
        return 0;
    }
    if (!CheckDrives(false))
        return 0;
    if (const int check = CheckTriggerSource(m_session.config, m_session.param); check != kTriggerSourceOk) {
        ShowInfoMessage(TriggerSourceMessage(check));
        return 0;
    }
    WriteChannelSources(m_session.config, m_host.CaptureCatalog(), m_session.param);
    SyncDigitalTrigger(m_session.config, m_session.param);
    ClearUnusedDigitalBits(m_session.config, m_session.param);
    m_host.ResetCaptureMeasurement();
    m_shownCount = 0;
    m_priming = false;
    m_host.ApplyCapturePlotDefaults();
    if (!ReadFolder(kMsgTriggeredFolderMissing))
        return 0;
    CloseDrives();

    if (!IsTriggerAllowed(m_session.config.DriveType[0])) {
        ShowInfoMessage(kMsgNoTriggeredCapture);
        return 0;
    }
    m_station = station;
    std::fill(std::begin(m_command.Drive), std::end(m_command.Drive), 0);
    std::fill(std::begin(m_command.Net), std::end(m_command.Net), 0);
    const int slotCount = ConfiguredSlots(m_session.config);
    for (int slot = 0; slot < slotCount; ++slot)
        m_command.Drive[slot] = station;
    m_command.TriggerSlot = 0;

    struct Opened {
        int code = 0;
        int port = 0;
        int net = 0;
    };
    const Opened opened = RunDriveCommand([station] {
        Opened o;
        if ((o.code = TrgComPortLock(&o.port)) != 0)
            return o;
        int lockInfo = 0;
        if ((o.code = TrgTraceLock(&lockInfo)) != 0) {
            TrgComPortUnLock(o.port);
            return o;
        }
        if ((o.code = TrgNetOpen(station, &o.net)) != 0) {
            TrgTraceUnlock();
            TrgComPortUnLock(o.port);
        }
        return o;
    });
    if (opened.code != 0) {
        ShowText(TraceErrorString(opened.code));
        return 0;
    }
    m_port = opened.port;
    m_net = opened.net;
    for (int slot = 0; slot < slotCount; ++slot)
        m_command.Net[slot] = m_net;
    m_drivesOpen = true;

    PrepareSourceInfo();
    RunDriveCommand([this] { TraceStop(m_net, m_station); });
    SaveTraceConfigFile(m_folder.data(), m_session.config, [](unsigned id) { ShowInfoMessage(id); });
    WriteLtrsTriggInf(0, m_folder.data(), &m_session.param, m_session.config.TriggerEdge.data());
    if (RunDriveCommand([this] {
            return WriteTraceParameter(m_net, m_station, 0, m_folder.data(), &m_session.param);
        }) == 0) {
        ShowInfoMessage(kMsgParamsNotWritten);
        CloseDrives();
        return 0;
    }
    if (paramsOnly) {
        CloseDrives();
        ShowText(PackFormat(kMsgParamsWritten, {QString()}));
        return 1;
    }
    if (RunDriveCommand([this] {
            std::int16_t reply = 0;
            return TrgTraceCtrl(m_net, m_station, 1, 0, &reply);
        }) != 0) {
        ShowInfoMessage(kMsgStartFailed);
        CloseDrives();
        return 0;
    }

    setWaveInfForPrintFileName(0, platform::resString(kTriggeredFileName).toUtf8().constData());
    m_host.RefreshCaptureLabels();
    m_session.state = kTraceRunning;
    SetStatus(kStatusWaitingForTrigger);
    ClearTriggerFields();
    NameAreas("S1");
    m_timeSpanMs = TimeSpanMs(m_session.config.TimeDivIndex);

    m_command.Param = &m_session.param;
    m_command.Kind = 0;
    m_command.Folder = m_folder.data();
    m_command.AnalogCount = m_session.config.AnalogCount;
    m_command.DigitalCount = m_session.config.DigitalCount;
    m_command.TriggerSamples = ReadTriggerSamples();
    WriteSourceFormats(m_session.config, m_host.CaptureCatalog(), m_command);

    // The read-out replaces the area's buffers on the worker: the plot lets
    // go of them first and is bound again only after the worker's result.
    CUiePlotCtrl& plot = m_host.CapturePlot();
    plot.SetTriggerPosition(-1);
    UnbindPlotBuffers();
    plot.Redraw(0);
    const unsigned generation = ++m_generation;
    const bool digital = m_session.config.DigitalCount >= 1;
    const auto span = static_cast<std::int16_t>(m_timeSpanMs);
    m_worker = std::thread([this, generation, digital, span] {
        const int result =
            TrgHistoricalTrace(&m_command, 0, &m_session.area, digital ? &m_session.digitalLow : nullptr,
                               digital ? &m_session.digitalHigh : nullptr, span);
        m_workerResult = result;
        m_workerCode = result == 0 ? getErrStatus() : 0;
        QMetaObject::invokeMethod(
            this, [this, generation] { OnTriggeredResult(generation); }, Qt::QueuedConnection);
    });
    m_timer2->start();
    m_host.SetCaptureUnsaved(true);
    m_c.start->setEnabled(true);
    SetModeButtonsEnabled(false);
    return 1;
}

void CRtmCapture::OnTriggeredTick() {
    if (m_session.config.CaptureMode != kCaptureTriggered || m_session.state != kTraceRunning)
        return;
    const std::uint16_t flags = getTrgStatus(nullptr, nullptr);
    if ((flags & WAVETAP_FLAG_TRIGGERED) != 0)
        SetStatus(kStatusCapturing);
    else if ((flags & WAVETAP_FLAG_PENDING) != 0)
        SetStatus(kStatusTriggerSeen);
}

void CRtmCapture::OnTriggeredResult(unsigned generation) {
    if (generation != m_generation || !m_worker.joinable())
        return;
    // A drive command under way keeps the GUI thread in its wait: take the
    // result once it is back.
    if (IsDriveCommandRunning()) {
        QTimer::singleShot(kTimerPeriodMs, this, [this, generation] { OnTriggeredResult(generation); });
        return;
    }
    // The worker posts as its last step: this join is immediate.
    m_worker.join();
    EndTriggeredTrace(false, m_workerResult, m_workerCode);
}

int CRtmCapture::StopTriggered() {
    m_session.state = kTraceStopping;
    // Whatever the worker posts from now on belongs to a finished capture.
    ++m_generation;
    int stopped = 0;
    RunDriveCommand([this, &stopped] {
        std::int16_t reply = 0;
        stopped = TrgTraceCtrl(m_net, m_station, 0, 0, &reply);
        // The read-out sees the stop at its next wait, or meets the stopped drive.
        if (m_worker.joinable())
            m_worker.join();
    });
    if (stopped != 0)
        ShowInfoMessage(kMsgTriggeredStopFailed);
    EndTriggeredTrace(true, m_workerResult, m_workerCode);
    return 1;
}

void CRtmCapture::EndTriggeredTrace(bool userStop, int result, int code) {
    StopTimers();
    m_c.settings->setEnabled(true);
    if (userStop || result != 0) {
        bool failed = false;
        if (!userStop && m_drivesOpen) {
            auto status = static_cast<std::uint16_t>(getStatus());
            if ((status & kTriggeredErrorMask) != 0) {
                RunDriveCommand([this] { TraceStop(m_net, kBroadcastStation); });
                status &= 0x3FFF;
                if (m_session.state != kTraceIdle)
                    ShowText(PackFormat(kMsgTraceError, {TraceErrorString(3), QString::number(status & 0xFF),
                                                         QString::number(status >> 8)}));
                failed = true;
            }
        }
        if (!failed)
            BindTriggeredCapture();
    } else if (code == kStoppedTraceCode) {
        ShowInfoMessage(kMsgDriveEndedCapture);
    } else if (code != 0) {
        ShowText(TraceErrorString(code));
        ShowInfoMessage(kMsgCaptureEnded);
    }

    if (wavetap::LoadCount(m_session.area) > 0)
        PublishTriggeredPrintInfo();
    m_session.state = kTraceIdle;
    SetStatus(kStatusReady);
    if (m_drivesOpen && !userStop) {
        const int stop = RunDriveCommand([this] {
            std::int16_t reply = 0;
            return TrgTraceCtrl(m_net, m_station, 0, 0, &reply);
        });
        if (stop != 0)
            ShowInfoMessage(kMsgEndStopFailed);
    }
    CloseDrives();
    PublishCaptureInfo();
    m_c.start->setEnabled(true);
    SetModeButtonsEnabled(true);
}

void CRtmCapture::BindTriggeredCapture() {
    const int count = wavetap::LoadCount(m_session.area);
    CUiePlotCtrl& plot = m_host.CapturePlot();
    if (count > m_shownCount || ConfiguredSlots(m_session.config) == 0) {
        m_shownCount = count;
        if (m_session.config.DigitalCount >= 1 &&
            TrgDigitalMemSeparation(&m_session.area, 4, &m_session.digitalLow, &m_session.digitalHigh) == 0) {
            ShowInfoMessage(kMsgDigitalSplitFailed);
            return;
        }
        std::int16_t channel = 0;
        std::int16_t position = 0;
        const std::uint16_t flags = getTrgStatus(&channel, &position);
        m_host.BindCapturePlot(true);
        if ((flags & WAVETAP_FLAG_TRIGGERED) != 0) {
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

void CRtmCapture::PublishTriggeredPrintInfo() {
    setWaveInfForPrintFileName(0, platform::resString(kTriggeredFileName).toUtf8().constData());
    setWaveInfForPrintTimeStamp(0, StampNow(kTriggeredStampFormat).c_str());
    const std::string span = std::to_string(m_timeSpanMs) + "[ms]";
    const std::string period = std::to_string(SamplingPeriodMs(m_session.config.SamplingIndex)) + "[ms]";
    SWaveFilterSetting filter{};
    std::copy(m_session.config.ChannelFunction.begin(), m_session.config.ChannelFunction.end(),
              filter.ChannelFunction);
    std::copy(m_session.config.FilterTime.begin(), m_session.config.FilterTime.end(), filter.FilterTime);
    setWaveInfForPrintGraph(0, span.c_str(), period.c_str(), m_session.config.TriggerEdge.data(), &filter);
    PublishTriggerInfo();
}

// ---- source and print descriptions -------------------------------------

void CRtmCapture::PrepareSourceInfo() {
    m_source =
        MakeSourceInfo(m_session.config, m_host.CaptureCatalog(), ReadTriggerSamples(), m_session.param);
    const SRtmSourceInfo& s = m_source;
    WriteSourceInf(s.triggerChannel, s.rawFullScale, s.sign, s.levelPercent, s.level, s.edge, s.preTrigger,
                   s.postTrigger, s.digitalFlag, s.digitalFlags.data(), s.digitalCodes.data());
}

void CRtmCapture::PublishCaptureInfo() {
    setWaveInfForPrintTimeStamp(1, StampNow(kRealTimeStampFormat).c_str());
    const std::string span = std::to_string(m_timeSpanMs) + "[ms]";
    const std::string period = std::to_string(SamplingPeriodMs(m_session.config.SamplingIndex)) + "[ms]";
    SWaveFilterSetting filter{};
    std::copy(m_session.config.ChannelFunction.begin(), m_session.config.ChannelFunction.end(),
              filter.ChannelFunction);
    std::copy(m_session.config.FilterTime.begin(), m_session.config.FilterTime.end(), filter.FilterTime);
    setWaveInfForPrintGraph(1, span.c_str(), period.c_str(), m_session.config.TriggerEdge.data(), &filter);
    PublishTriggerInfo();
}

void CRtmCapture::PublishTriggerInfo() {
    for (int slot = 0; slot < kTraceSlots; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        const bool analog = m_session.config.ChannelKind[s] == kChannelAnalog && slot < kTraceAnalogSlots;
        const bool trigger = analog && m_session.config.TriggerOn[s] != 0;
        int rawLevel = 0;
        QString levelText;
        if (trigger) {
            const float physical = m_session.config.TriggerLevelPhys[s];
            int decimals = 0;
            if (const STraceSource* source =
                    AnalogSlotSource(m_session.config, m_host.CaptureCatalog(), slot)) {
                decimals =
                    ParseValueFormula(source->ConversionFormula, sizeof source->ConversionFormula).decimals;
                rawLevel = AnalogTriggerSourceLevel(*source, physical);
            }
            levelText = QString::number(static_cast<double>(physical), 'f', decimals);
            // Halves away from zero: 1.4 stays 1, 1.5 becomes 2.
            m_session.config.TriggerLevelValue = static_cast<std::int16_t>(std::lround(physical));
            const QByteArray bytes = levelText.toUtf8();
            auto& field = m_session.config.TriggerLevelText;
            field.fill('\0');
            std::memcpy(field.data(), bytes.constData(),
                        std::min(static_cast<std::size_t>(bytes.size()), field.size() - 1));
        }
        const std::size_t f = std::min<std::size_t>(s, kTraceAnalogSlots - 1);
        const QByteArray percent =
            trigger ? QByteArray::number(m_session.config.TriggerLevel[f]) : QByteArray();
        setWaveInfForPrintTrgInf(1, slot, m_session.config.ChannelKind[s], m_session.config.TriggerOn[s],
                                 m_session.config.TriggerEdge[s],
                                 slot < kTraceAnalogSlots ? m_session.config.ChannelFunction[f] : 0,
                                 slot < kTraceAnalogSlots ? m_session.config.FilterTime[f] : 0,
                                 m_session.config.PrintTag, rawLevel, percent.constData(),
                                 m_session.config.TriggerLevelText.data());
    }
    m_session.header.TraceConfig = m_session.config;
}
