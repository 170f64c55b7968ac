// The faults the simulator puts on its replies: the counted ones wait for a
// reply they fit and leave a well-formed frame that answers another request;
// the random ones come at their rate, the same again from the same seed.
#include "LineFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using sim::Frame;
using sim::LineFaults;
using Fate = LineFaults::Fate;

Frame Sealed(Frame frame) {
    sim::AppendCrc(frame);
    return frame;
}

// A mailbox exchange with station 1: 0x17 reading 4 registers of the reply
// buffer and writing the request (command, sequence number, no arguments).
Frame MailboxRequest(std::uint8_t command, std::uint8_t sequence) {
    return Sealed({1, 0x17, 0x88, 0x00, 0x00, 0x04, 0x80, 0x00, 0x00, 0x02, 0x04, command, sequence, 0, 0});
}
// Its reply: the head (command, sequence number, M = 4), st 0, state byte 0x81, 0.
Frame MailboxReply(std::uint8_t command, std::uint8_t sequence) {
    return sim::RegistersReply(1, 0x17, {static_cast<std::uint16_t>(command << 8 | sequence), 4, 0, 0x8100});
}
const Frame kParamRead = Sealed({1, 0x03, 0x40, 0x28, 0x00, 0x02});
const Frame kParamReadReply = sim::RegistersReply(1, 0x03, {0, 100});
const Frame kParamWrite = Sealed({1, 0x10, 0x40, 0x28, 0x00, 0x02, 0x04, 0, 0, 0, 100});
const Frame kParamWriteEcho = sim::WriteEchoReply(1, 0x4028, 2);

struct SpoilCase {
    std::string name;
    std::function<void(LineFaults&)> fault;
    Frame request;
    Frame reply;
    Fate fate;
    Frame spoiled;
};

void PrintTo(const SpoilCase& c, std::ostream* out) {
    *out << c.name;
}

class SpoiledReply : public ::testing::TestWithParam<SpoilCase> {};

TEST_P(SpoiledReply, StaysAFrameButAnswersAnotherRequest) {
    const SpoilCase& c = GetParam();
    LineFaults faults;
    c.fault(faults);
    ASSERT_EQ(faults.NextReply(c.request, c.reply), c.fate);
    Frame reply = c.reply;
    faults.Spoil(c.fate, reply);
    EXPECT_EQ(reply, c.spoiled);
    EXPECT_TRUE(sim::HasValidCrc(reply));
    EXPECT_EQ(faults.NextReply(c.request, c.reply), Fate::Send) << "one fault, one reply";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SpoiledReply,
    ::testing::Values(
        // M one less, the reply's last byte (the state word's low byte) gone.
        SpoilCase{"ShortMailboxReply", [](LineFaults& f) { f.ShortReplies(1); }, MailboxRequest(0x0C, 0x21),
                  MailboxReply(0x0C, 0x21), Fate::Short,
                  sim::RegistersReply(1, 0x17, {0x0C21, 3, 0, 0x8100})},
        // No earlier reply of the station to name: another sequence number.
        SpoilCase{"OutOfStepMailboxReply", [](LineFaults& f) { f.OutOfStep(1); }, MailboxRequest(0x0C, 0x21),
                  MailboxReply(0x0C, 0x21), Fate::OutOfStep, MailboxReply(0x0C, 0x22)},
        SpoilCase{"OutOfStepAfterSequenceNumber255", [](LineFaults& f) { f.OutOfStep(1); },
                  MailboxRequest(0x0C, 255), MailboxReply(0x0C, 255), Fate::OutOfStep, MailboxReply(0x0C, 1)},
        SpoilCase{"WriteEchoOfAnotherStartAddress", [](LineFaults& f) { f.WrongEchoes(1); }, kParamWrite,
                  kParamWriteEcho, Fate::WrongEcho, sim::WriteEchoReply(1, 0x402A, 2)}),
    [](const auto& test) { return test.param.name; });

TEST(LineFaults, OutOfStepReplyNamesTheStationsPreviousExchange) {
    LineFaults faults;
    ASSERT_EQ(faults.NextReply(MailboxRequest(0x0D, 0x20), MailboxReply(0x0D, 0x20)), Fate::Send);
    faults.OutOfStep(2);
    Frame reply = MailboxReply(0x0C, 0x21);
    ASSERT_EQ(faults.NextReply(MailboxRequest(0x0C, 0x21), reply), Fate::OutOfStep);
    faults.Spoil(Fate::OutOfStep, reply);
    EXPECT_EQ(reply, MailboxReply(0x0D, 0x20));
    // The repetition's previous exchange is the request itself: its head
    // would answer it, so another sequence number stands in.
    reply = MailboxReply(0x0C, 0x21);
    ASSERT_EQ(faults.NextReply(MailboxRequest(0x0C, 0x21), reply), Fate::OutOfStep);
    faults.Spoil(Fate::OutOfStep, reply);
    EXPECT_EQ(reply, MailboxReply(0x0C, 0x22));
}

TEST(LineFaults, MailboxAndEchoFaultsWaitForAReplyTheyFit) {
    LineFaults faults;
    faults.ShortReplies(1);
    faults.WrongEchoes(1);
    EXPECT_EQ(faults.NextReply(kParamRead, kParamReadReply), Fate::Send);
    EXPECT_EQ(faults.NextReply(kParamWrite, sim::ExceptionReply(1, 0x10, 3)), Fate::Send);
    EXPECT_EQ(faults.NextReply(kParamWrite, kParamWriteEcho), Fate::WrongEcho);
    EXPECT_EQ(faults.NextReply(kParamWrite, kParamWriteEcho), Fate::Send);
    EXPECT_EQ(faults.NextReply(MailboxRequest(0x0C, 1), MailboxReply(0x0C, 1)), Fate::Short);
    EXPECT_EQ(faults.NextReply(MailboxRequest(0x0C, 2), MailboxReply(0x0C, 2)), Fate::Send);
    EXPECT_EQ(faults.Faults(), 2u);
}

TEST(LineFaults, RandomFaultsComeAtTheirRateAndAgainFromTheSameSeed) {
    constexpr int kReplies = 20000;
    const auto fates = [](double drop, double corrupt, std::uint32_t seed) {
        LineFaults faults;
        faults.SetRandomFaults(drop, corrupt, seed);
        std::vector<Fate> out;
        for (int i = 0; i < kReplies; ++i)
            out.push_back(faults.NextReply(kParamRead, kParamReadReply));
        return out;
    };
    const std::vector<Fate> first = fates(0.01, 0.01, 7);
    const auto count = [&](Fate fate) { return std::count(first.begin(), first.end(), fate); };
    // 200 expected of each; the bounds lie more than 5 standard deviations out.
    EXPECT_GT(count(Fate::Drop), 130);
    EXPECT_LT(count(Fate::Drop), 270);
    EXPECT_GT(count(Fate::Corrupt), 130);
    EXPECT_LT(count(Fate::Corrupt), 270);
    EXPECT_EQ(count(Fate::Send), kReplies - count(Fate::Drop) - count(Fate::Corrupt));
    EXPECT_EQ(fates(0.01, 0.01, 7), first);
    EXPECT_NE(fates(0.01, 0.01, 8), first);
    const std::vector<Fate> none = fates(0, 0, 7);
    EXPECT_EQ(std::count(none.begin(), none.end(), Fate::Send), kReplies);
}

TEST(LineFaults, FaultsOnRepeatsCountTheRequestsThatFailedBothTries) {
    LineFaults faults;
    const Frame a = kParamRead, b = kParamWrite;
    faults.Drop(2);
    faults.NextReply(a, kParamReadReply); // lost
    faults.NextReply(a, kParamReadReply); // its repetition lost too
    EXPECT_EQ(faults.FaultsOnRepeats(), 1u);
    faults.NextReply(a, kParamReadReply); // answered
    faults.Drop(2);
    faults.NextReply(a, kParamReadReply); // lost, then another request lost
    faults.NextReply(b, kParamWriteEcho);
    faults.NextReply(a, kParamReadReply); // answered
    faults.Corrupt(1);
    faults.NextReply(a, kParamReadReply); // a fault after an answer is a first one
    EXPECT_EQ(faults.FaultsOnRepeats(), 1u);
    EXPECT_EQ(faults.Faults(), 5u);
}

} // namespace
