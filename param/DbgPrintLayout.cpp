/*
 * Turns a paper size and the heights of two fonts into one set of page measures, then draws report
 * pages from them. The measures come first: they fix how many lines a page takes and how many
 * pages the job has, and the drawing functions read them without changing them. Body text is drawn
 * in whatever face the context holds, so the body face has to be selected before the header,
 * captions or lines are drawn.
 */
#include "DbgPrintLayout.h"

#include "PrintContext.h"
#include "TextUtil.h"

#include <QFontDatabase>

#include <algorithm>

DbgPrintLayout MakeDbgPrintLayout(int W, int H, int titleLineHeight, int lineHeight, int aveCharWidth,
                                  int lineCount) {
    DbgPrintLayout l;
    l.W = W;
    l.H = H;
    l.t = titleLineHeight;
    l.h = std::max(1, lineHeight);
    l.aveCharWidth = aveCharWidth;
    // The header needs t + 3h + 4 up to its closing rule; the fourth h is the gap before the
    // caption bar. With H = 2970, t = 50 and h = 40, B is 214 and A is 2644, so F = 2430 / 40 - 2
    // = 58 and O = 66 - 2 = 64.
    l.B = l.t + 4 * l.h + 4;
    l.A = H - l.bottom - 3 * l.h - 6 - l.top;
    l.F = std::max(1, (l.A - l.B) / l.h - 2);
    l.O = std::max(1, l.A / l.h - 2);
    l.C = std::max(1, (W - l.left - l.right) / std::max(1, aveCharWidth));
    const int n = std::max(0, lineCount);
    // Rounds the lines left after page 1 up to whole pages. With F = 58 and O = 64, 122 lines give
    // 1 + 127 / 64 = 2 pages and 123 give 1 + 128 / 64 = 3. No lines still make one page.
    l.P = n <= l.F ? 1 : 1 + (n - 1 + l.O - l.F) / l.O;
    return l;
}

namespace {
// Keeps the installed families in order of preference; with none installed, the default font is
// used at this size.
QFont faceFrom(const QStringList& candidates, int pointSize) {
    QStringList families;
    for (const QString& family : candidates)
        if (QFontDatabase::hasFamily(family))
            families << family;
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSize(pointSize);
    return font;
}
} // namespace

QFont DbgPrintBodyFont() {
    QFont font = faceFrom({"DejaVu Sans Mono", "Noto Sans Mono CJK SC"}, 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QFont DbgPrintTitleFont() {
    QFont font = faceFrom({"Noto Serif CJK SC", "Noto Sans CJK SC"}, 10);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

DbgPrintLayout MeasureDbgPrintLayout(platform::PrintContext& dc, int lineCount) {
    // The title face is measured first because the body face must be the one left selected.
    dc.setFont(DbgPrintTitleFont());
    const int t = dc.metrics().lineHeight();
    dc.setFont(DbgPrintBodyFont());
    const auto body = dc.metrics();
    return MakeDbgPrintLayout(dc.horzSizeMm() * 10, dc.vertSizeMm() * 10, t, body.lineHeight(),
                              body.aveCharWidth, lineCount);
}

QString DbgPrintText(const char* text, std::size_t maxBytes) {
    return text ? QString::fromStdString(cindral::CutUtf8(text, maxBytes)) : QString();
}

QString DbgPrintLineText(const char* buffer, int length, std::size_t capacity) {
    // The last byte is held back for a terminator, so length 10 in a buffer of 8 reads at most 7
    // bytes. A negative length gives an empty text; capacity must be at least 1, or the
    // subtraction wraps.
    const std::size_t limit = std::min(static_cast<std::size_t>(std::max(0, length)), capacity - 1);
    std::size_t size = 0;
    while (size < limit && buffer[size] != '\0')
        ++size;
    return QString::fromUtf8(buffer, static_cast<qsizetype>(size));
}

QString DbgPrintDateText(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    // Month and day are padded with a space, the time with zeros: "2024/ 3/ 5 09:07:02".
    return QString::asprintf("%d/%2d/%2d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

void DrawDbgPrintHeader(platform::PrintContext& dc, const DbgPrintLayout& l, const QDateTime& time,
                        const QString& title, const QString header[3]) {
    using platform::PrintContext;
    // Kept so that the three header lines return to the body face after the title.
    const QFont body = dc.font();
    // Date and title are left out, not cut, when they are wider than a line.
    const QString date = DbgPrintDateText(time);
    if (date.size() <= l.C)
        dc.drawText(l.W - l.right, l.top, date, PrintContext::AlignRight | PrintContext::AlignTop);
    if (title.size() <= l.C) {
        dc.setFont(DbgPrintTitleFont());
        dc.drawText(l.left, l.top, title);
        dc.setFont(body);
    }
    DrawDbgPrintRule(dc, l, l.top + l.t, 4);
    for (int i = 0; i < 3; ++i)
        if (!header[i].isEmpty())
            DrawDbgPrintLine(dc, l, l.top + l.t + i * l.h + 4, header[i]);
    DrawDbgPrintRule(dc, l, l.top + l.t + 3 * l.h + 4, 4);
}

void DrawDbgPrintCaption(platform::PrintContext& dc, const DbgPrintLayout& l, int y, const QString& caption) {
    DrawDbgPrintRule(dc, l, y, 4);
    DrawDbgPrintLine(dc, l, y + 4, caption);
    DrawDbgPrintRule(dc, l, y + l.h + 4, 4);
}

void DrawDbgPrintLine(platform::PrintContext& dc, const DbgPrintLayout& l, int y, const QString& text) {
    dc.clipHorizontal(l.left, l.W - l.right);
    // Tab stops count from the margin, so a line's columns are those its
    // supplier formatted, whatever the margin.
    dc.drawTabbedText(l.left, y, text, l.left);
    dc.clearClip();
}

void DrawDbgPrintRule(platform::PrintContext& dc, const DbgPrintLayout& l, int y, int penWidth) {
    dc.line(l.left, y, l.W - l.right, y, penWidth);
}

void DrawDbgPrintFooter(platform::PrintContext& dc, const DbgPrintLayout& l, int page) {
    using platform::PrintContext;
    dc.clipHorizontal(l.left, l.W - l.right);
    dc.drawText(l.W - l.right, l.H - l.bottom, QString::asprintf("%d / %d", page, l.P),
                PrintContext::AlignRight | PrintContext::AlignBottom);
    dc.clearClip();
}
