/*
 * Finds translation files, loads them and looks up strings by id. findLanguagePack yields a path,
 * loadLanguagePack turns it into a translator owned by the caller, and setResourcePack makes one
 * current for resString. The current pack is an atomic pointer that isn't owned here, so the
 * caller must keep the translator alive while it is set.
 */
#include "LanguagePack.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QTranslator>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex g_folderMutex;
std::string g_packFolder;
std::atomic<QTranslator*> g_resourcePack{nullptr};

} // namespace

void setLanguagePackFolder(const std::string& folder) {
    std::lock_guard lock(g_folderMutex);
    g_packFolder = folder;
}

std::string findLanguagePack(const std::string& fileName) {
    // Only plain file names are looked up; one with a slash could lead out of the folders
    // searched.
    if (fileName.empty() || fileName.find('/') != std::string::npos)
        return {};
    std::vector<fs::path> folders;
    {
        std::lock_guard lock(g_folderMutex);
        if (!g_packFolder.empty())
            folders.emplace_back(g_packFolder);
    }
    // A folder that was set replaces the default ones. Without it, a program in /opt/app/bin is
    // searched first, then the share folder beside bin.
    if (folders.empty()) {
        const std::string exe = executableFolder();
        if (!exe.empty()) {
            folders.emplace_back(exe);
            folders.emplace_back(fs::path(exe) / ".." / "share" / "quillmark");
        }
    }
    std::error_code ec;
    for (const auto& folder : folders) {
        const fs::path candidate = folder / fileName;
        // The error_code overload doesn't throw, so an inaccessible folder is passed over and the
        // next one tried.
        if (fs::is_regular_file(candidate, ec))
            return candidate.lexically_normal().string();
    }
    return {};
}

std::unique_ptr<QTranslator> loadLanguagePack(const std::string& fileName) {
    const std::string path = findLanguagePack(fileName);
    if (path.empty())
        return nullptr;
    auto pack = std::make_unique<QTranslator>();
    if (!pack->load(QString::fromStdString(path)) || pack->isEmpty())
        return nullptr;
    return pack;
}

std::string resourcePackFileName(const std::string& tag) {
    return "res" + tag + ".qm";
}

void setResourcePack(QTranslator* pack) {
    QTranslator* old = g_resourcePack.exchange(pack);
    // Without an application object the pointer is merely stored, and resString works all the same
    // because it asks the pack directly.
    if (QCoreApplication::instance()) {
        if (old)
            QCoreApplication::removeTranslator(old);
        if (pack)
            QCoreApplication::installTranslator(pack);
    }
}

QTranslator* resourcePack() {
    return g_resourcePack.load();
}

QString packString(const QTranslator* pack, const QString& id) {
    if (!pack)
        return {};
    const QByteArray key = id.toUtf8();
    // The decimal id serves as the source text, so 65000 is looked up as "65000".
    const QString text = pack->translate(nullptr, key.constData());
    return text.isNull() ? QString() : text;
}

QString resString(unsigned id) {
    return packString(resourcePack(), QString::number(id));
}

QString resString(const QString& id) {
    return packString(resourcePack(), id);
}

QString loadedResString(unsigned id) {
    if (const QTranslator* pack = resourcePack())
        return packString(pack, QString::number(id));
    static std::once_flag loaded;
    static std::unique_ptr<QTranslator> ownPack;
    // Tried once per process: if the load fails, ownPack stays null and later calls return an
    // empty string without another try.
    std::call_once(loaded, [] { ownPack = loadLanguagePack(resourcePackFileName("ENG")); });
    return packString(ownPack.get(), QString::number(id));
}

bool isChineseLanguage() {
    // With no pack set the lookup is empty, so the answer is false.
    return resString(65000u) == QLatin1String("CHS");
}

} // namespace platform
