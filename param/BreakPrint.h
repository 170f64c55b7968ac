// The sectioned variant of the line-report engine: up to four captioned
// sections one after another on every page, each section's lines asked from
// the derived class by the section's index.
#pragma once

#include "DbgPrintJob.h"
#include "DbgPrintLayout.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;
namespace platform {
class PrintContext;
}

class CBreakPrint {
public:
    static constexpr int kMaxCaptions = 4;
    static constexpr int kCaptionBytes = 128;

    CBreakPrint() = default;
    virtual ~CBreakPrint() = default;
    CBreakPrint(const CBreakPrint&) = delete;
    CBreakPrint& operator=(const CBreakPrint&) = delete;

    // As CDbgPrint::Print, with `captionCount` captions of 128 bytes each in
    // `captions` in place of the one caption (at most four are kept).
    virtual int Print(QWidget* owner, const char* title, const char* header1, const char* header2,
                      const char* header3, const char* captions, int captionCount, int lineCount,
                      int ruleInterval);

    // The next line of section `section`, as CDbgPrint::GetNextLine.
    virtual int GetNextLine(char* buffer, int* length, int capacity, int section) = 0;

    const DbgPrintLayout& Layout() const { return m_job.layout; }

private:
    bool PrintPage(platform::PrintContext& dc, int page, const std::function<bool()>& pump);

    QString m_title;
    QString m_header[3];
    QString m_captions[kMaxCaptions];
    int m_captionCount = 0;
    int m_ruleInterval = 0;
    DbgPrintJob m_job;
};
