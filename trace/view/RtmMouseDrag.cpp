/*
 * Turns a drag along the time axis into a new cursor index and a window shift, which are returned,
 * not applied.
 */
#include "RtmMouseDrag.h"

#include <algorithm>

STimeDragStep TimeDragStep(const plot::AxisHit& hit, int cursor, int windowStart, int last, bool movingLeft) {
    STimeDragStep step;
    switch (hit.edge) {
    case plot::Edge::Right:
        step.moveCursor = true;
        step.cursor = std::min(hit.index + 1, last);
        step.windowDelta = 2;
        break;
    case plot::Edge::Left:
        // Standing at the edge, or turning back, moves nothing.
        if (!movingLeft)
            break;
        step.moveCursor = true;
        step.cursor = std::max(cursor - 1, 0);
        // With window start and cursor both at 50, the cursor goes to 49 and the shift is 48 - 50
        // = -2.
        if (windowStart >= step.cursor)
            step.windowDelta = std::max(step.cursor - 1, 0) - windowStart;
        break;
    case plot::Edge::None:
        if (hit.inside) {
            step.moveCursor = true;
            step.cursor = std::clamp(hit.index, 0, last);
        }
        break;
    }
    return step;
}
