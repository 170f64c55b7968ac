/*
 * Takes the title from the document template and passes the close question to the polling view,
 * together with a callback that closes the window later.
 */
#include "PollWindowDoc.h"

#include "DocTemplate.h"
#include "PollWindowView.h"

#include <QPointer>

bool CPollWindowDoc::OnNewDocument() {
    if (CUieDocTemplate* kind = GetDocTemplate())
        SetTitle(kind->GetDocString(CUieDocTemplate::docName));
    return CUieDocument::OnNewDocument();
}

bool CPollWindowDoc::CanCloseFrame(CUieView* view) {
    // A view of another type has no poll to wait for and goes straight to the base class.
    if (auto* pollView = qobject_cast<CPollWindowView*>(view)) {
        QPointer<QWidget> frame = view->Frame();
        if (!pollView->CanClose([frame] {
                if (frame)
                    frame->close();
            }))
            return false;
    }
    return CUieDocument::CanCloseFrame(view);
}
