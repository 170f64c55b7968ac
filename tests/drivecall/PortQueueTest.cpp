// Turn-taking at the port: first come, first served, whatever the thread;
// a timed-out station's waiting requests fail at once.
#include "PortQueue.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using drivecall::PortQueue;

// Worker threads block in Acquire while the test thread holds the turn, and polling the queue's
// Waiting count shows when each has joined the line. Starting the next thread only after that
// count rises fixes the arrival order, on which both tests depend. The poll sleeps 1 ms between
// checks and returns false once testsupport::kHungTest has passed.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHungTest;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(PortQueue, TurnsGoInOrderOfArrival) {
    PortQueue queue;
    // Holding the turn here makes all five workers queue up; otherwise the first could finish
    // before the second arrives.
    ASSERT_TRUE(queue.Acquire(PortQueue::kNoStation));
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread> threads;
    for (int i = 0; i < 5; ++i) {
        threads.emplace_back([&, i] {
            ASSERT_TRUE(queue.Acquire(i + 1));
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            queue.Release();
        });
        ASSERT_TRUE(WaitFor([&] { return queue.Waiting() == i + 1; }));
    }
    queue.Release();
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(PortQueue, FailingAStationReleasesOnlyItsWaitingRequests) {
    PortQueue queue;
    ASSERT_TRUE(queue.Acquire(5));
    // Each flag starts as the opposite of the expected result, so a result that was not stored
    // fails the test.
    bool first = true, other = false, third = true;
    std::thread a([&] { first = queue.Acquire(5); });
    ASSERT_TRUE(WaitFor([&] { return queue.Waiting() == 1; }));
    std::thread b([&] {
        other = queue.Acquire(6);
        queue.Release();
    });
    ASSERT_TRUE(WaitFor([&] { return queue.Waiting() == 2; }));
    std::thread c([&] { third = queue.Acquire(5); });
    ASSERT_TRUE(WaitFor([&] { return queue.Waiting() == 3; }));

    queue.FailWaiting(5);
    a.join(); // both leave while the turn is still held
    c.join();
    EXPECT_FALSE(first);
    EXPECT_FALSE(third);
    // The request for station 6 is the one still queued.
    EXPECT_EQ(queue.Waiting(), 1);

    queue.Release();
    b.join();
    // Thread b writes this flag without a lock, so it is read only after the join.
    EXPECT_TRUE(other);
    // A later request for the station waits and gets its turn as usual.
    ASSERT_TRUE(queue.Acquire(5));
    queue.Release();
}

} // namespace
