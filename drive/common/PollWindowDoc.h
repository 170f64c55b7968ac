// Base of the documents of the drive windows that poll: they hold no data
// and are never saved; the title is the kind's document name, and a window
// closes only once its view's poll has ended (a refused close closes the
// window again when it has).
#pragma once

#include "Document.h"

class CPollWindowDoc : public CUieDocument {
    Q_OBJECT
public:
    bool OnNewDocument() override;
    bool CanCloseFrame(CUieView* view) override;
};
