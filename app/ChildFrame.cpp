#include "ChildFrame.h"

#include "DocTemplate.h"
#include "Document.h"
#include "MainFrame.h"
#include "View.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QStyle>

#include <algorithm>

namespace {
TraceTitleFunction g_traceTitle = nullptr;
constexpr int kTraceTemplateId = 10135;
constexpr int kCaptionMax = 511;
} // namespace

void SetTraceDocTitleFunction(TraceTitleFunction function) {
    g_traceTitle = function;
}

CChildFrame::CChildFrame(CUieView& view, QWidget* parent) : QMdiSubWindow(parent), m_view(&view) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(&view);
    setMinimumSize(0, 0);
    if (CUieDocument* document = view.GetDocument()) {
        // The window shows its document kind's icon, where the kind has one.
        if (const CUieDocTemplate* docTemplate = document->GetDocTemplate()) {
            const QIcon icon(QStringLiteral(":/icons/%1.png").arg(docTemplate->ResourceId()));
            if (!icon.availableSizes().isEmpty())
                setWindowIcon(icon);
        }
        connect(document, &CUieDocument::titleChanged, this, [this] { OnUpdateFrameTitle(); });
        connect(document, &CUieDocument::viewsChanged, this, [this] { OnUpdateFrameTitle(); });
    }
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this] { OnUpdateFrameTitle(); });
    OnUpdateFrameTitle();
}

int CChildFrame::WindowNumber() const {
    const CUieDocument* document = m_view ? m_view->GetDocument() : nullptr;
    if (!document || document->GetViews().size() < 2)
        return 0;
    const auto& views = document->GetViews();
    return static_cast<int>(std::find(views.begin(), views.end(), m_view) - views.begin()) + 1;
}

void CChildFrame::OnUpdateFrameTitle() {
    if (auto* mainFrame = qobject_cast<CMainFrame*>(window()))
        mainFrame->OnUpdateFrameTitle();
    const CUieDocument* document = m_view ? m_view->GetDocument() : nullptr;
    if (!document)
        return;
    QString title = document->GetTitle();
    const CUieDocTemplate* docTemplate = document->GetDocTemplate();
    if (docTemplate && docTemplate->ResourceId() == kTraceTemplateId && g_traceTitle)
        title = g_traceTitle();
    if (const int number = WindowNumber(); number > 0)
        title += QStringLiteral(":%1").arg(number);
    setWindowTitle(title.left(kCaptionMax));
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    CUieDocument* document = m_view ? m_view->GetDocument() : nullptr;
    if (document && !document->IsClosing() && !document->CanCloseFrame(m_view)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && m_view) {
        // The document learns at once that this window is gone.
        if (document)
            disconnect(document, nullptr, this, nullptr);
        m_view->DetachFromDocument();
    }
}

void CChildFrame::PlaceIn(QMdiArea& area) {
    // The window the new one cascades from: the active one, else the newest.
    QMdiSubWindow* previous = area.activeSubWindow();
    if (!previous && !area.subWindowList().isEmpty())
        previous = area.subWindowList().constLast();
    area.addSubWindow(this);
    // A new window takes three quarters of the free area, more when its view
    // needs it, never more than the area.
    const QSize free = area.viewport()->size();
    const QSize wanted = (free * 3 / 4).expandedTo(sizeHint());
    resize(wanted.boundedTo(free));
    // It opens one title bar below and right of the previous window, and
    // back at the corner where it would reach past the area.
    QPoint position(0, 0);
    if (previous && previous->isVisible() && !previous->isMaximized()) {
        const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        position = previous->pos() + QPoint(step, step);
        if (position.x() + width() > free.width() || position.y() + height() > free.height())
            position = QPoint(0, 0);
    }
    move(position);
}
