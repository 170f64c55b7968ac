// Several threads on one port: their exchanges interleave whole, each thread
// gets its own station's replies, and a station is busy while one is in flight.
#include "LinkFixture.h"

#include "Drivecall.h"

#include <atomic>
#include <future>

namespace linktest {
namespace {

using LinkThreads = SimulatedLine;

// Polls one station: a parameter and the identity, which differ between the
// two stations, `rounds` times; counts the answers that were not its own.
int Poll(int station, std::int32_t expectedOffset, std::int32_t expectedCode, int rounds) {
    int wrong = 0;
    for (int i = 0; i < rounds; ++i) {
        std::int32_t offset = 0;
        drivecall::DriveIdentity identity;
        if (drivecall::ReadParams(station, 1, 24, 1, &offset, nullptr) != kDcOk || offset != expectedOffset)
            ++wrong;
        if (drivecall::ReadIdentity(station, identity) != kDcOk || identity.modelCode != expectedCode)
            ++wrong;
    }
    return wrong;
}

TEST_F(LinkThreads, TwoThreadsPollingDifferentStationsGetTheirOwnReplies) {
    const std::int32_t one = 111111, three = -333333;
    ASSERT_EQ(drivecall::WriteParams(1, 1, 24, 1, &one, nullptr), kDcOk);
    ASSERT_EQ(drivecall::WriteParams(3, 1, 24, 1, &three, nullptr), kDcOk);
    const std::uint64_t before = simulator->RequestsFor(1) + simulator->RequestsFor(3);

    auto first = std::async(std::launch::async, [&] { return Poll(1, one, 49, 150); });
    auto second = std::async(std::launch::async, [&] { return Poll(3, three, 4970, 150); });
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(second.get(), 0);
    EXPECT_EQ(simulator->RequestsFor(1) + simulator->RequestsFor(3) - before, 2u * 2u * 150u);
}

TEST_F(LinkThreads, StationIsBusyWhileAnExchangeIsInFlight) {
    ASSERT_TRUE(simulator->SetOffline(2, true));
    EXPECT_EQ(drivecall::StationBusyCount(2), 0);
    auto call = std::async(std::launch::async, [] {
        u8 state = 0;
        return drivecall::CheckStation(2, &state);
    });
    EXPECT_TRUE(WaitFor([] { return drivecall::StationBusyCount(2) == 1; }));
    EXPECT_EQ(drivecall::StationBusyCount(1), 0);
    EXPECT_EQ(call.get(), kDcNoReply);
    EXPECT_EQ(drivecall::StationBusyCount(2), 0);
}

} // namespace
} // namespace linktest
