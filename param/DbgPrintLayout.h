// The page geometry of the line-report print engines, in 0.1 mm with y
// downward from the top of the printable area, and the page furniture both
// engines draw: the date and title, the header block, a caption bar, body
// lines and the page footer.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QString>

#include <cstddef>

namespace platform {
class PrintContext;
}

struct DbgPrintLayout {
    int W = 0, H = 0; // printable width and height
    int top = 100, bottom = 100, left = 100, right = 100;
    int t = 0; // title line height
    int h = 0; // body line height
    int aveCharWidth = 0;
    int B = 0; // header block height
    int A = 0; // height left for caption and body
    int F = 0; // body lines on page 1
    int O = 0; // body lines on every later page
    int C = 0; // characters per line
    int P = 0; // pages of the job

    int capacity(int page) const { return page == 1 ? F : O; }
    // Where the body starts, below the caption bar.
    int bodyTop(int page) const { return top + (page == 1 ? B : 0) + h + 6; }
    // Top of the caption bar.
    int captionTop(int page) const { return top + (page == 1 ? B : 0); }
};

// Lays out `lineCount` body lines on a W x H printable area with the given
// line heights and average character width. F, O and C are at least 1, so a
// small page or a font without an average width still gives a page count.
DbgPrintLayout MakeDbgPrintLayout(int W, int H, int titleLineHeight, int lineHeight, int aveCharWidth,
                                  int lineCount);

// Measures the title and body faces on the printer and lays out
// `lineCount` lines on its printable area; leaves the body face selected.
DbgPrintLayout MeasureDbgPrintLayout(platform::PrintContext& dc, int lineCount);

// A caller's UTF-8 text kept to `maxBytes` bytes on a character boundary;
// null gives an empty text.
QString DbgPrintText(const char* text, std::size_t maxBytes);

// The body face: 10-point DejaVu Sans Mono, Chinese from the CJK mono face.
QFont DbgPrintBodyFont();
// The title face: 10-point bold italic CJK serif, else the CJK sans face.
QFont DbgPrintTitleFont();

// A body line as a derived class delivered it: `length` bytes of UTF-8, but
// never past the first NUL or the buffer's last byte.
QString DbgPrintLineText(const char* buffer, int length, std::size_t capacity);

// The job's start time as the first page shows it.
QString DbgPrintDateText(const QDateTime& time);

// Page 1's date, title, rules and three header lines.
void DrawDbgPrintHeader(platform::PrintContext& dc, const DbgPrintLayout& layout, const QDateTime& time,
                        const QString& title, const QString header[3]);
// A caption bar with its top at y: a 4-unit rule, the caption, a 4-unit rule.
void DrawDbgPrintCaption(platform::PrintContext& dc, const DbgPrintLayout& layout, int y,
                         const QString& caption);
// A body line at y, cut at the right margin.
void DrawDbgPrintLine(platform::PrintContext& dc, const DbgPrintLayout& layout, int y, const QString& text);
// A thin full-width rule at y.
void DrawDbgPrintRule(platform::PrintContext& dc, const DbgPrintLayout& layout, int y, int penWidth);
// "page / pages" by its bottom right corner at the bottom margin, cut at the
// left margin when it is wider than the line.
void DrawDbgPrintFooter(platform::PrintContext& dc, const DbgPrintLayout& layout, int page);
