#include "View.h"

#include "Document.h"

CUieView::CUieView(CUieDocument& document, QWidget* parent) : QWidget(parent), m_document(&document) {
    document.AddView(this);
}

CUieView::~CUieView() {
    DetachFromDocument();
}

void CUieView::DetachFromDocument() {
    if (CUieDocument* document = m_document) {
        m_document = nullptr;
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
