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

struct IniSnapshot::Data {
    CSimpleIniA ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
};

IniSnapshot::IniSnapshot() = default;

IniSnapshot::IniSnapshot(const std::string& path) {
    if (path.empty())
        return;
    auto data = std::make_unique<Data>();
    std::lock_guard lock(g_iniMutex);
    if (load(data->ini, path) == LoadResult::Loaded)
        m_data = std::move(data);
}

IniSnapshot::~IniSnapshot() = default;
IniSnapshot::IniSnapshot(IniSnapshot&&) noexcept = default;
IniSnapshot& IniSnapshot::operator=(IniSnapshot&&) noexcept = default;

std::optional<std::string> IniSnapshot::value(const std::string& section, const std::string& key) const {
    if (!m_data)
        return std::nullopt;
    const char* found = m_data->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!found)
        return std::nullopt;
    return std::string(found);
}

std::optional<std::string> iniRead(const std::string& path, const std::string& section,
                                   const std::string& key) {
    return IniSnapshot(path).value(section, key);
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
