// The time spans the trace display shows across its width, chosen by
// TimeDivIndex. One table for the graph page, the plot binding and printing.
#pragma once

inline constexpr int kTimeSpanCount = 14;

// The span in ms of TimeDivIndex 0..13 (100 ms .. 10 min); 1000 for any
// other index.
int TimeSpanMs(int timeDivIndex);
