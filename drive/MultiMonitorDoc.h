#pragma once
// The multi-drive monitor's document: it holds no data and is never saved.
// Its window closes only once no refresh runs (a refused close stops the
// refresh at its next station and closes the window when it has ended).
#include "Document.h"

class CMultiMonitorDoc : public CUieDocument {
    Q_OBJECT
public:
    bool OnNewDocument() override;
    bool CanCloseFrame(CUieView* view) override;
};
