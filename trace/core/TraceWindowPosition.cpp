/*
 * Works out new window starts and cursor positions from scroll codes, indexes and distances.
 * MoveTimeWindow and CursorTarget both sort a code into a given position, an end or a relative
 * step, using IsGivenPosition and StepOf. Nothing is remembered between calls: the caller passes
 * the current state in and applies the result.
 */
#include "TraceWindowPosition.h"

#include <algorithm>

int ClampWindowStart(long long start, int count) {
    if (count <= 0)
        return 0;
    return static_cast<int>(std::clamp<long long>(start, 0, count - 1));
}

namespace {

// The step of a line, page or the start code; 0 for the others.
long long StepOf(int code, int count) {
    switch (code) {
    case kScrollLineBack:
        return -kScrollLine;
    case kScrollLineForward:
        return kScrollLine;
    case kScrollPageBack:
        return -kScrollPage;
    case kScrollPageForward:
        return kScrollPage;
    case kScrollToStart:
        // Minus the whole count takes any start within the samples below 0, so MoveTimeWindow puts
        // bar and window at 0. CursorTarget handles this code before it asks for a step.
        return -static_cast<long long>(count);
    default:
        return 0;
    }
}

bool IsGivenPosition(int code) {
    return code == kScrollThumbReleased || code == kScrollThumbDragged || code == kScrollToPosition;
}

} // namespace

std::optional<STimeWindowMove> MoveTimeWindow(int code, int bar, int windowStart, int position, int count,
                                              int length) {
    if (count <= 0)
        return std::nullopt;
    const int last = count - 1;
    if (IsGivenPosition(code)) {
        const int start = ClampWindowStart(position, count);
        return STimeWindowMove{start, start};
    }
    if (code == kScrollToEnd) {
        // A window starting at the last sample would show nothing but it.
        const int start = ClampWindowStart(static_cast<long long>(count) - std::max(length, 1), count);
        return STimeWindowMove{start, start};
    }
    const long long step = StepOf(code, count);
    if (step == 0)
        return std::nullopt;
    // The ends are judged by windowStart, not by bar: with count 100, a page forward from 95 wants
    // 105 and puts both at 99. Otherwise each takes the step from its own place, and the bar is
    // held to the range separately.
    const long long wanted = static_cast<long long>(windowStart) + step;
    if (wanted < 0)
        return STimeWindowMove{0, 0};
    if (wanted > last)
        return STimeWindowMove{last, last};
    return STimeWindowMove{ClampWindowStart(static_cast<long long>(bar) + step, count),
                           static_cast<int>(wanted)};
}

std::optional<int> CursorTarget(int code, int current, int position, int count) {
    if (count <= 0)
        return std::nullopt;
    long long target = 0;
    if (IsGivenPosition(code)) {
        // A position equal to count passes and is held to the last index below; a negative one is
        // held to 0.
        if (position > count)
            return std::nullopt;
        target = position;
    } else if (code == kScrollToStart) {
        target = 0;
    } else if (code == kScrollToEnd) {
        target = count;
    } else {
        const long long step = StepOf(code, count);
        if (step == 0)
            return std::nullopt;
        target = static_cast<long long>(current) + step;
    }
    return static_cast<int>(std::clamp<long long>(target, 0, count - 1));
}

std::optional<int> FollowingWindowStart(int previous, int target, int windowStart, int length) {
    const long long end = static_cast<long long>(windowStart) + std::max(length, 1);
    const auto inside = [&](int index) { return index >= windowStart && index < end; };
    if (!inside(previous) || inside(target))
        return std::nullopt;
    // For a window of 20..29, target 15 gives start 14, leaving one sample before it, and target
    // 35 gives 35 - 10 + 1 = 26, making it the last one shown.
    if (target < windowStart)
        return std::max(target - 1, 0);
    return static_cast<int>(target - std::max(length, 1) + 1);
}

SCursorPair MoveCursorPair(SCursorPair cursors, double delta, double top) {
    const double low = std::min(cursors.a, cursors.b);
    const double high = std::max(cursors.a, cursors.b);
    const double least = -low;      // the move that puts the lower one at 0
    const double most = top - high; // the move that puts the upper one at top
    // Happens when the distance exceeds top, and must be settled before std::clamp, which needs
    // ordered bounds. Cursors 2 and 12 with top 8 shift by -2 to 0 and 10, and the upper is cut to
    // 8.
    if (least > most) {
        const double shift = least;
        return {std::min(cursors.a + shift, top), std::min(cursors.b + shift, top)};
    }
    // Limiting the shared shift keeps the distance: cursors 2 and 5 with top 8 and delta 10 move
    // by 3, to 5 and 8.
    const double shift = std::clamp(delta, least, most);
    return {cursors.a + shift, cursors.b + shift};
}
