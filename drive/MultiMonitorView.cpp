/*
 * Hosts one page widget that fills the view. The page's initial size is recorded at construction,
 * reported by sizeHint, and used once after the first show to size the MDI window around it. From
 * then on resizeEvent stretches the page with the view.
 */
#include "MultiMonitorView.h"

#include "CommandIds.h"
#include "MultiMonitorDlg.h"
#include "WaitCursor.h"

#include <QMdiSubWindow>
#include <QTimer>

CMultiMonitorView::CMultiMonitorView(CUieDocument& document, QWidget* parent) : CUieView(document, parent) {
    CUieWaitCursor wait;
    m_page = new CMultiMonitorDlg(this);
    // Recorded before any resizeEvent, which overwrites the page's own size with the view's.
    m_pageSize = m_page->size();
    m_page->move(0, 0);
    m_page->show();
    setFocusProxy(m_page);
}

QSize CMultiMonitorView::sizeHint() const {
    return m_pageSize;
}

bool CMultiMonitorView::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    switch (id) {
    case cmd::FileSave:
    case cmd::FileSaveAs:
    case cmd::FilePrintSetup:
    case cmd::FilePrint:
    case cmd::FilePrintPreview:
        ui.Enable(false);
        return true;
    default:
        return CUieView::OnUpdateCmdUI(id, ui);
    }
}

void CMultiMonitorView::resizeEvent(QResizeEvent* event) {
    CUieView::resizeEvent(event);
    m_page->setGeometry(0, 0, width(), height());
}

void CMultiMonitorView::showEvent(QShowEvent* event) {
    CUieView::showEvent(event);
    if (m_fitted)
        return;
    m_fitted = true;
    // Once the window has its place: its client area takes the page's size.
    QTimer::singleShot(0, this, [this] {
        auto* frame = qobject_cast<QMdiSubWindow*>(Frame());
        if (!frame || frame->isMaximized())
            return;
        // Frame size minus view size is the border and title bar: a 420x340 frame around a 400x300
        // view with a 600x500 page becomes 620x540.
        frame->resize(frame->size() - size() + m_pageSize);
    });
}
