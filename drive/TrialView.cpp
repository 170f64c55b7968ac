#include "TrialView.h"

#include "CommandIds.h"
#include "TrialPage.h"
#include "WaitCursor.h"

#include <QEvent>

namespace {
// Nothing of the trial run is saved or printed.
constexpr int kFilePageSetup = 57605;
constexpr int kNotOffered[] = {cmd::FileSave,       cmd::FileSaveAs, kFilePageSetup,
                               cmd::FilePrintSetup, cmd::FilePrint,  cmd::FilePrintPreview};
} // namespace

CTrialView::CTrialView(CUieDocument& document, QWidget* parent) : CUieView(document, parent) {
    CUieWaitCursor wait;
    m_page = new CTrialPage(this);
    m_page->move(0, 0);
    m_page->resize(m_page->size());
    setFocusProxy(m_page);
    // The close button closes the window the page is in, once the click is done.
    connect(m_page, &CTrialPage::closeRequested, this, [this] {
        if (QWidget* frame = Frame())
            QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    });
}

CTrialView::~CTrialView() = default;

QSize CTrialView::sizeHint() const {
    return m_page->size();
}

QSize CTrialView::minimumSizeHint() const {
    return m_page->size();
}

bool CTrialView::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    for (const int notOffered : kNotOffered)
        if (id == notOffered) {
            ui.Enable(false);
            return true;
        }
    return CUieView::OnUpdateCmdUI(id, ui);
}

bool CTrialView::event(QEvent* event) {
    // The page takes the keyboard when its window becomes the active one.
    if (event->type() == QEvent::WindowActivate && !m_page->isAncestorOf(focusWidget()))
        m_page->setFocus(Qt::ActiveWindowFocusReason);
    return CUieView::event(event);
}
