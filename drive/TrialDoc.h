#pragma once
// The trial-run document: it holds no data and is never saved; its view hosts
// the trial page, which talks to the drive.
#include "Document.h"

class CTrialDoc : public CUieDocument {
public:
    bool OnNewDocument() override;
};
