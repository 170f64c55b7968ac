// Helpers shared by the tests: message boxes answered without a user, and a
// temporary program folder.
#pragma once

#include "MessageBox.h"

#include <QTemporaryDir>

#include <deque>
#include <string>
#include <vector>

namespace testsupport {

// While alive, records every message box and answers it with the next queued
// answer (OK when none is queued). Without a recorder a box fails the test.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void QueueAnswer(QMessageBox::StandardButton answer) { m_answers.push_back(answer); }
    const std::vector<platform::MessageBoxRequest>& Boxes() const { return m_boxes; }

private:
    std::vector<platform::MessageBoxRequest> m_boxes;
    std::deque<QMessageBox::StandardButton> m_answers;
    platform::MessageBoxAnswerer m_previous;
};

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

} // namespace testsupport
