#pragma once
// The trial-run document: it holds no data and is never saved; its view hosts
// the trial page, which talks to the drive.
#include "Document.h"

class CTrialDoc : public CUieDocument {
public:
    bool OnNewDocument() override;
    // Deferred while the page's poll runs (the window closes when it ends);
    // with the servo on, the user confirms first. The servo stays as it is.
    bool CanCloseFrame(CUieView* view) override;
};
