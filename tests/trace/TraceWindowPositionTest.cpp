// Where the trace window's bars put the shown window and the cursors, at the
// start, in the middle and at the end of a capture, for a capture shorter
// than one window and for none.
#include "TraceWindowPosition.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int kNone = -1;

void ExpectPosition(const std::optional<int>& position, int want) {
    if (want == kNone)
        EXPECT_FALSE(position.has_value()) << *position;
    else
        EXPECT_EQ(position, want);
}

// The samples one window shows, unless a case says otherwise.
constexpr int kWindow = 20;

struct TimeCase {
    int code;
    int bar;
    int start;
    int position;
    int count;
    int wantBar; // kNone: nothing moves
    int wantStart;
    int length = kWindow;
};

TEST(TraceWindowPosition, TheTimeBarMovesTheWindowAndStopsAtEitherEnd) {
    const TimeCase cases[] = {
        // 100 samples, from the middle.
        {kScrollLineBack, 50, 50, 0, 100, 49, 49},
        {kScrollLineForward, 50, 50, 0, 100, 51, 51},
        {kScrollPageBack, 50, 50, 0, 100, 40, 40},
        {kScrollPageForward, 50, 50, 0, 100, 60, 60},
        {kScrollToStart, 50, 50, 0, 100, 0, 0},
        {kScrollToEnd, 50, 50, 0, 100, 80, 80}, // the last window ends on the last sample
        {kScrollThumbReleased, 50, 50, 73, 100, 73, 73},
        {kScrollThumbDragged, 50, 50, 12, 100, 12, 12},
        {kScrollToPosition, 50, 50, 30, 100, 30, 30},
        // At the start: back stays at 0, forward moves.
        {kScrollLineBack, 0, 0, 0, 100, 0, 0},
        {kScrollPageBack, 5, 5, 0, 100, 0, 0},
        {kScrollToStart, 0, 0, 0, 100, 0, 0},
        {kScrollLineForward, 0, 0, 0, 100, 1, 1},
        // At the end: forward stays at the last sample; the end key brings
        // back the last whole window.
        {kScrollLineForward, 99, 99, 0, 100, 99, 99},
        {kScrollPageForward, 95, 95, 0, 100, 99, 99},
        {kScrollToEnd, 99, 99, 0, 100, 80, 80},
        {kScrollToEnd, 80, 80, 0, 100, 80, 80},
        {kScrollLineBack, 99, 99, 0, 100, 98, 98},
        // The bar at the end after a capture while the window shows its last
        // stretch: both move by the step until the window meets an end.
        {kScrollLineBack, 99, 79, 0, 100, 98, 78},
        {kScrollPageForward, 99, 85, 0, 100, 99, 95},
        {kScrollPageForward, 99, 95, 0, 100, 99, 99},
        // A given position beyond the samples is held to the last one.
        {kScrollToPosition, 50, 50, 250, 100, 99, 99},
        {kScrollToPosition, 50, 50, -4, 100, 0, 0},
        // Fewer samples than one window, and a single sample.
        {kScrollPageForward, 0, 0, 0, 3, 2, 2},
        {kScrollLineForward, 0, 0, 0, 1, 0, 0},
        {kScrollToEnd, 0, 0, 0, 1, 0, 0},
        {kScrollToEnd, 0, 0, 0, 3, 0, 0},
        {kScrollToEnd, 0, 0, 0, 20, 0, 0},
        {kScrollToEnd, 0, 0, 0, 21, 1, 1},
        // A window shorter than one sample still shows one.
        {kScrollToEnd, 0, 0, 0, 100, 99, 99, 0},
        // No samples: nothing moves.
        {kScrollLineForward, 0, 0, 0, 0, kNone, 0},
        {kScrollToEnd, 0, 0, 0, 0, kNone, 0},
        {kScrollToPosition, 0, 0, 5, 0, kNone, 0},
        // A code that is no move.
        {8, 50, 50, 0, 100, kNone, 0},
    };
    for (const TimeCase& c : cases) {
        const auto move = MoveTimeWindow(c.code, c.bar, c.start, c.position, c.count, c.length);
        SCOPED_TRACE(testing::Message() << "code " << c.code << " bar " << c.bar << " start " << c.start
                                        << " count " << c.count << " window " << c.length);
        if (c.wantBar == kNone) {
            EXPECT_FALSE(move.has_value());
            continue;
        }
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->bar, c.wantBar);
        EXPECT_EQ(move->windowStart, c.wantStart);
    }
}

TEST(TraceWindowPosition, TheWindowStartIsHeldToTheSamplesAndIsZeroWithoutThem) {
    EXPECT_EQ(ClampWindowStart(-5, 100), 0);
    EXPECT_EQ(ClampWindowStart(40, 100), 40);
    EXPECT_EQ(ClampWindowStart(100, 100), 99);
    EXPECT_EQ(ClampWindowStart(1LL << 40, 100), 99);
    EXPECT_EQ(ClampWindowStart(7, 0), 0);
    EXPECT_EQ(ClampWindowStart(-7, 0), 0);
    EXPECT_EQ(ClampWindowStart(7, -3), 0);
}

struct CursorCase {
    int code;
    int current;
    int position;
    int count;
    int want; // kNone: nothing moves
};

TEST(TraceWindowPosition, TheCursorTargetStaysOnTheSamples) {
    const CursorCase cases[] = {
        {kScrollLineBack, 50, 0, 100, 49},
        {kScrollLineForward, 50, 0, 100, 51},
        {kScrollPageBack, 50, 0, 100, 40},
        {kScrollPageForward, 50, 0, 100, 60},
        {kScrollToStart, 50, 0, 100, 0},
        {kScrollToEnd, 50, 0, 100, 99},
        {kScrollThumbDragged, 50, 70, 100, 70},
        {kScrollThumbReleased, 50, 70, 100, 70},
        {kScrollToPosition, 50, 100, 100, 99}, // at most the count: held to the last
        {kScrollToPosition, 50, 101, 100, kNone},
        {kScrollThumbDragged, 50, 400, 100, kNone},
        {kScrollLineBack, 0, 0, 100, 0},
        {kScrollPageBack, 4, 0, 100, 0},
        {kScrollLineForward, 99, 0, 100, 99},
        {kScrollPageForward, 95, 0, 100, 99},
        {kScrollPageForward, 0, 0, 3, 2},
        {kScrollToEnd, 0, 0, 1, 0},
        {kScrollLineForward, 0, 0, 0, kNone},
        {kScrollToStart, 0, 0, 0, kNone},
        {9, 50, 0, 100, kNone},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " at " << c.current << " count " << c.count);
        ExpectPosition(CursorTarget(c.code, c.current, c.position, c.count), c.want);
    }
}

struct FollowCase {
    int previous;
    int target;
    int start;
    int length;
    int want; // kNone: the window stays
};

TEST(TraceWindowPosition, TheWindowFollowsACursorThatLeavesIt) {
    const FollowCase cases[] = {
        // Still inside, or outside already: the window stays.
        {120, 121, 100, 50, kNone},
        {300, 301, 100, 50, kNone},
        {10, 10, 100, 50, kNone},
        // Past the right edge: the target becomes the last sample shown.
        {149, 150, 100, 50, 101},
        {140, 160, 100, 50, 111},
        // Before the left edge: the window starts one before the target, at
        // 0 for the first sample.
        {100, 99, 100, 50, 98},
        {100, 90, 100, 50, 89},
        {5, 0, 3, 50, 0},
        {1, 0, 1, 50, 0},
        // A window shorter than one sample still shows one.
        {100, 101, 100, 0, 101},
        {100, 101, 100, 1, 101},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.previous << " -> " << c.target << " window " << c.start << "+" << c.length);
        ExpectPosition(FollowingWindowStart(c.previous, c.target, c.start, c.length), c.want);
    }
}

struct PairCase {
    double a;
    double b;
    double delta;
    double top;
    double wantA;
    double wantB;
};

TEST(TraceWindowPosition, BothCursorsKeepTheirDistanceAtEitherEnd) {
    // Time cursors in ms at 10 ms sampling over 100 samples: 0 .. 990.
    const PairCase cases[] = {
        {100, 350, 50, 990, 150, 400},  // inside
        {100, 350, -300, 990, 0, 250},  // A would pass 0
        {350, 100, -300, 990, 250, 0},  // B would pass 0
        {600, 900, 200, 990, 690, 990}, // B would pass the end
        {900, 600, 200, 990, 990, 690}, // A would pass the end
        {0, 250, -10, 990, 0, 250},     // already at 0
        {740, 990, 10, 990, 740, 990},  // already at the end
        {500, 500, -9999, 990, 0, 0},   // together
        {0, 990, 30, 990, 0, 990},      // the whole range apart
        {0, 1500, -30, 990, 0, 990},    // wider than the range
        {10.5, 20.5, -100, 599, 0, 10}, // level cursors
        {580.0, 590.0, 20, 599, 589, 599},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << " by " << c.delta << " up to " << c.top);
        const SCursorPair moved = MoveCursorPair({c.a, c.b}, c.delta, c.top);
        EXPECT_DOUBLE_EQ(moved.a, c.wantA);
        EXPECT_DOUBLE_EQ(moved.b, c.wantB);
    }
}

} // namespace
