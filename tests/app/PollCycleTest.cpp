// The poll cycle of the windows that watch drives, with workers held up by a
// latch or by a simulated drive that does not answer.
#include "PollCycle.h"
#include "Cindral.h"
#include "ConnectionsFixture.h"
#include "Link.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Holds workers until opened.
class Latch {
public:
    // Once open the latch stays open, so later waits return at once.
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void Wait() {
        std::unique_lock lock(m_mutex);
        // The condition lets through a worker that arrives after Open, and sends one back to wait
        // after a spurious wake-up.
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

constexpr int kSilentStation = 2; // ConnectionsFixture: station 2 does not answer

struct PollCycleTest : ConnectionsFixture {
    // Asks the silent drive until stopped or `calls` calls are done: each
    // call lasts one response time-out.
    static CUiePollCycle::Work AskSilentDrive(int calls, std::atomic<int>* made,
                                              std::atomic<bool>* ended = nullptr) {
        // `made` and `ended` are copied as pointers, so their targets have to outlive the worker.
        // `stop` is read before each call and cannot break one off, so a request to stop can take
        // up to one time-out to be seen.
        return [calls, made, ended](const std::atomic<bool>& stop) -> CUiePollCycle::Apply {
            for (int i = 0; i < calls && !stop; ++i) {
                u8 state = 0;
                EXPECT_NE(checkStation(kSilentStation, &state), 0);
                ++*made;
            }
            if (ended)
                *ended = true;
            // An empty Apply means there is nothing to hand over. The poll still has to be
            // reported as applied, which the test of the GUI thread below waits for.
            return {};
        };
    }
    static bool WaitFor(const std::function<bool()>& condition, int ms = testsupport::kHungTestMs) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > ms)
                return false;
            // qWait runs the event loop, which timers and queued results on this thread need; a
            // plain sleep would hold them back.
            QTest::qWait(2);
        }
        return true;
    }
};

// A round has three steps: the function given to the cycle prepares a Work, a worker thread runs
// it, and the Apply it returns runs back on this thread. That is why `starts` has a mutex while
// `prepared` and `applied` have none.
TEST_F(PollCycleTest, OneWorkerAtATimeAndThePeriodRunsFromTheEndOfThePoll) {
    constexpr int kPeriod = 150;
    Latch latch;
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};
    int prepared = 0;
    std::vector<Clock::time_point> starts;
    std::vector<Clock::time_point> applied;
    std::mutex startsMutex;
    CUiePollCycle cycle([&]() -> CUiePollCycle::Work {
        ++prepared;
        // Copied into the worker, because `prepared` moves on with later rounds.
        const bool first = prepared == 1;
        return [&, first](const std::atomic<bool>&) -> CUiePollCycle::Apply {
            {
                std::lock_guard lock(startsMutex);
                starts.push_back(Clock::now());
            }
            mostRunning = std::max(mostRunning.load(), ++running);
            if (first)
                latch.Wait();
            --running;
            return [&] { applied.push_back(Clock::now()); };
        };
    });
    QSignalSpy appliedSpy(&cycle, &CUiePollCycle::PollApplied);
    cycle.SetPeriod(kPeriod);
    cycle.Start();
    ASSERT_TRUE(WaitFor([&] { return cycle.IsBusy(); }));
    // Several periods pass and immediate polls are asked for while the
    // first worker is held: none of them starts a second one.
    for (int i = 0; i < 4; ++i) {
        cycle.PollNow();
        // Four waits of 75 ms make 300 ms, two whole periods.
        QTest::qWait(kPeriod / 2);
    }
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(cycle.IsBusy());
    latch.Open();
    ASSERT_TRUE(WaitFor([&] { return appliedSpy.count() >= 3; }));
    cycle.Stop();
    EXPECT_EQ(mostRunning.load(), 1);
    std::lock_guard lock(startsMutex);
    ASSERT_GE(starts.size(), 3u);
    // Each start is compared with the result before it: with a period of 150 ms, starts[1] has to
    // come at least 145 ms after applied[0]. The 5 ms allow for small timer differences.
    ASSERT_GE(applied.size(), 2u);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_GE(starts[i] - applied[i - 1], std::chrono::milliseconds(kPeriod - 5))
            << "poll " << i << " started less than one period after the last result";
}

TEST_F(PollCycleTest, TheGuiGoesOnWhileTheWorkerWaitsOnASilentDrive) {
    std::atomic<int> made{0};
    CUiePollCycle cycle([&] { return AskSilentDrive(2, &made); });
    QSignalSpy appliedSpy(&cycle, &CUiePollCycle::PollApplied);
    // Long enough that no second poll begins and raises `made` above 2.
    cycle.SetPeriod(10000);
    // A GUI timer counts its ticks while the worker is on the bus with the
    // silent drive: a GUI thread that waited for the drive has none.
    int ticksWhileAsking = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        if (drivecall::StationBusyCount(kSilentStation) > 0)
            ++ticksWhileAsking;
    });
    heartbeat.start(5);
    cycle.Start();
    ASSERT_TRUE(WaitFor([&] { return appliedSpy.count() == 1; }));
    EXPECT_EQ(made.load(), 2);
    EXPECT_GE(ticksWhileAsking, 2) << "the GUI thread waited for the drive";
}

TEST_F(PollCycleTest, StopJoinsTheWorkerAtItsNextCheckAndNoResultIsAppliedAfterwards) {
    std::atomic<int> made{0};
    bool appliedAfterStop = false;
    CUiePollCycle cycle([&]() -> CUiePollCycle::Work {
        auto ask = AskSilentDrive(20, &made);
        return [ask, &appliedAfterStop](const std::atomic<bool>& stop) -> CUiePollCycle::Apply {
            ask(stop);
            return [&appliedAfterStop] { appliedAfterStop = true; };
        };
    });
    cycle.Start();
    // Stop has to come while a call is under way, or there would be no busy worker to join.
    ASSERT_TRUE(WaitFor([&] { return drivecall::StationBusyCount(kSilentStation) > 0; }));
    cycle.Stop();
    EXPECT_FALSE(cycle.IsBusy());
    EXPECT_LT(made.load(), 3) << "one time-out at most, not twenty";
    // Gives a result that was already queued for this thread the chance to run, which is what must
    // not happen.
    QTest::qWait(50);
    EXPECT_FALSE(appliedAfterStop);
    EXPECT_EQ(drivecall::StationBusyCount(kSilentStation), 0);
}

// The work holds references to this test's locals, so the worker has to be finished before the
// test returns. `made` is raised only after the call has returned, so a count of 1 shows that the
// worker got to the end of its call.
TEST_F(PollCycleTest, DestroyingTheCycleWhileAWorkerRunsIsClean) {
    std::atomic<int> made{0};
    auto* owner = new QObject;
    bool applied = false;
    auto* cycle = new CUiePollCycle(
        [&]() -> CUiePollCycle::Work {
            auto ask = AskSilentDrive(1, &made);
            return [ask, &applied](const std::atomic<bool>& stop) -> CUiePollCycle::Apply {
                ask(stop);
                return [&applied] { applied = true; };
            };
        },
        owner);
    cycle->Start();
    ASSERT_TRUE(WaitFor([&] { return drivecall::StationBusyCount(kSilentStation) > 0; }));
    delete owner; // the window goes, and its cycle with it
    QTest::qWait(50);
    EXPECT_EQ(made.load(), 1);
    EXPECT_FALSE(applied);
}

// CanClose refuses while a worker runs, asks it to stop and keeps the given function to call at
// its end. A second refusal replaces the first function and does not add to it: only the second
// one sets `endedBeforeClose`, and the count of closes stops at 1.
TEST_F(PollCycleTest, ARefusedCloseWaitsForTheWorkersEndUnderOneWaitCursor) {
    std::atomic<int> made{0};
    std::atomic<bool> ended{false};
    CUiePollCycle cycle([&] { return AskSilentDrive(20, &made, &ended); });
    cycle.Start();
    ASSERT_TRUE(WaitFor([&] { return drivecall::StationBusyCount(kSilentStation) > 0; }));
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);

    int closes = 0;
    bool endedBeforeClose = false;
    EXPECT_FALSE(cycle.CanClose([&] { ++closes; }));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(cycle.CanClose([&] {
        ++closes;
        endedBeforeClose = ended;
    }));
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(WaitFor([&] { return closes > 0; }));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(endedBeforeClose);
    EXPECT_LT(made.load(), 3) << "the worker was not asked to stop";
    // One cursor was set and one taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::qWait(30);
    EXPECT_EQ(closes, 1);
    // Idle, the close goes through at once.
    cycle.Stop();
    // True leaves the closing to the caller: the function passed in is not called, so the count
    // stays at 1.
    EXPECT_TRUE(cycle.CanClose([&] { ++closes; }));
    EXPECT_EQ(closes, 1);
}

} // namespace
