/*
 * Links the page and the document in both directions: the page's host calls are forwarded to the
 * document, and the document gets a callback that applies text still being typed in the page.
 */
#include "PosEditView.h"

#include "PosEditDlg.h"
#include "PosEditDoc.h"
#include "PrintCommands.h"

#include <QPointer>

CPosEditView::CPosEditView(CUieDocument& document, QWidget* parent) : CUieSheetView(document, parent) {
    m_page = new CPosEditDlg(*this);
    SetPage(0, m_page);
    if (CPosEditDoc* doc = GetPosDocument())
        doc->SetPendingEditApply(
            [page = QPointer<CPosEditDlg>(m_page)] { return !page || page->ApplyPendingEdit(); });
}

CPosEditView::~CPosEditView() {
    // Must come before the base destructors run: a host call from the page after that would reach
    // a view already destroyed.
    m_page->DetachHost();
    if (CPosEditDoc* doc = GetPosDocument())
        doc->SetPendingEditApply({});
}

// Null without a document of this class; the four forwarding methods below need one attached.
CPosEditDoc* CPosEditView::GetPosDocument() const {
    return qobject_cast<CPosEditDoc*>(GetDocument());
}

SPosTableData* CPosEditView::PosTable() {
    return GetPosDocument()->GetTable();
}

void CPosEditView::SetPosTableModified() {
    GetPosDocument()->SetModifiedFlag(true);
}

int CPosEditView::ReadPosTable(int station) {
    return GetPosDocument()->ReadFromDrive(station);
}

int CPosEditView::WritePosTable(int station, bool writeAll) {
    return GetPosDocument()->WriteToDrive(station, writeAll);
}

bool CPosEditView::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    if (DisablePrintCommand(id, ui))
        return true;
    return CUieSheetView::OnUpdateCmdUI(id, ui);
}

void CPosEditView::OnUpdate(CUieView* sender, long hint, QObject* object) {
    if (hint == CPosEditDoc::kHintSaved)
        PostPageRefresh();
    CUieSheetView::OnUpdate(sender, hint, object);
}

// Queued with the page as context: it runs from the event loop, and Qt drops it if the page is
// destroyed first.
void CPosEditView::PostPageRefresh() {
    // A save at close is followed by the close: by the time the refresh
    // runs the window may have no document left to show.
    QMetaObject::invokeMethod(
        m_page,
        [this, page = m_page] {
            if (GetPosDocument())
                page->OnCmdMsg(CPosEditDlg::kCmdRefresh);
        },
        Qt::QueuedConnection);
}
