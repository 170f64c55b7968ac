#include "IniFile.h"

#include "AtomicSave.h"

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <QFile>

#include <mutex>

namespace platform {
namespace {

// Several threads (the GUI, drive workers) read and write the same files;
// a write is a read-modify-replace that must not interleave with another.
std::mutex g_iniMutex;

enum class LoadResult { Loaded, Missing, Failed };

LoadResult load(CSimpleIniA& ini, const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::Failed;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return LoadResult::Failed;
    return ini.LoadData(data.constData(), static_cast<size_t>(data.size())) < 0 ? LoadResult::Failed
                                                                                : LoadResult::Loaded;
}

} // namespace

std::optional<std::string> iniRead(const std::string& path, const std::string& section,
                                   const std::string& key) {
    if (path.empty())
        return std::nullopt;
    CSimpleIniA ini(/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false);
    {
        std::lock_guard lock(g_iniMutex);
        if (load(ini, path) != LoadResult::Loaded)
            return std::nullopt;
    }
    const char* value = ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

bool iniWrite(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value) {
    if (path.empty() || section.empty() || key.empty())
        return false;
    std::lock_guard lock(g_iniMutex);
    CSimpleIniA ini(/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false);
    ini.SetSpaces(false); // "key=value", as hand-edited files and other readers expect
    if (load(ini, path) == LoadResult::Failed)
        return false;
    if (ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0)
        return false;
    std::string text;
    if (ini.Save(text) < 0)
        return false;
    return SaveAtomically(path, text);
}

} // namespace platform
