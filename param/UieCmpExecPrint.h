// The report of a compare result window: one body line per listed row, in
// list order, each in the window's print text of that row.
#pragma once

#include "DbgPrint.h"

#include <cstdint>
#include <functional>
#include <utility>

class CUieCmpExecPrint : public CDbgPrint {
public:
    // Writes the print text of listed row `row` into `buffer`; the result is
    // what GetNextLine returns for it.
    using LineSource = std::function<std::uint16_t(int row, char* buffer, int capacity)>;

    explicit CUieCmpExecPrint(LineSource lines) : m_lines(std::move(lines)) {}

    // Starts from the first listed row, then prints as the engine does.
    int Print(QWidget* owner, const char* title, const char* header1, const char* header2,
              const char* header3, const char* caption, int lineCount, int ruleInterval) override;

    int GetNextLine(char* buffer, int* length, int capacity) override;

private:
    int m_nLine = 0;
    LineSource m_lines;
};
