/*
 * Prints a single-caption report by passing PrintPage to the shared job runner as a callback.
 * Print fills the members before it starts the job, and the runner measures the layout before it
 * asks for the first page. Body lines are pulled from GetNextLine until the page is full or it
 * returns 0.
 */
#include "DbgPrint.h"

#include "DbgPrintJob.h"
#include "PrintContext.h"

#include <array>

int CDbgPrint::Print(QWidget* owner, const char* title, const char* header1, const char* header2,
                     const char* header3, const char* caption, int lineCount, int ruleInterval) {
    m_title = DbgPrintText(title, 63);
    m_header[0] = DbgPrintText(header1, 255);
    m_header[1] = DbgPrintText(header2, 255);
    m_header[2] = DbgPrintText(header3, 255);
    // The caption takes the fourth slot; when it is empty, PrintPage draws no bar.
    m_header[3] = DbgPrintText(caption, 255);
    m_ruleInterval = ruleInterval;

    m_job.owner = owner;
    m_job.documentName = DocumentName();
    m_job.lineCount = lineCount;
    m_job.printPage = [this](platform::PrintContext& dc, int page, const std::function<bool()>& pump) {
        return PrintPage(dc, page, pump);
    };
    return RunDbgPrintJob(m_job) ? 1 : 0;
}

bool CDbgPrint::PrintPage(platform::PrintContext& dc, int page, const std::function<bool()>& pump) {
    const DbgPrintLayout& l = m_job.layout;
    if (page == 1)
        DrawDbgPrintHeader(dc, l, m_job.printTime, m_title, m_header);
    if (!m_header[3].isEmpty())
        DrawDbgPrintCaption(dc, l, l.captionTop(page), m_header[3]);

    const int y0 = l.bodyTop(page);
    const int capacity = l.capacity(page);
    std::array<char, 1000> buffer{};
    int printed = 0;
    for (int i = 0; i < capacity; ++i) {
        if (!pump())
            return false;
        buffer.fill(0);
        int length = 0;
        if (!GetNextLine(buffer.data(), &length, static_cast<int>(buffer.size())))
            break;
        // With an interval of 5 the rules lie just above the lines with index 5 and 10, never
        // above the first.
        if (m_ruleInterval > 0 && i > 0 && i % m_ruleInterval == 0)
            DrawDbgPrintRule(dc, l, y0 + i * l.h - 1, 1);
        DrawDbgPrintLine(dc, l, y0 + i * l.h, DbgPrintLineText(buffer.data(), length, buffer.size()));
        ++printed;
    }
    // Closes the body below the last line actually printed; on a page without lines it lies at the
    // top of the body.
    if (m_ruleInterval > 0)
        DrawDbgPrintRule(dc, l, y0 + printed * l.h + 1, 1);
    DrawDbgPrintFooter(dc, l, page);
    return true;
}
