#include "ConfigFiles.h"

#include "IniFile.h"
#include "LanguagePack.h"
#include "ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

const char* const kMainIniName = "BrenloSRV.ini";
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

// Resolves the file name of layer 2 or 3: the key for the index with the
// language suffix first, then the keys of the other types without suffix.
std::string resolveLayerFileName(const char* section, const char* stem, int index) {
    const int count = ReadNumOfServo(6);
    const int t = (index >= 0 && index <= count) ? index : 0;
    std::string name;
    ReadMainIniString(name, section, stem + std::to_string(t) + languageSuffix());
    name = CutToChars(name, kLayerTextMax);
    for (int i = 0; name.empty() && i < count; ++i) {
        if (i == t)
            continue;
        ReadMainIniString(name, section, stem + std::to_string(i));
        name = CutToChars(name, kLayerTextMax);
    }
    return name;
}

// The profile-integer rule of layers 2 and 3: the default only when the key
// is absent; a present value is read as atoi reads it.
int readLayerInt(const std::string& path, const std::string& section, const std::string& key,
                 int defaultValue) {
    const auto value = platform::iniRead(path, section, key);
    return value ? ParseLeadingInt(*value) : defaultValue;
}

std::string readLayerString(const std::string& path, const std::string& section, const std::string& key) {
    return CutToChars(platform::iniRead(path, section, key).value_or(std::string()), kLayerTextMax);
}

std::string modelIniPath(int index) {
    std::string name;
    GetModelIniFileName(index, name);
    return inProgramFolder(name);
}

std::string scriptIniPath(int index) {
    std::string name;
    GetScriptIniFileName(index, name);
    return inProgramFolder(name);
}

} // namespace

int ParseLeadingInt(const std::string& text) {
    const char* p = text.c_str();
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (!(*p == '+' || *p == '-' || std::isdigit(static_cast<unsigned char>(*p))))
        return 0;
    const long long value = std::strtoll(p, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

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
    return std::clamp(ReadMainIniInt("ServoType", "NumOfServo", defaultValue), 0, kMaxServoTypes);
}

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

int GetModelIniFileName(int index, std::string& out) {
    out = resolveLayerFileName("INIFILE", "IniFile", index);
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

bool WriteModelIniInt(const std::string& section, const std::string& key, int value, int index) {
    return platform::iniWrite(modelIniPath(index), section, key, std::to_string(value));
}

bool WriteModelIniString(const std::string& section, const std::string& key, const std::string& text,
                         int index) {
    return platform::iniWrite(modelIniPath(index), section, key, text);
}

int GetScriptIniFileName(int index, std::string& out) {
    out = resolveLayerFileName("ScriptFile", "SscFile", index);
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

bool WriteScriptIniInt(const std::string& section, const std::string& key, int value, int index) {
    return platform::iniWrite(scriptIniPath(index), section, key, std::to_string(value));
}

bool WriteScriptIniString(const std::string& section, const std::string& key, const std::string& text,
                          int index) {
    return platform::iniWrite(scriptIniPath(index), section, key, text);
}
