// The parameter and station calls of the link end to end.
#include "LinkFixture.h"

#include "Drivecall.h"

#include <cstdio>

namespace linktest {
namespace {

using drivecall::ReadParams;
using drivecall::WriteParams;

using LinkCalls = SimulatedLine;

// The number of values is also the number of consecutive parameters: FourLimits, with first 43,
// covers 43 to 46.
struct RoundTrip {
    const char* name;
    int station;
    int group;
    int first;
    std::vector<std::int32_t> values;
};

void PrintTo(const RoundTrip& c, std::ostream* out) {
    *out << c.name;
}

class ParameterRoundTrip : public SimulatedLine, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ParameterRoundTrip, WrittenValuesReadBackOnThatStationOnly) {
    const RoundTrip& c = GetParam();
    const int count = static_cast<int>(c.values.size());
    // Any station other than the one written will do as a witness: station 1 is watched by 2, and
    // the others by 1.
    const int other = c.station == 1 ? 2 : 1;
    std::vector<std::int32_t> before(c.values.size());
    // Taken before the write; compared with a second read at the end, it shows whether the write
    // reached a station it was not meant for.
    ASSERT_EQ(ReadParams(other, c.group, c.first, count, before.data(), nullptr), kDcOk);

    u16 status = 0xFFFF;
    ASSERT_EQ(WriteParams(c.station, c.group, c.first, count, c.values.data(), &status), kDcOk);
    EXPECT_EQ(status, 0);
    std::vector<std::int32_t> values(c.values.size());
    // Set again because the write has already stored 0; without this a read that never filled the
    // status would pass.
    status = 0xFFFF;
    ASSERT_EQ(ReadParams(c.station, c.group, c.first, count, values.data(), &status), kDcOk);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(values, c.values);

    std::vector<std::int32_t> after(c.values.size());
    ASSERT_EQ(ReadParams(other, c.group, c.first, count, after.data(), nullptr), kDcOk);
    EXPECT_EQ(after, before);
}

// 2147483647 is the largest 32-bit signed value and -123456789 needs the sign, so both halves of a
// value must survive the trip. Station 250 runs the same check as the low stations.
INSTANTIATE_TEST_SUITE_P(
    Parameters, ParameterRoundTrip,
    ::testing::Values(RoundTrip{"FourLimits", 1, 1, 43, {2500, 2600, 150, 160}},
                      RoundTrip{"NegativeHomeOffset", 2, 1, 24, {-123456789}},
                      RoundTrip{"LargeHomeOffset", 1, 1, 24, {2147483647}},
                      RoundTrip{"TwentyFourTerminalAssignments", 1, 3, 1, {1,  2,  3,  4,  5,  6,  7,  8,
                                                                           9,  10, 11, 12, 13, 14, 15, 16,
                                                                           17, 18, 19, 20, 21, 22, 23, 24}},
                      RoundTrip{"Protocol", 2, 2, 97, {2}}, RoundTrip{"OnStation250", 250, 1, 3, {777}}),
    [](const auto& test) { return std::string(test.param.name); });

// One write to station 1 that the drive must refuse. The status is 0x8000 plus the drive's reason
// code.
struct Refusal {
    const char* name;
    std::function<void()> prepare; // may be empty
    int group;
    int first;
    std::vector<std::int32_t> values;
    u16 status;
};

void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.name;
}

class ParameterRefusal : public SimulatedLine, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ParameterRefusal, GivesTheDrivesReasonAndStoresNothing) {
    const Refusal& c = GetParam();
    if (c.prepare)
        c.prepare();
    const int count = static_cast<int>(c.values.size());
    std::vector<std::int32_t> before(c.values.size());
    // For a parameter that does not exist this read fails too; there is then nothing to compare
    // and the check after the write is skipped.
    const bool readable = ReadParams(1, c.group, c.first, count, before.data(), nullptr) == kDcOk;

    u16 status = 0;
    // Parameter writes turn a refusal into kDcException, whereas a refused mailbox command such as
    // Onc_Trial_Run returns kDcOk and tells of it only in its status word.
    EXPECT_EQ(WriteParams(1, c.group, c.first, count, c.values.data(), &status), kDcException);
    EXPECT_EQ(status, c.status);
    if (readable) {
        std::vector<std::int32_t> after(c.values.size());
        ASSERT_EQ(ReadParams(1, c.group, c.first, count, after.data(), nullptr), kDcOk);
        EXPECT_EQ(after, before);
    }
}

// In LastOfFourOutOfRange only the last value, 301, is beyond its limit, so unchanged values prove
// that the drive did not keep the three before it.
INSTANTIATE_TEST_SUITE_P(
    Parameters, ParameterRefusal,
    ::testing::Values(Refusal{"OutOfRange", {}, 1, 43, {7000}, 0x8000 + 43},
                      Refusal{"LastOfFourOutOfRange", {}, 1, 43, {100, 100, 100, 301}, 0x8000 + 43},
                      Refusal{"ReadOnlyModelCode", {}, 3, 99, {50}, 0x8000 + 79},
                      Refusal{"NoSuchParameter", {}, 1, 6, {1}, 0x8000 + 44},
                      Refusal{"WriteProtection",
                              [] {
                                  const std::int32_t on = 1;
                                  ASSERT_EQ(WriteParams(1, 2, 74, 1, &on, nullptr), kDcOk);
                              },
                              1,
                              43,
                              {100},
                              0x8000 + 72}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LinkCalls, ReadOfAMissingParameterIsAnException) {
    std::int32_t values[2] = {};
    u16 status = 0;
    // Asks for 5 and 6. The missing second one fails the whole read, although the first exists.
    EXPECT_EQ(ReadParams(1, 1, 5, 2, values, &status), kDcException); // P1.06 does not exist
    EXPECT_EQ(status, 0x8000 + 44);
}

TEST_F(LinkCalls, NumberNinetyNineIsReadApartFromTheRest) {
    // P3.98 and P3.99 do not lie in consecutive registers.
    std::int32_t values[2] = {-1, -1};
    ASSERT_EQ(ReadParams(1, 3, 98, 2, values, nullptr), kDcOk);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 49);
}

TEST_F(LinkCalls, InvalidParameterRequestsSendNothing) {
    std::int32_t values[100] = {};
    // The counter starts from zero here, so the transactions expected at the end stand for all the
    // calls between.
    drivecall::ResetLinkCounters();
    EXPECT_EQ(ReadParams(1, 0, 1, 1, values, nullptr), kDcInvalid);
    EXPECT_EQ(ReadParams(1, 5, 1, 1, values, nullptr), kDcInvalid);
    EXPECT_EQ(ReadParams(1, 1, 0, 1, values, nullptr), kDcInvalid);
    EXPECT_EQ(ReadParams(1, 1, 1, 0, values, nullptr), kDcInvalid);
    // Numbers end at 99: 90 with a count of 11 would reach 100, as 99 with a count of 2 does in
    // the write below.
    EXPECT_EQ(ReadParams(1, 1, 90, 11, values, nullptr), kDcInvalid);
    EXPECT_EQ(ReadParams(1, 1, 1, 1, nullptr, nullptr), kDcInvalid);
    EXPECT_EQ(ReadParams(257, 1, 1, 1, values, nullptr), kDcInvalid);
    EXPECT_EQ(ReadParams(-1, 1, 1, 1, values, nullptr), kDcInvalid);
    // Station 256 is the broadcast, which no drive answers, so it cannot be read from.
    EXPECT_EQ(ReadParams(256, 1, 1, 1, values, nullptr), kDcInvalid);
    EXPECT_EQ(WriteParams(1, 1, 99, 2, values, nullptr), kDcInvalid);
    EXPECT_EQ(drivecall::GetLinkCounters().transactions, 0u);
}

TEST_F(LinkCalls, StationCheckReportsAlarmAndServo) {
    u8 state = 0xFF;
    ASSERT_EQ(drivecall::CheckStation(1, &state), kDcOk);
    EXPECT_EQ(state, 0);

    u8 reply[4];
    // The order matters: trial mode has to be entered first, since servo on is refused outside it
    // with code 45.
    ASSERT_EQ(Onc_Trial_Run(1, 0, 0, reply), kDcOk);
    ASSERT_EQ(Onc_Trial_Run(1, 54, 1, reply), kDcOk);
    ASSERT_EQ(Onc_Trial_Run(1, 1, 1, reply), kDcOk);
    // Each command overwrites the same buffer, so this is the status of the last one, servo on.
    ASSERT_EQ(StatusAt(Bytes(reply, reply + 2)), 0);
    ASSERT_EQ(drivecall::CheckStation(1, &state), kDcOk);
    EXPECT_EQ(state, 0x80);

    simulator->RaiseAlarm(1, 9);
    ASSERT_EQ(drivecall::CheckStation(1, &state), kDcOk);
    // Only bit 0 is tested; whether 0x80 for the servo stays set during an alarm is left open.
    EXPECT_EQ(state & 0x01, 0x01);
}

TEST_F(LinkCalls, IdentityOfEachModel) {
    drivecall::DriveIdentity identity;
    ASSERT_EQ(drivecall::ReadIdentity(1, identity), kDcOk);
    EXPECT_EQ(identity.kind, 1);
    EXPECT_EQ(identity.modelCode, 49);
    EXPECT_EQ(identity.rom, "S210");
    EXPECT_EQ(identity.name, "QS700");
    // The same object is filled again, so the values of station 1 must be replaced by those of
    // station 3.
    ASSERT_EQ(drivecall::ReadIdentity(3, identity), kDcOk);
    EXPECT_EQ(identity.modelCode, 4970);
    EXPECT_EQ(identity.name, "QE600");
    ASSERT_EQ(drivecall::ReadIdentity(250, identity), kDcOk);
    EXPECT_EQ(identity.modelCode, 49);
    EXPECT_EQ(drivecall::ReadIdentity(256, identity), kDcInvalid);
}

TEST_F(LinkCalls, CountersCountTheBytesOnTheWire) {
    drivecall::ResetLinkCounters();
    std::int32_t values[4];
    // Each parameter takes two 16-bit registers, so four of them are 8 registers or 16 data bytes.
    ASSERT_EQ(ReadParams(1, 1, 43, 4, values, nullptr), kDcOk);
    // 0x03: 8 bytes out, 5 + 2 × 8 back.
    drivecall::LinkCounters counters = drivecall::GetLinkCounters();
    EXPECT_EQ(counters.transactions, 1u);
    EXPECT_EQ(counters.bytesSent, 8u);
    EXPECT_EQ(counters.bytesReceived, 21u);

    drivecall::ResetLinkCounters();
    u8 state = 0;
    ASSERT_EQ(drivecall::CheckStation(1, &state), kDcOk);
    // 0x17 with a 4-byte request (2 registers) and 4 registers read back.
    counters = drivecall::GetLinkCounters();
    EXPECT_EQ(counters.transactions, 1u);
    // A 0x17 request has 13 bytes around its data: station, function, two addresses, two counts, a
    // byte count and the CRC. A reply has 5 around its data.
    EXPECT_EQ(counters.bytesSent, 13u + 4u);
    EXPECT_EQ(counters.bytesReceived, 5u + 8u);

    // A real-time poll that finds no block (200 ms sampling: none for 10 s)
    // is one 0x17 of a 6-byte request (3 registers) reading 80 registers:
    // the 410-byte reply buffer less the one 0x03 of 125 that a block needs.
    Bytes block(1000);
    u8 reply[2];
    u8 record[27] = {0, 0xEA};
    ASSERT_EQ(Onc_Ploter_Para_Wt(1, record, 27, reply), kDcOk);
    ASSERT_EQ(Onc_Ploter_Type_Wt(1, 1, reply), kDcOk);
    ASSERT_EQ(Onc_Ploter_Start(1, reply), kDcOk);
    // Reset only after the trace has been set up, so that its three commands are not counted.
    drivecall::ResetLinkCounters();
    ASSERT_EQ(Onc_RealPlotDat_Rd(1, block.data(), 0), kDcOk);
    EXPECT_EQ(block[1], 0x20);
    counters = drivecall::GetLinkCounters();
    EXPECT_EQ(counters.transactions, 1u);
    EXPECT_EQ(counters.bytesSent, 13u + 6u);
    EXPECT_EQ(counters.bytesReceived, 5u + 160u);
    // 19 bytes out and 165 back make 184, so an empty poll keeps within the limit.
    EXPECT_LE(counters.bytesSent + counters.bytesReceived, 190u);

    // A block: the same 0x17, then 125 registers with 0x03.
    record[1] = 0xE3; // 1 ms
    // Parameters are refused while a trace runs, so it has to stop before the sampling changes.
    // The type chosen earlier still holds and is not sent again.
    ASSERT_EQ(Onc_Ploter_Stop(1, reply), kDcOk);
    ASSERT_EQ(Onc_Ploter_Para_Wt(1, record, 27, reply), kDcOk);
    ASSERT_EQ(Onc_Ploter_Start(1, reply), kDcOk);
    // The wait asks the simulator and not the library, so that the poll below is the first to take
    // the block.
    ASSERT_TRUE(WaitFor([&] {
        sim::TraceCounters trace;
        return simulator->TraceCountersOf(1, trace) && trace.queued >= 50;
    }));
    drivecall::ResetLinkCounters();
    ASSERT_EQ(Onc_RealPlotDat_Rd(1, block.data(), 0), kDcOk);
    EXPECT_EQ(block[1], 0);
    counters = drivecall::GetLinkCounters();
    EXPECT_EQ(counters.transactions, 2u);
    EXPECT_EQ(counters.bytesSent, 13u + 6u + 8u);
    // 80 and 125 registers are 205, or 410 bytes of data, with 5 bytes of framing on each of the
    // two replies.
    EXPECT_EQ(counters.bytesReceived, (5u + 160u) + (5u + 250u));
}

TEST_F(LinkCalls, OpenStationHandsOutHandlesThatCloseForNothing) {
    int handle = 0;
    ASSERT_EQ(drivecall::OpenStation(1, &handle), kDcOk);
    EXPECT_GT(handle, 0);
    int second = 0;
    ASSERT_EQ(drivecall::OpenStation(1, &second), kDcOk);
    EXPECT_NE(second, handle);
    EXPECT_EQ(Onc_Net_Close(handle), kDcOk);
    EXPECT_EQ(Onc_Net_Close(second), kDcOk);
    EXPECT_EQ(Onc_Net_Close(-5), kDcInvalid);
    EXPECT_EQ(drivecall::StationBusyCount(1), 0);

    EXPECT_EQ(drivecall::OpenStation(0x1FF, &handle), kDcInvalid);
    // A failed open resets the caller's handle to 0, so the number of a closed handle does not
    // linger there.
    EXPECT_EQ(handle, 0);
    UseDevice("/dev/no-such-port");
    EXPECT_EQ(drivecall::OpenStation(1, &handle), kDcPortGone);
}

TEST_F(LinkCalls, StationWorkMarksTheStationBusy) {
    EXPECT_EQ(drivecall::StationBusyCount(5), 0);
    drivecall::BeginStationWork(5);
    drivecall::BeginStationWork(5);
    EXPECT_EQ(drivecall::StationBusyCount(5), 2);
    EXPECT_EQ(drivecall::StationBusyCount(6), 0);
    drivecall::EndStationWork(5);
    drivecall::EndStationWork(5);
    drivecall::EndStationWork(5); // unpaired: stays idle
    EXPECT_EQ(drivecall::StationBusyCount(5), 0);
    // Had the unpaired end taken the count to -1, this begin would bring it to 0 instead of 1.
    drivecall::BeginStationWork(5);
    EXPECT_EQ(drivecall::StationBusyCount(5), 1);
    drivecall::EndStationWork(5);
}

TEST_F(LinkCalls, BuiltInPortComesFromItsProvider) {
    int asked = 0;
    drivecall::SetBuiltInPortProvider([&] {
        ++asked;
        return simulator->PortPath();
    });
    // Works on the current settings so that only the device changes.
    drivecall::LinkSettings settings = drivecall::GetLinkSettings();
    settings.device = drivecall::kBuiltInPort;
    drivecall::SetLinkSettings(settings);
    // The settings keep the marker itself; the path is asked for when the port is opened.
    EXPECT_EQ(drivecall::GetLinkSettings().device, drivecall::kBuiltInPort);
    std::int32_t value = 0;
    EXPECT_EQ(ReadParams(1, 3, 99, 1, &value, nullptr), kDcOk);
    EXPECT_EQ(ReadParams(1, 3, 99, 1, &value, nullptr), kDcOk);
    EXPECT_EQ(value, 49);
    EXPECT_EQ(asked, 1); // the open port stays open

    drivecall::SetBuiltInPortProvider([] { return std::string(); });
    // Changing the provider does not touch a port already open; only closing it makes the next
    // request ask again.
    drivecall::ClosePort();
    EXPECT_EQ(ReadParams(1, 3, 99, 1, &value, nullptr), kDcPortGone);
    EXPECT_EQ(drivecall::OpenPort(), kDcPortGone);
    // The first provider captured locals of this test by reference, so none may stay installed
    // once the test ends.
    drivecall::SetBuiltInPortProvider({});
}

} // namespace
} // namespace linktest
