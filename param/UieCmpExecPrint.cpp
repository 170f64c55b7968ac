/*
 * Feeds the print engine one body line per call, using a row counter that starts again at the
 * first row with each print.
 */
#include "UieCmpExecPrint.h"

#include <cstring>

int CUieCmpExecPrint::Print(QWidget* owner, const char* title, const char* header1, const char* header2,
                            const char* header3, const char* caption, int lineCount, int ruleInterval) {
    m_nLine = 0;
    return CDbgPrint::Print(owner, title, header1, header2, header3, caption, lineCount, ruleInterval);
}

int CUieCmpExecPrint::GetNextLine(char* buffer, int* length, int capacity) {
    const int result = m_lines(m_nLine, buffer, capacity);
    *length = static_cast<int>(strnlen(buffer, static_cast<std::size_t>(capacity)));
    // Moves on whatever the source returned, so no row is asked for twice.
    ++m_nLine;
    return result;
}
