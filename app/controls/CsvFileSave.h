// A CSV file kept open for reading and writing, with the folder and name it
// was built from. Paths use '/' as the separator; the characters a file name
// must not hold (* ? " < > |) are taken out of folders and names, and Open
// refuses a path that holds one or that is not absolute and clean, before
// anything touches the disk.
#pragma once

#include <QString>

#include <memory>

class QFile;

// The path rules, as pure functions.
// `text` without the characters * ? " < > |.
QString RemoveRefusedPathChars(const QString& text);
// The folder as SetFolder stores it: cleaned of refused characters, with a
// final '/' unless it is empty.
QString CsvFolderText(const QString& folder);
// The folder part of `path` (up to and with its last '/'), and the rest.
QString FolderOfPath(const QString& path);
QString NameOfPath(const QString& path);
// Whether Open may try `path`: it holds no refused character and is its own
// absolute, cleaned form (not relative, no "//", "." or ".." parts, no final
// '/').
bool IsValidCsvPath(const QString& path);

class CCsvFileSave {
public:
    CCsvFileSave();
    // Set the folder and name as SetFolder and SetFileName do, build the full
    // path and open that file, which must exist. Whether it opened is
    // IsOpen(); GetOpenError() says why not.
    CCsvFileSave(const QString& folder, const QString& fileName);
    explicit CCsvFileSave(const QString& path);
    virtual ~CCsvFileSave();
    CCsvFileSave(const CCsvFileSave&) = delete;
    CCsvFileSave& operator=(const CCsvFileSave&) = delete;

    void SetFolder(const QString& folder);
    void SetFileName(const QString& fileName);
    // Folder and name straight from `path`, then the full path.
    void SetPath(const QString& path);
    void BuildFullPath();

    // Opens `path` for reading and writing, keeping its content and creating
    // it when missing. A failure is shown in a box naming the path and the
    // reason, and gives false; a refused path touches nothing on disk.
    bool Open(const QString& path);
    void Close();

    bool IsOpen() const;
    QFile* GetFile() const { return m_file.get(); }
    const QString& GetFullPath() const { return m_fullPath; }
    const QString& GetFolder() const { return m_folder; }
    const QString& GetFileName() const { return m_fileName; }
    const QString& GetOpenError() const { return m_openError; }

    // The text of the box a failed Open shows.
    static QString OpenFailureText(const QString& path, const QString& reason);

private:
    void OpenExisting();

    std::unique_ptr<QFile> m_file;
    QString m_fullPath;
    QString m_folder;
    QString m_fileName;
    QString m_openError;
};
