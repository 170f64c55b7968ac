// The mode pages of the trial-run window after the jog page, by tab.
#pragma once

class CTrialChildPage;

// A new page for tab 1 (positioning), 2 (homing), 3 (easy tuning) or 4
// (other functions), without a parent; the window takes it into its tabs.
CTrialChildPage* CreateTrialModePage(int tab);
