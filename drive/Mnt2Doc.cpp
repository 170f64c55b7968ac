/*
 * Titles the monitor's document from its template and lets its window close only once the sheet
 * agrees.
 */
#include "Mnt2Doc.h"

#include "DocTemplate.h"
#include "DriveMonitorPropSheet.h"
#include "Monitor2View.h"

#include <QPointer>

bool CMnt2Doc::OnNewDocument() {
    if (CUieDocTemplate* kind = GetDocTemplate())
        SetTitle(kind->GetDocString(CUieDocTemplate::docName));
    return CUieDocument::OnNewDocument();
}

bool CMnt2Doc::CanCloseFrame(CUieView* view) {
    if (auto* monitorView = qobject_cast<CMonitor2View*>(view)) {
        // QPointer becomes null if the frame is destroyed first, so a late callback closes
        // nothing.
        QPointer<QWidget> frame = view->Frame();
        if (!monitorView->Sheet()->CanClose([frame] {
                if (frame)
                    frame->close();
            }))
            return false;
    }
    return CUieDocument::CanCloseFrame(view);
}
