// While alive, answers every colour dialog with the next queued answer (a
// colour, or nothing for Cancel; Cancel when none is queued) and records the
// colour each one opened with.
#pragma once

#include "ColorDialog.h"

#include <deque>
#include <optional>
#include <vector>

namespace testsupport {

class ColorDialogRecorder {
public:
    ColorDialogRecorder() {
        m_previous = platform::setColorDialogAnswerer([this](platform::COLORREF initial) {
            m_opened.push_back(initial);
            std::optional<platform::COLORREF> answer;
            if (!m_answers.empty()) {
                answer = m_answers.front();
                m_answers.pop_front();
            }
            return answer;
        });
    }
    ~ColorDialogRecorder() { platform::setColorDialogAnswerer(m_previous); }
    ColorDialogRecorder(const ColorDialogRecorder&) = delete;
    ColorDialogRecorder& operator=(const ColorDialogRecorder&) = delete;

    void QueueChoice(platform::COLORREF color) { m_answers.emplace_back(color); }
    void QueueCancel() { m_answers.emplace_back(std::nullopt); }
    // The colours the dialogs opened with, in order.
    const std::vector<platform::COLORREF>& Opened() const { return m_opened; }

private:
    std::vector<platform::COLORREF> m_opened;
    std::deque<std::optional<platform::COLORREF>> m_answers;
    platform::ColorDialogAnswerer m_previous;
};

} // namespace testsupport
