// A drag on the plot in time mode, from the point under the pointer to where
// the cursor and the window go, without a window: a 430-pixel data area from
// x 180 to 610 showing samples 10 .. 110, 6.1 pixels wide each.
#include "RtmMouseDrag.h"

#include <gtest/gtest.h>

namespace {

struct DragCase {
    const char* name;
    int spanMs;
    int periodMs;
    int x;
    int previousX; // the point-to-index routine's last x
    bool movingLeft;
    int cursor;
    int last;
    bool moves;
    int newCursor;
    int windowDelta;
};

TEST(RtmMouseDrag, TheCursorFollowsThePointAndPushesTheWindowAtItsEdges) {
    const DragCase cases[] = {
        {"inside", 1000, 10, 395, 395, false, 30, 500, true, 60, 0},
        {"right edge", 1000, 10, 609, 600, false, 30, 500, true, 111, 2},
        {"right edge at the last sample", 1000, 10, 609, 600, false, 30, 110, true, 110, 2},
        {"beyond the right edge", 1000, 10, 650, 600, false, 30, 50, true, 50, 2},
        {"left edge, moving left", 1000, 10, 182, 190, true, 30, 500, true, 29, 0},
        {"left edge, the window follows", 1000, 10, 182, 190, true, 11, 500, true, 10, -1},
        {"left edge, standing", 1000, 10, 182, 190, false, 30, 500, false, 30, 0},
        {"left of the plot, moving left", 1000, 10, 100, 120, true, 12, 500, true, 11, 0},
        {"cursor at the first sample", 1000, 10, 182, 190, true, 0, 500, true, 0, -10},
        // 100 ms at 200 ms a sample: the window still holds one sample.
        {"window shorter than a sample", 100, 200, 400, 400, false, 0, 10, true, 2, 2},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int scrollMs = c.periodMs < 100 ? 10 * c.periodMs : 0;
        const plot::AxisMap axis = plot::TimeAxis(180, 610, scrollMs, c.spanMs, c.periodMs);
        int previous = c.previousX;
        const plot::AxisHit hit = plot::PointOnAxis(axis, c.x, c.last, previous);
        EXPECT_EQ(previous, c.x);
        const STimeDragStep step = TimeDragStep(hit, c.cursor, axis.start, c.last, c.movingLeft);
        EXPECT_EQ(step.moveCursor, c.moves);
        if (c.moves) {
            EXPECT_EQ(step.cursor, c.newCursor);
        }
        EXPECT_EQ(step.windowDelta, c.windowDelta);
    }
}

} // namespace
