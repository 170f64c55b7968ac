/*
 * Joins a folder and a name into a CSV path and opens the file in one of two ways. The
 * constructors that take a path use OpenExisting, which needs the file to exist and only records
 * an error; Open creates a missing file and shows a failure in a box. Both keep the opened file in
 * m_file. SetFolder and SetFileName do not update the full path, so BuildFullPath has to follow
 * them.
 */
#include "CsvFileSave.h"

#include "LanguagePack.h"
#include "MessageHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr unsigned kInvalidNameId = 15442;
// The longest reason a failure box shows, as the system's message buffer.
constexpr qsizetype kReasonMax = 255;
const QString kRefusedChars = QStringLiteral("*?\"<>|");
} // namespace

QString RemoveRefusedPathChars(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!kRefusedChars.contains(c))
            result += c;
    return result;
}

QString CsvFolderText(const QString& folder) {
    QString result = RemoveRefusedPathChars(folder);
    // An empty folder stays empty, as a lone '/' would turn a bare name into a path at the root.
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString FolderOfPath(const QString& path) {
    // Without a '/', lastIndexOf gives -1 and the length becomes 0: the folder is empty and
    // NameOfPath returns the whole text.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString NameOfPath(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsValidCsvPath(const QString& path) {
    // Cleaning changes a path such as "/a/../b.csv" to "/b.csv", so the comparison refuses it.
    return RemoveRefusedPathChars(path) == path && QDir::isAbsolutePath(path) &&
           QDir::cleanPath(path) == path;
}

CCsvFileSave::CCsvFileSave() = default;

CCsvFileSave::CCsvFileSave(const QString& folder, const QString& fileName) {
    SetFolder(folder);
    SetFileName(fileName);
    BuildFullPath();
    OpenExisting();
}

CCsvFileSave::CCsvFileSave(const QString& path) : CCsvFileSave(FolderOfPath(path), NameOfPath(path)) {}

CCsvFileSave::~CCsvFileSave() = default;

void CCsvFileSave::SetFolder(const QString& folder) {
    m_folder = CsvFolderText(folder);
}

void CCsvFileSave::SetFileName(const QString& fileName) {
    m_fileName = RemoveRefusedPathChars(fileName);
}

// Unlike the two setters, this removes no characters, so the full path equals `path` exactly.
void CCsvFileSave::SetPath(const QString& path) {
    m_folder = FolderOfPath(path);
    m_fileName = NameOfPath(path);
    BuildFullPath();
}

void CCsvFileSave::BuildFullPath() {
    m_fullPath = m_folder + m_fileName;
}

void CCsvFileSave::OpenExisting() {
    auto file = std::make_unique<QFile>(m_fullPath);
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        m_openError = file->errorString();
        return;
    }
    m_openError.clear();
    m_file = std::move(file);
}

bool CCsvFileSave::IsOpen() const {
    return m_file && m_file->isOpen();
}

void CCsvFileSave::Close() {
    // Destroying the QFile also closes it; with no file held this does nothing.
    m_file.reset();
}

QString CCsvFileSave::OpenFailureText(const QString& path, const QString& reason) {
    return path + QLatin1Char('\n') + reason.left(kReasonMax);
}

bool CCsvFileSave::Open(const QString& path) {
    // The earlier file is given up even when the new path is then refused, so after false no file
    // is open.
    Close();
    // The name is checked first: a refused path must not leave a file behind.
    QString reason;
    if (!IsValidCsvPath(path)) {
        reason = platform::resString(kInvalidNameId);
    } else {
        auto file = std::make_unique<QFile>(path);
        if (file->open(QIODevice::ReadWrite))
            m_file = std::move(file);
        else
            reason = file->errorString();
    }
    if (m_file)
        return true;
    // The reason goes only to the box; GetOpenError keeps what OpenExisting last recorded.
    ShowMessageText(OpenFailureText(path, reason), QMessageBox::Ok, QMessageBox::Warning);
    return false;
}
