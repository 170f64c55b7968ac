// Printing the parameter list: the library composes the lines, the view lays
// them out on the page in twips (y downward from the top of the printable
// area), cut into pages by the page walk.
#include "CheckedFormat.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ParaAuthority.h"
#include "ParaSet.h"
#include "PrintDialogs.h"
#include "PrintList.h"
#include "PrmChartEditPage.h"
#include "PrmDataSet.h"
#include "PrmEditView.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kPrintFaceTextId = 14400;
constexpr unsigned kListTitleTextId = 15465;
constexpr unsigned kMadeWithTextId = 15466;
constexpr unsigned kProgramTextId = 15468;
constexpr unsigned kSetInfoTextId = 15494;
constexpr unsigned kCompareInfoTextId = 15495;

// A 14-point font made without a device context comes out at about 187
// twips, 9.35 points on the twips page.
constexpr double kPrintPointSize = 9.35;
// Distances in twips, 1440 to the inch. Text starts 100 twips inside the rules, which keep 453
// from both edges; the heading and first-line offsets count from the top of the page body.
constexpr int kTextLeft = 553;
constexpr int kRuleInset = 453;
constexpr int kHeadingOffset = 120;
constexpr int kFirstLineOffset = 500;
constexpr int kRuleEvery = 5;
constexpr int kThinRule = 16;

// The library composes lines by character columns, so they align only in a fixed-pitch face. The
// hint and the pitch flag steer Qt to such a face when the named one is not installed.
QFont PrintFont() {
    QFont font(platform::resString(kPrintFaceTextId));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(kPrintPointSize);
    return font;
}

// The fraction is cut off: 210 mm gives 11905.5 and returns 11905.
int TwipsOfMm(int mm) {
    return static_cast<int>(mm / 25.4 * 1440.0);
}

// The array may be full with no closing zero, so the search for its end stops at `size`.
QString Field(const char* bytes, std::size_t size) {
    return QString::fromUtf8(bytes, static_cast<qsizetype>(strnlen(bytes, size)));
}

// `bottom` is the first twip below the bar: 692 to 724 is 32 thick. On a page 11905 wide the bar
// is 10999 long.
void Rule(platform::PrintContext& dc, int width, int top, int bottom) {
    dc.fillRect(QRect(kRuleInset, top, width - 2 * kRuleInset, bottom - top), Qt::black);
}

} // namespace

// Without a chart page both members keep their last values.
void CPrmEditView::FetchPrintSelection() {
    if (m_pChartPage)
        m_pChartPage->GetPrintSelection(&m_nPrintColumnsFlag, &m_nPrintMode);
}

bool CPrmEditView::MakePrintList(const QPaintDevice& printer) {
    // The old list and pages go first, so a failure leaves nothing that could be printed by
    // mistake.
    m_pPrintList.reset();
    m_printPages.clear();
    CPrmDataSet* set = GetDataSet();
    if (!set)
        return false;
    FetchPrintSelection();
    const int width = TwipsOfMm(printer.widthMM());
    const QFontMetricsF metrics(PrintFont(), &printer);
    // The lines end where the rules end. One column of the fixed-pitch face: a Latin character's advance.
    // (Its reported average counts the wide characters and would halve the line.)
    // Rounded up, so a full line never runs past the rule.
    const int aveChar = std::max(1, static_cast<int>(std::ceil(metrics.horizontalAdvance(QLatin1Char('x')) *
                                                               1440.0 / printer.logicalDpiX())));
    auto list = std::make_unique<SPrintList>();
    list->multiColumn = m_nPrintColumnsFlag;
    // The last argument is the line length in columns. An advance of 46.8 pixels at 600 dpi is
    // 112.3 twips, rounded up to 113; a width of 11905 leaves 10899 between the margins, so a line
    // gets 96 columns.
    if (const short result =
            makePrintList(set->Record(), list.get(), g_bParaAuthority1, g_bParaAuthority2, m_nPrintMode,
                          m_nPrintColumnsFlag, (width - kTextLeft - kRuleInset) / aveChar);
        result != 0) {
        ShowErrorCodeMessage(result);
        return false;
    }
    const SPrintList& lines = *list;
    // The pages refer to the lines by index, so they fit only the list they were cut from, and the
    // two must be replaced together.
    m_printPages = prmprint::PaginateLines(
        lines.lineCount, [&lines](int n) { return lines.lines[n][0] == '\0'; },
        prmprint::PageGeometry{TwipsOfMm(printer.heightMM())});
    // The last page is the walk's, not the sheet view's estimate.
    list->pageCountSet = 1;
    m_pPrintList = std::move(list);
    return true;
}

bool CPrmEditView::OnPreparePrinting(platform::CPrintInfo& info) {
    // This printer serves only for a first page count; OnBeginPrinting makes the list again for
    // the job's own printer.
    QPrinter printer(QPrinter::HighResolution);
    platform::applyPrinterSettings(printer);
    if (!MakePrintList(printer))
        return false;
    info.maxPage = static_cast<int>(m_printPages.size());
    info.numPreviewPages = 2;
    info.userData = m_pPrintList.get();
    return true;
}

void CPrmEditView::OnBeginPrinting(platform::PrintContext& dc, platform::CPrintInfo& info) {
    (void)dc;
    // Taken once for the job, so each page carries the same time.
    m_printStart = QDateTime::currentDateTime();
    // The dialog may have chosen another paper: the list is cut for it.
    if (info.printer && MakePrintList(*info.printer))
        info.maxPage = static_cast<int>(m_printPages.size());
    info.numPreviewPages = 2;
    // A rebuilt list has another address, so the pointer is set again. If the rebuild failed it is
    // null and the pages are empty, and OnPrepareDC then ends the job at its first page.
    info.userData = m_pPrintList.get();
}

void CPrmEditView::OnPrepareDC(platform::PrintContext& dc, platform::CPrintInfo& info) {
    dc.setMapping(platform::PrintContext::Mapping::Twips);
    FetchPrintSelection();
    // Pages count from 1; going past the last one is what stops the printing loop.
    if (!m_pPrintList || info.curPage < 1 || info.curPage > static_cast<int>(m_printPages.size()))
        info.continuePrinting = false;
}

// Needs both the data set and the print list. OnPrint tests for them before it calls this.
void CPrmEditView::PrintPageHeader(platform::PrintContext& dc, int width) {
    CPrmDataSet* set = GetDataSet();
    SPrdPara_Data* record = set->Record();
    Rule(dc, width, 692, 724);
    preparePrintHeader(record, 0, 0, m_pPrintList.get(), 0, 0, 0);
    QString title = platform::checkedFormat(
        platform::resString(kListTitleTextId),
        {platform::FormatArg::text(Field(m_pPrintList->title, sizeof m_pPrintList->title))});
    const QString second = Field(record->secondName, sizeof record->secondName);
    // Only mode 2 adds the second name, and an empty one adds no stray slash.
    if (m_nPrintMode == 2 && !second.isEmpty())
        title += QStringLiteral(" / ") + second;
    dc.drawText(kTextLeft, 800, title);
    dc.drawText(kTextLeft, 1060,
                platform::checkedFormat(platform::resString(kMadeWithTextId),
                                        {platform::FormatArg::text(platform::resString(kProgramTextId))}));
    char info[260] = {};
    // If the library gives no text the line is left blank; the rules stay where they are, so the
    // body below does not move.
    if (getSetInfoText(record, 3, nullptr, info) == 0) {
        const QString text = Field(info, sizeof info);
        const QString line =
            m_nPrintMode == 2
                ? platform::checkedFormat(
                      platform::resString(kCompareInfoTextId),
                      {platform::FormatArg::text(text),
                       platform::FormatArg::text(Field(record->setName, sizeof record->setName))})
                : platform::checkedFormat(platform::resString(kSetInfoTextId),
                                          {platform::FormatArg::text(text)});
        dc.drawText(kTextLeft, 1320, line);
    }
    Rule(dc, width, 1592, 1624);
}

void CPrmEditView::OnPrint(platform::PrintContext& dc, platform::CPrintInfo& info) {
    if (!m_pPrintList || !GetDataSet() || info.curPage < 1 ||
        info.curPage > static_cast<int>(m_printPages.size()))
        return;
    const int page = info.curPage;
    const int width = TwipsOfMm(dc.horzSizeMm());
    const int height = TwipsOfMm(dc.vertSizeMm());
    // Must come before the metrics and text widths used below, which depend on the font set here.
    dc.setFont(PrintFont());
    const SPrintList& list = *m_pPrintList;
    const QString heading = Field(list.heading, sizeof list.heading);
    if (page == 1)
        PrintPageHeader(dc, width);

    // The first page starts its body lower, to leave room for the header block.
    const int bodyTop = page == 1 ? prmprint::kFirstBodyTop : prmprint::kLaterBodyTop;
    Rule(dc, width, bodyTop + 12, bodyTop + 44);
    dc.drawText(kTextLeft, bodyTop + kHeadingOffset, heading);
    Rule(dc, width, bodyTop + 416, bodyTop + 432);
    int y = bodyTop + kFirstLineOffset;
    // The rule after every fifth line sits in the middle of the gap below
    // the text: this face's cell is taller than 184 twips, so a rule there
    // would cut its descenders.
    const int ruleTop = std::max(184, (dc.metrics().height + prmprint::kLinePitch - kThinRule) / 2);
    int sinceRule = 0;
    const auto& items = m_printPages[static_cast<std::size_t>(page - 1)].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A block item repeats the column heading between rules and moves the text down by 620
        // twips: from y 2000 the heading goes to 2240 and the next line to 2620. The count to the
        // next thin rule starts again there.
        if (items[i].block) {
            Rule(dc, width, y + 132, y + 164);
            const int headingY = y + 240;
            dc.drawText(kTextLeft, headingY, heading);
            Rule(dc, width, headingY + 296, headingY + 312);
            y = headingY + 380;
            sinceRule = 0;
            continue;
        }
        QString text = Field(list.lines[items[i].line], cindral::kPrintLineBytes);
        // One blank replaces one line feed, which keeps the item on a single row and the columns
        // after it in place.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        dc.drawText(kTextLeft, y, text);
        // No thin rule follows the last item, since the closing rule comes right below it: ten
        // lines get one after the fifth only.
        if (++sinceRule == kRuleEvery && i + 1 < items.size()) {
            Rule(dc, width, y + ruleTop, y + ruleTop + kThinRule);
            sinceRule = 0;
        }
        y += prmprint::kLinePitch;
    }
    Rule(dc, width, y + 12, y + 44);

    dc.drawText(kTextLeft, 100, Field(list.title, sizeof list.title));
    const QLocale locale;
    const QString stamp = locale.toString(m_printStart.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                          m_printStart.time().toString(QStringLiteral("HH:mm:ss"));
    dc.drawText(width - 100, 100, stamp, platform::PrintContext::AlignRight);
    const QString number = QStringLiteral("%1 / %2").arg(page).arg(m_printPages.size());
    // Centred by its measured width: 605 twips of text on a page 11905 wide start at 5650.
    dc.drawText((width - dc.textWidth(number)) / 2, height - 360, number);
}

void CPrmEditView::OnEndPrinting(platform::PrintContext& dc, platform::CPrintInfo& info) {
    (void)dc;
    m_pPrintList.reset();
    m_printPages.clear();
    // It pointed to the list just deleted.
    info.userData = nullptr;
}
