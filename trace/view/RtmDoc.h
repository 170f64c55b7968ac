// The trace document: what the trace window shows is the program-wide
// capture (TraceGlobals.h), so the document itself holds only its caption.
// One trace document is open at a time.
#pragma once

#include "Document.h"

#include <QString>

class CRtmDoc : public CUieDocument {
    Q_OBJECT
public:
    // Takes the trace windows' caption from the language pack.
    CRtmDoc();
    ~CRtmDoc() override;
};

// The caption of every trace window: string 14270 as the first trace
// document read it; empty before one was built. Never fails.
QString GetTraceDocTitle();
