#include "TrialModePages.h"

#include "TrialChildPage.h"

CTrialChildPage* CreateTrialModePage(int tab) {
    (void)tab;
    // Until a tab has its page, it shows the base page, whose poll fails.
    return new CTrialChildPage;
}
