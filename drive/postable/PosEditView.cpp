#include "PosEditView.h"

#include "PosEditDlg.h"
#include "PosEditDoc.h"
#include "PrintCommands.h"

#include <QPointer>

CPosEditView::CPosEditView(CUieDocument& document, QWidget* parent) : CUieSheetView(document, parent) {
    m_page = new CPosEditDlg(*this);
    SetPage(0, m_page);
    if (CPosEditDoc* doc = GetPosDocument())
        doc->SetPendingEditApply([page = QPointer<CPosEditDlg>(m_page)] {
            if (page)
                page->ApplyPendingEdit();
        });
}

CPosEditView::~CPosEditView() {
    m_page->DetachHost();
    if (CPosEditDoc* doc = GetPosDocument())
        doc->SetPendingEditApply({});
}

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

bool CPosEditView::OnCmdMsg(int id) {
    switch (id) {
    case kFileSave:
        OnFileSave();
        return true;
    case kFileSaveAs:
        OnFileSaveAs();
        return true;
    default:
        return CUieSheetView::OnCmdMsg(id);
    }
}

bool CPosEditView::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    if (DisablePrintCommand(id, ui))
        return true;
    switch (id) {
    case kFileSave:
    case kFileSaveAs:
        ui.Enable(true);
        return true;
    default:
        return CUieSheetView::OnUpdateCmdUI(id, ui);
    }
}

void CPosEditView::PostPageRefresh() {
    QMetaObject::invokeMethod(
        m_page, [page = m_page] { page->OnCmdMsg(CPosEditDlg::kCmdRefresh); }, Qt::QueuedConnection);
}

void CPosEditView::OnFileSave() {
    if (CPosEditDoc* doc = GetPosDocument(); doc && doc->SaveDocument())
        PostPageRefresh();
}

void CPosEditView::OnFileSaveAs() {
    if (CPosEditDoc* doc = GetPosDocument(); doc && doc->SaveDocumentAs())
        PostPageRefresh();
}
