// Helpers shared by the tests: message boxes answered without a user, and
// (TestFolder.h) a temporary program folder.
#pragma once

#include "MessageBox.h"
#include "TestFolder.h"

#include <deque>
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

} // namespace testsupport
