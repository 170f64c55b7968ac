// The line-report print engine: a title, three header lines and a caption
// bar on a numbered, dated report whose body lines a derived class supplies
// one at a time through GetNextLine. The compare result window's report
// derives from it: its Print starts the rows from the first and its
// GetNextLine formats the next result row. No command starts a job; the
// engine runs from its callers' code and tests.
#pragma once

#include "DbgPrintJob.h"
#include "DbgPrintLayout.h"

#include <QDateTime>
#include <QString>

class QWidget;
namespace platform {
class PrintContext;
}

class CDbgPrint {
public:
    CDbgPrint() = default;
    virtual ~CDbgPrint() = default;
    CDbgPrint(const CDbgPrint&) = delete;
    CDbgPrint& operator=(const CDbgPrint&) = delete;

    // Runs one job: asks for a printer, prints `lineCount` announced lines
    // with a thin rule every `ruleInterval` lines (0: none). Null texts stay
    // empty; the title keeps 63 bytes, the other texts 255, cut on a
    // character boundary. The owner is disabled while the job runs. Returns
    // whether the job reached the printer whole.
    virtual int Print(QWidget* owner, const char* title, const char* header1, const char* header2,
                      const char* header3, const char* caption, int lineCount, int ruleInterval);

    // Fills `buffer` (capacity bytes, zeroed) with the next body line in
    // UTF-8, stores its length and returns nonzero; returns 0 when the body
    // is exhausted. After a 0 the engine asks again only on the next page.
    virtual int GetNextLine(char* buffer, int* length, int capacity) = 0;

    // The layout of the last job that reached a printer.
    const DbgPrintLayout& Layout() const { return m_job.layout; }

protected:
    virtual QString DocumentName() const { return QStringLiteral("PEMWICK"); }

private:
    bool PrintPage(platform::PrintContext& dc, int page, const std::function<bool()>& pump);

    QString m_title;
    QString m_header[4];
    int m_ruleInterval = 0;
    DbgPrintJob m_job;
};
