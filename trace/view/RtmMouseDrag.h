// Where a drag on the trace plot in time mode takes the time cursor and the
// window, from the point's sample and edge (plot::PointOnAxis): pushing
// against the right edge steps the cursor past the window and the window two
// samples on; pushing left against the left edge steps the cursor back and,
// once it reaches the window's start, the window with it.
#pragma once

#include "PlotGeometry.h"

struct STimeDragStep {
    bool moveCursor = false;
    int cursor = 0;      // the cursor's new sample, when it moves
    int windowDelta = 0; // samples the window moves by
};

// `cursor` is the cursor's sample now, `windowStart` the window's first
// sample, `last` the last sample of the capture (>= 0), `movingLeft` whether
// the pointer went left since the last move.
STimeDragStep TimeDragStep(const plot::AxisHit& hit, int cursor, int windowStart, int last, bool movingLeft);
