/*
 * Runs a set of pages in a tabbed modal dialog and calls each page's hooks as it is shown, left,
 * confirmed or cancelled. A switch by click, key or SetActivePage arrives as the tab widget's
 * currentChanged in OnTabChanged, which asks the page being left and then either sets the tab back
 * or goes on to ShowPage. m_pages and m_initialised share the tab index, and m_active is the page
 * last shown through ShowPage, which lags behind the tab widget during a switch.
 */
#include "ModalPropertySheet.h"

#include "LanguagePack.h"
#include "SheetPage.h"
#include "TabPagesKeyboard.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

CUiePropertySheet::CUiePropertySheet(unsigned titleId, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CUiePropertySheet"));
    setWindowTitle(platform::resString(titleId));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("c1"));
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("c2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CUiePropertySheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CUiePropertySheet::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    connect(m_tabs, &QTabWidget::currentChanged, this, &CUiePropertySheet::OnTabChanged);
    // Ctrl+Tab and Ctrl+Shift+Tab as the other tabbed windows have them, and
    // Ctrl+PgDn / Ctrl+PgUp as sheets have them; all go through the leave.
    AddTabSwitchKeys(m_tabs, this);
    const std::pair<QKeySequence, int> pageKeys[] = {{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                     {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto& [key, by] : pageKeys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // `by = by` makes a copy for the lambda, which outlives the loop; C++17 does not allow
        // capturing a structured binding by its plain name.
        connect(shortcut, &QShortcut::activated, this, [this, by = by] { Step(by); });
    }
}

void CUiePropertySheet::AddPage(CUieSheetPage* page) {
    // The first tab added becomes current and would emit currentChanged, initialising its page
    // before DoModal.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(page, page->windowTitle());
    m_pages.push_back(page);
    m_initialised.push_back(false);
    connect(page, &CUieSheetPage::sheetOkEnableRequested, m_ok, &QPushButton::setEnabled);
}

CUieSheetPage* CUiePropertySheet::Page(int index) const {
    return index >= 0 && index < PageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

bool CUiePropertySheet::IsPageInitialised(int index) const {
    return index >= 0 && index < PageCount() && m_initialised[static_cast<std::size_t>(index)];
}

int CUiePropertySheet::DoModal() {
    // A new opening shows its pages as freshly made windows would.
    std::fill(m_initialised.begin(), m_initialised.end(), false);
    // Reset before page 0 is shown, since a page's hooks may disable OK again.
    m_ok->setEnabled(true);
    m_ok->setDefault(true);
    // With no active page, the one left over from the last opening is not asked for its leave.
    m_active = -1;
    {
        // Kept quiet because the signal comes only if the index changes; the direct ShowPage(0)
        // below then runs exactly once either way.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
    if (!m_pages.empty())
        ShowPage(0);
    return exec();
}

bool CUiePropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= PageCount())
        return false;
    m_tabs->setCurrentIndex(index);
    // The signal is handled within setCurrentIndex, so m_active already tells whether the switch
    // was accepted.
    return m_active == index;
}

void CUiePropertySheet::Step(int by) {
    const int count = PageCount();
    // Adding `count` keeps the sum from going negative: with three pages, back from 0 gives (0 - 1
    // + 3) % 3 = 2.
    if (count > 1)
        SetActivePage((m_tabs->currentIndex() + by + count) % count);
}

void CUiePropertySheet::OnTabChanged(int index) {
    if (m_reverting || index == m_active)
        return;
    if (CUieSheetPage* left = Page(m_active); left != nullptr && !left->OnKillActive()) {
        // The page keeps its edits shown until they are put right.
        m_reverting = true;
        // The tab widget has already moved when the signal arrives, so a refusal must move it
        // back; this emits again, and the test at the top ends that call.
        m_tabs->setCurrentIndex(m_active);
        m_reverting = false;
        return;
    }
    ShowPage(index);
}

void CUiePropertySheet::ShowPage(int index) {
    m_active = index;
    CUieSheetPage* page = Page(index);
    if (page == nullptr)
        return;
    if (!m_initialised[static_cast<std::size_t>(index)]) {
        // Marked before the call, so the page already counts as initialised while OnInitPage runs.
        m_initialised[static_cast<std::size_t>(index)] = true;
        page->OnInitPage();
    }
    page->OnSetActive();
}

void CUiePropertySheet::accept() {
    if (!m_ok->isEnabled())
        return;
    // A refusal here keeps the sheet open before any page's OnOK has run.
    if (CUieSheetPage* active = Page(m_active); active != nullptr && !active->OnKillActive())
        return;
    for (int i = 0; i < PageCount(); ++i)
        if (m_initialised[static_cast<std::size_t>(i)])
            m_pages[static_cast<std::size_t>(i)]->OnOK();
    QDialog::accept();
}

void CUiePropertySheet::reject() {
    // No leave is asked for, so a page with unfinished edits cannot hold up Cancel.
    for (int i = 0; i < PageCount(); ++i)
        if (m_initialised[static_cast<std::size_t>(i)])
            m_pages[static_cast<std::size_t>(i)]->OnCancel();
    QDialog::reject();
}
