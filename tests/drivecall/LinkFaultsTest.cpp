// Faults on the line: silence, corruption, late replies, a port that goes
// away, and the broadcast that waits for nobody. Each ends within its
// time-out and never as success.
#include "LinkFixture.h"

#include "Drivecall.h"
#include "LinkContext.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>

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

// A reply handed over in two parts with a pause longer than the link allows
// between characters (a busy machine can do that to a whole frame) is a
// reply cut short: its rest is read away, never taken for the next reply,
// and the exchange is repeated once, as for noise.
TEST_F(LinkFaults, AReplyThatPausesHalfWayIsCutShortAndRepeatedOnce) {
    const struct {
        const char* what;
        std::function<short()> call;
    } calls[] = {{"parameter read",
                  [] {
                      std::int32_t value = 0;
                      return ReadParams(1, 3, 99, 1, &value, nullptr);
                  }},
                 {"mailbox command", [] {
                      u8 state = 0xFF;
                      return CheckStation(1, &state);
                  }}};
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        std::uint64_t mark = simulator->LastRequest();
        ASSERT_EQ(c.call(), kDcOk);
        const std::size_t plain = simulator->RequestLogSince(mark).size();
        mark = simulator->LastRequest();
        simulator->PauseMidReplies(1, 150ms);
        EXPECT_EQ(c.call(), kDcOk);
        EXPECT_EQ(simulator->RequestLogSince(mark).size(), plain + 1);
        EXPECT_EQ(ReadBoth(), Both(kDcOk, kDcOk)) << "the line is in step again";
    }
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
        const short block = ReadParams(1, 1, 43, 4, values, nullptr);
        EXPECT_TRUE(block == kDcCorrupted || block == kDcNoReply) << block;
        (void)mailbox; // the remaining noise may hit it or not
        simulator->GarbleReplies(0);
        EXPECT_EQ(ReadBoth(), Both(kDcOk, kDcOk));
    }
}

// A lost reply is repeated once when the station answered its exchange
// before, and never when it did not (first on this port, or silent): a
// mailbox command with its sequence number, so the drive carries it out once.
struct LostReplyCase {
    std::string name;
    int station;
    bool answeredBefore;
    int lost; // replies lost from here on
    std::function<short(int station)> call;
    short expected;
    std::uint64_t requests;   // frames the station heard
    std::uint64_t carriedOut; // mailbox commands the drive carried out
};

void PrintTo(const LostReplyCase& c, std::ostream* out) {
    *out << c.name;
}

short StationCheck(int station) {
    u8 state = 0;
    return CheckStation(station, &state);
}
short ParamRead(int station) {
    std::int32_t values[3] = {};
    return ReadParams(station, 1, 43, 3, values, nullptr);
}
short ParamWrite(int station) {
    const std::int32_t values[2] = {1500, 1600};
    return WriteParams(station, 1, 43, 2, values, nullptr);
}

class LostReply : public SimulatedLine, public ::testing::WithParamInterface<LostReplyCase> {};

TEST_P(LostReply, IsRepeatedOnceOnlyForAStationThatAnswered) {
    const LostReplyCase& c = GetParam();
    if (c.answeredBefore) {
        ASSERT_EQ(StationCheck(c.station), kDcOk);
    }
    const sim::SimulatorCounters before = simulator->Counters();
    const std::uint64_t heard = simulator->RequestsFor(c.station);
    simulator->DropReplies(c.lost);
    {
        // A call that ends in silence is waited out quicker with a short
        // time-out; a repetition that must be answered keeps the full one,
        // which a busy machine cannot miss.
        std::optional<ShortTimeout> quick;
        if (c.expected == kDcNoReply)
            quick.emplace();
        EXPECT_EQ(c.call(c.station), c.expected);
    }
    const sim::SimulatorCounters after = simulator->Counters();
    EXPECT_EQ(simulator->RequestsFor(c.station) - heard, c.requests);
    EXPECT_EQ(after.commandsCarriedOut - before.commandsCarriedOut, c.carriedOut);
    // Every repetition of a mailbox command is answered from the kept reply.
    EXPECT_EQ(after.repeatsAnswered - before.repeatsAnswered, c.carriedOut ? c.requests - 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Repetition, LostReply,
    ::testing::Values(
        LostReplyCase{"MailboxOnModbusStation", 1, true, 1, StationCheck, kDcOk, 2, 1},
        LostReplyCase{"MailboxOnRawStation", 250, true, 1, StationCheck, kDcOk, 2, 1},
        LostReplyCase{"ParamReadOnModbusStation", 1, true, 1, ParamRead, kDcOk, 2, 0},
        LostReplyCase{"ParamReadOnRawStation", 250, true, 1, ParamRead, kDcOk, 2, 0},
        LostReplyCase{"ParamWriteOnModbusStation", 1, true, 1, ParamWrite, kDcOk, 2, 0},
        LostReplyCase{"ParamWriteOnRawStation", 250, true, 1, ParamWrite, kDcOk, 2, 0},
        LostReplyCase{"LostTwiceIsNoReply", 1, true, 2, StationCheck, kDcNoReply, 2, 1},
        LostReplyCase{"FirstExchangeOnThePortIsNotRepeated", 1, false, 1, StationCheck, kDcNoReply, 1, 1},
        LostReplyCase{"FirstParamReadOnThePortIsNotRepeated", 250, false, 1, ParamRead, kDcNoReply, 1, 0}),
    [](const auto& test) { return test.param.name; });

TEST_F(LinkFaults, WrittenValuesArriveOnceWhateverReplyWasLost) {
    ASSERT_EQ(StationCheck(1), kDcOk);
    simulator->DropReplies(1);
    ASSERT_EQ(ParamWrite(1), kDcOk);
    std::int32_t values[2] = {};
    ASSERT_EQ(ReadParams(1, 1, 43, 2, values, nullptr), kDcOk);
    EXPECT_EQ(values[0], 1500);
    EXPECT_EQ(values[1], 1600);
}

// Silences are waited out with the short time-out; every exchange that must
// be answered has the full one, which a busy machine cannot miss.
TEST_F(LinkFaults, SilentStationCostsOneTimeOutPerCall) {
    ASSERT_EQ(StationCheck(1), kDcOk);
    ASSERT_TRUE(simulator->SetOffline(1, true));
    {
        ShortTimeout quick;
        // The drive answered its last exchange: its first silence is asked twice.
        std::uint64_t heard = simulator->RequestsFor(1);
        EXPECT_EQ(StationCheck(1), kDcNoReply);
        EXPECT_EQ(simulator->RequestsFor(1) - heard, 2u);
        // From then on every call fails after one time-out.
        for (const auto& call : {StationCheck, ParamRead, ParamWrite}) {
            heard = simulator->RequestsFor(1);
            EXPECT_EQ(call(1), kDcNoReply);
            EXPECT_EQ(simulator->RequestsFor(1) - heard, 1u); // one request: one time-out
        }
    }
    // Back on the line, a lost reply on the first exchange is not repeated
    // (the drive was silent on its last one); once it answered, it is.
    ASSERT_TRUE(simulator->SetOffline(1, false));
    simulator->DropReplies(1);
    {
        ShortTimeout quick;
        EXPECT_EQ(StationCheck(1), kDcNoReply);
    }
    EXPECT_EQ(StationCheck(1), kDcOk);
    simulator->DropReplies(1);
    EXPECT_EQ(StationCheck(1), kDcOk);
    // Another station keeps its own mark.
    simulator->DropReplies(1);
    ShortTimeout quick;
    EXPECT_EQ(StationCheck(2), kDcNoReply);
}

// Replies that are well-formed frames but no full answer to the request.
// A short mailbox reply is a failure of its own, at once (the drive would
// send the same again) and never padded: the caller's buffer stays as it was.
constexpr u8 kUntouched = 0xEE;

struct ShortReplyCase {
    std::string name;
    int station;
    std::function<void(int station)> prepare; // may be empty
    std::function<short(int station, Bytes& out)> call;
};

void PrintTo(const ShortReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ShortReply : public SimulatedLine, public ::testing::WithParamInterface<ShortReplyCase> {};

TEST_P(ShortReply, FailsAtOnceAndFillsNothing) {
    const ShortReplyCase& c = GetParam();
    if (c.prepare)
        c.prepare(c.station);
    const sim::SimulatorCounters before = simulator->Counters();
    simulator->ShortenReplies(1);
    Bytes out(1024, kUntouched);
    EXPECT_EQ(c.call(c.station, out), kDcShortReply);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](u8 b) { return b == kUntouched; })) << "padded";
    const sim::SimulatorCounters after = simulator->Counters();
    EXPECT_EQ(after.commandsCarriedOut - before.commandsCarriedOut, 1u);
    EXPECT_EQ(after.repeatsAnswered - before.repeatsAnswered, 0u) << "a short reply is not repeated";
    // The next exchange is whole again.
    EXPECT_EQ(StationCheck(c.station), kDcOk);
}

std::vector<ShortReplyCase> ShortReplyCases() {
    const auto startTrace = [](int station) {
        u8 reply[256] = {};
        ASSERT_EQ(Onc_Ploter_Type_Wt(station, 1, reply), kDcOk);
        ASSERT_EQ(Onc_Ploter_Start(station, reply), kDcOk);
    };
    // Each call reports what it filled into `out`.
    const std::vector<std::pair<std::string, ShortReplyCase>> commands = {
        {"StationCheck", {{}, 0, {}, [](int s, Bytes& out) { return CheckStation(s, &out[0]); }}},
        {"Identity",
         {{},
          0,
          {},
          [](int s, Bytes& out) {
              drivecall::DriveIdentity identity;
              identity.name = "kept";
              const short result = drivecall::ReadIdentity(s, identity);
              if (identity.name != "kept" || identity.modelCode != 0)
                  out[0] = 0;
              return result;
          }}},
        {"TrialRun", {{}, 0, {}, [](int s, Bytes& out) { return Onc_Trial_Run(s, 0, 0, out.data()); }}},
        {"AllMonitor",
         {{},
          0,
          {},
          [](int s, Bytes& out) {
              u16 scratch = 0xEEEE;
              const short result = Onc_All_Mon_Rd(s, &scratch, out.data());
              if (scratch != 0xEEEE)
                  out[0] = 0;
              return result;
          }}},
        {"TraceType", {{}, 0, {}, [](int s, Bytes& out) { return Onc_Ploter_Type_Wt(s, 1, out.data()); }}},
        {"TerminalRead",
         {{},
          0,
          {},
          [](int s, Bytes& out) {
              return Onc_Servo_Acs(s, 0x52, 2, 0, 0, 0x12, 0, nullptr, 10, out.data());
          }}},
        // Right after the start no block is ready: the 6-byte reply, in the head.
        {"RealTimeNoBlock",
         {{}, 0, startTrace, [](int s, Bytes& out) { return Onc_RealPlotDat_Rd(s, out.data(), 0); }}},
        // 406 bytes: the rest of the reply comes with 0x03 after the head.
        {"RealTimeBlock",
         {{},
          0,
          [startTrace](int station) {
              startTrace(station);
              // 1 ms sampling: a block is ready once 50 ms have passed.
              std::this_thread::sleep_for(60ms);
          },
          [](int s, Bytes& out) { return Onc_RealPlotDat_Rd(s, out.data(), 0); }}},
    };
    std::vector<ShortReplyCase> cases;
    for (const int station : {1, 250})
        for (const auto& [name, command] : commands) {
            ShortReplyCase c = command;
            c.name = name + "OnStation" + std::to_string(station);
            c.station = station;
            cases.push_back(c);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Commands, ShortReply, ::testing::ValuesIn(ShortReplyCases()),
                         [](const auto& test) { return test.param.name; });

// A mailbox reply that names another exchange (the station's previous
// command, or the same command with another sequence number) is repeated
// once with the same sequence number: the drive answers from its kept reply
// and carries the command out once.
struct OutOfStepCase {
    std::string name;
    int station;
    std::function<short(int station)> before; // the exchange whose head the fault repeats
    int faults;
    short expected;
};

void PrintTo(const OutOfStepCase& c, std::ostream* out) {
    *out << c.name;
}

short Identity(int station) {
    drivecall::DriveIdentity identity;
    return drivecall::ReadIdentity(station, identity);
}

class OutOfStepReply : public SimulatedLine, public ::testing::WithParamInterface<OutOfStepCase> {};

TEST_P(OutOfStepReply, IsRepeatedOnceAndTheCommandRunsOnce) {
    const OutOfStepCase& c = GetParam();
    ASSERT_EQ(c.before(c.station), kDcOk);
    const sim::SimulatorCounters before = simulator->Counters();
    simulator->OutOfStepReplies(c.faults);
    u8 state = kUntouched;
    EXPECT_EQ(CheckStation(c.station, &state), c.expected);
    EXPECT_EQ(state, c.expected == kDcOk ? 0 : kUntouched);
    const sim::SimulatorCounters after = simulator->Counters();
    EXPECT_EQ(after.commandsCarriedOut - before.commandsCarriedOut, 1u);
    EXPECT_EQ(after.repeatsAnswered - before.repeatsAnswered, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OutOfStepReply,
    ::testing::Values(OutOfStepCase{"OtherCommandOnModbusStation", 1, Identity, 1, kDcOk},
                      OutOfStepCase{"OtherCommandOnRawStation", 250, Identity, 1, kDcOk},
                      OutOfStepCase{"OtherSequenceNumberOnModbusStation", 1, StationCheck, 1, kDcOk},
                      OutOfStepCase{"OtherSequenceNumberOnRawStation", 250, StationCheck, 1, kDcOk},
                      OutOfStepCase{"TwiceOnModbusStation", 1, Identity, 2, kDcCorrupted},
                      OutOfStepCase{"TwiceOnRawStation", 250, StationCheck, 2, kDcCorrupted}),
    [](const auto& test) { return test.param.name; });

// A write echo naming another start address answers another write: the
// write is repeated once (the same values again), and an echo wrong twice
// is a corrupted reply, never success, on either path.
struct WrongEchoCase {
    std::string name;
    int station;
    int faults;
    short expected;
};

void PrintTo(const WrongEchoCase& c, std::ostream* out) {
    *out << c.name;
}

class WrongEcho : public SimulatedLine, public ::testing::WithParamInterface<WrongEchoCase> {};

TEST_P(WrongEcho, IsNoReplyToTheWrite) {
    const WrongEchoCase& c = GetParam();
    const std::uint64_t heard = simulator->RequestsFor(c.station);
    simulator->WrongEchoes(c.faults);
    EXPECT_EQ(ParamWrite(c.station), c.expected);
    EXPECT_EQ(simulator->RequestsFor(c.station) - heard, 2u);
}

INSTANTIATE_TEST_SUITE_P(Faults, WrongEcho,
                         ::testing::Values(WrongEchoCase{"OnceOnModbusStation", 1, 1, kDcOk},
                                           WrongEchoCase{"OnceOnRawStation", 250, 1, kDcOk},
                                           WrongEchoCase{"TwiceOnModbusStation", 1, 2, kDcCorrupted},
                                           WrongEchoCase{"TwiceOnRawStation", 250, 2, kDcCorrupted}),
                         [](const auto& test) { return test.param.name; });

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

// Input taken off a line that is still there, as a wake-up that finds
// nothing to read: another reader of the same pseudo-terminal empties its
// input the moment a reply arrives. Each such exchange fails as noise does;
// none is the port gone, and the port stays open for the next request.
TEST_F(LinkFaults, InputLostOnALineStillThereIsNeverThePortGone) {
    std::int32_t value = 0;
    ASSERT_EQ(ReadParams(1, 3, 99, 1, &value, nullptr), kDcOk);
    // Lost input is waited out quicker with a short time-out.
    std::optional<ShortTimeout> quick;
    quick.emplace();
    const int thief = open(simulator->PortPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(thief, 0);
    std::atomic<bool> stop{false};
    std::thread emptier([&] {
        while (!stop) {
            pollfd item{thief, POLLIN, 0};
            if (poll(&item, 1, 5) > 0)
                tcflush(thief, TCIFLUSH);
        }
    });
    std::map<short, int> results;
    for (int i = 0; i < 100; ++i)
        ++results[ReadParams(1, 3, 99, 1, &value, nullptr)];
    stop = true;
    emptier.join();
    close(thief);
    quick.reset(); // the drive answers again: the full time-out, which a busy machine cannot miss
    EXPECT_EQ(results.count(kDcPortGone), 0u) << results[kDcPortGone] << " of 100 taken for the port gone";
    EXPECT_TRUE(drivecall::LinkContext::Get().PortOpen());
    EXPECT_EQ(ReadParams(1, 3, 99, 1, &value, nullptr), kDcOk);
    EXPECT_EQ(value, 49);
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
    // Time enough for the others to queue up behind the first, also when a
    // busy machine is slow to start their threads (1.5 s was not).
    UseDevice(simulator->PortPath(), 5000);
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
    EXPECT_EQ(WriteParams(256, 1, 43, 1, &limit, &status), kDcOk);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WriteParams(0, 1, 44, 1, &limit, nullptr), kDcOk); // the low byte of 256
    for (const int station : {1, 2, 3, 250}) {
        std::int32_t values[2] = {};
        ASSERT_EQ(ReadParams(station, 1, 43, 2, values, nullptr), kDcOk) << station;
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
    EXPECT_EQ(WriteParams(256, 1, 43, 1, &limit, nullptr), kDcOk);
    std::int32_t one = 0, two = 0;
    ASSERT_EQ(ReadParams(1, 1, 43, 1, &one, nullptr), kDcOk); // the broadcast has been heard
    ASSERT_TRUE(simulator->SetOffline(2, false));
    ASSERT_EQ(ReadParams(2, 1, 43, 1, &two, nullptr), kDcOk);
    EXPECT_EQ(one, limit);
    EXPECT_NE(two, limit);
}

} // namespace
} // namespace linktest
