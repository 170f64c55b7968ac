// The simulator's request log and test hooks, seen by the link library
// through the pseudo-terminal as the program sees the drive.
#include "ConsoleCommands.h"
#include "DriveSimulator.h"
#include "Drivecall.h"
#include "Link.h"
#include "SimulatorLinkFixture.h"
#include "WaitBound.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Sets the simulator's hooks by console lines or direct calls and looks at their effect through
// the link library. The base fixture starts the simulator, points the link settings at its
// pseudo-terminal and closes the port after each test. A typical test sets a hook, makes the call,
// checks the status or the reply bytes, then ends the hook and checks that the drive's own answer
// is back. Reads of other stations, areas or points show how far a hook reaches. The RequestLog
// test works on a log object alone, without the link.
struct SimulatorLink : simtest::SimulatorLinkFixture {
    SimulatorLink() : SimulatorLinkFixture({{1, ""}, {2, ""}, {3, "QE600"}}) {}
    // ASSERT_EQ leaves only this helper, not the calling test. A rejected line is recorded as a
    // failure, but the test goes on without the hook.
    void Console(const std::string& line) { ASSERT_EQ(sim::RunConsoleCommand(simulator, line).error, ""); }
    // The status is high byte first, unlike the numbers U16 and I32 read. Bytes 0x80 0x2D give
    // 0x802D here, where U16 would give 0x2D80.
    static std::uint16_t Status(const u8* reply) {
        return static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
    }
    // Three bytes come before the slots and each slot takes four, so slot 13 starts at byte 3 + 4
    // * 13 = 55.
    static std::int32_t Slot(const u8* block, int slot) { return I32(block + 3 + 4 * slot); }
    static int U16(const u8* p) { return p[0] | p[1] << 8; }
    static std::int32_t I32(const u8* p) {
        // The top byte is made unsigned before the shift, because 0xFF << 24 does not fit an int.
        // The sum is then unsigned as a whole, and the outer cast brings back the sign: F9 FF FF
        // FF becomes -7.
        return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                         static_cast<std::uint32_t>(p[3]) << 24);
    }
};

TEST_F(SimulatorLink, LogsEachRequestWithItsFieldsAndTimes) {
    // Entries are numbered, and RequestLogSince returns those after the given number, so the mark
    // hides whatever was logged earlier.
    const std::uint64_t mark = simulator.LastRequest();
    u8 reply[64] = {};
    ASSERT_EQ(Onc_Trial_Run(1, 54, -7, reply), kDcOk);
    std::this_thread::sleep_for(60ms);
    ASSERT_EQ(Onc_Servo_Acs(2, 0x50, 1, 3, 4, 0x40, 0, nullptr, 34, reply), kDcOk);
    // The count passed below is 1, so only 2500 may go out. The second value is there to show up
    // in paramValues if one too many were sent.
    const std::int32_t speeds[2] = {2500, -1200};
    ASSERT_EQ(drivecall::WriteParams(1, 1, 41, 1, speeds, nullptr), kDcOk);

    const auto log = simulator.RequestLogSince(mark);
    ASSERT_EQ(log.size(), 3u) << simulator.RequestLogText(); // each a single 0x17 exchange
    EXPECT_EQ(log[0].station, 1);
    EXPECT_EQ(log[0].function, 0x17);
    EXPECT_EQ(log[0].command, 0x01);
    EXPECT_EQ(log[0].trialCode, 54);
    EXPECT_EQ(log[0].trialValue, -7);
    EXPECT_EQ(log[1].station, 2);
    EXPECT_EQ(log[1].command, 0x02);
    EXPECT_EQ((std::vector<int>{log[1].access, log[1].area, log[1].subArea, log[1].index, log[1].item}),
              (std::vector<int>{0x50, 1, 3, 4, 0x40}));
    // -1 marks a field that does not apply to the request; 0 could not, since it is a trial code
    // in its own right.
    EXPECT_EQ(log[1].trialCode, -1);
    EXPECT_EQ(log[2].function, 0x10);
    // Each parameter takes two registers, so P1.41 starts at 0x4000 + 82 = 0x4052.
    EXPECT_EQ(log[2].startRegister, 0x4000 + 2 * 41);
    EXPECT_EQ(log[2].paramGroup, 1);
    EXPECT_EQ(log[2].paramNumber, 41);
    EXPECT_EQ(log[2].paramValues, (std::vector<std::int32_t>{2500}));
    // A parameter write is a plain register write with function 0x10 and carries no drive command,
    // unlike the two exchanges before it.
    EXPECT_EQ(log[2].command, -1);
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].sequence, mark + i + 1);
        // The reply time is optional and is dereferenced just below, also as the previous entry's
        // in the next round, so a missing one must end the test here.
        ASSERT_TRUE(log[i].replied) << i;
        EXPECT_LE(log[i].arrival, *log[i].replied) << i;
        if (i > 0) {
            EXPECT_GE(log[i].arrival, *log[i - 1].replied) << i;
        }
    }
    // The sleep sets a lower bound only. A busy machine can stretch the gap, so no upper limit is
    // checked.
    EXPECT_GE(log[1].arrival - *log[0].replied, 60ms) << "the pause between the exchanges";

    const std::string text = sim::RunConsoleCommand(simulator, "log").output;
    EXPECT_NE(text.find("trial 54 value -7"), std::string::npos) << text;
    EXPECT_NE(text.find("write P1.41 = 2500"), std::string::npos) << text;
    Console("log clear");
    // Numbering starts at 1, so asking for what came after 0 returns all entries still kept.
    EXPECT_TRUE(simulator.RequestLogSince(0).empty());
    // Because the count goes on, a mark taken before a clear still separates old requests from new
    // ones.
    EXPECT_EQ(simulator.LastRequest(), mark + 3) << "clearing keeps counting";
}

TEST_F(SimulatorLink, UnansweredRequestIsLoggedWithoutReply) {
    Console("offline 2 on");
    const std::uint64_t mark = simulator.LastRequest();
    std::int32_t value = 0;
    EXPECT_EQ(drivecall::ReadParams(2, 1, 41, 1, &value, nullptr), kDcNoReply);
    const auto log = simulator.RequestLogSince(mark);
    // The log is only required not to be empty, so the test does not depend on how often the link
    // library asks before it gives up.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].station, 2);
    EXPECT_EQ(log[0].function, 0x03);
    EXPECT_FALSE(log[0].replied);
}

TEST(RequestLog, KeepsTheNewestEntriesOnly) {
    sim::RequestLog log;
    const auto t0 = sim::LineClock::now();
    for (std::size_t i = 0; i < sim::RequestLog::kCapacity + 5; ++i)
        log.Add(sim::LoggedRequest{});
    const auto kept = log.Since(0);
    ASSERT_EQ(kept.size(), sim::RequestLog::kCapacity);
    // The entries get the numbers 1 to kCapacity + 5. The five oldest fall out, which leaves 6 at
    // the front.
    EXPECT_EQ(kept.front().sequence, 6u);
    log.SetReplied(3, t0); // gone: ignored
    log.SetReplied(sim::RequestLog::kCapacity + 5, t0);
    // Starting after kCapacity + 4 leaves the last entry alone, so at(0) is the one whose reply
    // time was just set.
    EXPECT_EQ(log.Since(sim::RequestLog::kCapacity + 4).at(0).replied, t0);
}

TEST_F(SimulatorLink, RefusedTrialCodeAndCommandAnswerTheChosenStatus) {
    u8 reply[200] = {};
    u16 scratch = 0;
    Console("refusetrial 1 54 0x802D");
    // A refused trial run still returns kDcOk, because the exchange itself worked. The refusal is
    // in the first two reply bytes, so both have to be checked.
    ASSERT_EQ(Onc_Trial_Run(1, 54, 1, reply), kDcOk);
    EXPECT_EQ(Status(reply), 0x802D);
    ASSERT_EQ(Onc_Trial_Run(1, 0, 0, reply), kDcOk);
    EXPECT_EQ(Status(reply), 0) << "other codes are carried out";
    ASSERT_EQ(Onc_Trial_Run(2, 54, 1, reply), kDcOk);
    EXPECT_EQ(Status(reply), 0) << "other stations are not touched";
    // Status 0 ends a refusal; it is not handed out as an answer of its own.
    Console("refusetrial 1 54 0");
    ASSERT_EQ(Onc_Trial_Run(1, 54, 1, reply), kDcOk);
    EXPECT_EQ(Status(reply), 0);

    Console("refusecommand 1 5 0x802E");
    // Command 5 is the one this call sends. Here the library turns the refusal into kDcRefused and
    // hands the status over in its own argument, unlike Onc_Trial_Run.
    ASSERT_EQ(Onc_All_Mon_Rd(1, &scratch, reply), kDcRefused);
    EXPECT_EQ(scratch, 0x802E);
    Console("refusecommand 1 5 0");
    ASSERT_EQ(Onc_All_Mon_Rd(1, &scratch, reply), kDcOk);
    EXPECT_EQ(scratch, 0);
}

TEST_F(SimulatorLink, PinnedSlotReadsItsValueUntilUnpinned) {
    u8 block[200] = {};
    u16 scratch = 0;
    Console("pin 1 13 -123456");
    ASSERT_EQ(Onc_All_Mon_Rd(1, &scratch, block), kDcOk);
    EXPECT_EQ(Slot(block, 13), -123456);
    // Slot 13 is asked for as the first and the third item, so its value is due at bytes 4 and 4 +
    // 2 * 4 = 12. The pin must hold here as well as in the full block.
    const u8 items[4] = {13, 0, 13, 255};
    u8 values[20] = {};
    ASSERT_EQ(Onc_Monitor_Data_Rd(1, items, &scratch, values), kDcOk);
    EXPECT_EQ(I32(values + 4), -123456); // the four values from byte 4 on
    EXPECT_EQ(I32(values + 12), -123456);
    Console("unpin 1 13");
    ASSERT_EQ(Onc_All_Mon_Rd(1, &scratch, block), kDcOk);
    EXPECT_EQ(Slot(block, 13), 35 * 256) << "the drive's own heat-sink temperature";
    // Slot 32 is past the last one that can be pinned.
    EXPECT_NE(sim::RunConsoleCommand(simulator, "pin 1 32 5").error, "");
}

TEST_F(SimulatorLink, TuningStatusIsTheGivenBytesUntilCleared) {
    u8 reply[40] = {};
    // The given bytes replace the reply from its very start, so the leading 0 0 stand where the
    // status is. The sixth byte is not given and reads 0.
    Console("tuning 1 0 0 0x81 0x40 7");
    ASSERT_EQ(Onc_Servo_Acs(1, 0x50, 1, 0, 0, 0x40, 0, nullptr, 34, reply), kDcOk);
    EXPECT_EQ((std::vector<u8>(reply, reply + 6)), (std::vector<u8>{0, 0, 0x81, 0x40, 7, 0}));
    // Without any bytes the command releases the reply, and the drive's own tuning state is
    // reported again.
    Console("tuning 1");
    ASSERT_EQ(Onc_Servo_Acs(1, 0x50, 1, 0, 0, 0x40, 0, nullptr, 34, reply), kDcOk);
    EXPECT_EQ(reply[2], 0);
    EXPECT_EQ(reply[3], 0) << "idle drive: not tuning";
}

TEST_F(SimulatorLink, StationGoesSilentAfterTheGivenRequests) {
    std::int32_t value = 0;
    // The number counts the requests still answered: two reads succeed and the third gets no
    // reply.
    Console("silence 1 2");
    EXPECT_EQ(drivecall::ReadParams(1, 1, 41, 1, &value, nullptr), kDcOk);
    EXPECT_EQ(drivecall::ReadParams(1, 1, 41, 1, &value, nullptr), kDcOk);
    EXPECT_EQ(drivecall::ReadParams(1, 1, 41, 1, &value, nullptr), kDcNoReply);
    EXPECT_EQ(drivecall::ReadParams(2, 1, 41, 1, &value, nullptr), kDcOk) << "only station 1 went silent";
    // Silence ends the same way as an offline station, by switching offline off.
    Console("offline 1 off");
    EXPECT_EQ(drivecall::ReadParams(1, 1, 41, 1, &value, nullptr), kDcOk);
}

TEST_F(SimulatorLink, RefusedServoAreaAnswersTheChosenStatusForThatAreaOnly) {
    u8 reply[40] = {};
    // Non-zero input levels are set first, so that the zeros below can only come from the refusal
    // and not from idle inputs. The same 0xA5 must be back once the refusal ends.
    ASSERT_TRUE(simulator.SetInputs(1, 0xA5));
    Console("refusearea 1 2 0x802D");
    ASSERT_EQ(Onc_Servo_Acs(1, 0x52, 2, 0, 0, 0x12, 0, nullptr, 10, reply), kDcOk);
    EXPECT_EQ(Status(reply), 0x802D);
    EXPECT_EQ((std::vector<u8>(reply + 2, reply + 10)), std::vector<u8>(8, 0)) << "zero-filled, no levels";
    ASSERT_EQ(Onc_Servo_Acs(1, 0x50, 1, 0, 0, 0x40, 0, nullptr, 34, reply), kDcOk);
    EXPECT_EQ(Status(reply), 0) << "another area is answered";
    ASSERT_EQ(Onc_Servo_Acs(2, 0x52, 2, 0, 0, 0x12, 0, nullptr, 10, reply), kDcOk);
    EXPECT_EQ(Status(reply), 0) << "another station is answered";
    Console("refusearea 1 2 0");
    ASSERT_EQ(Onc_Servo_Acs(1, 0x52, 2, 0, 0, 0x12, 0, nullptr, 10, reply), kDcOk);
    EXPECT_EQ(Status(reply), 0);
    EXPECT_EQ(reply[2], 0xA5);
    // 256 does not fit the one-byte area number, so the hook is turned down.
    EXPECT_FALSE(simulator.RefuseServoArea(1, 256, 0x802D));
}

TEST_F(SimulatorLink, PositionTableReadsAndWritesAreRefusedApart) {
    // Point 3 written with a recognisable speed (1234.56) while writes are allowed.
    sim::Bytes block{0x01, 0x00, 0, 0,    0,    0, 0, 0x20, 0x12, 0x34, 0x56, 0x20,
                     0,    0,    0, 0xFF, 0x10, 0, 0, 0,    0x10, 0,    0,    0};
    u8 reply[26] = {};
    // Gives the drive's status, or 0xFFFF when the call itself fails, a value none of the checks
    // expects. Access 0x51 writes and 0x50 reads; a read returns the status and the 24 bytes of
    // the point.
    const auto writePoint3 = [&] {
        return Onc_Servo_Acs(1, 0x51, 7, 1, 0x03, 7, 24, block.data(), 2, reply) == kDcOk ? Status(reply)
                                                                                          : 0xFFFF;
    };
    const auto readPoint3 = [&] {
        // The buffer is overwritten before each read so that bytes left from an earlier reply
        // cannot pass for the point's data or for the zero fill.
        std::fill(std::begin(reply), std::end(reply), 0xEE);
        return Onc_Servo_Acs(1, 0x50, 7, 1, 0x03, 6, 0, nullptr, 26, reply) == kDcOk ? Status(reply) : 0xFFFF;
    };
    ASSERT_EQ(writePoint3(), 0);

    Console("refusearea 1 7 0x8031 0x51"); // writes only
    block[10] = 0x99;                      // speed 1234.99
    EXPECT_EQ(writePoint3(), 0x8031);
    ASSERT_EQ(readPoint3(), 0) << "reads stay answered";
    // The 2 steps over the status, so this is byte 10 of the point, the last digit pair of its
    // speed.
    EXPECT_EQ(reply[2 + 10], 0x56) << "the refused write carried nothing out";

    Console("refusearea 1 7 0x8032 0x50"); // and reads, with their own status
    EXPECT_EQ(readPoint3(), 0x8032);
    EXPECT_EQ((std::vector<u8>(reply + 2, reply + 26)), std::vector<u8>(24, 0)) << "zero-filled";
    EXPECT_EQ(writePoint3(), 0x8031);
    // Three refusals now stand side by side: 0x8031 for writes, 0x8032 for reads and 0x802D for
    // any access.
    Console("refusearea 1 7 0x802D"); // any access: the access's own refusal comes first
    EXPECT_EQ(readPoint3(), 0x8032);

    Console("refusearea 1 7 0 0x50");
    EXPECT_EQ(readPoint3(), 0x802D) << "ending the read refusal leaves the refusal of any access";
    Console("refusearea 1 7 0");
    EXPECT_EQ(readPoint3(), 0);
    // This is the first write let through since byte 10 became 0x99, so the read that follows must
    // show the new speed.
    EXPECT_EQ(writePoint3(), 0) << "ending the refusal of any access ends the write refusal too";
    ASSERT_EQ(readPoint3(), 0);
    EXPECT_EQ(reply[2 + 10], 0x99);
    EXPECT_NE(sim::RunConsoleCommand(simulator, "refusearea 1 7 0x8031 256").error, "");
}

TEST_F(SimulatorLink, ForcedP201HoldsAValueNoParameterWriteAllows) {
    std::int32_t value = 0;
    u16 status = 0;
    const std::int32_t seven = 7;
    const short refused = drivecall::WriteParams(1, 2, 1, 1, &seven, &status);
    // A write can fail in the exchange or be answered with a status, so either one counts as
    // refused.
    ASSERT_TRUE(refused != kDcOk || status != 0) << "P2.01 takes 0..5 from a write";

    // The hook goes past the 0..5 range check that stopped the same value above.
    Console("forceparam 1 2.1 7");
    ASSERT_EQ(drivecall::ReadParams(1, 2, 1, 1, &value, &status), kDcOk);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(value, 7);
    u8 reply[26] = {};
    ASSERT_EQ(Onc_Servo_Acs(1, 0x50, 7, 1, 0x01, 6, 0, nullptr, 26, reply), kDcOk);
    // P2.01 sits in the upper four bits of byte 1 of the point, after the two status bytes, so the
    // shift by 4 leaves the 7.
    EXPECT_EQ(reply[2 + 1] >> 4, 7) << "the point blocks carry the drive's P2.01";
    ASSERT_EQ(drivecall::ReadParams(2, 2, 1, 1, &value, nullptr), kDcOk);
    EXPECT_NE(value, 7) << "only station 1";

    const std::int32_t three = 3;
    ASSERT_EQ(drivecall::WriteParams(1, 2, 1, 1, &three, &status), kDcOk);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(drivecall::ReadParams(1, 2, 1, 1, &value, nullptr), kDcOk);
    EXPECT_EQ(value, 3) << "a write replaces the forced value";
    EXPECT_NE(sim::RunConsoleCommand(simulator, "forceparam 9 2.1 7").error, "");
    EXPECT_NE(sim::RunConsoleCommand(simulator, "forceparam 1 2.100 7").error, "");
}

TEST_F(SimulatorLink, ChosenPointReportsMode1Of3AndTheStatusBitWherePositioningLooks) {
    u8 block[26] = {};
    // Returns the first byte of a point, just behind the status. The point is named by its decimal
    // digits, so point 12 is asked for as 0x12 and not as 0x0C.
    const auto flags = [&](u8 code) {
        EXPECT_EQ(Onc_Servo_Acs(1, 0x50, 7, 1, code, 6, 0, nullptr, 26, block), kDcOk);
        return block[2];
    };
    Console("pointmode1 1 12 3");
    Console("executing 1 12");
    // The expected byte is 0x80 + 6 + 1 = 0x87: bit 7 is set by the executing command, the mode
    // sits from bit 1 up, and bit 0 was set before.
    EXPECT_EQ(flags(0x12), 0x80 | 3 << 1 | 0x01);
    EXPECT_EQ(flags(0x11), 0x01) << "other points as they were";
    EXPECT_EQ(flags(0x12) & 0x80, 0x80) << "the status bit stays while nothing runs";

    // The positioning status shows the same table: select point 12 and look.
    u8 trial[4] = {};
    // Trial code 56 takes the point in the same digit form, 0x12.
    ASSERT_EQ(Onc_Trial_Run(1, 56, 0x12, trial), kDcOk);
    u16 scratch = 0;
    u8 status[49] = {};
    ASSERT_EQ(Onc_Positioning_Status_Rd(1, &scratch, status), kDcOk);
    EXPECT_EQ(status[0], 0x12);
    EXPECT_EQ(status[1], 0x80 | 3 << 1 | 0x01);

    Console("executing 1 0");
    // Ending the status bit leaves the chosen mode in place, 0x07, so the two hooks can be set and
    // ended separately.
    EXPECT_EQ(flags(0x12), 3 << 1 | 0x01);
    Console("pointmode1 1 12 0");
    EXPECT_EQ(flags(0x12), 0x01);
    // Point 0 is out of range for pointmode1, while executing accepts it to mean no point, as used
    // above.
    for (const char* bad :
         {"pointmode1 1 16 3", "pointmode1 1 0 3", "pointmode1 1 1 4", "executing 1 16", "executing 9 1"})
        EXPECT_NE(sim::RunConsoleCommand(simulator, bad).error, "") << bad;
}

TEST_F(SimulatorLink, AlarmRecordIsPutVerbatimAndAlarmCodesAbove63AreRaised) {
    std::array<std::uint8_t, 32> record{};
    std::string line = "alarmrecord 1 3";
    for (std::size_t i = 0; i < record.size(); ++i) {
        // The cast wraps the values into a byte: i = 8 gives 200 + 56 = 256, which is stored as 0.
        record[i] = static_cast<std::uint8_t>(0xC8 + 7 * i); // code 0xCF << 8 | 0xC8, odd bytes everywhere
        line += " " + std::to_string(record[i]);
    }
    Console(line);
    u16 scratch = 0;
    u8 records[64] = {};
    ASSERT_EQ(Onc_Alarm_History_Rd(1, 3, 1, &scratch, records), kDcOk);
    EXPECT_EQ((std::vector<u8>(records, records + 32)), (std::vector<u8>(record.begin(), record.end())));
    // Reads two records from position 1. Placing a record at 3 in an empty history leaves the two
    // before it zero, 2 * 32 bytes.
    ASSERT_EQ(Onc_Alarm_History_Rd(1, 1, 2, &scratch, records), kDcOk);
    EXPECT_EQ((std::vector<u8>(records, records + 64)), std::vector<u8>(64, 0))
        << "the history filled up to it";

    Console("alarmcode 1 200");
    u8 current[8] = {};
    ASSERT_EQ(Onc_Current_Alarm_Rd(1, &scratch, current), kDcOk);
    EXPECT_EQ(current[0], 200);
    ASSERT_EQ(Onc_Alarm_History_Rd(1, 1, 1, &scratch, records), kDcOk);
    EXPECT_EQ(U16(records), 200) << "recorded as the newest";
    // The new alarm took position 1 and moved the older records down by one, so the record placed
    // at 3 is now found at 4.
    ASSERT_EQ(Onc_Alarm_History_Rd(1, 4, 1, &scratch, records), kDcOk);
    EXPECT_EQ((std::vector<u8>(records, records + 32)), (std::vector<u8>(record.begin(), record.end())))
        << "the verbatim record moved on with the history";
    Console("alarmcode 1 0");
    ASSERT_EQ(Onc_Current_Alarm_Rd(1, &scratch, current), kDcOk);
    EXPECT_EQ(current[0], 0);
    for (const char* bad : {"alarmcode 1 256", "alarmrecord 1 21 0", "alarmrecord 1 1 1 2 3"})
        EXPECT_NE(sim::RunConsoleCommand(simulator, bad).error, "") << bad;
    EXPECT_FALSE(simulator.SetCurrentAlarm(1, 256));
    // Positions in the history count from 1.
    EXPECT_FALSE(simulator.PutAlarmRecord(1, 0, record));
}

TEST_F(SimulatorLink, DampingStatusReportsTheGivenStepUntilReleased) {
    u8 reply[18] = {};
    Console("damping 1 6 42 1234");
    ASSERT_EQ(Onc_DampingStatus_Rd(1, reply), kDcOk);
    EXPECT_EQ(reply[3], 6);
    EXPECT_EQ(reply[4], 42);
    // The last number is a two-byte field, low byte first: 1234 is 0x04D2, so D2 04. This is why
    // 65536 is turned down below.
    EXPECT_EQ(U16(reply + 6), 1234);
    Console("damping 1 off");
    ASSERT_EQ(Onc_DampingStatus_Rd(1, reply), kDcOk);
    EXPECT_EQ(reply[3], 0) << "the drive's own: not learning";
    EXPECT_EQ(U16(reply + 6), 0);
    EXPECT_FALSE(simulator.SetDampingStatus(1, 256, 0, 0));
    EXPECT_NE(sim::RunConsoleCommand(simulator, "damping 1 1 1 65536").error, "");
}

TEST_F(SimulatorLink, EthercatStatusAssignmentsAndMappingsAreTheGivenOnes) {
    Console("ecatstatus 3 4 32 0x1234");
    Console("ecatassign 3 0x1600,0x1601 0x1A00,0x1A01,0x1A02,0x1A04");
    std::string line = "ecatmapping 3 0x1601";
    // Each entry differs from its neighbours in two places, so a swapped or shifted one shows. For
    // k = 4 it is 0x60000008 + 0x40000 + 8 = 0x60040010. to_string sends it to the console in
    // decimal.
    for (std::uint32_t k = 0; k < 20; ++k)
        line += " " + std::to_string(0x60000008u + (k << 16) + k % 3 * 8);
    Console(line);

    u8 reply[84] = {};
    ASSERT_EQ(Onc_Ecat_Mon_Rd(3, 0, nullptr, 0, reply), kDcOk);
    EXPECT_EQ(reply[2], 4);
    EXPECT_EQ(U16(reply + 3), 32);
    EXPECT_EQ(U16(reply + 5), 0x1234);
    // Each list is a count followed by its entries, two bytes apiece. The first starts at byte 12
    // and has room for four, as 12 + 2 + 4 * 2 = 22 is where the second starts. Five entries are
    // turned down below.
    EXPECT_EQ((std::vector<int>{U16(reply + 12), U16(reply + 14), U16(reply + 16)}),
              (std::vector<int>{2, 0x1600, 0x1601}));
    EXPECT_EQ((std::vector<int>{U16(reply + 22), U16(reply + 24), U16(reply + 26), U16(reply + 28),
                                U16(reply + 30)}),
              (std::vector<int>{4, 0x1A00, 0x1A01, 0x1A02, 0x1A04}));

    ASSERT_EQ(Onc_Ecat_Mon_Rd(3, 2, nullptr, 0, reply), kDcOk);
    EXPECT_EQ(Status(reply), 0);
    // The count comes before the entries and is checked first. Twenty entries of four bytes from
    // byte 4 on end at 84, exactly the size of the reply buffer.
    ASSERT_EQ(U16(reply + 2), 20);
    for (std::uint32_t k = 0; k < 20; ++k)
        EXPECT_EQ(static_cast<std::uint32_t>(I32(reply + 4 + 4 * k)), 0x60000008u + (k << 16) + k % 3 * 8)
            << k;

    EXPECT_FALSE(simulator.SetEthercatAssignments(3, {0x1600, 0x1601, 0x1602, 0x1603, 0x1604}, {}));
    EXPECT_FALSE(simulator.SetEthercatMapping(3, 0x1600, std::vector<std::uint32_t>(21, 0x60400010)));
    for (const char* bad : {"ecatassign 3 1,2,3,4,5 -", "ecatstatus 3 256 0 0", "ecatassign 3 0x1600,"})
        EXPECT_NE(sim::RunConsoleCommand(simulator, bad).error, "") << bad;
    // A dash stands for an empty list, so both counts go back to 0.
    Console("ecatassign 3 - -");
    ASSERT_EQ(Onc_Ecat_Mon_Rd(3, 0, nullptr, 0, reply), kDcOk);
    EXPECT_EQ(U16(reply + 12), 0);
    EXPECT_EQ(U16(reply + 22), 0);
}

// The trace hooks as a test or the console uses them: refusals of trace
// commands, samples lost on purpose, and what the drive counted and carried out.
TEST_F(SimulatorLink, TraceHooksRefuseLoseAndReport) {
    u8 reply[256] = {};
    u8 record[27] = {0, 0xE3}; // 1 ms
    // This source supplies a running counter instead of a drive value, so a sample's value tells
    // its place in the trace and a lost one leaves a visible jump.
    record[8] = sim::kTraceCounterSource;
    ASSERT_EQ(Onc_Ploter_Para_Wt(1, record, 27, reply), kDcOk);
    ASSERT_EQ(Onc_Ploter_Type_Wt(1, 1, reply), kDcOk);
    Console("refuse 1 0x11 0x802D");
    EXPECT_EQ(Onc_Ploter_Start(1, reply), kDcRefused);
    EXPECT_EQ(Status(reply), 0x802D);
    Console("refuse 1 0x11 off");
    // Set before the start, the loss takes the first 20 counter values, 0 to 19.
    Console("lose 1 20");
    ASSERT_EQ(Onc_Ploter_Start(1, reply), kDcOk);

    std::vector<u8> block(1000);
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHungTest;
    // Asks again for as long as bit 0x20 of byte 1 is set. The block is zeroed each time so that
    // old samples cannot be taken for new ones, and the deadline only stops a test that hangs.
    do {
        std::fill(block.begin(), block.end(), 0);
        ASSERT_EQ(Onc_RealPlotDat_Rd(1, block.data(), 0), kDcOk);
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    } while (block[1] & 0x20);
    EXPECT_EQ(block[0] & 0x10, 0x10);
    // Groups are 8 bytes apart behind two leading bytes. With 0 to 19 lost, group 0 reads 20 and
    // group 49 reads 69.
    for (int g = 0; g < 50; ++g)
        EXPECT_EQ(U16(block.data() + 2 + 8 * g), 20 + g) << g;

    Console("refuse 1 0x14 0x8030");
    EXPECT_EQ(Onc_RealPlotDat_Rd(1, block.data(), 0), kDcRefused);
    Console("refuse 1 0x14 off");
    EXPECT_EQ(Onc_RealPlotDat_Rd(1, block.data(), 0), kDcOk);

    sim::TraceCounters counters;
    ASSERT_TRUE(simulator.TraceCountersOf(1, counters));
    EXPECT_EQ(counters.dropped, 20u);
    // The 20 dropped and the 50 checked above make 70. Sampling may have gone further by now, so
    // this is a lower bound.
    EXPECT_GE(counters.taken, 70u);
    const sim::ConsoleResult stats = sim::RunConsoleCommand(simulator, "stats 1");
    EXPECT_NE(stats.output.find("dropped 20 "), std::string::npos) << stats.output;

    // The commands carried out, refused ones included, in order.
    std::vector<int> codes;
    // Block reads, 0x14, are left out because their number depends on how often the loop above had
    // to ask.
    for (const sim::LoggedCommand& command : simulator.CommandLogOf(1))
        if (command.code != 0x14)
            codes.push_back(command.code);
    // 0x13 and 0x10 set the trace up; 0x11 appears twice, first for the refused start and then for
    // the one carried out.
    EXPECT_EQ(codes, (std::vector<int>{0x13, 0x10, 0x11, 0x11}));
    // With a station number, log lists the commands of that drive; without one it prints the
    // request log.
    const sim::ConsoleResult log = sim::RunConsoleCommand(simulator, "log 1");
    EXPECT_NE(log.output.find(" 0x10 01\n"), std::string::npos) << log.output;
    EXPECT_NE(log.output.find(" 0x13 00 E3 00"), std::string::npos) << log.output;
    EXPECT_TRUE(simulator.CommandLogOf(2).empty());
}

} // namespace
