#pragma once
// The drive monitor's document: it holds no data and is never saved; its
// view hosts the monitor sheet.
#include "Document.h"

class CMnt2Doc : public CUieDocument {
public:
    bool OnNewDocument() override;
    // Deferred while the sheet's poll runs (the window closes when it ends).
    bool CanCloseFrame(CUieView* view) override;
};
