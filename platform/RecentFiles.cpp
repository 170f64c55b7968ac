/*
 * Keeps a short list of file paths in the numbered keys File1 to File6 of one INI group, the
 * newest in slot 1. A change reads the whole list, edits it in memory and writes every slot back;
 * nothing is cached between calls. Without a program folder reads give an empty list and writes do
 * nothing.
 */
#include "RecentFiles.h"

#include "ProgramFolder.h"

#include <QSettings>

#include <memory>

namespace platform {
namespace {

const char* const kGroup = "Recent File List";
const char* const kFileName = "Quillmark.conf";

std::unique_ptr<QSettings> openSettings() {
    const std::string folder = programFolder();
    if (folder.empty())
        return nullptr;
    return std::make_unique<QSettings>(QString::fromStdString(folder + kFileName), QSettings::IniFormat);
}

void store(const QStringList& files) {
    const auto opened = openSettings();
    if (!opened)
        return;
    QSettings& settings = *opened;
    settings.beginGroup(QLatin1String(kGroup));
    for (int i = 0; i < RecentFiles::kSize; ++i) {
        const QString key = QStringLiteral("File%1").arg(i + 1);
        // Slots past the end are removed, so a list that shrinks from four files to three leaves
        // no stale File4.
        if (i < files.size())
            settings.setValue(key, files[i]);
        else
            settings.remove(key);
    }
}

} // namespace

QStringList RecentFiles::List() {
    QStringList files;
    const auto opened = openSettings();
    if (!opened)
        return files;
    QSettings& settings = *opened;
    settings.beginGroup(QLatin1String(kGroup));
    for (int i = 0; i < kSize; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i + 1)).toString();
        // An empty slot is skipped, so a gap closes at the next store.
        if (!file.isEmpty())
            files << file;
    }
    return files;
}

void RecentFiles::Add(const QString& path) {
    if (path.isEmpty())
        return;
    QStringList files = List();
    files.removeAll(path);
    files.prepend(path);
    store(files.mid(0, kSize));
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = List();
    files.removeAll(path);
    store(files);
}

} // namespace platform
