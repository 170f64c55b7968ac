/*
 * Runs a dialog as an embedded page whose button posts a stored command id through the main frame.
 * The text given by id is loaded at the first show, unless one was set before.
 */
#include "OkCancelPage.h"
#include "ui_D10151.h"

#include "LanguagePack.h"
#include "MainFrame.h"
#include "TovrelApp.h"

#include <QTabBar>
#include <QTabWidget>

void FocusPageHolder(QWidget* page) {
    // The search goes past the direct parent because a tab widget keeps its pages in an inner
    // stack. The nearest tab widget wins.
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            tabs->tabBar()->setFocus();
            return;
        }
    if (page->parentWidget())
        page->parentWidget()->setFocus();
}

COkCancelPage::COkCancelPage(unsigned captionId, unsigned textId, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::D10151>()), m_nTextId(textId), m_nCaptionId(captionId) {
    m_ui->setupUi(this);
    setWindowFlags(Qt::Widget); // a page inside its parent, not a window
    setFocusProxy(m_ui->c11011);
    connect(m_ui->c11011, &QPushButton::clicked, this, &COkCancelPage::OnButton);
}

COkCancelPage::~COkCancelPage() = default;

void COkCancelPage::SetText(const QString& text) {
    m_strText = text;
    m_ui->c11010->setText(text);
}

void COkCancelPage::SetText(unsigned id) {
    // A larger id is ignored and the present text stays.
    if (id <= 0xFFFF)
        SetText(platform::resString(id));
}

void COkCancelPage::ClearText() {
    SetText(QString());
}

void COkCancelPage::showEvent(QShowEvent* event) {
    if (!m_bInitialised) {
        m_bInitialised = true;
        // An empty text counts as not set, so clearing it before the first show still brings in
        // the text of the id.
        if (m_strText.isEmpty() && m_nTextId != 0)
            SetText(m_nTextId);
    }
    QDialog::showEvent(event);
}

void COkCancelPage::OnButton() {
    if (m_nCommandId == 0)
        return;
    // The main frame hands a command to its active window.
    if (CMainFrame* frame = theApp.GetMainWnd())
        frame->PostCommand(m_nCommandId);
}

void COkCancelPage::reject() {
    // The base class is not called, as it would hide the page.
    FocusPageHolder(this);
}
