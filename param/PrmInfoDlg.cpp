/*
 * Shows one parameter entry as two painted texts in a small tool window with its own scroll bar.
 * Show and ForgetSet record which set and index to present and request a repaint; painting fetches
 * the texts, draws them at the scroll position and then sets the bar's range from the height it
 * measured. Keys and wheel move the bar, whose new value causes the next paint. The factory at the
 * end hands creation, placement and the document test to the main frame as callbacks.
 */
#include "PrmInfoDlg.h"

#include "CheckedFormat.h"
#include "ConfigFiles.h"
#include "LanguagePack.h"
#include "ParamCodeText.h"
#include "PrmDataSet.h"
#include "PrmEditDoc.h"
#include "ui_D10260.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

QPointer<CPrmInfoDlg> g_pPrmInfoDlg;

namespace {

constexpr unsigned kFontFaceId = 14468;
constexpr unsigned kRangeLineId = 14842;
constexpr int kFontPoints = 9;
// Text is laid out on a rectangle this far down: never cut at the bottom.
constexpr int kUnclippedBottom = 10000;

const char* const kSection = "ParaInfoWnd";

// Stops at the end of the array, so a field filled to its last byte without a terminating zero is
// not read past.
QString fieldText(const char* field, std::size_t size) {
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, size)));
}

} // namespace

// A drawn height of 114 in a rectangle of 96 gives 96 / 12 + 1 = 9 lines a page and 18 / 12 + 1 =
// 2 as the last position. Division truncates toward zero, so the last position becomes 0 only once
// the rectangle is at least 12 pixels higher than the drawn height.
InfoScrollRange ComputeInfoScrollRange(int drawnHeight, int rectHeight) {
    InfoScrollRange range;
    range.pageLines = rectHeight / CPrmInfoDlg::kLineHeight + 1;
    range.maximum = std::max(0, (drawnHeight - rectHeight) / CPrmInfoDlg::kLineHeight + 1);
    return range;
}

// At least 10 pixels must lie inside the left, right and bottom screen edges, and the frame may
// start at most 2 pixels above the top. On 1024 by 768, x may reach 1014 and y 758.
bool IsInfoPlacementUsable(const QRect& placement, const QSize& screen) {
    const int x = placement.x();
    const int y = placement.y();
    const int w = placement.width();
    const int h = placement.height();
    return w >= 50 && h >= 20 && x + w >= 10 && x <= screen.width() - 10 && y >= -2 &&
           y <= screen.height() - 10;
}

CPrmInfoDlg::CPrmInfoDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::D10260>()) {
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("D%1").arg(kTemplateId));
    setModal(false);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent must fill the whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ScrollBar()->setRange(0, 0);
    ScrollBar()->setSingleStep(1);
    connect(ScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    g_pPrmInfoDlg = this;
    // The window holds the set it shows without owning it.
    CPrmDataSet::SetGoneListener(&CPrmInfoDlg::ForgetSet);
}

// Defined here because deleting m_ui needs the complete Ui::D10260, which the header only
// declares.
CPrmInfoDlg::~CPrmInfoDlg() = default;

QScrollBar* CPrmInfoDlg::ScrollBar() const {
    return m_ui->vscroll;
}

QRect CPrmInfoDlg::TextRect() const {
    const QRect client(0, 0, width() - ScrollBar()->width(), height());
    return client.adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

void CPrmInfoDlg::Show(int entryIndex, CPrmDataSet* set) {
    if (set)
        m_pDataSet = set;
    if (entryIndex >= 0)
        m_nEntryIndex = entryIndex;
    // The index is checked against the set stored just above, so that assignment must come first.
    if (entryIndex > 0 && m_pDataSet && entryIndex <= m_pDataSet->GetEntryCount() && isVisible())
        update();
}

void CPrmInfoDlg::ForgetSet(const CPrmDataSet* set) {
    CPrmInfoDlg* window = g_pPrmInfoDlg;
    if (!window || !set || window->m_pDataSet != set)
        return;
    window->m_pDataSet = nullptr;
    // Entries count from 1, so index 0 shows nothing; it also differs from the entry last
    // measured, which makes the next paint reset the bar.
    window->m_nEntryIndex = 0;
    window->update();
}

QStringList CPrmInfoDlg::EntryLines() const {
    // Only an entry the held set has: a stale index or no set paints nothing.
    if (!m_pDataSet || m_nEntryIndex < 1 || m_nEntryIndex > m_pDataSet->GetEntryCount())
        return {};
    const SPrdPara_Entry* entry = m_pDataSet->GetEntry(m_nEntryIndex);
    if (!entry)
        return {};
    const std::string label =
        MakeFunctionCodeName(std::string(entry->code, strnlen(entry->code, sizeof entry->code)));
    const QString first = QStringLiteral("%1:\t%2").arg(QString::fromStdString(label),
                                                        fieldText(entry->name, sizeof entry->name));
    const QString second =
        platform::checkedFormat(platform::resString(kRangeLineId),
                                {platform::FormatArg::text(m_pDataSet->GetRangeText(m_nEntryIndex))});
    return {first, second};
}

void CPrmInfoDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QFont font(platform::resString(kFontFaceId));
    font.setPointSize(kFontPoints);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackground(Qt::white);

    const QRect textRect = TextRect();
    // Another entry starts at the top.
    int position = ScrollBar()->value();
    if (!m_bRangeSet || m_nEntryIndex != m_nRangeEntry)
        position = 0;
    // Position 3 starts the text 36 pixels higher, at 2 - 36 = -34.
    const int top = textRect.top() - kLineHeight * position;
    int y = top;
    for (const QString& line : EntryLines()) {
        const QRect area(textRect.left(), y, textRect.width(), kUnclippedBottom);
        QRect drawn;
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, line,
                         &drawn);
        // The wrapped height is known only after drawing. Texts of 60 and 30 pixels leave y at top
        // + 114, as a 12-pixel gap follows the last one too.
        y += drawn.height() + kLineHeight;
    }

    // Scrolling changes neither the entry nor the rectangle, so such a paint ends here and leaves
    // the bar's range alone.
    if (m_bRangeSet && m_nEntryIndex == m_nRangeEntry && textRect == m_rangeRect)
        return;
    m_bRangeSet = true;
    m_nRangeEntry = m_nEntryIndex;
    m_rangeRect = textRect;
    const InfoScrollRange range = ComputeInfoScrollRange(y - top, textRect.height());
    m_nPageLines = range.pageLines;
    // If a resize cuts the last position to 2, position 5 becomes 2 and the text is painted again.
    // That second paint finds entry and rectangle unchanged and returns early, so it does not
    // repeat.
    const int kept = std::min(position, range.maximum);
    {
        const QSignalBlocker quiet(ScrollBar());
        ScrollBar()->setRange(0, range.maximum);
        ScrollBar()->setPageStep(range.pageLines);
        ScrollBar()->setValue(kept);
    }
    ScrollBar()->setEnabled(range.maximum > 0);
    // The text was laid out from a position the new range no longer holds.
    if (kept != position)
        update();
}

void CPrmInfoDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    QScrollBar* bar = ScrollBar();
    const int barWidth = bar->sizeHint().width();
    // TextRect subtracts the bar's width, so after a size change the next paint sees another
    // rectangle and sets the range again.
    bar->setGeometry(width() - barWidth, 0, barWidth, height());
    update();
}

void CPrmInfoDlg::ScrollTo(int position) {
    QScrollBar* bar = ScrollBar();
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    update();
}

void CPrmInfoDlg::keyPressEvent(QKeyEvent* event) {
    const QScrollBar* bar = ScrollBar();
    const int position = bar->value();
    switch (event->key()) {
    case Qt::Key_Up:
        if (position > bar->minimum())
            ScrollTo(position - 1);
        return;
    case Qt::Key_Down:
        if (position < bar->maximum())
            ScrollTo(position + 1);
        return;
    case Qt::Key_PageUp:
        // The page size comes from the last paint that set the range; ScrollTo clamps a step past
        // either end.
        ScrollTo(position - m_nPageLines);
        return;
    case Qt::Key_PageDown:
        ScrollTo(position + m_nPageLines);
        return;
    case Qt::Key_Home:
        ScrollTo(bar->minimum());
        return;
    case Qt::Key_End:
        ScrollTo(bar->maximum());
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CPrmInfoDlg::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    const int position = ScrollBar()->value() + (delta < 0 ? 1 : -1);
    // Each event moves one line, however large its delta. With a range of 0 both directions end
    // here.
    if (position < 0 || position > ScrollBar()->maximum()) {
        event->ignore();
        return;
    }
    ScrollTo(position);
    event->accept();
}

void CPrmInfoDlg::SaveRestorePlacement(CPrmInfoDlg* window, bool save) {
    if (!window)
        return;
    // The position of the window's frame and the size inside it, as move()
    // and resize() take them back (as the main window keeps its own).
    if (save) {
        WriteMainIniInt(kSection, "WndX", window->pos().x());
        WriteMainIniInt(kSection, "WndY", window->pos().y());
        WriteMainIniInt(kSection, "WndW", window->width());
        WriteMainIniInt(kSection, "WndH", window->height());
        return;
    }
    // Without stored values, x + w is -500 + 250 = -250, which fails the check below and leads to
    // the fallback position.
    const QRect stored(ReadMainIniInt(kSection, "WndX", -500), ReadMainIniInt(kSection, "WndY", -500),
                       ReadMainIniInt(kSection, "WndW", 250), ReadMainIniInt(kSection, "WndH", 100));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    if (IsInfoPlacementUsable(stored, screenSize)) {
        window->move(stored.topLeft());
        window->resize(stored.size());
        window->update();
    } else {
        window->move(kFallbackPosition);
    }
}

CInfoWindowKind MakePrmInfoWindowKind() {
    CInfoWindowKind kind;
    kind.create = [](QWidget* parent) -> QWidget* { return new CPrmInfoDlg(parent); };
    kind.saveRestorePlacement = [](QWidget* window, bool save) {
        // A window of another class casts to null, and SaveRestorePlacement then does nothing.
        CPrmInfoDlg::SaveRestorePlacement(qobject_cast<CPrmInfoDlg*>(window), save);
    };
    kind.servesDocument = [](const CUieDocument& document) {
        return dynamic_cast<const CPrmEditDoc*>(&document) != nullptr;
    };
    return kind;
}
