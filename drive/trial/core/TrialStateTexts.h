// Which text the trial window shows for the drive's control mode and state
// bytes: string 15300 + the mode index, string 15000 + the state index.
#pragma once

// Mode 8 reads as 11 while an easy tuning runs; a mode past 10 reads as 0.
int TrialModeTextIndex(int mode, bool tuningRunning);
// A state past 2 reads as 0.
int TrialStateTextIndex(int state);
