#include "TrialDoc.h"

#include "DocTemplate.h"

bool CTrialDoc::OnNewDocument() {
    if (CUieDocTemplate* kind = GetDocTemplate())
        SetTitle(kind->GetDocString(CUieDocTemplate::docName));
    return CUieDocument::OnNewDocument();
}
