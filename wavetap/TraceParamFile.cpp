// The trace parameter record in TRIG1.INI: CreTrsMem, WriteLtrsTriggInf and
// PutTrsData.
#include "TraceParamFields.h"
#include "TrgAcs.h"
#include "Wavetap.h"

#include "IniFile.h"
#include "Log.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wavetap {
namespace {

constexpr const char* kTraceIniName = "TRIG1.INI";
// A parameter file is a few hundred bytes; anything this large is not one.
constexpr std::size_t kMaxTraceIniBytes = 1024 * 1024;

// How a key travels: both ways, read only (trgandor), or written from the
// digital trigger modes rather than from the record.
enum class KeyUse { kReadWrite, kReadOnly, kFromModes };

struct TraceIniKey {
    std::string section;
    std::string key;
    TraceParamField field;
    KeyUse use;
    // The least value read: the signed level word is written as its
    // unsigned bits but may be given with its sign.
    int least = 0;

    // Whether `value` fits the field; one that does not would reach the
    // drive masked to another value.
    bool Fits(int value) const {
        return value >= least &&
               static_cast<std::int64_t>(value) <= static_cast<std::int64_t>(FieldMask(field));
    }
};

// Every key in the order a write produces it.
const std::vector<TraceIniKey>& TraceIniKeys() {
    static const std::vector<TraceIniKey> keys = [] {
        using namespace trace_field;
        std::vector<TraceIniKey> all = {
            {"para1", "trcreal", trcreal, KeyUse::kReadWrite},
            {"para1", "smplon", smplon, KeyUse::kReadWrite},
            {"para1", "ch4src", ch4src, KeyUse::kReadWrite},
            {"para1", "smpltsel", smpltsel, KeyUse::kReadWrite},
            {"para1", "trgsrc", trgsrc, KeyUse::kReadWrite},
            {"para1", "atrgch", atrgch, KeyUse::kReadWrite},
            {"para1", "atrgedg", atrgedg, KeyUse::kReadWrite},
            {"para1", "trgandor", trgandor, KeyUse::kReadOnly},
        };
        for (int bit = 0; bit < 8; ++bit) {
            const std::string i = std::to_string(bit);
            all.push_back({"dtrglv", "dtlmsk" + i, dtlmsk(bit), KeyUse::kFromModes});
            all.push_back({"dtrglv", "dtlptn" + i, dtlptn(bit), KeyUse::kFromModes});
            all.push_back({"dtrgedg", "dtemsk" + i, dtemsk(bit), KeyUse::kFromModes});
            all.push_back({"dtrgedg", "dteptn" + i, dteptn(bit), KeyUse::kFromModes});
        }
        for (int channel = 1; channel <= 4; ++channel) {
            const std::string n = std::to_string(channel);
            all.push_back({"ch" + n + "set", "lpft" + n, lpft(channel), KeyUse::kReadWrite});
            all.push_back({"ch" + n + "set", "ch" + n + "fnc", chfnc(channel), KeyUse::kReadWrite});
        }
        for (int channel = 1; channel <= 4; ++channel)
            all.push_back(
                {"chsetcn", "ch" + std::to_string(channel) + "sel", chsel(channel), KeyUse::kReadWrite});
        for (int bit = 0; bit < 8; ++bit) {
            const std::string section = "bitsel" + std::to_string(bit / 2 + 1);
            const std::string i = std::to_string(bit);
            all.push_back({section, "bsrcp" + i + "U", bsrcpU(bit), KeyUse::kReadWrite});
            all.push_back({section, "bsrcp" + i + "L", bsrcpL(bit), KeyUse::kReadWrite});
        }
        all.push_back({"para2", "psttrg", psttrg, KeyUse::kReadWrite});
        all.push_back({"para2", "atrglv", atrglv, KeyUse::kReadWrite, INT16_MIN});
        return all;
    }();
    return keys;
}

// The four digital keys of one bit (level mask, level pattern, edge mask,
// edge pattern) for trigger mode 0..4.
using ModeKeys = std::array<std::uint32_t, 4>;
constexpr std::array<ModeKeys, 5> kModeKeys = {{
    {0, 0, 0, 0}, // no condition
    {0, 0, 1, 1}, // rising edge
    {0, 0, 1, 0}, // falling edge
    {1, 0, 0, 0}, // low level
    {1, 1, 0, 0}, // high level
}};

// The digital keys for modes[8]: an unknown mode repeats the bit before it.
std::array<ModeKeys, 8> DigitalKeys(const std::int16_t* modes) {
    std::array<ModeKeys, 8> keys{};
    ModeKeys previous{};
    for (int bit = 0; bit < 8; ++bit) {
        const int mode = modes ? modes[bit] : 0;
        if (mode >= 0 && mode < static_cast<int>(kModeKeys.size()))
            previous = kModeKeys[static_cast<std::size_t>(mode)];
        keys[static_cast<std::size_t>(bit)] = previous;
    }
    return keys;
}

// A value as "%d" takes it: an optional sign, then decimal digits, and
// nothing else.
std::optional<int> ParseValue(const std::string& text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            return std::nullopt;
    }
    if (digits.empty() || digits.front() == '+')
        return std::nullopt;
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [rest, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

const char* LoadFailure(platform::IniLoadStatus status) {
    switch (status) {
    case platform::IniLoadStatus::kTooLarge:
        return "larger than 1 MiB";
    case platform::IniLoadStatus::kNotText:
        return "not a text file";
    default:
        return "cannot be read";
    }
}

// Bad input reads as missing: one log line names the file and the reason,
// and the trace view learns of it through the error code.
void ReportUnreadable(const std::string& path, const std::string& reason) {
    const std::string line = "TRGACS:CreTrsMem " + path + ": " + reason;
    (void)writeLog(line.c_str(), WAVETAP_ERROR_TRIG_FILE);
    TheTrgAcs().SetError(WAVETAP_ERROR_TRIG_FILE);
}

std::string TraceIniPath(const char* folder) {
    return std::string(folder) + kTraceIniName;
}

} // namespace
} // namespace wavetap

using namespace wavetap;

extern "C" int CreTrsMem(const char* folder, STraceParam* record) {
    LogEntry("CreTrsMem");
    if (!folder || !record)
        return 0;
    CTrgAcs& acs = TheTrgAcs();
    const std::string path = TraceIniPath(folder);
    acs.IniPath = path;
    const platform::IniSnapshot file(path, kMaxTraceIniBytes);
    const bool loaded = file.status() == platform::IniLoadStatus::kLoaded;
    if (!loaded && file.status() != platform::IniLoadStatus::kMissing)
        ReportUnreadable(path, LoadFailure(file.status()));
    std::string firstBad;
    for (const TraceIniKey& key : TraceIniKeys()) {
        // A key that is absent, not a number or too big for its field reads as 0.
        int value = 0;
        if (const auto text = file.value(key.section, key.key)) {
            const std::optional<int> parsed = ParseValue(*text);
            if (!parsed) {
                if (firstBad.empty())
                    firstBad = "key " + key.key + " is not a number";
            } else if (!key.Fits(*parsed)) {
                if (firstBad.empty())
                    firstBad = "key " + key.key + " does not fit its field";
            } else {
                value = *parsed;
            }
        }
        SetField(*record, key.field, static_cast<std::uint32_t>(value));
    }
    if (!firstBad.empty())
        ReportUnreadable(path, firstBad);
    acs.Param = *record;
    return 1;
}

extern "C" int WriteLtrsTriggInf(int /*mode*/, const char* folder, STraceParam* record,
                                 const int16_t* modes) {
    LogEntry("WriteLtrsTriggInf");
    if (!folder || !record)
        return 0;
    CTrgAcs& acs = TheTrgAcs();
    acs.IniPath = TraceIniPath(folder);
    const std::array<ModeKeys, 8> digital = DigitalKeys(modes);
    std::vector<platform::IniEntry> entries;
    int digitalKey = 0;
    for (const TraceIniKey& key : TraceIniKeys()) {
        std::uint32_t value = 0;
        switch (key.use) {
        case KeyUse::kReadOnly:
            continue;
        case KeyUse::kFromModes:
            value =
                digital[static_cast<std::size_t>(digitalKey / 4)][static_cast<std::size_t>(digitalKey % 4)];
            ++digitalKey;
            break;
        case KeyUse::kReadWrite:
            value = GetField(*record, key.field);
            break;
        }
        entries.push_back({key.section, key.key, std::to_string(value)});
    }
    return platform::iniWriteMany(acs.IniPath, entries, kMaxTraceIniBytes) ? 1 : 0;
}

extern "C" int PutTrsData(const char* section, const char* key, int value) {
    LogEntry("PutTrsData");
    if (!section || !key)
        return 0;
    return platform::iniWriteMany(TheTrgAcs().IniPath, {{section, key, std::to_string(value)}},
                                  kMaxTraceIniBytes)
               ? 1
               : 0;
}
