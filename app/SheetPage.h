// A page of a modal property sheet: a scalable page with the hooks the sheet
// calls. The sheet initialises a page the first time it shows it in an
// opening, runs the page's leave before switching away or closing with OK,
// then the OK of every page it initialised in that opening. A page enables
// or disables the sheet's OK button (control 1) through EnableSheetOk.
#pragma once

#include "ScalablePage.h"

class CUieSheetPage : public CUieScalablePage {
    Q_OBJECT
public:
    using CUieScalablePage::CUieScalablePage;

    // The page is shown for the first time in this opening of its sheet: it
    // fills its controls as a freshly made page window would.
    virtual void OnInitPage() {}
    // The page is left for another page or for OK: it applies its edits.
    // Returning false keeps the page shown and the sheet open.
    virtual bool OnKillActive() { return true; }
    // The sheet closes with OK.
    virtual void OnOK() {}
    // The sheet closes with Cancel.
    virtual void OnCancel() {}

    void EnableSheetOk(bool enable) { emit sheetOkEnableRequested(enable); }

signals:
    void sheetOkEnableRequested(bool enable);
};
