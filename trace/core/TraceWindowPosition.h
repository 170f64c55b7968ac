// Where the trace window's three bars put the shown window and the cursors:
// the window start, the target of a bar's move and the placing of both
// cursors together. Pure arithmetic over sample indexes (or level positions),
// so every edge is tested without a display.
#pragma once

#include <optional>

// What moved a bar: lines and pages back and forward, the thumb released or
// dragged, the two ends, and a move the window makes itself to a given
// position.
enum TraceScrollCode : int {
    kScrollLineBack = 0,
    kScrollLineForward = 1,
    kScrollPageBack = 2,
    kScrollPageForward = 3,
    kScrollThumbReleased = 4,
    kScrollThumbDragged = 5,
    kScrollToStart = 6,
    kScrollToEnd = 7,
    kScrollToPosition = 11,
};

inline constexpr int kScrollLine = 1;
inline constexpr int kScrollPage = 10;

// The first shown sample for a wanted `start`, held to 0 .. count - 1; 0
// when there are no samples.
int ClampWindowStart(long long start, int count);

// The time bar and the window start after `code`: lines and pages move both
// by their step, the thumb and a given position set both to `position`. A
// step that would pass an end puts both at that end (0, or the last sample).
// The start puts both at 0; the end at the last window of `length` samples,
// which ends on the last sample. Nothing with no samples.
struct STimeWindowMove {
    int bar = 0;
    int windowStart = 0;
};
std::optional<STimeWindowMove> MoveTimeWindow(int code, int bar, int windowStart, int position, int count,
                                              int length);

// The position a cursor bar at `current` moves to for `code` over `count`
// positions: a line or a page either way, `position` for the thumb or a
// given move (nothing when it lies beyond the count), the first or the last
// position. Nothing with no positions or for an unknown code.
std::optional<int> CursorTarget(int code, int current, int position, int count);

// The window start that keeps a cursor in view: when the cursor lay inside
// the window of `length` samples from `windowStart` and `target` left it,
// the window moves so the target is just inside its near edge.
std::optional<int> FollowingWindowStart(int previous, int target, int windowStart, int length);

// Both cursors moved together by `delta` within 0 .. `top`, keeping their
// distance: a move that would take either past an end stops it at that end.
// A distance wider than the range puts the lower cursor at 0 and holds the
// upper one at `top`.
struct SCursorPair {
    double a = 0;
    double b = 0;
};
SCursorPair MoveCursorPair(SCursorPair cursors, double delta, double top);
