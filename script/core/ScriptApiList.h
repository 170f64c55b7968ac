// The script-API list: the drive functions a script may call, in groups, read
// from the script-API ini file named in the main file. The page shows it as a
// tree; the editor builds its keywords and completion lists from it.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// Bounds on the counts a hand-edited file may claim (docs/ssc-format.md).
inline constexpr int kMaxApiGroups = 999;
inline constexpr int kMaxApisPerGroup = 9999;

struct SScriptApiEntry {
    QString name;        // ApiName<j>
    QString description; // ApiDesc<j>, "\n" as CR LF
    QString parameters;  // ApiPara<j>, "\n" as CR LF
    QString result;      // ApiRet<j>, "\n" as CR LF
    QString callText;    // Api<j>
    QString example;     // ApiExample<j>, "\n" as CR LF
};

// A count as read, held to its bound: -1 (or any value below 1) when there
// are no entries, else the number of entries.
struct SScriptApiGroup {
    int32_t count = -1; // ApiCountOfGroup<g>, -1 when missing
    QString name;
    std::vector<SScriptApiEntry> entries;
};

struct SScriptApiList {
    int32_t groupCount = -1; // NumOfApiGroup, -1 when missing
    std::vector<SScriptApiGroup> groups;
};

// Reads the list of script-API file index 1, each file parsed once.
SScriptApiList LoadScriptApiList();
// Reads the list from a given file (empty path: an empty list).
SScriptApiList LoadScriptApiListFrom(const std::string& path);
