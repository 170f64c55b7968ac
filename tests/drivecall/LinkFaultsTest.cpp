// Faults on the line: silence, corruption, late replies, a port that goes
// away, and the broadcast that waits for nobody. Each ends within its
// time-out and never as success.
#include "LinkFixture.h"

#include "Drivecall.h"
#include "LinkContext.h"

#include <filesystem>
#include <future>

namespace linktest {
namespace {

using drivecall::CheckStation;
using drivecall::ReadParams;
using drivecall::WriteParams;

std::pair<short, short> Both(short params, short mailbox) {
    return {params, mailbox};
}

class LinkFaults : public SimulatedLine {
protected:
    // One parameter read and one mailbox exchange with station 1.
    static std::pair<short, short> ReadBoth() {
        std::int32_t value = 0;
        u8 state = 0;
        return {ReadParams(1, 3, 99, 1, &value, nullptr), CheckStation(1, &state)};
    }
};

TEST_F(LinkFaults, SilentStationGivesNoReplyWhileOthersAnswer) {
    ASSERT_TRUE(simulator->SetOffline(1, true));
    {
        ShortTimeout quick;
        EXPECT_EQ(ReadBoth(), Both(kDcNoReply, kDcNoReply));
    }
    std::int32_t value = 0;
    EXPECT_EQ(ReadParams(2, 3, 99, 1, &value, nullptr), kDcOk);
    ASSERT_TRUE(simulator->SetOffline(1, false));
    EXPECT_EQ(ReadBoth(), Both(kDcOk, kDcOk));
}

TEST_F(LinkFaults, CorruptedReplyIsRepeatedOnceAndTheCommandRunsOnce) {
    const sim::SimulatorCounters before = simulator->Counters();
    simulator->CorruptReplies(1);
    u8 state = 0xFF;
    EXPECT_EQ(CheckStation(1, &state), kDcOk);
    EXPECT_EQ(state, 0);
    const sim::SimulatorCounters after = simulator->Counters();
    EXPECT_EQ(after.commandsCarriedOut - before.commandsCarriedOut, 1u);
    EXPECT_EQ(after.repeatsAnswered - before.repeatsAnswered, 1u);

    simulator->CorruptReplies(1);
    std::int32_t value = 0;
    EXPECT_EQ(ReadParams(1, 3, 99, 1, &value, nullptr), kDcOk);
    EXPECT_EQ(value, 49);
}

TEST_F(LinkFaults, ReplyCorruptedTwiceIsCorrupted) {
    simulator->CorruptReplies(2);
    u8 state = 0;
    EXPECT_EQ(CheckStation(1, &state), kDcCorrupted);
    simulator->CorruptReplies(2);
    std::int32_t value = 0;
    EXPECT_EQ(ReadParams(1, 3, 99, 1, &value, nullptr), kDcCorrupted);
    EXPECT_EQ(ReadBoth(), Both(kDcOk, kDcOk));
}

TEST_F(LinkFaults, NoiseIsNeverSuccessAndTheLineRecovers) {
    for (int round = 0; round < 4; ++round) {
        simulator->GarbleReplies(2);
        const auto [params, mailbox] = ReadBoth();
        EXPECT_TRUE(params == kDcCorrupted || params == kDcNoReply) << params;
        simulator->GarbleReplies(2);
        std::int32_t values[4] = {};
        const short block = ReadParams(1, 1, 20, 4, values, nullptr);
        EXPECT_TRUE(block == kDcCorrupted || block == kDcNoReply) << block;
        (void)mailbox; // the remaining noise may hit it or not
        simulator->GarbleReplies(0);
        EXPECT_EQ(ReadBoth(), Both(kDcOk, kDcOk));
    }
}

TEST_F(LinkFaults, LostReplyIsNotRepeated) {
    const sim::SimulatorCounters before = simulator->Counters();
    simulator->DropReplies(1);
    u8 state = 0;
    ShortTimeout quick;
    EXPECT_EQ(CheckStation(1, &state), kDcNoReply);
    EXPECT_EQ(simulator->Counters().requests - before.requests, 1u);
}

TEST_F(LinkFaults, LateReplyTimesOutAndDoesNotAnswerTheNextRequest) {
    simulator->SetExtraDelay(std::chrono::milliseconds(3 * kShortTimeoutMs));
    std::int32_t value = 0;
    {
        ShortTimeout quick;
        EXPECT_EQ(ReadParams(1, 3, 99, 1, &value, nullptr), kDcNoReply);
    }
    simulator->SetExtraDelay(std::chrono::milliseconds(0));
    std::int32_t values[2] = {};
    ASSERT_EQ(ReadParams(1, 3, 98, 2, values, nullptr), kDcOk);
    EXPECT_EQ(values[1], 49);

    simulator->SetExtraDelay(std::chrono::milliseconds(kShortTimeoutMs / 3));
    EXPECT_EQ(ReadBoth(), Both(kDcOk, kDcOk));
}

TEST_F(LinkFaults, VanishedPortIsPortGoneAndReopensWhenItReturns) {
    // The link uses a name of its own for the device, as a udev rule gives
    // a USB adaptor; the adaptor comes back on another pseudo-terminal.
    const std::filesystem::path link =
        std::filesystem::temp_directory_path() / ("qm-link-" + std::to_string(getpid()));
    std::filesystem::remove(link);
    std::filesystem::create_symlink(simulator->PortPath(), link);
    UseDevice(link.string());
    ASSERT_EQ(ReadBoth(), Both(kDcOk, kDcOk));

    simulator->Stop();
    std::int32_t value = 0;
    EXPECT_EQ(ReadParams(1, 3, 99, 1, &value, nullptr), kDcPortGone);
    u8 state = 0;
    EXPECT_EQ(CheckStation(1, &state), kDcPortGone);
    EXPECT_EQ(drivecall::OpenPort(), kDcPortGone);

    sim::DriveSimulator again;
    std::string error;
    ASSERT_TRUE(again.Start(&error)) << error;
    std::filesystem::remove(link);
    std::filesystem::create_symlink(again.PortPath(), link);
    EXPECT_EQ(ReadBoth(), Both(kDcOk, kDcOk));
    drivecall::ClosePort();
    std::filesystem::remove(link);
}

TEST_F(LinkFaults, RequestsWaitingForATimedOutStationFailAtOnce) {
    // Time enough for the others to queue up behind the first.
    UseDevice(simulator->PortPath(), 1500);
    ASSERT_TRUE(simulator->SetOffline(1, true));
    u8 state = 0;
    auto first = std::async(std::launch::async, [&] { return CheckStation(1, &state); });
    ASSERT_TRUE(WaitFor([&] { return simulator->RequestsFor(1) == 1; }));

    // While the first waits for its time-out, three more for station 1 and
    // one for station 2 queue up behind it.
    std::vector<std::future<short>> same;
    for (int i = 0; i < 3; ++i)
        same.push_back(std::async(std::launch::async, [] {
            std::int32_t value = 0;
            return ReadParams(1, 3, 99, 1, &value, nullptr);
        }));
    auto other = std::async(std::launch::async, [] {
        std::int32_t value = 0;
        return ReadParams(2, 3, 99, 1, &value, nullptr);
    });
    ASSERT_TRUE(WaitFor([] { return drivecall::LinkContext::Get().Queue().Waiting() == 4; }));

    EXPECT_EQ(first.get(), kDcNoReply);
    for (auto& request : same)
        EXPECT_EQ(request.get(), kDcNoReply);
    EXPECT_EQ(other.get(), kDcOk);
    EXPECT_EQ(simulator->RequestsFor(1), 1u);

    // A request made afterwards tries the drive again.
    ShortTimeout quick;
    EXPECT_EQ(CheckStation(1, &state), kDcNoReply);
    EXPECT_EQ(simulator->RequestsFor(1), 2u);
}

TEST_F(LinkFaults, OpeningAStationDoesNotWaitBehindATimeOut) {
    ASSERT_EQ(drivecall::OpenPort(), kDcOk);
    ASSERT_TRUE(simulator->SetOffline(1, true));
    u8 state = 0;
    auto silent = std::async(std::launch::async, [&] { return CheckStation(1, &state); });
    ASSERT_TRUE(WaitFor([&] { return simulator->RequestsFor(1) == 1; }));

    // A poller opens its station while the port waits for the silent drive:
    // the open needs no turn at the port, and its request to the same drive
    // fails together with the one in flight.
    int handle = 0;
    EXPECT_EQ(drivecall::OpenStation(1, &handle), kDcOk);
    EXPECT_NE(silent.wait_for(0s), std::future_status::ready) << "the open waited for the time-out";
    auto follower = std::async(std::launch::async, [] {
        u8 followerState = 0;
        return CheckStation(1, &followerState);
    });
    EXPECT_EQ(silent.get(), kDcNoReply);
    EXPECT_EQ(follower.get(), kDcNoReply);
    EXPECT_EQ(simulator->RequestsFor(1), 1u);
    EXPECT_EQ(Onc_Net_Close(handle), kDcOk);
}

TEST_F(LinkFaults, BroadcastWriteReachesEveryStationWithoutReply) {
    const sim::SimulatorCounters before = simulator->Counters();
    const std::int32_t limit = 1234;
    u16 status = 0xFFFF;
    EXPECT_EQ(WriteParams(256, 1, 20, 1, &limit, &status), kDcOk);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WriteParams(0, 1, 21, 1, &limit, nullptr), kDcOk); // the low byte of 256
    for (const int station : {1, 2, 3, 250}) {
        std::int32_t values[2] = {};
        ASSERT_EQ(ReadParams(station, 1, 20, 2, values, nullptr), kDcOk) << station;
        EXPECT_EQ(values[0], limit) << station;
        EXPECT_EQ(values[1], limit) << station;
    }
    const sim::SimulatorCounters after = simulator->Counters();
    EXPECT_EQ(after.requests - before.requests, 2u + 4u);
    EXPECT_EQ(after.replies - before.replies, 4u);
}

TEST_F(LinkFaults, BroadcastCommandRunsOnEveryDriveAndReportsNothing) {
    const sim::SimulatorCounters before = simulator->Counters();
    u8 reply[256];
    std::fill(std::begin(reply), std::end(reply), 0xEE);
    EXPECT_EQ(Onc_Ploter_Stop(256, reply), kDcOk);
    EXPECT_EQ(reply[0] << 8 | reply[1], 0);
    EXPECT_EQ(Onc_Trial_Run(0, 0, 0, reply), kDcOk);
    // The simulator takes frames in order: once a station answered, the
    // broadcasts before have been carried out.
    const sim::SimulatorCounters sent = simulator->Counters();
    u8 state = 0;
    ASSERT_EQ(CheckStation(1, &state), kDcOk);
    const sim::SimulatorCounters after = simulator->Counters();
    EXPECT_EQ(after.commandsCarriedOut - before.commandsCarriedOut, 2u * 4u + 1u);
    EXPECT_EQ(after.replies - before.replies, 1u);
    EXPECT_EQ(sent.replies, before.replies);
}

TEST_F(LinkFaults, BroadcastReachesNoDriveThatIsOffline) {
    ASSERT_TRUE(simulator->SetOffline(2, true));
    const std::int32_t limit = 4321;
    EXPECT_EQ(WriteParams(256, 1, 20, 1, &limit, nullptr), kDcOk);
    std::int32_t one = 0, two = 0;
    ASSERT_EQ(ReadParams(1, 1, 20, 1, &one, nullptr), kDcOk); // the broadcast has been heard
    ASSERT_TRUE(simulator->SetOffline(2, false));
    ASSERT_EQ(ReadParams(2, 1, 20, 1, &two, nullptr), kDcOk);
    EXPECT_EQ(one, limit);
    EXPECT_NE(two, limit);
}

} // namespace
} // namespace linktest
