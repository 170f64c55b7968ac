/*
 * Answers message boxes from a queue instead of a user. The installed lambda captures this
 * recorder, so the destructor puts the previous answerer back before the members go.
 */
#include "TestEnvironment.h"

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder() {
    m_previous = platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
        m_boxes.push_back(request);
        if (m_answers.empty())
            return QMessageBox::Ok;
        const auto answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    platform::setMessageBoxAnswerer(m_previous);
}

} // namespace testsupport
