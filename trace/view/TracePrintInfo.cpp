/*
 * Fills the trace library's real-time print block for a trace loaded from a file.
 * FillLoadedPrintInfo first passes the machine type, file time and file name, then the span,
 * period and filter settings, and last one trigger entry per slot. The file itself is consulted
 * only for its name and modification time; the rest comes from the configuration, the header and
 * the two durations handed in.
 */
#include "TracePrintInfo.h"

#include "CheckedTimeFormat.h"
#include "LanguagePack.h"
#include "ScaledSampleText.h"
#include "Wavetap.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <string>

namespace {
constexpr unsigned kTimeStampFormatId = 14331;
// The real-time block of the print information.
constexpr std::int16_t kRealTimePrint = 1;

// The stamp is the file's last modification in local time, not a time taken from the trace header.
std::string LocalTimeText(const QString& path) {
    const std::time_t modified = QFileInfo(path).lastModified().toSecsSinceEpoch();
    std::tm local{};
    localtime_r(&modified, &local);
    return CheckedTimeFormat(platform::resString(kTimeStampFormatId), local).toUtf8().toStdString();
}

// A trigger level in the slot's decimals; with none, truncated toward zero.
std::string LevelText(float level, int decimals) {
    // NaN and infinity print as 0.
    if (!std::isfinite(level))
        return "0";
    // With no decimals -2.7 becomes -2, not -3; with two it becomes -2.70.
    if (decimals == 0)
        return std::to_string(static_cast<long long>(std::trunc(static_cast<double>(level))));
    return QString::number(static_cast<double>(level), 'f', decimals).toStdString();
}
} // namespace

void FillLoadedPrintInfo(const QString& path, const STraceConfig& config, const SSodHeader& header,
                         int spanMs, int periodMs) {
    // One zeroed byte more than the field, so a machine type that fills the field is still
    // terminated.
    char machine[sizeof header.MachineType + 1] = {};
    std::memcpy(machine, header.MachineType.data(), sizeof header.MachineType);
    setWaveInfForPrintMcnType(kRealTimePrint, machine);
    setWaveInfForPrintTimeStamp(kRealTimePrint, LocalTimeText(path).c_str());
    setWaveInfForPrintFileName(kRealTimePrint, QFileInfo(path).fileName().toUtf8().constData());

    const std::string span = std::to_string(spanMs) + "[ms]";
    const std::string period = std::to_string(periodMs) + "[ms]";
    SWaveFilterSetting filter{};
    for (int k = 0; k < kTraceAnalogSlots; ++k) {
        filter.ChannelFunction[k] = config.ChannelFunction[k];
        filter.FilterTime[k] = config.FilterTime[k];
    }
    setWaveInfForPrintGraph(kRealTimePrint, span.c_str(), period.c_str(), config.TriggerEdge.data(), &filter);

    // The caption gets the same extra zero byte, and every slot is passed the same caption.
    char levelCaption[sizeof config.TriggerLevelText + 1] = {};
    std::memcpy(levelCaption, config.TriggerLevelText.data(), sizeof config.TriggerLevelText);
    for (int k = 0; k < kTraceSlots; ++k) {
        const bool analog = k < kTraceAnalogSlots;
        // A level is given only for an analog slot in use whose trigger is on. With AnalogCount 2,
        // k = 2 gets level 0 and an empty text even if its TriggerOn is set.
        const bool analogTrigger = k < config.AnalogCount && analog && config.TriggerOn[k] != 0;
        const std::string level =
            analogTrigger ? LevelText(config.TriggerLevelPhys[k], ValueFormatDecimals(header.ValueFormat[k]))
                          : std::string();
        setWaveInfForPrintTrgInf(kRealTimePrint, k, config.ChannelKind[k], config.TriggerOn[k],
                                 config.TriggerEdge[k], analog ? config.ChannelFunction[k] : 0,
                                 analog ? config.FilterTime[k] : 0, config.PrintTag,
                                 analogTrigger ? config.TriggerLevel[k] : 0, level.c_str(), levelCaption);
    }
}
