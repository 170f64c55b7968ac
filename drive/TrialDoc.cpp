/*
 * Titles a new trial document from its template and lets the trial page refuse a close; a refused
 * page holds a callback that repeats it.
 */
#include "TrialDoc.h"

#include "DocTemplate.h"
#include "TrialPage.h"
#include "TrialView.h"

#include <QPointer>

bool CTrialDoc::OnNewDocument() {
    if (CUieDocTemplate* kind = GetDocTemplate())
        SetTitle(kind->GetDocString(CUieDocTemplate::docName));
    return CUieDocument::OnNewDocument();
}

bool CTrialDoc::CanCloseFrame(CUieView* view) {
    if (auto* trialView = qobject_cast<CTrialView*>(view)) {
        QPointer<QWidget> frame = view->Frame();
        // The base class is asked only once the page has agreed, so a refusal ends here.
        if (!trialView->Page()->CanClose([frame] {
                if (frame)
                    frame->close();
            }))
            return false;
    }
    return CUieDocument::CanCloseFrame(view);
}
