/*
 * Places the monitor page in an MDI window, resizes that window once so the page appears at its
 * designed size, and from then on stretches the page over the view.
 */
#include "MultiMonitorView.h"

#include "MultiMonitorDlg.h"
#include "PollCycle.h"
#include "WaitCursor.h"

#include <QMdiSubWindow>
#include <QTimer>

CMultiMonitorView::CMultiMonitorView(CUieDocument& document, QWidget* parent)
    : CPollWindowView(document, parent) {
    CUieWaitCursor wait;
    m_page = new CMultiMonitorDlg(this);
    // Taken before hosting, as later resize events change the page; both sizeHint and the first
    // fit need the designed size.
    m_pageSize = m_page->size();
    Host(m_page);
    m_page->show();
}

QSize CMultiMonitorView::sizeHint() const {
    return m_pageSize;
}

bool CMultiMonitorView::CanClose(std::function<void()> closeAgain) {
    return m_page->Poll().CanClose(std::move(closeAgain));
}

void CMultiMonitorView::resizeEvent(QResizeEvent* event) {
    CPollWindowView::resizeEvent(event);
    m_page->setGeometry(0, 0, width(), height());
}

void CMultiMonitorView::showEvent(QShowEvent* event) {
    CPollWindowView::showEvent(event);
    // Only the first show fits the window, so a size the user chose later is kept.
    if (m_fitted)
        return;
    m_fitted = true;
    // Once the window has its place: its client area takes the page's size.
    QTimer::singleShot(0, this, [this] {
        auto* frame = qobject_cast<QMdiSubWindow*>(Frame());
        if (!frame || frame->isMaximized())
            return;
        // Frame minus view is what the borders and title take: a frame of 816x639 round a view of
        // 800x600 adds 16x39 to the page's size.
        frame->resize(frame->size() - size() + m_pageSize);
    });
}
