#include "SheetView.h"

#include "CommandTarget.h"
#include "ConnectionCombo.h"
#include "Document.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "ScalablePage.h"
#include "TabPagesKeyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr unsigned kBarFontId = 14468;
constexpr unsigned kCloseButtonId = 15443;
constexpr unsigned kDriveLabelId = 15488;
constexpr int kFileClose = 57602;
constexpr int kBarHeight = 20;

} // namespace

CUieSheet::CUieSheet(QWidget* parent) : QWidget(parent) {
    QFont barFont(platform::resString(kBarFontId));
    barFont.setPointSize(9);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    layout->addWidget(m_tabs, 1);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    bar->addStretch(1);
    m_driveLabel = new QLabel(platform::resString(kDriveLabelId), this);
    m_driveLabel->setObjectName(QStringLiteral("c32886"));
    m_driveCombo = new QComboBox(this);
    m_driveCombo->setObjectName(QStringLiteral("c32885"));
    m_driveCombo->setMinimumWidth(130);
    m_driveCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_driveLabel->setBuddy(m_driveCombo);
    m_closeButton = new QPushButton(platform::resString(kCloseButtonId), this);
    m_closeButton->setObjectName(QStringLiteral("c57602"));
    for (QWidget* control : {static_cast<QWidget*>(m_driveLabel), static_cast<QWidget*>(m_driveCombo),
                             static_cast<QWidget*>(m_closeButton)}) {
        control->setFont(barFont);
        // The bar is a row 20 pixels high, 8 below the tabs and 8 above the
        // bottom edge: the tabs take the height less 44.
        control->setFixedHeight(kBarHeight);
        bar->addWidget(control);
    }
    layout->addLayout(bar);

    m_driveSelector =
        new CUieConnectionCombo(m_driveCombo, m_connections, CUieConnectionCombo::ZeroCurrent::SelectNone);
    connect(m_closeButton, &QPushButton::clicked, this, &CUieSheet::closeRequested);
    m_tabs->tabBar()->installEventFilter(this);
}

void CUieSheet::AddPage(QWidget* page) {
    // The page's size before the tabs take it is the size it was laid out for.
    m_pageSize = m_pageSize.expandedTo(page->size());
    m_tabs->addTab(page, page->windowTitle());
    // The bar's controls go back behind the last control of the tabs.
    PutAfterTabPages(m_tabs, m_driveCombo);
    QWidget::setTabOrder(m_driveCombo, m_closeButton);
}

QSize CUieSheet::sizeHint() const {
    // The tabs sit 8 px in from the sides and the top, with 36 px of bar
    // below them; around a page they add their row and their frame.
    const int frame = 2 * m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    const int tabRow = m_tabs->tabBar()->sizeHint().height();
    return QSize(m_pageSize.width() + 16 + frame, m_pageSize.height() + 44 + tabRow + frame)
        .expandedTo(minimumSize());
}

void CUieSheet::FocusTabs() {
    m_tabs->tabBar()->setFocus(Qt::OtherFocusReason);
}

void CUieSheet::FocusActivePage() {
    QWidget* page = m_tabs->currentWidget();
    if (!page)
        return;
    // The page's first control that Tab would reach, else the page itself.
    for (QWidget* w = page->nextInFocusChain(); w != page && page->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    page->setFocus(Qt::TabFocusReason);
}
void CUieSheet::FillDriveCombo() {
    m_driveSelector->Fill();
}

int CUieSheet::CurrentEntry() const {
    return m_driveSelector->SelectedEntry();
}

bool CUieSheet::eventFilter(QObject* watched, QEvent* event) {
    // Space on the tab row takes the keyboard into the page.
    if (watched == m_tabs->tabBar() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        FocusActivePage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

CUieSheetView::CUieSheetView(CUieDocument& document, QWidget* parent) : CUieView(document, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Below its minimum layout size the sheet keeps that size and the view
    // scrolls.
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus); // the keyboard goes to the sheet's controls
    layout->addWidget(m_scroll);
}

CUieSheetView::~CUieSheetView() = default;

void CUieSheetView::SetPage(int slot, QWidget* page) {
    if (slot >= 0 && slot < kPageSlots)
        m_pages[static_cast<std::size_t>(slot)] = page;
}

QWidget* CUieSheetView::Page(int slot) const {
    return slot >= 0 && slot < kPageSlots ? m_pages[static_cast<std::size_t>(slot)] : nullptr;
}

void CUieSheetView::BuildSheet() {
    if (m_sheet)
        return;
    m_sheet = new CUieSheet;
    m_sheet->setMinimumSize(m_minimumSize);
    for (int slot = 0; slot < kPageCount; ++slot) {
        QWidget* page = m_pages[static_cast<std::size_t>(slot)];
        if (page)
            m_sheet->AddPage(page);
    }
    m_scroll->setWidget(m_sheet);
    // Focus given to the view goes on to the tab row.
    setFocusProxy(m_sheet->Tabs()->tabBar());
    connect(m_sheet, &CUieSheet::closeRequested, this, [this] {
        if (CUieDocument* document = GetDocument())
            document->OnCmdMsg(kFileClose);
    });
    // Coming back to the first tab shows it up to date; every page hears
    // that its tab became the active one.
    connect(m_sheet->Tabs(), &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0)
            RefreshPage(0);
        if (auto* page = qobject_cast<CUieScalablePage*>(m_sheet->Tabs()->widget(index)))
            page->OnSetActive();
    });
}

void CUieSheetView::showEvent(QShowEvent* event) {
    CUieView::showEvent(event);
    auto* frame = qobject_cast<QMdiSubWindow*>(Frame());
    if (!frame || frame == m_watchedFrame)
        return;
    m_watchedFrame = frame;
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &CUieSheetView::OnFrameStateChanged);
    if (frame->windowState() & Qt::WindowActive)
        OnFrameStateChanged(Qt::WindowNoState, frame->windowState());
}

void CUieSheetView::OnFrameStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) {
    const bool activated = (newState & Qt::WindowActive) && !(oldState & Qt::WindowActive);
    if (!activated || !m_sheet)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        m_sheet->FocusTabs();
}

void CUieSheetView::RefreshPage(int slot) {
    // A window closed before its posted refresh came has left its document:
    // there is nothing to show.
    if (!GetDocument())
        return;
    if (auto* target = dynamic_cast<CUieCmdTarget*>(Page(slot)))
        target->OnCmdMsg(kPageRefresh);
}

void CUieSheetView::OnInitialUpdate() {
    BuildSheet();
    m_sheet->FillDriveCombo();
    // As a posted command: the page refreshes once the window is up.
    QMetaObject::invokeMethod(
        this, [this] { RefreshPage(0); }, Qt::QueuedConnection);
    CUieView::OnInitialUpdate();
}

void CUieSheetView::SetMinimumLayoutSize(QSize size) {
    m_minimumSize = size.expandedTo(kMinimumSize);
    if (m_sheet)
        m_sheet->setMinimumSize(m_minimumSize);
}

QSize CUieSheetView::sizeHint() const {
    return m_sheet ? m_sheet->sizeHint().expandedTo(m_sheet->minimumSize()) : CUieView::sizeHint();
}

int CUieSheetView::GetConnectionEntry() const {
    return m_sheet ? m_sheet->CurrentEntry() : 0;
}

int CUieSheetView::GetConnectionKNo() const {
    return m_sheet ? m_sheet->Connections().getConnectionKNo() : 0;
}

int CUieSheetView::PrintLinesPerPage(double verticalMm) {
    // The page height in points less 24 mm of margins and an 18-point header,
    // at 13 points a line, less one line; at least one line.
    const double lines = std::trunc(((verticalMm - 24.0) / 25.4 * 72.0 - 18.0) / 13.0) - 1.0;
    return lines < 1.0 ? 1 : static_cast<int>(lines);
}

int CUieSheetView::PrintPageCount(double verticalMm, int lines, int extraLines) {
    if (!(verticalMm > 0.0))
        return 0;
    const int perPage = PrintLinesPerPage(verticalMm);
    const int total = std::max(0, lines) + std::max(0, extraLines);
    return total / perPage + (total % perPage ? 1 : 0);
}

int CUieSheetView::PrintPageCount(const QPrinter& printer, int lines) const {
    const double verticalMm = printer.pageLayout().paintRect(QPageLayout::Millimeter).height();
    return PrintPageCount(verticalMm, lines, GetPrintExtraLines());
}
