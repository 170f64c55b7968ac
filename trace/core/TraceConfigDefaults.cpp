/*
 * Fills, checks and repairs a configuration record in place. RestoreTraceConfigDefaults builds on
 * SetDefaultTraceConfig and then mends what that leaves alone, so a record that TraceConfigInRange
 * turned down passes it afterwards. Neither the check nor the restore looks at the text fields;
 * ending those is a separate call.
 */
#include "TraceConfigDefaults.h"

#include <cmath>

namespace {

constexpr int kMaxAnalogChannels = 4;
constexpr int kMaxDigitalChannels = 8;
constexpr int kMaxDriveType = 8;

template <typename T> bool Within(T value, int low, int high) {
    return value >= low && value <= high;
}

// Overwrites the last byte whatever it holds: a text that fills all N bytes loses its final
// character, a shorter one reads the same as before.
template <std::size_t N> void Terminate(std::array<char, N>& text) {
    text[N - 1] = '\0';
}

} // namespace

int SetDefaultTraceConfig(STraceConfig& record) {
    record.AnalogCount = 3;
    record.DigitalCount = 0;
    for (int slot = 0; slot < 3; ++slot)
        record.ChannelKind[static_cast<std::size_t>(slot)] = kChannelAnalog;
    record.SourceIndex[0] = 16;
    record.SourceIndex[1] = 18;
    record.SourceIndex[2] = 8;
    record.SamplingIndex = 0;
    record.PostTrigger = 99;
    record.TimeDivIndex = 2;
    record.GainIndex[0] = 1;
    record.GainIndex[1] = 1;
    record.GainIndex[2] = 1;
    record.GainIndex[3] = 0;
    record.Offset[0] = 20;
    record.Offset[1] = 203;
    record.Offset[2] = 396;
    record.ConnectionNo.fill(1);
    record.DriveType.fill(0);
    return 1;
}

bool TraceConfigInRange(const STraceConfig& record) {
    // Read as unsigned, a negative count is out of range as well.
    const auto analog = static_cast<std::uint16_t>(record.AnalogCount);
    const auto digital = static_cast<std::uint16_t>(record.DigitalCount);
    // A count of -1 reads as 65535 and fails here, so the sum decides only for counts that fit
    // singly: 4 and 4 pass, 4 and 5 make 9 and fail.
    if (analog > kMaxAnalogChannels || digital > kMaxDigitalChannels ||
        record.AnalogCount + record.DigitalCount > kTraceSlots)
        return false;
    for (int slot = 0; slot < kTraceSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (!Within(record.ChannelKind[i], kChannelUnused, kChannelDigital) ||
            !Within(record.ConnectionNo[i], 0, kTraceConnectionEntries) ||
            !Within(record.DriveType[i], 0, kMaxDriveType))
            return false;
    }
    // A level that is no number has no value the drive could be sent.
    for (const float level : record.TriggerLevelPhys)
        if (!std::isfinite(level))
            return false;
    return true;
}

void RestoreTraceConfigDefaults(STraceConfig& record) {
    SetDefaultTraceConfig(record);
    // The defaults set the counts, ConnectionNo and DriveType completely but only the first three
    // kinds. A kind that is in range stays, so slot 5 may still say digital although DigitalCount
    // is 0.
    for (std::int16_t& kind : record.ChannelKind) {
        if (!Within(kind, kChannelUnused, kChannelDigital))
            kind = kChannelUnused;
    }
    for (float& level : record.TriggerLevelPhys)
        if (!std::isfinite(level))
            level = 0.0F;
}

void TerminateTraceConfigTexts(STraceConfig& record) {
    Terminate(record.TriggerLevelText);
    for (auto& name : record.ChannelName)
        Terminate(name);
    for (auto& aux : record.ChannelAux)
        Terminate(aux);
}
