/*
 * Reads and writes settings in three layers of INI files in the program folder: a main file, and a
 * model file and a script file whose names are looked up in the main file by servo type index.
 * Each model or script call resolves its file name afresh, turns it into a path and passes that to
 * the INI functions, so nothing is cached between calls. Reads from disk and from a snapshot go
 * through the same helpers, which keeps their fallback and length rules alike.
 */
#include "ConfigFiles.h"

#include "IniFile.h"
#include "LanguagePack.h"
#include "ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

const char* const kMainIniName = "BrenloSRV.ini";
// Both limits count characters, not bytes, because CutToChars applies them.
constexpr std::size_t kMainTextMax = 199;
constexpr std::size_t kLayerTextMax = 259;

// Path of a file in the program folder; empty when the folder or the name is
// unknown, which makes every read return its default and every write fail.
std::string inProgramFolder(const std::string& name) {
    if (name.empty())
        return {};
    std::string folder;
    if (GetProgramFolder(folder) != 0)
        return {};
    return folder + name;
}

std::string languageSuffix() {
    return platform::isChineseLanguage() ? "" : "_ENG";
}

// The main file's texts as ReadMainIniString gives them, from wherever the
// main file is read.
using MainTextReader = std::function<std::string(const std::string& section, const std::string& key)>;

std::string mainTextFromDisk(const std::string& section, const std::string& key) {
    std::string text;
    ReadMainIniString(text, section, key);
    return text;
}

// [ServoType] NumOfServo as ReadMainIniInt reads it, held to the types there are.
int numOfServo(const MainTextReader& readMain, int defaultValue) {
    // An empty value takes the default, while text without a leading number counts as 0. The clamp
    // holds the default to the range as well.
    const std::string text = readMain("ServoType", "NumOfServo");
    return std::clamp(text.empty() ? defaultValue : ParseLeadingInt(text), 0, kMaxServoTypes);
}

// Resolves the file name of layer 2 or 3: the key for the index with the
// language suffix first, then the keys of the other types without suffix.
std::string resolveLayerFileName(const MainTextReader& readMain, const char* section, const char* stem,
                                 int index) {
    const int count = numOfServo(readMain, 6);
    // An index out of range is treated as type 0. With index 2, a count of 6 and the stem
    // "IniFile", a non-Chinese language tries IniFile2_ENG, then IniFile0, 1, 3, 4 and 5, and the
    // first non-empty name wins.
    const int t = (index >= 0 && index <= count) ? index : 0;
    std::string name =
        CutToChars(readMain(section, stem + std::to_string(t) + languageSuffix()), kLayerTextMax);
    for (int i = 0; name.empty() && i < count; ++i) {
        if (i == t)
            continue;
        name = CutToChars(readMain(section, stem + std::to_string(i)), kLayerTextMax);
    }
    return name;
}

// The profile-integer rule of layers 2 and 3: the default only when the key
// is absent; a present value is read as atoi reads it.
int layerInt(const std::optional<std::string>& value, int defaultValue) {
    // A key that is present but empty therefore gives 0 here, where ReadMainIniInt gives the
    // default.
    return value ? ParseLeadingInt(*value) : defaultValue;
}

std::string layerString(const std::optional<std::string>& value) {
    return CutToChars(value.value_or(std::string()), kLayerTextMax);
}

int readLayerInt(const std::string& path, const std::string& section, const std::string& key,
                 int defaultValue) {
    return layerInt(platform::iniRead(path, section, key), defaultValue);
}

std::string readLayerString(const std::string& path, const std::string& section, const std::string& key) {
    return layerString(platform::iniRead(path, section, key));
}

std::string modelIniPath(int index) {
    std::string name;
    // The status is not needed: a name that was not found comes back empty, and inProgramFolder
    // turns that into an empty path.
    GetModelIniFileName(index, name);
    return inProgramFolder(name);
}

std::string scriptIniPath(int index) {
    std::string name;
    GetScriptIniFileName(index, name);
    return inProgramFolder(name);
}

} // namespace

// Takes the number at the start and ignores the rest, so "200 [ms]" gives 200 and "abc" gives 0.
// Values beyond the range of int are held to its nearest limit.
int ParseLeadingInt(const std::string& text) {
    const char* p = text.c_str();
    // The cast matters for UTF-8 text: a negative char passed to isspace or isdigit is undefined
    // behaviour.
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (!(*p == '+' || *p == '-' || std::isdigit(static_cast<unsigned char>(*p))))
        return 0;
    // Parsed in a wider type so that the range can be checked before narrowing; strtoll itself
    // stops at its own limits, so even longer numbers end at INT_MAX or INT_MIN.
    const long long value = std::strtoll(p, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Cuts UTF-8 text only between characters. For "aéb" with a maximum of 2, the third character
// starts at byte 3, so the first three bytes are kept and é stays whole.
std::string CutToChars(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) { // the first byte of a character
            if (chars == maxChars)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

int GetProgramFolder(std::string& folder) {
    const std::string found = platform::programFolder();
    // On failure the caller's string is left as it was.
    if (found.empty())
        return -5;
    folder = found;
    return 0;
}

int ReadMainIniInt(const std::string& section, const std::string& key, int defaultValue) {
    std::string text;
    ReadMainIniString(text, section, key);
    return text.empty() ? defaultValue : ParseLeadingInt(text);
}

int ReadNumOfServo(int defaultValue) {
    return numOfServo(mainTextFromDisk, defaultValue);
}

// Uses the same section and key stem as GetScriptIniFileName, but takes every lookup from the one
// snapshot. Texts are cut to the main file's limit first, as a read from disk does, so both routes
// agree on a name.
std::string ScriptIniFileNameIn(const platform::IniSnapshot& mainIni, int index) {
    const MainTextReader readMain = [&mainIni](const std::string& section, const std::string& key) {
        return CutToChars(mainIni.value(section, key).value_or(std::string()), kMainTextMax);
    };
    return resolveLayerFileName(readMain, "ScriptFile", "SscFile", index);
}

int ReadLayerIntIn(const platform::IniSnapshot& file, const std::string& section, const std::string& key,
                   int defaultValue) {
    return layerInt(file.value(section, key), defaultValue);
}

std::string ReadLayerStringIn(const platform::IniSnapshot& file, const std::string& section,
                              const std::string& key) {
    return layerString(file.value(section, key));
}

// A missing key or file clears `out`, so callers cannot tell it from an empty value. The same text
// is both stored and returned.
std::string ReadMainIniString(std::string& out, const std::string& section, const std::string& key) {
    out = CutToChars(platform::iniRead(inProgramFolder(kMainIniName), section, key).value_or(std::string()),
                     kMainTextMax);
    return out;
}

std::string GetMainIniPath() {
    return inProgramFolder(kMainIniName);
}

bool WriteMainIniInt(const std::string& section, const std::string& key, int value) {
    return WriteMainIniString(section, key, std::to_string(value));
}

bool WriteMainIniString(const std::string& section, const std::string& key, const std::string& text) {
    return platform::iniWrite(inProgramFolder(kMainIniName), section, key, text);
}

// The result is 0 even when no name was found; callers have to test `out` for empty.
int GetModelIniFileName(int index, std::string& out) {
    out = resolveLayerFileName(mainTextFromDisk, "INIFILE", "IniFile", index);
    return 0;
}

int ReadModelIniInt(const std::string& section, const std::string& key, int index, int defaultValue) {
    return readLayerInt(modelIniPath(index), section, key, defaultValue);
}

std::string ReadModelIniString(std::string& out, const std::string& section, const std::string& key,
                               int index) {
    out = readLayerString(modelIniPath(index), section, key);
    return out;
}

// The write goes to whichever file the index resolves to now. When several types fall back to one
// file, a value written for one of them is read back for the others too.
bool WriteModelIniInt(const std::string& section, const std::string& key, int value, int index) {
    return platform::iniWrite(modelIniPath(index), section, key, std::to_string(value));
}

bool WriteModelIniString(const std::string& section, const std::string& key, const std::string& text,
                         int index) {
    return platform::iniWrite(modelIniPath(index), section, key, text);
}

// Shares the fallback order of the model files, but with its own section and key stem, so a type's
// model and script files are chosen independently.
int GetScriptIniFileName(int index, std::string& out) {
    out = resolveLayerFileName(mainTextFromDisk, "ScriptFile", "SscFile", index);
    return 0;
}

int ReadScriptIniInt(const std::string& section, const std::string& key, int index, int defaultValue) {
    return readLayerInt(scriptIniPath(index), section, key, defaultValue);
}

std::string ReadScriptIniString(std::string& out, const std::string& section, const std::string& key,
                                int index) {
    out = readLayerString(scriptIniPath(index), section, key);
    return out;
}

// Stored as decimal text, which ReadScriptIniInt parses back to the same value.
bool WriteScriptIniInt(const std::string& section, const std::string& key, int value, int index) {
    return platform::iniWrite(scriptIniPath(index), section, key, std::to_string(value));
}

bool WriteScriptIniString(const std::string& section, const std::string& key, const std::string& text,
                          int index) {
    return platform::iniWrite(scriptIniPath(index), section, key, text);
}
