/*
 * Prints a trace by steering a private copy of the screen plot: the constructor clones the
 * properties, and each page scrolls the copy, renders it into an enlarged image and draws that on
 * the page. The job's calls come in order: OnPreparePrinting reports a page count, OnBeginPrinting
 * stores it, and OnPrint relies on the stored count for the plot and the footer. The time span
 * taken at construction sets the page length throughout, so later zooming on the screen does not
 * change the paging.
 */
#include "GrpPrint.h"

#include "CalGrpPos.h"
#include "ColorRef.h"
#include "LanguagePack.h"
#include "PlotCtrl.h"
#include "PlotDispatch.h"
#include "PrintContext.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The printed plot keeps this width-to-height ratio.
constexpr double kPlotRatio = 1.6;
// The copy is drawn into an image this many times its own size, so the page
// gets a sharp picture with the proportions of the screen.
constexpr int kImageScale = 4;

} // namespace

// The copy is a child of `parent` and is also owned by m_copy, so this object must be destroyed
// before `parent`, which would otherwise delete the copy first.
CGrpPrint::CGrpPrint(int kind, QWidget* parent, const CUiePlotCtrl& screen, const STraceConfig& config)
    : CGrpPrintType(kind), m_copy(std::make_unique<CUiePlotCtrl>(parent)), m_hasKind(kind != 0),
      m_paging(screen.GetTimeSpan()) {
    m_copy->setObjectName(QStringLiteral("c%1").arg(kCopyControlId));
    // Copying runs through the dispatch table, so a property reaches the print only if its entry
    // has both a getter and a setter.
    for (const plot::DispatchEntry& entry : plot::DispatchTable()) {
        if (!entry.get || !entry.set)
            continue;
        if (entry.dispid == plot::kFrameColorDispid)
            entry.set(*m_copy, QVariant::fromValue<qlonglong>(0xFFFFFF));
        else
            entry.set(*m_copy, entry.get(screen));
    }
    // The placement properties just copied may have moved the copy; it sits
    // where the on-screen plot is.
    m_copy->setGeometry(screen.geometry());
    m_copy->show();
    m_copy->Redraw(1);
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const auto& name = config.ChannelName[i];
        m_labels[i] = CutLabel(PrintInfoText(name.data(), name.size()));
    }
}

// Defined here because unique_ptr needs the complete plot class to delete it, and the header only
// declares that class.
CGrpPrint::~CGrpPrint() = default;

QString CGrpPrint::CutLabel(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() <= kLabelBytes)
        return text;
    // A UTF-8 continuation byte is 10xxxxxx: step back until the cut lies
    // before the start of a character.
    qsizetype cut = kLabelBytes;
    // With 63 ASCII letters and then a two-byte character, byte 64 is a continuation byte, so the
    // cut moves back to 63 and the character is dropped whole. Reading bytes[64] is valid because
    // the array is longer than 64 here.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(bytes.left(cut));
}

// A slot outside 0..7 makes at() throw std::out_of_range.
void CGrpPrint::SetChannelLabel(int slot, const QString& text) {
    m_labels.at(static_cast<std::size_t>(slot)) = CutLabel(text);
}

// Rounds up so that a partly filled last span gets its own page: 1001 samples at period 1 with a
// span of 500 give (1001 + 499) / 500 = 3. The product is formed in 64 bits because count times
// period can exceed an int. An empty plot still yields one page.
int CGrpPrint::CountPages() const {
    const long long covered =
        static_cast<long long>(m_copy->BoundCount()) * std::max(m_copy->GetSamplingPeriod(), 1);
    const long long span = std::max(m_paging, 1);
    return static_cast<int>(std::max<long long>(1, (covered + span - 1) / span));
}

void CGrpPrint::MoveToPage(int page) {
    const int period = std::max(m_copy->GetSamplingPeriod(), 1);
    m_copy->SetScrollTime(0);
    // Scrolling counts in samples, so the page's start time is divided by the period. Multiplying
    // first keeps the rounding from adding up over the pages: page 4 with span 100 and period 3
    // starts at 300 / 3 = 100, not at 3 * 33 = 99. Pages below 1 count as page 1.
    m_copy->ScrollTo(static_cast<int>(static_cast<long long>(std::max(page - 1, 0)) * m_paging / period), 0);
    m_copy->Redraw(1);
}

bool CGrpPrint::OnPreparePrinting(platform::CPrintInfo& info) {
    info.maxPage = CountPages();
    return true;
}

void CGrpPrint::OnBeginPrinting(platform::PrintContext& dc, platform::CPrintInfo& info) {
    (void)dc;
    // Counted afresh and stored, since OnPreparePrinting only reports its count; while m_pageCount
    // is 0, OnPrint leaves out the plot.
    m_pageCount = CountPages();
    info.maxPage = m_pageCount;
}

// Fills exactly three text lines, at 0, 1 and 2 line heights; OnPrint reserves that much above the
// plot, so another line here needs a larger header there.
void CGrpPrint::PrintHeader(platform::PrintContext& dc, int lineHeight) const {
    const SWaveInfForPrint& block = PrintInfo();
    const int width = dc.widthUnits();
    const QString title = Title();
    dc.drawText((width - dc.textWidth(title)) / 2, 0, title);
    const QString gap = QStringLiteral("    ");
    dc.drawText(0, lineHeight, FileNameCaption() + gap + TimeStampCaption() + gap + MachineTypeCaption());
    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    dc.drawText(0, 2 * lineHeight,
                FormatPrintText(14261, PrintInfoText(block.GraphText1)) + gap +
                    FormatPrintText(14262, PrintInfoText(block.GraphText2)) + gap +
                    FormatPrintText(14263, printed) + gap + platform::resString(Kind() == 1 ? 14265 : 14266));
}

void CGrpPrint::PrintChannels(platform::PrintContext& dc, int top, int lineHeight) const {
    const SWaveInfForPrint& block = PrintInfo();
    const plot::PlotProperties& p = m_copy->Properties();
    const QString trigger = platform::resString(14260);
    const QString filter = platform::resString(14264);
    const int sampleLength = static_cast<int>(std::lround(dc.unitsPerMm() * 15));
    // A line of the plot one pixel wide prints a quarter of a millimetre.
    const double unitsPerPixel = dc.unitsPerMm() / 4;
    int y = top;
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i].isEmpty())
            continue;
        // The last line of the page belongs to the page number. With height 2000 and line height
        // 40, a block of three lines may start at 1840 at the latest; channels after the first
        // that does not fit are not printed.
        if (y + 3 * lineHeight > dc.heightUnits() - lineHeight)
            break;
        const plot::LineStyle& style = p.traces[i];
        QPen pen(platform::toQColor(static_cast<platform::COLORREF>(style.color)));
        pen.setStyle(platform::toQtPenStyle(style.kind));
        // The width is converted to device pixels and held at 1 or more, so thin lines stay
        // visible; a thickness of 0 counts as 1.
        pen.setWidthF(std::max(1.0, dc.toDeviceX(std::max(style.thickness, 1) * unitsPerPixel)));
        QPainter& painter = dc.painter();
        // Save and restore keep the trace's pen from affecting what is drawn after the sample.
        painter.save();
        painter.setPen(pen);
        const double lineY = dc.toDeviceY(y + lineHeight / 2.0);
        painter.drawLine(QPointF(0, lineY), QPointF(dc.toDeviceX(sampleLength), lineY));
        painter.restore();
        const int x = sampleLength + static_cast<int>(std::lround(dc.unitsPerMm() * 3));
        dc.drawText(x, y, QStringLiteral("CH%1:").arg(i + 1) + m_labels[i]);
        dc.drawText(x, y + lineHeight, trigger + QLatin1Char(':') + PrintInfoText(block.TriggerCaption[i]));
        dc.drawText(x, y + 2 * lineHeight,
                    filter + QLatin1Char(':') + PrintInfoText(block.FunctionCaption[i]));
        y += 3 * lineHeight + lineHeight / 2;
    }
}

void CGrpPrint::OnPrint(platform::PrintContext& dc, platform::CPrintInfo& info) {
    const int width = dc.widthUnits();
    const int height = dc.heightUnits();
    const int lineHeight = dc.metrics().lineHeight();
    const int header = 3 * lineHeight + 30;
    const int footer = lineHeight;

    PrintHeader(dc, lineHeight);
    // A page 1720 units wide gives a plot 1600 wide with 60 free on each side, and 1000 high if
    // header and footer leave that room.
    const int plotWidth = std::max(width - 120, 1);
    const int plotHeight =
        std::max(std::min(static_cast<int>(plotWidth / kPlotRatio), height - header - footer), 1);
    const QRect plotRect((width - plotWidth) / 2, header, plotWidth, plotHeight);
    dc.fillRect(QRect(0, header - 30, width, 30), Qt::white);
    if (m_pageCount > 0) {
        MoveToPage(info.curPage);
        // The copy lays itself out at its own width and the page's ratio.
        const int layoutWidth = std::max(m_copy->width(), 1);
        const int layoutHeight = std::max(static_cast<int>(std::lround(layoutWidth / kPlotRatio)), 1);
        // A copy 800 pixels wide is laid out as 800 by 500 and drawn into 3200 by 2000 pixels. The
        // device pixel ratio lets the painter go on using the 800 by 500 coordinates.
        QImage image(layoutWidth * kImageScale, layoutHeight * kImageScale, QImage::Format_RGB32);
        image.setDevicePixelRatio(kImageScale);
        image.fill(Qt::white);
        {
            // The inner block ends this painter before the image is drawn onto the page.
            QPainter imagePainter(&image);
            m_copy->render(imagePainter, QRect(0, 0, layoutWidth, layoutHeight));
        }
        const QRectF target(dc.toDeviceX(plotRect.left()), dc.toDeviceY(plotRect.top()),
                            dc.toDeviceX(plotRect.width()), dc.toDeviceY(plotRect.height()));
        dc.painter().drawImage(target, image);

        // Each shown channel's number in the scale column, at its zero line,
        // between the scale texts at the band's top and bottom.
        const CCalGrpPos positions(*m_copy);
        // Positions come in the copy's pixels and are scaled to page units: 800 pixels printed
        // 1600 units wide double each x. The mark's own width is then subtracted so that it ends
        // at the scale column's edge.
        const double xScale = static_cast<double>(plotRect.width()) / layoutWidth;
        const double yScale = static_cast<double>(plotRect.height()) / layoutHeight;
        for (const SGrpChannelPos& c : positions.Channels()) {
            if (!c.shown || m_labels[static_cast<std::size_t>(c.channel - 1)].isEmpty())
                continue;
            const QString mark = QStringLiteral("CH%1").arg(c.channel);
            const int x =
                plotRect.left() + static_cast<int>(std::lround(c.axisX * xScale)) - dc.textWidth(mark);
            const int y =
                plotRect.top() + static_cast<int>(std::lround(c.zeroLine * yScale)) - lineHeight / 2;
            dc.drawText(std::max(x, 0), y, mark);
        }
    }
    const int below = plotRect.bottom() + 1;
    // Less than 30 units may be left below the plot, so the strip is limited to the page.
    dc.fillRect(QRect(0, below, width, std::min(30, height - below)), Qt::white);
    PrintChannels(dc, below + 30, lineHeight);

    const QString pageText = QString::asprintf("- %4d/%4d -", info.curPage, std::max(m_pageCount, 1));
    dc.drawText((width - dc.textWidth(pageText)) / 2, height, pageText, platform::PrintContext::AlignBottom);
}
