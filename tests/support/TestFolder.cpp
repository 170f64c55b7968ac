/*
 * Gives each test its own program folder on disk and each test process its own folder for
 * settings, and removes both through QTemporaryDir. The program and language pack folders are
 * process-wide settings, so a TempProgramFolder redirects the first while it lives and its
 * destructor resets both.
 */
#include "TestFolder.h"

#include "LanguagePack.h"
#include "ProgramFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <fstream>
#include <sstream>

namespace testsupport {

TempProgramFolder::TempProgramFolder(bool withShippedFiles) {
    EXPECT_TRUE(m_dir.isValid());
    if (withShippedFiles) {
        const QDir data(QStringLiteral(QUILLMARK_SOURCE_DIR "/data"));
        for (const QString& name : data.entryList({QStringLiteral("*.ini")}, QDir::Files))
            QFile::copy(data.filePath(name), m_dir.filePath(name));
        const QDir models(data.filePath(QStringLiteral("models")));
        QDir(m_dir.path()).mkdir(QStringLiteral("models"));
        for (const QString& name : models.entryList({QStringLiteral("*.model")}, QDir::Files))
            QFile::copy(models.filePath(name), m_dir.filePath(QStringLiteral("models/") + name));
    }
    platform::setProgramFolder(Path());
}

TempProgramFolder::~TempProgramFolder() {
    // This body runs before m_dir is destroyed, so the program folder no longer points at the
    // directory when that is deleted.
    platform::resetProgramFolder();
    platform::setLanguagePackFolder(QUILLMARK_BIN_DIR);
}

std::string TempProgramFolder::Path() const {
    return m_dir.path().toStdString() + "/";
}

void TempProgramFolder::WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream out(FilePath(name), std::ios::binary | std::ios::trunc);
    out << content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void UseEnglishPack() {
    platform::setLanguagePackFolder(QUILLMARK_BIN_DIR);
}
void UseChinesePack() {
    platform::setLanguagePackFolder(QUILLMARK_CHS_PACK_DIR);
}

namespace {
constexpr char kParentFolderVariable[] = "QUILLMARK_TEST_PARENT_FOLDER";
}

// The first process finds the variable unset and publishes its folder in it; a child inherits the
// variable and makes its own folder inside that one.
TestProcessFolder::TestProcessFolder() {
    const QByteArray parentFolder = qgetenv(kParentFolderVariable);
    if (!parentFolder.isEmpty())
        qputenv("TMPDIR", parentFolder);
    // QTemporaryDir picks its place from TMPDIR when constructed, so m_dir is an optional filled
    // only after the variable is set.
    m_dir.emplace();
    if (parentFolder.isEmpty())
        qputenv(kParentFolderVariable, QFile::encodeName(m_dir->path()));
}

void IsolateApplicationSettings(const QTemporaryDir& folder) {
    QCoreApplication::setOrganizationName(QStringLiteral("QuillmarkTests"));
    QCoreApplication::setApplicationName(QStringLiteral("QuillmarkTests"));
    QStandardPaths::setTestModeEnabled(true);
    // Both formats are redirected, because QSettings keeps a separate path for each.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

} // namespace testsupport
