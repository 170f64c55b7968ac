#include "TrialView.h"

#include "TrialPage.h"
#include "WaitCursor.h"

CTrialView::CTrialView(CUieDocument& document, QWidget* parent) : CPollWindowView(document, parent) {
    CUieWaitCursor wait;
    m_page = new CTrialPage(this);
    m_page->resize(m_page->size());
    Host(m_page);
    // The close button closes the window the page is in, once the click is done.
    connect(m_page, &CTrialPage::closeRequested, this, &CTrialView::CloseWindowLater);
}

CTrialView::~CTrialView() = default;

QSize CTrialView::sizeHint() const {
    return m_page->size();
}

QSize CTrialView::minimumSizeHint() const {
    return m_page->size();
}

bool CTrialView::CanClose(std::function<void()> closeAgain) {
    return m_page->CanClose(std::move(closeAgain));
}
