/*
 * Titles a new document from its template and makes closing the window depend on the page's poll,
 * which gets a callback that closes the window again.
 */
#include "MultiMonitorDoc.h"

#include "DocTemplate.h"
#include "MultiMonitorDlg.h"
#include "MultiMonitorView.h"
#include "PollCycle.h"

#include <QPointer>

bool CMultiMonitorDoc::OnNewDocument() {
    if (CUieDocTemplate* kind = GetDocTemplate())
        SetTitle(kind->GetDocString(CUieDocTemplate::docName));
    return CUieDocument::OnNewDocument();
}

bool CMultiMonitorDoc::CanCloseFrame(CUieView* view) {
    if (auto* monitor = qobject_cast<CMultiMonitorView*>(view))
        if (CMultiMonitorDlg* page = monitor->Page()) {
            // The callback may run after the window is gone; the QPointer is null by then, where a
            // raw pointer would dangle.
            QPointer<QWidget> frame = view->Frame();
            if (!page->Poll().CanClose([frame] {
                    if (frame)
                        frame->close();
                }))
                return false;
        }
    return CUieDocument::CanCloseFrame(view);
}
