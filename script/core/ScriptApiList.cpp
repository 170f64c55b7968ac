#include "ScriptApiList.h"

#include "ConfigFiles.h"
#include "IniFile.h"

#include <algorithm>

namespace {

// The script-API file the script editor reads.
constexpr int kScriptIniIndex = 1;

QString text(const platform::IniSnapshot& file, const std::string& section, const std::string& key) {
    return QString::fromStdString(ReadLayerStringIn(file, section, key));
}

// A backslash followed by "n" in the file stands for a line break.
QString withLineBreaks(QString value) {
    return value.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
}

} // namespace

SScriptApiList LoadScriptApiListFrom(const std::string& path) {
    const platform::IniSnapshot file(path);
    SScriptApiList list;
    // Counts beyond the bounds come from a damaged or hand-edited file: they
    // are held to the bounds, so the counts always match what was read.
    list.groupCount = std::min(ReadLayerIntIn(file, "ScriptInfo", "NumOfApiGroup", -1), kMaxApiGroups);
    for (int g = 1; g <= list.groupCount; ++g) {
        const std::string number = std::to_string(g);
        SScriptApiGroup group;
        group.name = text(file, "ScriptInfo", "NameOfGroup" + number);
        group.count =
            std::min(ReadLayerIntIn(file, "ScriptInfo", "ApiCountOfGroup" + number, -1), kMaxApisPerGroup);
        const std::string section = "ApiGroup" + number;
        if (group.count > 0)
            group.entries.reserve(static_cast<std::size_t>(group.count));
        for (int j = 1; j <= group.count; ++j) {
            const std::string index = std::to_string(j);
            SScriptApiEntry entry;
            entry.name = text(file, section, "ApiName" + index);
            entry.callText = text(file, section, "Api" + index);
            entry.description = withLineBreaks(text(file, section, "ApiDesc" + index));
            entry.parameters = withLineBreaks(text(file, section, "ApiPara" + index));
            entry.result = withLineBreaks(text(file, section, "ApiRet" + index));
            entry.example = withLineBreaks(text(file, section, "ApiExample" + index));
            group.entries.push_back(std::move(entry));
        }
        list.groups.push_back(std::move(group));
    }
    return list;
}

SScriptApiList LoadScriptApiList() {
    std::string folder;
    if (GetProgramFolder(folder) != 0)
        return LoadScriptApiListFrom({});
    const std::string name = ScriptIniFileNameIn(platform::IniSnapshot(GetMainIniPath()), kScriptIniIndex);
    return LoadScriptApiListFrom(name.empty() ? std::string() : folder + name);
}
