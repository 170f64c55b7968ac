// GUI-free helpers of the tests: a temporary program folder, whole files,
// the language pack the tests use, and the test application's settings.
#pragma once

#include <QTemporaryDir>

#include <optional>
#include <string>

namespace testsupport {

// A fresh program folder for one test, optionally holding copies of the
// shipped configuration files and drive models; the program folder returns to its own rule,
// and the language pack folder to the build's, when it goes.
class TempProgramFolder {
public:
    explicit TempProgramFolder(bool withShippedFiles = true);
    ~TempProgramFolder();

    std::string Path() const; // ends in '/'
    std::string FilePath(const std::string& name) const { return Path() + name; }
    void WriteFile(const std::string& name, const std::string& content) const;

private:
    QTemporaryDir m_dir;
};

std::string ReadFile(const std::string& path);

// Points the language-pack search at the build's English pack or at the
// tests' Chinese pack.
void UseEnglishPack();
void UseChinesePack();

// The folder of one test process, for its user settings. A death test's
// child re-runs the same program and ends with _Exit, so it never removes
// what it made: its temporary files go inside its parent's folder, which the
// parent removes whole when it ends. Made once the application object exists.
class TestProcessFolder {
public:
    TestProcessFolder();
    const QTemporaryDir& Dir() const { return *m_dir; }

private:
    std::optional<QTemporaryDir> m_dir;
};

// Names the test application and sends its user settings (the recent-file
// list) to `folder`, a folder of this test process alone: not the user's,
// and not another test's running beside it. Called once the application
// object exists.
void IsolateApplicationSettings(const QTemporaryDir& folder);

} // namespace testsupport
