// The port lock and the trace lock.
#include "Locks.h"
#include "ResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace cindral;

// The lock outlives the call that took it, so the test releases it before ending, or later lock
// calls in this process would find it taken.
TEST(PortLock, HeldUntilReleasedAndReleasingIsHarmless) {
    int port = 0;
    ASSERT_EQ(lockComPort(&port), kOk);
    EXPECT_EQ(port, kLinkPort);
    int second = 0;
    EXPECT_EQ(lockComPort(&second), kPortLocked);
    // Read as an unsigned 16-bit value the result must be 0xFFEE, the bit pattern of -18.
    EXPECT_EQ(static_cast<unsigned short>(lockComPort(&second)), 0xFFEE);
    // Another port number does not release the lock.
    EXPECT_EQ(unlockComPort(port + 1), kInvalidRequest);
    EXPECT_EQ(lockComPort(&second), kPortLocked);
    EXPECT_EQ(unlockComPort(port), kOk);
    EXPECT_EQ(unlockComPort(port), kOk);
    EXPECT_EQ(unlockComPort(0), kOk); // a trace that never locked closes its drives
    EXPECT_EQ(lockComPort(&second), kOk);
    EXPECT_EQ(unlockComPort(second), kOk);
    EXPECT_EQ(lockComPort(nullptr), kInvalidRequest);
}

TEST(TraceLock, QueryEnterLeave) {
    // Starts at -1 so that the 0 below is known to have been written by queryLock.
    int info = -1;
    EXPECT_EQ(queryLock(&info), kOk);
    EXPECT_EQ(info, 0);
    ASSERT_EQ(enterLock(kTraceLockId), kOk);
    EXPECT_EQ(queryLock(&info), kTraceLocked);
    EXPECT_EQ(info, 1);
    // The pointer is optional; the return value alone tells the state.
    EXPECT_EQ(queryLock(nullptr), kTraceLocked);
    EXPECT_EQ(enterLock(kTraceLockId), kTraceLocked);
    EXPECT_EQ(leaveLock(kTraceLockId), kOk);
    EXPECT_EQ(leaveLock(kTraceLockId), kOk);
    EXPECT_EQ(queryLock(&info), kOk);
    EXPECT_EQ(enterLock(2), kInvalidRequest);
    EXPECT_EQ(leaveLock(2), kInvalidRequest);
}

TEST(TraceLock, OneOfManyThreadsGetsIt) {
    std::atomic<int> winners{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // The threads wait here until all eight exist, so that their attempts fall close
            // together.
            while (!go)
                std::this_thread::yield();
            if (enterLock(kTraceLockId) == kOk)
                ++winners;
        });
    go = true;
    for (auto& t : threads)
        t.join();
    // The winner does not release the lock, so a late thread must fail too and the count is
    // exactly one.
    EXPECT_EQ(winners, 1);
    // Released from the main thread although another thread took it, so the lock must not be tied
    // to its owner as a std::mutex is.
    EXPECT_EQ(leaveLock(kTraceLockId), kOk);
}
