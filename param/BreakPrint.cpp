/*
 * Prints a report of captioned sections by handing PrintPage to the shared job runner as a
 * callback. Print stores the texts and the job settings first, because the callback reads them
 * from the members while RunDbgPrintJob is running. Each page starts again at section 0 and asks
 * every section that still fits for its next lines, so the derived class has to remember where
 * each section stopped.
 */
#include "BreakPrint.h"

#include "DbgPrintJob.h"
#include "PrintContext.h"

#include <array>

int CBreakPrint::Print(QWidget* owner, const char* title, const char* header1, const char* header2,
                       const char* header3, const char* captions, int captionCount, int lineCount,
                       int ruleInterval) {
    m_title = DbgPrintText(title, 63);
    m_header[0] = DbgPrintText(header1, 255);
    m_header[1] = DbgPrintText(header2, 255);
    m_header[2] = DbgPrintText(header3, 255);
    m_captionCount = captions ? std::clamp(captionCount, 0, kMaxCaptions) : 0;
    // Captions lie at fixed 128-byte steps, so the second starts at byte 128. Null captions give a
    // count of 0, and then no section and no body line is printed.
    for (int i = 0; i < kMaxCaptions; ++i)
        m_captions[i] = i < m_captionCount
                            ? DbgPrintLineText(captions + static_cast<std::ptrdiff_t>(i) * kCaptionBytes,
                                               kCaptionBytes, kCaptionBytes)
                            : QString();
    m_ruleInterval = ruleInterval;

    m_job.owner = owner;
    m_job.documentName = QStringLiteral("BrenloSoft");
    m_job.lineCount = lineCount;
    m_job.printPage = [this](platform::PrintContext& dc, int page, const std::function<bool()>& pump) {
        return PrintPage(dc, page, pump);
    };
    return RunDbgPrintJob(m_job) ? 1 : 0;
}

bool CBreakPrint::PrintPage(platform::PrintContext& dc, int page, const std::function<bool()>& pump) {
    const DbgPrintLayout& l = m_job.layout;
    if (page == 1)
        DrawDbgPrintHeader(dc, l, m_job.printTime, m_title, m_header);

    // Rows count from 2 at the top of the page; a caption bar takes two rows
    // with the gap after its section, a line one. A section stops where the
    // page's rows end, so no line runs into the footer.
    const int capacity = l.capacity(page);
    const int top = l.captionTop(page);
    std::array<char, 1000> buffer{};
    int row = 2;
    int linesOnPage = 0;
    int lastLineBottom = -1;
    for (int s = 0; s < m_captionCount && row - 2 < capacity; ++s) {
        const int captionY = top + (row - 2) * l.h;
        DrawDbgPrintCaption(dc, l, captionY, m_captions[s]);
        for (int k = 0; k < capacity && row - 2 < capacity; ++k) {
            if (!pump())
                return false;
            buffer.fill(0);
            int length = 0;
            if (!GetNextLine(buffer.data(), &length, static_cast<int>(buffer.size()), s))
                break;
            const int y = captionY + l.h + 6 + k * l.h;
            // linesOnPage runs on across sections: with an interval of 5 the rule comes above the
            // sixth line of the page, whichever section that line is in.
            if (m_ruleInterval > 0 && linesOnPage > 0 && linesOnPage % m_ruleInterval == 0)
                DrawDbgPrintRule(dc, l, y - 1, 1);
            DrawDbgPrintLine(dc, l, y, DbgPrintLineText(buffer.data(), length, buffer.size()));
            lastLineBottom = y + l.h;
            ++linesOnPage;
            ++row;
        }
        // A section of three lines moves row from 2 to 5 and then to 7, which puts the next
        // caption five line heights below this one.
        row += 2;
    }
    // lastLineBottom stays -1 when no section gave a line, and the closing rule is then left out.
    if (m_ruleInterval > 0 && lastLineBottom >= 0)
        DrawDbgPrintRule(dc, l, lastLineBottom + 1, 1);
    DrawDbgPrintFooter(dc, l, page);
    return true;
}
