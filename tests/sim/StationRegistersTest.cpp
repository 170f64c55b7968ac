// One simulated drive's registers: the parameter map with its gaps, whole
// parameter writes with the refusal detail, and the mailbox with its repeat
// rule, as a request frame reaches them.
#include "StationRegisters.h"
#include "RequestHandler.h"

#include "DriveModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using sim::StationRegisters;
using Registers = std::vector<std::uint16_t>;

// Passes register reads, register writes and whole request frames straight to one drive's
// StationRegisters, with no link in between. Parameters lie from 0x4000 on, a refused parameter
// write leaves its cause at 0x3F00, and a mailbox request written at 0x8000 runs a command whose
// reply is then read at 0x8800. The last tests take the same paths through ServeRequest, which
// adds the frame checks and builds the reply. Each test has its own drive and registers, so the
// counts of commands and repeats start from nothing.
constexpr int kP143 = 0x4056;
// Two registers per number and 0x100 per group put P1.43 at 0x4000 + 2 * 43 = 0x4056. Number 99 is
// the exception: it takes the place of index 0 in the next group.
constexpr int kP399 = 0x4300;
constexpr int kDetail = 0x3F00;
constexpr int kRequest = 0x8000;
constexpr int kReply = 0x8800;

std::shared_ptr<const cindral::ModelDef> Model() {
    std::string error;
    auto model = cindral::LoadModelDef(QUILLMARK_SOURCE_DIR "/data/models/QS700.model", &error);
    EXPECT_TRUE(model) << error;
    // A failed load is recorded above, yet the fixture still gets a model object, an empty one,
    // because its drive is built before any test code could stop.
    return std::make_shared<const cindral::ModelDef>(model ? *model : cindral::ModelDef{});
}

class StationRegistersTest : public ::testing::Test {
protected:
    // Taken once and passed to each call, so no time goes by for the drive within a test.
    sim::Clock::time_point now = sim::Clock::now();
    sim::Drive drive{1, Model()};
    // Must stay declared after drive: members are built in this order, and this one is built from
    // it.
    StationRegisters registers{drive};

    // Also returns the registers when an exception is expected; callers that test for a refusal
    // leave the result aside.
    Registers Read(int start, int count, int expected = sim::kNoException) {
        Registers out;
        EXPECT_EQ(registers.Read(now, start, count, out), expected) << std::hex << start;
        return out;
    }
    // A mailbox request: command, sequence number, argument length, arguments.
    Registers MailboxRequest(std::uint8_t command, std::uint8_t sequence,
                             std::vector<std::uint8_t> args = {}) {
        std::vector<std::uint8_t> bytes{command, sequence, static_cast<std::uint8_t>(args.size() >> 8),
                                        static_cast<std::uint8_t>(args.size())};
        bytes.insert(bytes.end(), args.begin(), args.end());
        // A register holds two bytes, so an odd number of bytes is filled up with a zero. The
        // length field, written before, still gives the true number of arguments.
        if (bytes.size() % 2)
            bytes.push_back(0);
        Registers out;
        for (std::size_t i = 0; i < bytes.size(); i += 2)
            out.push_back(static_cast<std::uint16_t>(bytes[i] << 8 | bytes[i + 1]));
        return out;
    }
};

TEST_F(StationRegistersTest, ParametersLieHighWordFirstAndMayBeReadByHalves) {
    // P1.23 (the easy tuning direction, 0..2) and P1.24 (the home offset, any 32-bit value).
    constexpr int kP123 = 0x402E;
    ASSERT_EQ(registers.Write(now, kP123, {0x0000, 2, 0xFFFF, 0xFFFE}, false), sim::kNoException);
    EXPECT_EQ(Read(kP123, 4), (Registers{0, 2, 0xFFFF, 0xFFFE}));
    // The two registers are the low half of P1.23 and the high half of P1.24, so a read may begin
    // and end inside a parameter.
    EXPECT_EQ(Read(kP123 + 1, 2), (Registers{2, 0xFFFF}));
    std::vector<std::int32_t> values;
    ASSERT_EQ(drive.ReadParams(now, 1, 23, 2, values), sim::kAccessOk);
    EXPECT_EQ(values, (std::vector<std::int32_t>{2, -2}));
    // P3.99 (model code 49) lies at 0x4300, before P4.01.
    EXPECT_EQ(Read(kP399, 2), (Registers{0, 49}));
}

TEST_F(StationRegistersTest, RegistersOfNoParameterAreIllegalAddresses) {
    Read(0x4000, 2, sim::kIllegalAddress);                // index 0
    Read(0x40C6, 1, sim::kIllegalAddress);                // between P1.98 and P1.99
    // 62 registers, from P1.98 to the end of P1.99 at 0x4101. Both ends exist, but a gap inside
    // refuses the whole read.
    Read(0x40C4, 0x100 - 0xC4 + 2, sim::kIllegalAddress); // across that gap
    Read(0x400C, 2, sim::kIllegalAddress);                // P1.06, which the model lacks
    Read(0x4402, 2, sim::kIllegalAddress);                // beyond P4.99
    Read(0x1000, 1, sim::kIllegalAddress);
    // The gap cannot be written either, and the mailbox reply and the refusal detail can only be
    // read.
    EXPECT_EQ(registers.Write(now, 0x40C6, {0, 1}, false), sim::kIllegalAddress);
    EXPECT_EQ(registers.Write(now, kReply, {0}, false), sim::kIllegalAddress);
    EXPECT_EQ(registers.Write(now, kDetail, {0}, false), sim::kIllegalAddress);
}

TEST_F(StationRegistersTest, OnlyWholeParametersAreWritten) {
    // This write begins in the middle of a parameter, and the next one ends in the middle. Storing
    // half a value would leave a mixed number, so neither may change anything.
    EXPECT_EQ(registers.Write(now, kP143 + 1, {0, 100}, false), sim::kIllegalValue);
    EXPECT_EQ(registers.Write(now, kP143, {0, 100, 0}, false), sim::kIllegalValue);
    EXPECT_EQ(Read(kP143, 2), (Registers{0, 3000}));
}

TEST_F(StationRegistersTest, RefusedWriteStoresNothingAndLeavesItsDetail) {
    // P1.43..P1.46: the last value beyond its 300 %.
    EXPECT_EQ(registers.Write(now, kP143, {0, 100, 0, 100, 0, 100, 0, 301}, false), sim::kIllegalValue);
    // The detail is the register address of the parameter at fault and the status. Three good
    // parameters come first, so the address is 0x4056 + 6 = 0x405C, P1.46, with status 0x802B.
    EXPECT_EQ(Read(kDetail, 2), (Registers{kP143 + 6, 0x8000 + 43}));
    // The first three values were allowed but are not stored either: the values are accepted
    // together or not at all.
    EXPECT_EQ(Read(kP143, 2), (Registers{0, 3000}));

    // A parameter that takes no such write gives another exception than a value out of range, but
    // leaves its detail in the same place.
    EXPECT_EQ(registers.Write(now, kP399, {0, 50}, false), sim::kDeviceRefused);
    EXPECT_EQ(Read(kDetail, 2), (Registers{kP399, 0x8000 + 79}));
    // The detail stays until the next refused write.
    EXPECT_EQ(registers.Write(now, kP143, {0, 100}, false), sim::kNoException);
    EXPECT_EQ(Read(kDetail, 2), (Registers{kP399, 0x8000 + 79}));
}

TEST_F(StationRegistersTest, MailboxCarriesOutARequestOnceForItsSequenceNumber) {
    // Station check: st, state byte, 0.
    ASSERT_EQ(registers.Write(now, kRequest, MailboxRequest(0x0C, 5), false), sim::kNoException);
    // The reply opens with the command and sequence number of the request, 0x0C and 5, then the
    // number of bytes that follow, 4.
    EXPECT_EQ(Read(kReply, 4), (Registers{0x0C05, 4, 0x0000, 0x0000}));
    EXPECT_EQ(registers.CommandsCarriedOut(), 1u);

    // The same request again, as a sender would repeat it after losing the reply: it is counted as
    // a repeat and the command does not run twice.
    ASSERT_EQ(registers.Write(now, kRequest, MailboxRequest(0x0C, 5), false), sim::kNoException);
    EXPECT_EQ(registers.CommandsCarriedOut(), 1u);
    EXPECT_EQ(registers.RepeatsAnswered(), 1u);

    ASSERT_EQ(registers.Write(now, kRequest, MailboxRequest(0x0C, 6), false), sim::kNoException);
    EXPECT_EQ(registers.CommandsCarriedOut(), 2u);
    // The same number with another command is a new request.
    ASSERT_EQ(registers.Write(now, kRequest, MailboxRequest(0x0D, 6), false), sim::kNoException);
    EXPECT_EQ(registers.CommandsCarriedOut(), 3u);
    EXPECT_EQ(Read(kReply, 2), (Registers{0x0D06, 28}));
}

TEST_F(StationRegistersTest, BroadcastIsAlwaysCarriedOutAndEndsTheRepeatRule) {
    ASSERT_EQ(registers.Write(now, kRequest, MailboxRequest(0x0C, 9), false), sim::kNoException);
    ASSERT_EQ(registers.Write(now, kRequest, MailboxRequest(0x12, 9), true), sim::kNoException);
    ASSERT_EQ(registers.Write(now, kRequest, MailboxRequest(0x12, 9), true), sim::kNoException);
    ASSERT_EQ(registers.Write(now, kRequest, MailboxRequest(0x0C, 9), false), sim::kNoException);
    // The first request, both broadcasts with the same number, and the last request make four.
    // Without the broadcasts in between, the last one would have been a repeat of the first.
    EXPECT_EQ(registers.CommandsCarriedOut(), 4u);
    EXPECT_EQ(registers.RepeatsAnswered(), 0u);
}

TEST_F(StationRegistersTest, UnknownCommandAndOverlongRequest) {
    ASSERT_EQ(registers.Write(now, kRequest, MailboxRequest(0x7F, 1), false), sim::kNoException);
    // The register write itself succeeds. The refusal is in the reply, which holds nothing but the
    // two status bytes, 0x802E.
    EXPECT_EQ(Read(kReply, 3), (Registers{0x7F01, 2, 0x8000 + 46}));
    Registers overlong = MailboxRequest(0x0C, 2);
    overlong[1] = 253; // 4 + 253 bytes do not fit the request buffer
    EXPECT_EQ(registers.Write(now, kRequest, overlong, false), sim::kIllegalValue);
}

TEST_F(StationRegistersTest, WriteAndReadFrameRunsTheCommandBeforeTheRead) {
    // Reads 4 registers from 0x8800 and writes 2 registers from 0x8000; the 4 data bytes are
    // command 0x0C, sequence number 0x21 and an argument length of 0.
    sim::Frame request{1, 0x17, 0x88, 0x00, 0x00, 0x04, 0x80, 0x00, 0x00, 0x02, 0x04, 0x0C, 0x21, 0x00, 0x00};
    sim::AppendCrc(request);
    const auto reply = sim::ServeRequest(registers, now, request, false);
    ASSERT_TRUE(reply);
    // The reply already carries 0x0C 0x21, which it can only do if the write was carried out
    // before the registers were read.
    sim::Frame expected{1, 0x17, 8, 0x0C, 0x21, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
    sim::AppendCrc(expected);
    EXPECT_EQ(*reply, expected);
    // The same frame taken as a broadcast gets no reply.
    EXPECT_FALSE(sim::ServeRequest(registers, now, request, true));
}

TEST_F(StationRegistersTest, RequestFramesOutsideTheLinksFunctions) {
    sim::Frame single{1, 0x06, 0x40, 0x29, 0x00, 0x05};
    sim::AppendCrc(single);
    EXPECT_EQ(sim::ServeRequest(registers, now, single, false), sim::ExceptionReply(1, 0x06, 1));
    // One register more than the 125 that Modbus allows in a single read.
    sim::Frame tooMany{1, 0x03, 0x40, 0x02, 0x00, 126};
    sim::AppendCrc(tooMany);
    EXPECT_EQ(sim::ServeRequest(registers, now, tooMany, false), sim::ExceptionReply(1, 0x03, 3));
    // Two registers need 4 data bytes, but the frame states and carries 2.
    sim::Frame badCount{1, 0x10, 0x40, 0x28, 0x00, 0x02, 0x02, 0x00, 0x01};
    sim::AppendCrc(badCount);
    EXPECT_EQ(sim::ServeRequest(registers, now, badCount, false), sim::ExceptionReply(1, 0x10, 3));
}

} // namespace
