// The report of a compare result window: one body line per listed row, in
// list order, each in the window's print text of that row.
#pragma once

#include "DbgPrint.h"

class CUieCmpExecDlg;

class CUieCmpExecPrint : public CDbgPrint {
public:
    explicit CUieCmpExecPrint(CUieCmpExecDlg* window) : m_pWindow(window) {}

    // Starts from the first listed row, then prints as the engine does.
    int Print(QWidget* owner, const char* title, const char* header1, const char* header2,
              const char* header3, const char* caption, int lineCount, int ruleInterval) override;

    int GetNextLine(char* buffer, int* length, int capacity) override;

private:
    int m_nLine = 0;
    CUieCmpExecDlg* m_pWindow;
};
