// The program's configuration files, in three layers, all in the program
// folder: the main file BrenloSRV.ini; one file per servo type, named in the
// main file's [INIFILE] section; and the script-API file named in its
// [ScriptFile] section. Paths are built anew on every call, so a change made
// to a file by hand is seen at the next read.
#pragma once

#include <string>

namespace platform {
class IniSnapshot;
}

// The program folder, ending in '/'. Returns 0, or -5 when no folder is known
// (the text is then left as it was).
int GetProgramFolder(std::string& folder);

// Layer 1: the main file, by its path (empty when no folder is known).
std::string GetMainIniPath();
int ReadMainIniInt(const std::string& section, const std::string& key, int defaultValue);
std::string ReadMainIniString(std::string& out, const std::string& section, const std::string& key);
bool WriteMainIniInt(const std::string& section, const std::string& key, int value);
bool WriteMainIniString(const std::string& section, const std::string& key, const std::string& text);

// The number of servo types, main-file [ServoType] NumOfServo (`defaultValue`
// when empty), held to 0..kMaxServoTypes: only the first kMaxServoTypes types
// exist, and every reader of the key takes it from here.
constexpr int kMaxServoTypes = 10;
int ReadNumOfServo(int defaultValue);

// Layer 2: the servo-type files, by servo-type index.
int GetModelIniFileName(int index, std::string& out);
int ReadModelIniInt(const std::string& section, const std::string& key, int index, int defaultValue);
std::string ReadModelIniString(std::string& out, const std::string& section, const std::string& key,
                               int index);
bool WriteModelIniInt(const std::string& section, const std::string& key, int value, int index);
bool WriteModelIniString(const std::string& section, const std::string& key, const std::string& text,
                         int index);

// Layer 3: the script-API files, by index (the script editor uses 1).
int GetScriptIniFileName(int index, std::string& out);
int ReadScriptIniInt(const std::string& section, const std::string& key, int index, int defaultValue);
std::string ReadScriptIniString(std::string& out, const std::string& section, const std::string& key,
                                int index);
bool WriteScriptIniInt(const std::string& section, const std::string& key, int value, int index);
bool WriteScriptIniString(const std::string& section, const std::string& key, const std::string& text,
                          int index);

// The same rules on files parsed once, for readers of many keys: the name of
// the script-API file by the main file's keys, and the layer rules for
// integers and texts.
std::string ScriptIniFileNameIn(const platform::IniSnapshot& mainIni, int index);
int ReadLayerIntIn(const platform::IniSnapshot& file, const std::string& section, const std::string& key,
                   int defaultValue);
std::string ReadLayerStringIn(const platform::IniSnapshot& file, const std::string& section,
                              const std::string& key);

// The integer at the start of a text as the C library's atoi reads it
// (leading blanks, optional sign, digits up to the first non-digit; 0 when the
// text starts otherwise), held to the range of int.
int ParseLeadingInt(const std::string& text);

// Cuts a UTF-8 text to at most `maxChars` characters, never inside one.
std::string CutToChars(const std::string& text, std::size_t maxChars);
