#include "TrialModePages.h"

#include "TrialEasyTunningDlg.h"
#include "TrialHomingDlg.h"
#include "TrialOtherDlg.h"
#include "TrialPositioningDlg.h"

CTrialChildPage* CreateTrialModePage(int tab) {
    switch (tab) {
    case 1:
        return new CTrialPositioningDlg;
    case 2:
        return new CTrialHomingDlg;
    case 3:
        return new CTrialEasyTunningDlg;
    case 4:
        return new CTrialOtherDlg;
    default:
        // A tab without a page of its own shows the base page, whose poll fails.
        return new CTrialChildPage;
    }
}
