// Every drive command end to end against the simulator: the result, and the
// reply laid out as the protocol document gives it.
#include "LinkFixture.h"

#include "Drivecall.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace linktest {
namespace {

// Non-zero on purpose: a command that pads with zeros past its reply changes this fill as surely
// as one that writes data there.
constexpr std::uint8_t kUntouched = 0xEE;

// The failed read is only recorded, since a gtest ASSERT cannot be used in a function that returns
// a value. The caller then gets whatever the call left in value, which starts at 0.
std::int32_t ReadParam(int station, int group, int number) {
    std::int32_t value = 0;
    EXPECT_EQ(drivecall::ReadParams(station, group, number, 1, &value, nullptr), kDcOk);
    return value;
}

// The ASSERT leaves only this helper, not the test that called it, so a failed preparation is
// reported and the command under test still runs.
void WriteParam(int station, int group, int number, std::int32_t value) {
    ASSERT_EQ(drivecall::WriteParams(station, group, number, 1, &value, nullptr), kDcOk);
}

// One row of the table. The test runs prepare, then call, and then check, which is reached only
// when the result equals expected. A row with neither preparation nor contents to look at leaves
// those functions empty.
struct CommandCase {
    std::string name;
    std::function<void(sim::DriveSimulator&)> prepare; // may be empty
    // Commands that put their status into the reply ignore scratch; those whose reply is pure
    // data, such as the alarm and monitor reads, put it there.
    std::function<short(u8* reply, u16* scratch)> call;
    short expected;
    // A 0 means that not even the first byte may change, as for requests that end in kDcInvalid.
    int written; // bytes the command fills; the next one stays untouched
    std::function<void(const Bytes& reply, u16 scratch)> check;
};

// gtest finds this by argument-dependent lookup and prints the row's name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class DriveCommandTable : public SimulatedLine, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(DriveCommandTable, AnswersAsTheProtocolSays) {
    const CommandCase& c = GetParam();
    if (c.prepare)
        c.prepare(*simulator);
    // The buffer must be longer than the largest written in the table, 131, because the byte at
    // that index is read below.
    Bytes reply(1024, kUntouched);
    // A status of 0 in a check therefore means that the command stored it, not that the variable
    // began that way.
    u16 scratch = 0xEEEE;
    ASSERT_EQ(c.call(reply.data(), &scratch), c.expected);
    // Only the first byte after the reply is looked at: with written 4 that is reply[4], with
    // written 0 it is reply[0].
    EXPECT_EQ(reply[static_cast<std::size_t>(c.written)], kUntouched) << "wrote beyond its reply";
    if (c.check)
        c.check(reply, scratch);
}

// Slot number 255 selects no item. The array is at namespace scope so that a lambda without
// captures can use it.
const u8 kNoItems[4] = {255, 255, 255, 255};

// The rows are built when gtest registers the tests, before the fixture of a test exists, so the
// lambdas capture nothing and get the simulator and buffers as arguments. Row names become test
// names: they must be unique and hold only letters, digits and underscores.
std::vector<CommandCase> Cases() {
    return {
        {"TrialRunEntersTrialMode",
         {},
         [](u8* r, u16*) { return Onc_Trial_Run(1, 0, 0, r); },
         kDcOk,
         4,
         [](const Bytes& r, u16) {
             EXPECT_EQ(StatusAt(r), 0);
             EXPECT_EQ(StatusAt(r, 2), 0);
         }},
        {"TrialRunServoOnOutsideTrialModeIsRefusedInTheStatusWord",
         {},
         [](u8* r, u16*) { return Onc_Trial_Run(1, 1, 1, r); },
         kDcOk,
         4,
         [](const Bytes& r, u16) { EXPECT_EQ(StatusAt(r), 0x8000 + 45); }},
        {"TrialRunInitialisesTheParameters", [](sim::DriveSimulator&) { WriteParam(1, 1, 3, 500); },
         [](u8* r, u16*) { return Onc_Trial_Run(1, 25, 1, r); }, kDcOk, 4,
         [](const Bytes& r, u16) {
             // The status carries 0x4000 here, not the 0x8000 of the refusals, and the call still
             // returns kDcOk.
             EXPECT_EQ(StatusAt(r), 0x4000 + 29);
             // The preparation stored 500, so reading 250 shows that the command replaced it. This
             // check makes an exchange of its own on the line.
             EXPECT_EQ(ReadParam(1, 1, 3), 250);
         }},
        {"TrialRunOnStation250",
         {},
         [](u8* r, u16*) { return Onc_Trial_Run(250, 0, 0, r); },
         kDcOk,
         4,
         [](const Bytes& r, u16) { EXPECT_EQ(StatusAt(r), 0); }},
        {"ServoAccessReadsTheTerminals", [](sim::DriveSimulator& s) { s.SetInputs(1, 0x0305); },
         [](u8* r, u16*) { return Onc_Servo_Acs(1, 0x52, 2, 0, 0, 0x12, 0, nullptr, 10, r); }, kDcOk, 10,
         [](const Bytes& r, u16) {
             EXPECT_EQ(StatusAt(r), 0);
             // The data follows the two status bytes. Of the inputs 0x0305 this byte holds the low
             // half, 0x05, and the next two hold the whole word low byte first: 0x05 | 0x03 << 8.
             EXPECT_EQ(r[2], 0x05);               // inputs 1..8
             EXPECT_EQ(r[3] | r[4] << 8, 0x0305); // inputs 1..16
         }},
        {"ServoAccessToAnUnknownAreaIsRefusedInTheStatusWord",
         {},
         [](u8* r, u16*) { return Onc_Servo_Acs(1, 0x50, 0x33, 0, 0, 1, 0, nullptr, 12, r); },
         kDcOk,
         12,
         [](const Bytes& r, u16) {
             EXPECT_EQ(StatusAt(r), 0x8000 + 46);
             // A refusal still fills the 12 bytes asked for: two of status and ten zeros, so none
             // of the 0xEE fill is left in them.
             EXPECT_TRUE(std::all_of(r.begin() + 2, r.begin() + 12, [](u8 b) { return b == 0; }));
         }},
        {"CurrentAlarmGoesToTheDataAndTheStatusToTheScratch",
         [](sim::DriveSimulator& s) { s.RaiseAlarm(1, 12); },
         [](u8* r, u16* s) { return Onc_Current_Alarm_Rd(1, s, r); }, kDcOk, 8,
         [](const Bytes& r, u16 scratch) {
             EXPECT_EQ(scratch, 0);
             // With the status in scratch, the data starts at r[0] and not at r[2].
             EXPECT_EQ(r[0], 12);
         }},
        {"AlarmHistoryGivesTwoRecordsNewestFirst",
         [](sim::DriveSimulator& s) {
             s.RaiseAlarm(1, 12);
             // The 0 between the two alarms leaves no record of its own: the check finds 7 and
             // then 12, with nothing between them.
             s.RaiseAlarm(1, 0);
             s.RaiseAlarm(1, 7);
         },
         [](u8* r, u16* s) { return Onc_Alarm_History_Rd(1, 1, 2, s, r); }, kDcOk, 64,
         [](const Bytes& r, u16 scratch) {
             EXPECT_EQ(scratch, 0);
             EXPECT_EQ(r[0] | r[1] << 8, 7);
             // The two records share 64 bytes, 32 each, so the second one starts at r[32].
             EXPECT_EQ(r[32] | r[33] << 8, 12);
         }},
        {"AllMonitorBlockShowsTheAlarmState", [](sim::DriveSimulator& s) { s.RaiseAlarm(1, 5); },
         [](u8* r, u16* s) { return Onc_All_Mon_Rd(1, s, r); }, kDcOk, 131,
         [](const Bytes& r, u16 scratch) {
             EXPECT_EQ(scratch, 0);
             EXPECT_EQ(r[0], 2); // drive state: alarm
         }},
        {"PositioningStatusStartsWithTheSelectedPoint",
         [](sim::DriveSimulator&) {
             u8 r[4];
             // The point chosen here, 0x12, is what the status read must give back in its first
             // byte. The ASSERT leaves only this lambda.
             ASSERT_EQ(Onc_Trial_Run(1, 56, 0x12, r), kDcOk);
         },
         [](u8* r, u16* s) { return Onc_Positioning_Status_Rd(1, s, r); }, kDcOk, 49,
         [](const Bytes& r, u16 scratch) {
             EXPECT_EQ(scratch, 0);
             EXPECT_EQ(r[0], 0x12);
         }},
        {"MonitorDataOfUnconfiguredItemsIsZero",
         {},
         [](u8* r, u16* s) { return Onc_Monitor_Data_Rd(1, kNoItems, s, r); },
         kDcOk,
         20,
         [](const Bytes& r, u16 scratch) {
             EXPECT_EQ(scratch, 0);
             EXPECT_TRUE(std::all_of(r.begin(), r.begin() + 20, [](u8 b) { return b == 0; }));
         }},
        {"CommandSequenceShowsTheScriptFunctionOn",
         {},
         [](u8* r, u16*) { return Onc_CommandSeqMode_Rd(1, r); },
         kDcOk,
         8,
         [](const Bytes& r, u16) {
             EXPECT_EQ(StatusAt(r), 0);
             EXPECT_EQ(r[2], 0); // servo off
             // Bit 0 follows parameter 29 of group 4. This row relies on the value the simulator
             // starts with; the next row writes 0 there and expects the bit clear.
             EXPECT_EQ(r[4] & 1, 1);
         }},
        {"CommandSequenceShowsTheScriptFunctionOff", [](sim::DriveSimulator&) { WriteParam(1, 4, 29, 0); },
         [](u8* r, u16*) { return Onc_CommandSeqMode_Rd(1, r); }, kDcOk, 8,
         [](const Bytes& r, u16) { EXPECT_EQ(r[4] & 1, 0); }},
        {"DampingStatusShowsTheFirstLearningStep", [](sim::DriveSimulator&) { WriteParam(1, 1, 77, 1); },
         [](u8* r, u16*) { return Onc_DampingStatus_Rd(1, r); }, kDcOk, 18,
         [](const Bytes& r, u16) {
             EXPECT_EQ(StatusAt(r), 0);
             EXPECT_EQ(r[3], 1);
         }},
        {"EthercatStateOfAnEthercatDrive",
         {},
         [](u8* r, u16*) {
             // The first request byte has to repeat the code passed as second argument, here 0 for
             // 0. The last row sends 9 with code 10 and gets kDcInvalid.
             const u8 request[1] = {0};
             return Onc_Ecat_Mon_Rd(3, 0, request, 1, r);
         },
         kDcOk,
         84,
         [](const Bytes& r, u16) {
             EXPECT_EQ(StatusAt(r), 0);
             EXPECT_EQ(r[2] & 0x0F, 8); // OP
         }},
        {"EthercatObjectReadIndexHighByteFirst",
         {},
         [](u8* r, u16*) {
             // Bytes 1 and 2 give index 0x6041; taken low byte first they would give 0x4160.
             const u8 request[4] = {10, 0x60, 0x41, 0};
             return Onc_Ecat_Mon_Rd(3, 10, request, 4, r);
         },
         kDcOk,
         84,
         [](const Bytes& r, u16) { EXPECT_EQ(StatusAt(r), 0); }},
        {"EthercatRequestToAnotherDriveIsRefusedInTheStatusWord",
         {},
         [](u8* r, u16*) { return Onc_Ecat_Mon_Rd(1, 0, nullptr, 0, r); },
         kDcOk,
         84,
         [](const Bytes& r, u16) { EXPECT_EQ(StatusAt(r), 0x8000 + 46); }},
        {"ProtocolChange", {}, [](u8*, u16*) { return Onc_Protocol_Change(1); }, kDcOk, 0, {}},
        {"TraceTypeSelected",
         {},
         [](u8* r, u16*) { return Onc_Ploter_Type_Wt(1, 1, r); },
         kDcOk,
         2,
         [](const Bytes& r, u16) { EXPECT_EQ(StatusAt(r), 0); }},
        {"TraceTypeOutOfRangeIsARefusedTraceCommand",
         {},
         [](u8* r, u16*) { return Onc_Ploter_Type_Wt(1, 7, r); },
         kDcRefused,
         2,
         [](const Bytes& r, u16) { EXPECT_EQ(StatusAt(r), 0x8000 + 43); }},
        {"TraceParametersWhileTracingAreRefused",
         [](sim::DriveSimulator&) {
             u8 r[2];
             ASSERT_EQ(Onc_Ploter_Type_Wt(1, 1, r), kDcOk);
             // The trace must be running when the row's call is made, because it is the running
             // trace that makes the drive refuse new parameters with code 45.
             ASSERT_EQ(Onc_Ploter_Start(1, r), kDcOk);
         },
         [](u8* r, u16*) {
             // The bytes not listed are zero. Unlike Onc_Trial_Run, which returns kDcOk with a
             // refusal in the status word, the trace commands return kDcRefused as well as filling
             // the status.
             u8 record[27] = {0, 0xE3};
             return Onc_Ploter_Para_Wt(1, record, 27, r);
         },
         kDcRefused, 2, [](const Bytes& r, u16) { EXPECT_EQ(StatusAt(r), 0x8000 + 45); }},
        {"TraceStopWhenIdle", {}, [](u8* r, u16*) { return Onc_Ploter_Stop(1, r); }, kDcOk, 2, {}},
        {"RealTimeDataOfAnUnstartedTraceIsRefused",
         {},
         [](u8* r, u16*) { return Onc_RealPlotDat_Rd(1, r, 0); },
         kDcRefused,
         0,
         {}},
        {"CaptureOfAnUnstartedTraceIsMissing",
         {},
         [](u8* r, u16*) {
             // Starts at 99 so that the 0 expected afterwards must have been stored by the failing
             // call.
             u16 returned = 99;
             const short result = Onc_HisPlotDat_Rd(1, 10, 1, r, 0, &returned);
             EXPECT_EQ(returned, 0);
             return result;
         },
         kDcNoCapture,
         0,
         {}},
        {"ReadFromTheBroadcastStationIsInvalid",
         {},
         [](u8* r, u16* s) { return Onc_Current_Alarm_Rd(256, s, r); },
         kDcInvalid,
         0,
         {}},
        {"ReadFromStationZeroIsABroadcastReadAndInvalid",
         {},
         [](u8* r, u16*) { return Onc_CommandSeqMode_Rd(0, r); },
         kDcInvalid,
         0,
         {}},
        {"StationBeyond256IsInvalid",
         {},
         [](u8* r, u16*) { return Onc_Trial_Run(300, 0, 0, r); },
         kDcInvalid,
         0,
         {}},
        {"AlarmRecordsBeyondTwentyAreInvalid",
         {},
         [](u8* r, u16* s) { return Onc_Alarm_History_Rd(1, 20, 2, s, r); },
         kDcInvalid,
         0,
         {}},
        {"MoreThanTenCaptureSamplesAreInvalid",
         {},
         [](u8* r, u16*) { return Onc_HisPlotDat_Rd(1, 11, 1, r, 0, nullptr); },
         kDcInvalid,
         0,
         {}},
        {"EthercatRequestMustStartWithItsCode",
         {},
         [](u8* r, u16*) {
             const u8 request[4] = {9, 0x60, 0x41, 0};
             return Onc_Ecat_Mon_Rd(3, 10, request, 4, r);
         },
         kDcInvalid,
         0,
         {}},
    };
}

INSTANTIATE_TEST_SUITE_P(Commands, DriveCommandTable, ::testing::ValuesIn(Cases()),
                         [](const auto& test) { return test.param.name; });

using DriveCommands = SimulatedLine;

TEST_F(DriveCommands, MonitorDataAgreesWithTheAllMonitorBlock) {
    // Items 25 and 26 are slots that stay still while the motor rests.
    const u8 items[4] = {25, 255, 26, 3};
    // The item reply is 4 leading bytes and four 4-byte values. The full block is 3 leading bytes
    // and 32 slots of 4 bytes: 3 + 4 × 32 = 131.
    Bytes data(20), all(131);
    u16 scratch = 1, allScratch = 1;
    ASSERT_EQ(Onc_Monitor_Data_Rd(1, items, &scratch, data.data()), kDcOk);
    ASSERT_EQ(Onc_All_Mon_Rd(1, &allScratch, all.data()), kDcOk);
    // The value of items[k] lies at 4 + 4k and slot n of the full block at 3 + 4n, so items[0] =
    // 25 compares offset 4 with offset 103.
    EXPECT_EQ(S32LE(data, 4), S32LE(all, 3 + 4 * 25));
    // The unused slot 255 keeps its place as a zero; the items after it do not move up.
    EXPECT_EQ(S32LE(data, 8), 0);
    EXPECT_EQ(S32LE(data, 12), S32LE(all, 3 + 4 * 26));
    EXPECT_EQ(S32LE(data, 16), S32LE(all, 3 + 4 * 3));
}

TEST_F(DriveCommands, PositionTablePointReadsBackAsWritten) {
    // Point 4: enabled, +12345, speed 10.00, code 0xFF (24-byte block).
    const u8 block[24] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x23, 0x45, 0x20, 0x00, 0x10, 0x00, 0x20,
                          0x00, 0x00, 0x00, 0xFF, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00};
    u8 status[2] = {0xEE, 0xEE};
    ASSERT_EQ(Onc_Servo_Acs(1, 0x51, 7, 1, 0x04, 7, 24, block, 2, status), kDcOk);
    EXPECT_EQ(status[0] << 8 | status[1], 0);
    Bytes point(26, kUntouched);
    // The reply is 2 status bytes and the 24-byte block, hence 26, and each block offset below is
    // shifted by 2.
    ASSERT_EQ(Onc_Servo_Acs(1, 0x50, 7, 1, 0x04, 6, 0, nullptr, 26, point.data()), kDcOk);
    EXPECT_EQ(StatusAt(point), 0);
    // Block bytes 2 to 6 are 00 00 01 23 45: the position stands there as decimal digits, high
    // digits first. The end index 7 is exclusive.
    EXPECT_EQ(Bytes(point.begin() + 2 + 2, point.begin() + 2 + 7), Bytes(block + 2, block + 7));   // position
    EXPECT_EQ(Bytes(point.begin() + 2 + 8, point.begin() + 2 + 11), Bytes(block + 8, block + 11)); // speed
    EXPECT_EQ(point[2 + 15], 0xFF);
}

TEST_F(DriveCommands, RealTimeTraceStreamsBlocksOfFiftySamples) {
    // 1 ms sampling, channel 1 on the drive's sine test wave.
    u8 record[27] = {0, 0xE3};
    // Byte 8 of the record chooses the source of channel 1.
    record[8] = 32;
    u8 reply[256] = {};
    ASSERT_EQ(Onc_Ploter_Para_Wt(1, record, 27, reply), kDcOk);
    ASSERT_EQ(Onc_Ploter_Type_Wt(1, 1, reply), kDcOk);
    ASSERT_EQ(Onc_Ploter_Start(1, reply), kDcOk);

    Bytes block(1000, 0);
    // Bit 0x20 of the second byte says that no block is ready yet; the call returns kDcOk even
    // then, so both conditions are needed to end the wait.
    ASSERT_TRUE(WaitFor([&] {
        // Clearing before each poll keeps bytes of an earlier reply out of the block that is
        // checked.
        std::fill(block.begin(), block.end(), 0);
        return Onc_RealPlotDat_Rd(1, block.data(), 0) == kDcOk && !(block[1] & 0x20);
    }));
    EXPECT_EQ(block[0] & 0xC0, 0);
    // Channel 1 of the 50 slots, s16 LE at 2 + 8g: a sine moves.
    std::vector<int> channel1;
    // A slot is four channels of 2 bytes, so slot 49 starts at 2 + 8 × 49 = 394. The cast restores
    // the sign: bytes 38 FF are -200, not 65336.
    for (int g = 0; g < 50; ++g)
        channel1.push_back(static_cast<std::int16_t>(block[2 + 8 * g] | block[3 + 8 * g] << 8));
    EXPECT_NE(*std::min_element(channel1.begin(), channel1.end()),
              *std::max_element(channel1.begin(), channel1.end()));
    // The samples end at 2 + 50 × 8 = 402; nothing but zeros may follow.
    EXPECT_TRUE(std::all_of(block.begin() + 402, block.end(), [](u8 b) { return b == 0; }));
    EXPECT_EQ(Onc_Ploter_Stop(1, reply), kDcOk);
}

// A real-time trace with the sample counter on channel 1, 1 ms sampling.
struct CounterTrace : DriveCommands {
    // Parameters go first, since they are refused once the trace runs. A failed ASSERT leaves only
    // Start, and the test goes on.
    void Start() {
        u8 record[27] = {0, 0xE3};
        record[8] = sim::kTraceCounterSource;
        u8 reply[256] = {};
        ASSERT_EQ(Onc_Ploter_Para_Wt(1, record, 27, reply), kDcOk);
        ASSERT_EQ(Onc_Ploter_Type_Wt(1, 1, reply), kDcOk);
        ASSERT_EQ(Onc_Ploter_Start(1, reply), kDcOk);
    }
    void Stop() {
        u8 reply[256] = {};
        ASSERT_EQ(Onc_Ploter_Stop(1, reply), kDcOk);
    }
    // Waits until the drive holds a whole block, without asking it for one.
    bool BlockQueued() {
        // Asks the simulator directly, so no request goes over the line and the library's place in
        // the block sequence does not move.
        return WaitFor([&] {
            sim::TraceCounters counters;
            return simulator->TraceCountersOf(1, counters) && counters.queued >= 50;
        });
    }
    // The sample numbers of the next block the library delivers.
    std::vector<int> NextBlock() {
        Bytes block(1000);
        const bool read = WaitFor([&] {
            std::fill(block.begin(), block.end(), 0);
            return Onc_RealPlotDat_Rd(1, block.data(), 0) == kDcOk && !(block[1] & 0x20);
        });
        // A wait that runs out is recorded but does not end the test; the numbers are then made
        // from what the last poll left in the buffer.
        EXPECT_TRUE(read);
        EXPECT_EQ(block[0] & 0x10, 0);
        std::vector<int> numbers;
        for (int g = 0; g < 50; ++g)
            numbers.push_back(block[2 + 8 * g] | block[3 + 8 * g] << 8);
        return numbers;
    }
    static std::vector<int> Range(int from) {
        std::vector<int> values(50);
        std::iota(values.begin(), values.end(), from);
        return values;
    }
    // One poll whose reply is corrupted, and so is the reply to its repetition.
    void LoseTwoReplies() {
        // Without a queued block the lost replies could be ones that only say "no block yet", and
        // nothing would have to be sent again.
        ASSERT_TRUE(BlockQueued());
        // Two, because the library repeats a corrupted exchange once: a single corruption would be
        // mended and the poll would succeed.
        simulator->CorruptReplies(2);
        Bytes block(1000);
        EXPECT_EQ(Onc_RealPlotDat_Rd(1, block.data(), 0), kDcCorrupted);
    }
};

TEST_F(CounterTrace, TwoCorruptedRepliesInARowLoseNoBlock) {
    Start();
    EXPECT_EQ(NextBlock(), Range(0));
    LoseTwoReplies();
    // The drive kept the block whose replies were lost and sends it again.
    EXPECT_EQ(NextBlock(), Range(50));
    // Samples 0 to 149 in three unbroken runs show that the failed poll neither skipped a block
    // nor delivered one twice.
    EXPECT_EQ(NextBlock(), Range(100));
    sim::TraceCounters counters;
    ASSERT_TRUE(simulator->TraceCountersOf(1, counters));
    EXPECT_EQ(counters.blocksResent, 1u);
    EXPECT_EQ(counters.dropped, 0u);
    Stop();
}

// After a restart the drive numbers from 0 again; the library, asking for
// block 0 again, gets the first block back even when its replies were lost.
TEST_F(CounterTrace, NumberingStartsAgainWithEachStart) {
    Start();
    EXPECT_EQ(NextBlock(), Range(0));
    EXPECT_EQ(NextBlock(), Range(50));
    Stop();
    Start();
    // Comes before the first read, so the block that is lost is block 0 of the new run. Numbering
    // carried over from the old run would show as 100 instead of 0.
    LoseTwoReplies();
    EXPECT_EQ(NextBlock(), Range(0));
    EXPECT_EQ(NextBlock(), Range(50));
    Stop();
}

TEST_F(DriveCommands, TriggeredCaptureReadsOutInBlocksOfTen) {
    // 1 ms sampling, no trigger condition: the capture triggers once its
    // pre-trigger part is full; 99 samples after the trigger.
    u8 record[27] = {0, 0xE3};
    record[8] = 32;
    record[23] = 99;
    u8 reply[256] = {};
    ASSERT_EQ(Onc_Ploter_Para_Wt(1, record, 27, reply), kDcOk);
    // Type 0 selects the triggered capture; the real-time traces above use type 1.
    ASSERT_EQ(Onc_Ploter_Type_Wt(1, 0, reply), kDcOk);
    ASSERT_EQ(Onc_Ploter_Start(1, reply), kDcOk);

    // A flag word of 2 bytes and at most ten samples of 8 bytes each.
    Bytes block(2 + 10 * 8);
    u16 returned = 0;
    // Reads the buffer afresh at each call, so it tells of the latest reply. This word is low byte
    // first.
    const auto flags = [&] { return static_cast<u16>(block[0] | block[1] << 8); };
    ASSERT_TRUE(WaitFor([&] {
        return Onc_HisPlotDat_Rd(1, 10, 1, block.data(), 0, &returned) == kDcOk && (flags() & 0x1000);
    }));
    EXPECT_TRUE(flags() & 0x0400);
    int samples = 0;
    for (int k = 0; k < 50; ++k) {
        // Sample numbers start at 1: the 50 reads ask for 1, 11, 21 and so on up to 491.
        ASSERT_EQ(Onc_HisPlotDat_Rd(1, 10, static_cast<u16>(k * 10 + 1), block.data(), 0, &returned), kDcOk);
        ASSERT_EQ(returned, 10);
        samples += returned;
        // Bit 0x2000 marks the end and may be set only in the last read, samples 491 to 500.
        EXPECT_EQ((flags() & 0x2000) != 0, k == 49);
    }
    EXPECT_EQ(samples, 500);
    EXPECT_EQ(Onc_Ploter_Stop(1, reply), kDcOk);
    // Stopping discards the capture, so everything wanted from it has to be read before.
    EXPECT_EQ(Onc_HisPlotDat_Rd(1, 10, 1, block.data(), 0, &returned), kDcNoCapture);
}

} // namespace
} // namespace linktest
