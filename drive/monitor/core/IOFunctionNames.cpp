/*
 * Reads the row counts and function names of a drive type and interprets assignment codes for
 * display. LoadIOMonitorConfig builds both name lists, and the other functions are stateless rules
 * over a code or a loaded list. Names are stored under codes 0..99, so a caller applies
 * ShownFunction before looking one up, whereas IsNormallyClosed needs the full code because the
 * added 100 decides the contact kind.
 */
#include "IOFunctionNames.h"

#include "ConfigFiles.h"
#include "LanguagePack.h"

#include <algorithm>

namespace {

const char* const kSection = "IOMonitorItem";

std::vector<IOFunctionName> LoadNames(int driveType, const char* capacityKey, const char* nameStem,
                                      std::size_t maxChars) {
    // A hand-edited capacity must not size anything: only 100 names exist.
    const int capacity =
        std::clamp(ReadModelIniInt(kSection, capacityKey, driveType, kIOFunctionCodes), 0, kIOFunctionCodes);
    std::vector<IOFunctionName> names;
    for (int d = 0; d < kIOFunctionCodes; ++d) {
        std::string text;
        ReadModelIniString(text, kSection, nameStem + std::to_string(d), driveType);
        // Empty names are skipped without using up capacity. With names at 0, 2 and 5 and a
        // capacity of 2, the list holds codes 0 and 2, so a position in it is not a code.
        if (text.empty())
            continue;
        if (static_cast<int>(names.size()) >= capacity)
            break;
        names.push_back({static_cast<short>(d), CutToChars(text, maxChars)});
    }
    return names;
}

} // namespace

IOMonitorConfig LoadIOMonitorConfig(int driveType) {
    IOMonitorConfig config;
    config.inputControls = ReadModelIniInt(kSection, "EIControls", driveType, config.inputControls);
    config.outputControls = ReadModelIniInt(kSection, "EOControls", driveType, config.outputControls);
    config.inputNames = LoadNames(driveType, "EINumVal", "EIValName", kIOInputNameChars);
    config.outputNames = LoadNames(driveType, "EONumVal", "EOValName", kIOOutputNameChars);
    return config;
}

int ShownFunction(int code) {
    return code < 100 ? code : code - 100;
}

QString IOFunctionNameText(const std::vector<IOFunctionName>& names, int code) {
    const auto found =
        std::find_if(names.begin(), names.end(), [code](const IOFunctionName& n) { return n.code == code; });
    if (found != names.end())
        return QString::fromStdString(found->text);
    return platform::langText("Undefined", "未定义");
}

bool IsNormallyClosed(IOKind kind, int code) {
    if (kind == IOKind::Output)
        return code == 76 || code >= 100;
    // Input 7 is closed and 107 open, while input 3 is open and 103 closed.
    switch (ShownFunction(code)) {
    case 7:
    case 8:
    case 10:
        return code < 100;
    default:
        return code >= 100;
    }
}

QString ContactText(bool normallyClosed) {
    return normallyClosed ? platform::langText("CLOSE", "常闭") : platform::langText("OPEN", "常开");
}
