/*
 * Ties a widget to its document through three connections: content updates, a request to close the
 * frame, and the document's end. The view registers itself on construction and unregisters through
 * DetachFromDocument, which the destructor calls too. Once the view has left or the document has
 * gone, m_document is null.
 */
#include "View.h"

#include "Document.h"

CUieView::CUieView(CUieDocument& document, QWidget* parent) : QWidget(parent), m_document(&document) {
    document.AddView(this);
    m_documentLinks = {
        connect(&document, &CUieDocument::viewsUpdate, this,
                [this](CUieView* from, long hint, QObject* object) {
                    if (from != this)
                        OnUpdate(from, hint, object);
                }),
        connect(&document, &CUieDocument::viewFramesClose, this,
                [this] {
                    if (QWidget* frame = Frame())
                        frame->close();
                }),
        connect(&document, &CUieDocument::documentGoing, this, [this] { m_document = nullptr; }),
    };
}

CUieView::~CUieView() {
    DetachFromDocument();
}

void CUieView::DetachFromDocument() {
    if (CUieDocument* document = m_document) {
        // Cleared first, so a later call, such as the destructor's, finds nothing left to do.
        m_document = nullptr;
        for (const QMetaObject::Connection& link : m_documentLinks)
            disconnect(link);
        document->RemoveView(this);
    }
}

QWidget* CUieView::Frame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->inherits("QMdiSubWindow"))
            return w;
    return nullptr;
}

void CUieView::OnUpdate(CUieView*, long, QObject*) {
    update();
}
