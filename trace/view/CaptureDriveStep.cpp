/*
 * Carries out the drive side of a capture and describes the result for printing. OpenLine() or
 * OpenStation() fills m_port and m_command and sets m_open; CommandAll() and StopStation() then
 * work on that connection until Close() or the destructor releases it. Calls to the drives go
 * through RunDriveCommand(), except in the destructor, and their messages are collected and shown
 * after the command returns. DescribeCapture() points the command at the session's record and at
 * the folder kept by ReadFolder(), so both come before a command that uses them. The Publish
 * methods read the session's configuration.
 */
#include "CaptureDriveStep.h"

#include "AnalogTriggerLevel.h"
#include "CaptureSourceInfo.h"
#include "CaptureTexts.h"
#include "ConfigFiles.h"
#include "DriveCommand.h"
#include "MeasureReadout.h"
#include "MessageHelpers.h"
#include "RtmCaptureHost.h"
#include "SamplingPeriod.h"
#include "ScopeStyleSettings.h"
#include "TraceDrives.h"
#include "TraceSlotSources.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned kMsgTriggeredFolderMissing = 14144;
constexpr unsigned kMsgDriveCheckFailed = 14196;
constexpr unsigned kTriggeredStampFormat = 14330;
constexpr unsigned kRealTimeStampFormat = 14331;

// Shows each message the trace drives' calls handed over.
void ShowAll(const std::vector<STraceDriveMessage>& messages) {
    for (const STraceDriveMessage& m : messages)
        ShowInfoMessageText(m.text);
}

} // namespace

CCaptureDriveStep::CCaptureDriveStep(CRtmCaptureHost& host)
    : m_host(host), m_session(host.CaptureSession()) {}

// Releases a connection that Close() has not ended, calling the drives directly instead of through
// RunDriveCommand().
CCaptureDriveStep::~CCaptureDriveStep() {
    if (m_open)
        CloseTraceDrives(m_port, m_command);
    m_open = false;
}

bool CCaptureDriveStep::ReadFolder(unsigned messageId) {
    std::string folder;
    // A folder exactly as long as the buffer is refused too, because one byte must remain for the
    // terminator that the zero fill leaves behind the copied text.
    if (GetProgramFolder(folder) != 0 || folder.size() >= m_folder.size()) {
        if (messageId == kMsgTriggeredFolderMissing)
            ShowInfoMessageText(PackFormat(messageId, {QString::fromStdString(folder)}));
        else
            ShowInfoMessage(messageId);
        return false;
    }
    m_folder.fill('\0');
    std::memcpy(m_folder.data(), folder.data(), folder.size());
    return true;
}

bool CCaptureDriveStep::Check(bool allSlots) {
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
    ShowAll(messages);
    // Taken over before the result is tested, so the connection texts are updated after a failed
    // check as well.
    m_session.config.ChannelAux = checked.ChannelAux;
    if (result < 0) {
        // failing stays -1 when the check names no slot; the message then gives the connection
        // number of slot 0.
        const int entry = m_session.config.ConnectionNo[static_cast<std::size_t>(std::max(failing, 0))];
        ShowInfoMessageText(PackFormat(kMsgDriveCheckFailed, {QString::number(entry)}));
        return false;
    }
    return true;
}

bool CCaptureDriveStep::OpenLine() {
    std::vector<STraceDriveMessage> messages;
    const int opened = RunDriveCommand([&] {
        return OpenTraceDrives(m_port, m_command, m_session.config,
                               [&messages](const STraceDriveMessage& m) { messages.push_back(m); });
    });
    ShowAll(messages);
    // OpenTraceDrives() reports success with a nonzero value, the reverse of the Trg calls in
    // OpenStation(), where 0 is success.
    m_open = opened != 0;
    return m_open;
}

// Connects every slot in use to one station; entries past slotCount stay 0. slotCount must not
// exceed the length of the command's Drive and Net arrays, as the loops do not check it.
bool CCaptureDriveStep::OpenStation(int station, int slotCount) {
    m_station = station;
    std::fill(std::begin(m_command.Drive), std::end(m_command.Drive), 0);
    std::fill(std::begin(m_command.Net), std::end(m_command.Net), 0);
    for (int slot = 0; slot < slotCount; ++slot)
        m_command.Drive[slot] = station;
    m_command.TriggerSlot = 0;

    struct Opened {
        int code = 0;
        int port = 0;
        int net = 0;
    };
    // Takes the port, then the trace lock, then the net. A step that fails releases what the
    // earlier ones took, in reverse order, so an error leaves nothing held and m_open unchanged.
    // Results travel back by value, and the members are set only after success.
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
        ShowInfoMessageText(TraceErrorString(opened.code));
        return false;
    }
    m_port = opened.port;
    m_net = opened.net;
    // Close() passes on the port and the command but not m_net, so the command has to carry the
    // net as well.
    for (int slot = 0; slot < slotCount; ++slot)
        m_command.Net[slot] = m_net;
    m_open = true;
    return true;
}

bool CCaptureDriveStep::CommandAll(int type) {
    m_command.Type = type;
    return RunDriveCommand([this] { return MultiInvTraceCommand(&m_command); }) != 0;
}

// Uses m_net and m_station, which only OpenStation() sets, so it does not suit a connection made
// by OpenLine(). The call's code is returned as it is and the reply is dropped.
int CCaptureDriveStep::StopStation() {
    return RunDriveCommand([this] {
        std::int16_t reply = 0;
        return TrgTraceCtrl(m_net, m_station, 0, 0, &reply);
    });
}

// Can be called repeatedly: once m_open is false, nothing is released a second time.
void CCaptureDriveStep::Close() {
    if (!m_open)
        return;
    RunDriveCommand([this] { CloseTraceDrives(m_port, m_command); });
    m_open = false;
    m_port = 0;
    m_net = 0;
}

// Param and Folder are pointers, not copies. The session and this object must outlive the
// command's use, and a later change to either buffer shows through it.
void CCaptureDriveStep::DescribeCapture(int kind) {
    m_command.Param = &m_session.param;
    m_command.Kind = kind;
    m_command.Folder = m_folder.data();
    m_command.AnalogCount = m_session.config.AnalogCount;
    m_command.DigitalCount = m_session.config.DigitalCount;
    m_command.TriggerSamples = ReadTriggerSamples();
    WriteSourceFormats(m_session.config, m_host.CaptureCatalog(), m_command);
}

void CCaptureDriveStep::PrepareSourceInfo() {
    const SRtmSourceInfo s =
        MakeSourceInfo(m_session.config, m_host.CaptureCatalog(), ReadTriggerSamples(), m_session.param);
    WriteSourceInf(s.triggerChannel, s.rawFullScale, s.sign, s.levelPercent, s.level, s.edge, s.preTrigger,
                   s.postTrigger, s.digitalFlag, s.digitalFlags.data(), s.digitalCodes.data());
}

void CCaptureDriveStep::PublishPrintDescription(int kind) {
    const STraceConfig& config = m_session.config;
    const unsigned stampFormat = kind == kTriggeredKind ? kTriggeredStampFormat : kRealTimeStampFormat;
    setWaveInfForPrintTimeStamp(kind, StampNow(stampFormat).c_str());
    const std::string span = std::to_string(m_spanMs) + "[ms]";
    const std::string period = std::to_string(SamplingPeriodMs(config.SamplingIndex)) + "[ms]";
    // The configuration's functions and filter times are copied into the plain arrays of the
    // struct that the print call takes.
    SWaveFilterSetting filter{};
    std::copy(config.ChannelFunction.begin(), config.ChannelFunction.end(), filter.ChannelFunction);
    std::copy(config.FilterTime.begin(), config.FilterTime.end(), filter.FilterTime);
    setWaveInfForPrintGraph(kind, span.c_str(), period.c_str(), config.TriggerEdge.data(), &filter);
    PublishTriggerInfo();
}

// Reports every slot, but only an analog slot with its trigger on gets a level and a percent. The
// text uses the decimals of the source's conversion formula, or none when the slot has no source,
// in which case the raw level stays 0.
void CCaptureDriveStep::PublishTriggerInfo() {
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
            // Copies at most one byte less than the field holds, so a long text is cut and the
            // zero fill still ends it.
            std::memcpy(field.data(), bytes.constData(),
                        std::min(static_cast<std::size_t>(bytes.size()), field.size() - 1));
        }
        // Keeps the index within the analog entries: slot 6 gives 3. The conditions below then
        // pass 0 for such a slot instead of using slot 3's settings.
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
    // Copied after the loop so that the header also receives the level value and text written
    // there.
    m_session.header.TraceConfig = m_session.config;
}
