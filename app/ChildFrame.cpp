#include "ChildFrame.h"

#include "ChildFrameHost.h"
#include "DocTemplate.h"
#include "Document.h"
#include "View.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QRandomGenerator>
#include <QStyle>

#include <algorithm>

namespace {
TraceTitleFunction g_traceTitle = nullptr;
constexpr int kTraceTemplateId = 10135;
constexpr int kCaptionMax = 511;
// A window restored from maximised stands 15 to 39 pixels in on each axis.
constexpr int kNormalInsetMin = 15;
constexpr int kNormalInsetRange = 25;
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
    if (auto* mainFrame = dynamic_cast<CChildFrameHost*>(window()))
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
    m_previous = area.activeSubWindow();
    if (!m_previous && !area.subWindowList().isEmpty())
        m_previous = area.subWindowList().constLast();
    area.addSubWindow(this);
    // Placed when it first shows: its view has its sheet then, and the area
    // its size (a file named on the command line opens before the main
    // window is up).
    m_placeIn = &area;
}

void CChildFrame::showEvent(QShowEvent* event) {
    if (m_placeIn) {
        QMdiArea* area = m_placeIn;
        m_placeIn = nullptr;
        Place(*area);
    }
    QMdiSubWindow::showEvent(event);
}

void CChildFrame::Place(QMdiArea& area) {
    // The area's size without scroll bars: a window that reaches past the
    // area does not make the next one smaller.
    const QSize free = area.contentsRect().size();
    QMdiSubWindow* previous = m_previous;
    if (isMaximized() || (previous && previous->isMaximized())) {
        // It opens maximised as the window before it did. Its normal place,
        // where it goes when restored, is a little in from the corner at its
        // sheet's own size.
        const bool maximized = isMaximized();
        if (maximized)
            showNormal();
        const int top =
            kNormalInsetMin + static_cast<int>(QRandomGenerator::global()->bounded(kNormalInsetRange));
        const int left =
            kNormalInsetMin + static_cast<int>(QRandomGenerator::global()->bounded(kNormalInsetRange));
        resize(sizeHint().boundedTo(free));
        move(left, top);
        if (maximized)
            showMaximized();
        return;
    }
    // A new window takes three quarters of the free area, more when its view
    // needs it, never more than the area. A kind whose view has a fixed size
    // takes just that, even past the area, which then scrolls to it: cut to
    // the area it would hide part of its view.
    const CUieDocument* document = m_view ? m_view->GetDocument() : nullptr;
    const bool fitsView =
        document && document->GetDocTemplate() && document->GetDocTemplate()->GetKind().framesFitView;
    resize(fitsView ? sizeHint() : (free * 3 / 4).expandedTo(sizeHint()).boundedTo(free));
    // It opens one title bar below and right of the previous window, and
    // back at the corner where it would reach past the area.
    QPoint position(0, 0);
    if (previous && previous->isVisible()) {
        const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        position = previous->pos() + QPoint(step, step);
        if (position.x() + width() > free.width() || position.y() + height() > free.height())
            position = QPoint(0, 0);
    }
    move(position);
}
