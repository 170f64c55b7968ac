/*
 * Reads and writes the oscilloscope settings in the configuration files. The line styles go as a
 * block: one snapshot serves the whole read, and one list of entries the whole write, with
 * styleKeys naming the keys for both directions. The remaining settings are single keys, of which
 * the two capture sizes pass through heldTo before a caller sees them.
 */
#include "ScopeStyleSettings.h"

#include "ConfigFiles.h"
#include "IniFile.h"

#include <QtGlobal>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kSection = "Oscilloscope";

constexpr std::array<std::uint32_t, kScopeTraceStyles> kTraceColors = {
    0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x0000FF, 0xFFFFFF, 0xFF0000, 0x0080FF};

// The three key names of style entry i.
struct StyleKeys {
    std::string color, kind, thickness;
};

// The grids are tested first because their indices 8 and 9 would otherwise yield Scope_Color9 and
// Scope_Color10. Trace keys count from 1, so entry 0 is Scope_Color1.
StyleKeys styleKeys(int i) {
    if (i == kScopeHorizontalGrid)
        return {"Scope_Hori_Grid_Color", "Scope_Hori_Grid_Kind", "Scope_Hori_Grid_Thickness"};
    if (i == kScopeVerticalGrid)
        return {"Scope_Vert_Grid_Color", "Scope_Vert_Grid_Kind", "Scope_Vert_Grid_Thickness"};
    const std::string k = std::to_string(i + 1);
    return {"Scope_Color" + k, "Scope_Kind" + k, "Scope_Thickness" + k};
}

// A main-file integer as ReadMainIniInt reads it.
int mainInt(const platform::IniSnapshot& mainIni, const std::string& key, int defaultValue) {
    // A missing key and an empty value both end as empty text and so give the default.
    const std::string text = mainIni.value(kSection, key).value_or(std::string());
    return text.empty() ? defaultValue : ParseLeadingInt(text);
}

// Returns the nearest bound for a value outside low..high and logs the correction; a
// Scope_Trig_DataNum of 5 becomes 10.
int heldTo(const char* key, int value, int low, int high) {
    const int held = std::clamp(value, low, high);
    if (held != value)
        qWarning("[Oscilloscope] %s=%d is outside %d..%d: %d is used", key, value, low, high, held);
    return held;
}

} // namespace

SScopeStyles DefaultScopeStyles() {
    SScopeStyles styles;
    // The values are color, pen style and width, in that order.
    for (int i = 0; i < kScopeTraceStyles; ++i)
        styles[static_cast<std::size_t>(i)] = {kTraceColors[static_cast<std::size_t>(i)], 0, 1};
    styles[kScopeHorizontalGrid] = {0xFFFFFF, 0, 1};
    styles[kScopeVerticalGrid] = {0xFFFFFF, 0, 1};
    return styles;
}

SScopeStyles ReadScopeStyles() {
    const platform::IniSnapshot mainIni(GetMainIniPath());
    // Starting from the defaults lets each key fall back alone: an entry with only its color in
    // the file keeps the default pen style and width.
    SScopeStyles styles = DefaultScopeStyles();
    for (int i = 0; i < static_cast<int>(styles.size()); ++i) {
        TraceLineStyle& style = styles[static_cast<std::size_t>(i)];
        const StyleKeys keys = styleKeys(i);
        style.color = static_cast<std::uint32_t>(mainInt(mainIni, keys.color, static_cast<int>(style.color)));
        // Pen style and width are taken as the file gives them, without a range check.
        style.penStyle = mainInt(mainIni, keys.kind, style.penStyle);
        style.width = mainInt(mainIni, keys.thickness, style.width);
    }
    return styles;
}

bool WriteScopeStyles(const SScopeStyles& styles) {
    std::vector<platform::IniEntry> entries;
    entries.reserve(3 * styles.size());
    for (int i = 0; i < static_cast<int>(styles.size()); ++i) {
        const TraceLineStyle& style = styles[static_cast<std::size_t>(i)];
        const StyleKeys keys = styleKeys(i);
        // The color is written as a signed integer because mainInt reads it back as one before the
        // cast to unsigned.
        entries.push_back({kSection, keys.color, std::to_string(static_cast<int>(style.color))});
        entries.push_back({kSection, keys.kind, std::to_string(style.penStyle)});
        entries.push_back({kSection, keys.thickness, std::to_string(style.width)});
    }
    const std::string path = GetMainIniPath();
    // An empty path ends here as false, before any write is tried.
    return !path.empty() && platform::iniWriteMany(path, entries);
}

std::uint32_t ReadScopeBackColor() {
    return static_cast<std::uint32_t>(ReadMainIniInt(kSection, "Scope_BackColor", 0));
}

bool WriteScopeBackColor(std::uint32_t color) {
    return WriteMainIniInt(kSection, "Scope_BackColor", static_cast<int>(color));
}

int ReadTriggerSamples() {
    return heldTo("Scope_Trig_DataNum", ReadMainIniInt(kSection, "Scope_Trig_DataNum", 500),
                  kMinTriggerSamples, kMaxTriggerSamples);
}

int ReadBufferBytes() {
    return heldTo("Scope_Max_ByteSize", ReadMainIniInt(kSection, "Scope_Max_ByteSize", 4000000),
                  kMinBufferBytes, kMaxBufferBytes);
}

int ReadTypeTriggerMaxData(int type) {
    return ReadModelIniInt(kSection, "Trig_Max_Data", type, 500);
}

bool IsTriggerAllowed(int type) {
    // The default of 500 only has to be above 0: a type without the key is allowed, and a value of
    // 0 or less forbids it.
    return ReadMainIniInt(kSection, "TrigEnable_Inverter" + std::to_string(type), 500) > 0;
}
