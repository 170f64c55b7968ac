// The station calls end to end: the library talks over a real
// pseudo-terminal to the drive simulator running in the test's process.
#include "Cindral.h"
#include "CommSetting.h"
#include "ConnectedSetData.h"
#include "ConsoleCommands.h"
#include "DriveSimulator.h"
#include "DriveStates.h"
#include "ErrorTexts.h"
#include "Link.h"
#include "SimulatedLine.h"
#include "TestEnvironment.h"

#include "MbpollRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace cindral;

namespace {

// Stations 1 (QS700), 2 (QE600) and 3 (QA100) answer; station 9 is not on the line.
struct StationAccess : ::testing::Test {
    // Constructed before SetUp runs and destroyed after the simulator, so the program folder
    // exists for as long as the line does.
    testsupport::TempProgramFolder folder;
    std::unique_ptr<sim::DriveSimulator> simulator;

    void SetUp() override {
        testsupport::StartSimulatedLine({{1, "QS700"}, {2, "QE600"}, {3, "QA100"}}, simulator);
    }
    void TearDown() override { testsupport::StopSimulatedLine(simulator); }

    // Silence costs the whole time-out: keep it short where a test waits for it.
    static constexpr int kShortTimeoutMs = 150;
    // Changes the time-out in a copy of the current settings, so the rest of the link stays as it
    // was.
    static void ShortTimeout() {
        drivecall::LinkSettings link = drivecall::GetLinkSettings();
        link.timeoutMs = kShortTimeoutMs;
        drivecall::SetLinkSettings(link);
    }

    // Records a failed read without ending the caller's test. INT32_MIN then remains if the call
    // stored nothing, so a comparison with the expected value fails as well.
    static int Read(int station, int group, int number) {
        int value = INT32_MIN;
        EXPECT_EQ(readParaValue(station, group, number, &value, nullptr), kOk)
            << "P" << group << "." << number << " of station " << station;
        return value;
    }
};

// The first byte is the high one: {0x80, 0x4F} gives 0x804F. Used only for the failure messages.
std::uint16_t StatusWordOf(const unsigned char reply[2]) {
    return static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
}

} // namespace

TEST_F(StationAccess, OpenExchangesNoFrameAndHandlesCostNothing) {
    // The request counter is compared after three opens, one of them for a station that is not on
    // the line, to show that opening sends nothing.
    const auto before = simulator->Counters().requests;
    std::vector<int> handles;
    for (int station : {1, 9, 256}) {
        int handle = 0;
        EXPECT_EQ(openStation(station, &handle), kOk) << station; // 9 is silent, yet opens
        handles.push_back(handle);
    }
    EXPECT_EQ(simulator->Counters().requests, before);
    EXPECT_NE(handles[0], handles[1]);
    // Handles that are never closed leave no station busy.
    CConnectedSetData table;
    EXPECT_EQ(table.IsProcessing(1), 0);
    EXPECT_EQ(table.IsProcessing(9), 0);
    Onc_Net_Close(handles[0]);

    int handle = 0;
    // Stations run from 1 to 256 for an open; 0 and 257 lie just outside.
    EXPECT_EQ(openStation(0, &handle), kStationOutOfRange);
    EXPECT_EQ(openStation(257, &handle), kStationOutOfRange);
    EXPECT_EQ(openStation(1, nullptr), kInvalidRequest);

    // A port that cannot be opened fails the open.
    SCommSetting setting;
    // The setting itself is accepted. The missing device shows only at the next open, which
    // therefore has to try the port even though it sends no frame.
    setting.port = folder.FilePath("no-such-device");
    ASSERT_EQ(setCommSetting(&setting), kOk);
    EXPECT_EQ(openStation(1, &handle), kPortUnavailable);
}

TEST_F(StationAccess, ParameterReadsAndWrites) {
    // The rows run in order against the same simulated drives, so a value written by one row stays
    // for those after it. A write row must not list more values than its count, because the buffer
    // below is sized by the count.
    const struct {
        const char* what;
        bool write;
        int station, group, number, count;
        std::vector<int> values; // written, or expected from a read
        short result;
    } cases[] = {
        {"model code", false, 1, 3, 99, 1, {49}, kOk},
        {"EtherCAT model code", false, 2, 3, 99, 1, {4970}, kOk},
        {"speed and torque limits", false, 3, 1, 43, 5, {3000, 3000, 300, 300, 100}, kOk},
        {"jog speed x100", true, 1, 1, 41, 1, {-150000}, kOk},
        {"eight terminal assignments", false, 1, 3, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8}, kOk},
        {"two at once", true, 1, 1, 47, 2, {250, 350}, kOk},
        {"read-only parameter", true, 1, 3, 99, 1, {50}, kReadOnly},
        {"beyond the range", true, 1, 1, 15, 1, {41}, kOutOfRange},
        {"no such parameter", false, 1, 1, 98, 1, {}, kNoSuchParameter},
        {"no such parameter written", true, 1, 1, 98, 1, {0}, kNoSuchParameter},
        {"ten is the most", false, 1, 3, 1, 11, {}, kInvalidRequest},
        {"past number 99", false, 1, 3, 95, 6, {}, kInvalidRequest},
        {"group 5", false, 1, 5, 1, 1, {}, kInvalidRequest},
        {"station 0 is the low byte of 256: nobody answers", false, 0, 1, 1, 1, {}, kInvalidRequest},
        {"station 257", true, 257, 1, 15, 1, {10}, kStationOutOfRange},
        {"nobody answers a broadcast read", false, 256, 1, 15, 1, {}, kInvalidRequest},
    };
    for (const auto& c : cases) {
        // Not cleared, because checkReply decodes 0x0000 as kOk: a reply the call never filled
        // would otherwise look like a success.
        unsigned char reply[2] = {0xAA, 0xAA};
        // A slot the read leaves unfilled keeps INT32_MIN and so differs from the expected values.
        // The row that asks for 11 still gets a buffer of 11, although its request must be
        // refused.
        std::vector<int> values(static_cast<std::size_t>(std::max(c.count, 1)), INT32_MIN);
        if (c.write)
            std::copy(c.values.begin(), c.values.end(), values.begin());
        const unsigned char dataTypes[10] = {};
        const short result =
            c.write ? writePara(c.station, c.group, c.number, c.count, dataTypes, reply, values.data())
                    : readPara(c.station, c.group, c.number, c.count, dataTypes, reply, values.data());
        EXPECT_EQ(result, c.result) << c.what;
        // The reply's status word says the same as the result.
        EXPECT_EQ(checkReply(reply), c.result) << c.what << ": status " << StatusWordOf(reply);
        // A refused row ends here: its code has been checked twice, and it has no values to
        // compare.
        if (c.result != kOk)
            continue;
        if (!c.write) {
            EXPECT_EQ(values, c.values) << c.what;
            continue;
        }
        // A write is proved by reading the same numbers back: the row "two at once" must return
        // 250 from P1.47 and 350 from P1.48. This read passes no data types and no reply buffer,
        // and both may be null.
        std::vector<int> back(c.values.size(), INT32_MIN);
        EXPECT_EQ(readPara(c.station, c.group, c.number, c.count, nullptr, nullptr, back.data()), kOk);
        EXPECT_EQ(back, c.values) << c.what;
    }
    // A refused value changes nothing.
    EXPECT_EQ(Read(1, 1, 15), 10);
    EXPECT_EQ(Read(1, 3, 99), 49);
}

// Values pass in both directions: the library writes and mbpoll reads, then mbpoll writes and the
// library reads. Agreement of the library with itself could hide a wrong register or word order.
TEST_F(StationAccess, AnIndependentMasterSeesWhatReadParaAndWriteParaSee) {
    // P1.20 .. P1.24 of station 3 from register 0x4028 on, as mbpoll numbers them.
    constexpr int kP120 = 0x4028, kP124 = 0x4030;
    // Closing the port inside the helper keeps the order right for every run; the next library
    // call opens it again. The options select station 3 and 32-bit integers with the high word
    // first. Without values mbpoll reads, with values it writes.
    const auto mbpoll = [&](const std::string& arguments, const std::string& values = {}) {
        drivecall::ClosePort(); // the library lets go of the port while mbpoll has it
        return linktest::Mbpoll(simulator->PortPath(), "-a 3 -t 4:int -B " + arguments, values);
    };

    const int written[4] = {2500, 2600, 150, 2};
    unsigned char reply[2] = {0xAA, 0xAA};
    ASSERT_EQ(writePara(3, 1, 20, 4, nullptr, reply, written), kOk);
    EXPECT_EQ(checkReply(reply), kOk);
    linktest::MbpollRun run = mbpoll("-c 4 -r " + std::to_string(kP120));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each parameter takes two registers, so P1.21 is at 0x402A and P1.24, four parameters on, at
    // 0x4028 + 8 = 0x4030.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(run.values[kP120 + 2 * i], std::to_string(written[i])) << run.output;

    run = mbpoll("-r " + std::to_string(kP124), "-987654");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = mbpoll("-r " + std::to_string(kP120), "1500");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int read[5] = {};
    ASSERT_EQ(readPara(3, 1, 20, 5, nullptr, reply, read), kOk);
    EXPECT_EQ(checkReply(reply), kOk);
    // The first and last values came from mbpoll and the three between from the library. The
    // negative one also checks the sign across both registers.
    EXPECT_EQ(std::vector<int>(read, read + 5), (std::vector<int>{1500, 2600, 150, 2, -987654}));

    // A value the drive refuses is refused alike to both masters, and stored by neither.
    const struct {
        const char* what;
        int protection; // P2.74
        int value;      // for P1.20
        const char* mbpollSays;
        short code;
    } refusals[] = {
        {"beyond the range", 0, 30000, "Illegal data value", kOutOfRange},
        {"write protection", 1, 2000, "Slave device or server failure", kWriteProtected},
    };
    for (const auto& r : refusals) {
        // Each row sets the protection itself, so the first is refused for its value alone. In the
        // second, 2000 lies between 1500 and 2500, which P1.20 accepted above, so only the
        // protection stands against it.
        ASSERT_EQ(writePara(3, 2, 74, 1, nullptr, nullptr, &r.protection), kOk) << r.what;
        run = mbpoll("-r " + std::to_string(kP120), std::to_string(r.value));
        EXPECT_NE(run.exitCode, 0) << r.what;
        // mbpoll knows only the Modbus exception and prints its standard text, while the library's
        // result names the reason.
        EXPECT_NE(run.output.find(r.mbpollSays), std::string::npos) << r.what << ": " << run.output;
        EXPECT_EQ(writePara(3, 1, 20, 1, nullptr, reply, &r.value), r.code) << r.what;
        EXPECT_EQ(checkReply(reply), r.code) << r.what;
        // Both masters have tried by now, so 1500 shows that neither attempt was stored.
        EXPECT_EQ(Read(3, 1, 20), 1500) << r.what;
    }
}

// A station made to lack one parameter (the simulator's console command)
// refuses exactly that parameter to both masters, with exception 0x02, and
// answers its neighbours and the other stations as before.
TEST_F(StationAccess, AStationThatLacksAParameterRefusesOnlyThatOne) {
    // Two registers for each parameter, as above: from P1.20 at 0x4028, P1.43 is 23 parameters on,
    // and 0x4028 + 46 = 0x4056.
    constexpr int kP143 = 0x4056, kP144 = 0x4058;
    // The station is left to the arguments here, because this test asks stations 1 and 3. The port
    // is closed for each run so that mbpoll can have it.
    const auto mbpoll = [&](const std::string& arguments, const std::string& values = {}) {
        drivecall::ClosePort();
        return linktest::Mbpoll(simulator->PortPath(), "-t 4:int -B " + arguments, values);
    };
    const int before = Read(3, 1, 44);
    // An empty error text means that the command was carried out.
    ASSERT_EQ(sim::RunConsoleCommand(*simulator, "lack 3 1.44 on").error, "");

    linktest::MbpollRun run = mbpoll("-a 3 -r " + std::to_string(kP144));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Illegal data address"), std::string::npos) << run.output;
    run = mbpoll("-a 3 -r " + std::to_string(kP144), "100");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Illegal data address"), std::string::npos) << run.output;
    run = mbpoll("-a 3 -r " + std::to_string(kP143));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    run = mbpoll("-a 1 -r " + std::to_string(kP144));
    EXPECT_EQ(run.exitCode, 0) << "another station has it: " << run.output;

    int value = 0;
    EXPECT_EQ(readParaValue(3, 1, 44, &value, nullptr), kNoSuchParameter);
    const int one = 100;
    EXPECT_EQ(writePara(3, 1, 44, 1, nullptr, nullptr, &one), kNoSuchParameter);
    EXPECT_EQ(Read(3, 1, 43), 3000);
    // Read checks that each of these still answers.
    static_cast<void>(Read(3, 1, 45));
    static_cast<void>(Read(1, 1, 44));

    ASSERT_EQ(sim::RunConsoleCommand(*simulator, "lack 3 1.44 off").error, "");
    // Both masters tried to write while the parameter was lacking. The old value shows that
    // neither write was kept for when it came back.
    EXPECT_EQ(Read(3, 1, 44), before) << "the value stayed, unwritten";
    // Each command has one thing wrong: no on or off, group 5, number 100, a station not on the
    // line, or no dot between group and number.
    for (const char* bad :
         {"lack 3 1.44", "lack 3 5.01 on", "lack 3 1.100 on", "lack 9 1.44 on", "lack 3 144 on"})
        EXPECT_NE(sim::RunConsoleCommand(*simulator, bad).error, "") << bad;
}

TEST_F(StationAccess, WriteProtectionAndEditPermitRefuseWrites) {
    const int on = 1, off = 0, value = 20;
    unsigned short reply = 0; // a caller's 16-bit status word
    // The writes to P1.15 below use the same value each time, so a change in the result comes from
    // the protection or the input and not from the number.
    ASSERT_EQ(writePara(1, 2, 74, 1, nullptr, &reply, &on), kOk);
    EXPECT_EQ(checkReply(&reply), kOk);
    EXPECT_EQ(writePara(1, 1, 15, 1, nullptr, &reply, &value), kWriteProtected);
    EXPECT_EQ(checkReply(&reply), kWriteProtected);
    EXPECT_EQ(writePara(1, 1, 15, 1, nullptr, nullptr, &value), kWriteProtected); // no reply buffer
    ASSERT_EQ(writePara(1, 2, 74, 1, nullptr, &reply, &off), kOk); // P2.74 itself stays writable
    EXPECT_EQ(writePara(1, 1, 15, 1, nullptr, &reply, &value), kOk);

    // Input 1 assigned "edit permit" (55) and off.
    const int editPermit = 55;
    ASSERT_EQ(writePara(1, 3, 1, 1, nullptr, nullptr, &editPermit), kOk);
    ASSERT_TRUE(simulator->SetInputs(1, 0));
    EXPECT_EQ(writePara(1, 1, 15, 1, nullptr, &reply, &value), kEditPermitOff);
    EXPECT_EQ(checkReply(&reply), kEditPermitOff);
    // Only the input has changed since the refusal, so the same write passing now shows that the
    // permit is read from the input's present state.
    ASSERT_TRUE(simulator->SetInputs(1, 1));
    EXPECT_EQ(writePara(1, 1, 15, 1, nullptr, &reply, &value), kOk);
}

TEST_F(StationAccess, BroadcastWritesReachEveryDrive) {
    const int value = 33;
    unsigned char reply[2] = {0xFF, 0xFF};
    // No drive answers a broadcast, so kOk says only that the request was sent, and the library
    // fills the status word itself. Whether the drives took the value is seen from the reads
    // below.
    EXPECT_EQ(writePara(256, 1, 15, 1, nullptr, reply, &value), kOk);
    EXPECT_EQ(checkReply(reply), kOk);
    // The write returns once sent; the drives carry it out before the next request.
    for (int station : {1, 2, 3})
        EXPECT_EQ(Read(station, 1, 15), 33) << station;

    // Callers that pass the station as one byte send 256 as 0.
    const int other = 34;
    EXPECT_EQ(writePara(0, 1, 15, 1, nullptr, reply, &other), kOk);
    EXPECT_EQ(checkReply(reply), kOk);
    for (int station : {1, 2, 3})
        EXPECT_EQ(Read(station, 1, 15), 34) << station;
}

TEST_F(StationAccess, InitialisationNoteIsASuccessCode) {
    // Any accepted value other than the default of 10 would do; without it the read after the
    // initialisation would prove nothing.
    const int value = 25;
    ASSERT_EQ(writePara(1, 1, 15, 1, nullptr, nullptr, &value), kOk);
    unsigned char reply[4] = {};
    // The call's own result is plain success, and the note that the drive was initialised is only
    // in the reply, so a caller has to decode that to learn of it.
    ASSERT_EQ(Onc_Trial_Run(1, 25, 1, reply), kDcOk);
    EXPECT_EQ(checkReply(reply), kInitialised);
    EXPECT_EQ(Read(1, 1, 15), 10); // back to its default

    // With bit 0x80 or 0x40 set in the first byte, the second gives the code, negated: 0x1D is 29
    // and gives -29, 0x2B gives -43. A second byte of zero under 0x80, or a second byte of 7 with
    // neither bit set, gives the general refusal.
    const unsigned char words[][2] = {{0x00, 0x00}, {0x40, 0x1D}, {0x80, 0x4F}, {0x80, 0x48},
                                      {0x80, 0x00}, {0x00, 0x07}, {0xC0, 0x2B}};
    const short codes[] = {kOk, -29, -79, -72, kDriveRefused, kDriveRefused, -43};
    for (std::size_t i = 0; i < std::size(codes); ++i)
        EXPECT_EQ(checkReply(words[i]), codes[i]) << i;
    EXPECT_EQ(checkReply(nullptr), kInvalidRequest);
}

TEST_F(StationAccess, SilentStationAndVanishedPort) {
    ShortTimeout();
    ASSERT_TRUE(simulator->SetOffline(1, true));
    // The -5 here and the 0xEE and -1 below are marks: a call without an answer must leave its
    // caller's value alone.
    int value = -5;
    unsigned char reply[2] = {};
    // Silence costs the time-out once: no repetition.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::uint64_t heard = simulator->RequestsFor(1);
    EXPECT_EQ(readParaValue(1, 3, 99, &value, reply), kNoReply);
    // Nine tenths of 150 ms is 135 ms, which leaves some room for coarse timers. There is no upper
    // bound, since a busy machine may take longer; the request count shows that the silence was
    // not asked again.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kShortTimeoutMs * 9 / 10));
    EXPECT_EQ(simulator->RequestsFor(1) - heard, 1u) << "the silence was asked again";
    EXPECT_EQ(value, -5);
    EXPECT_EQ(checkReply(reply), kNoReply);
    EXPECT_EQ(writePara(1, 1, 15, 1, nullptr, nullptr, &value), kNoReply);
    u8 state = 0xEE;
    EXPECT_EQ(checkStation(1, &state), kNoReply);
    EXPECT_EQ(state, 0xEE);
    int kind = -1;
    EXPECT_EQ(getDriveKind(1, &kind), kNoReply);
    EXPECT_EQ(readParaValue(9, 3, 99, &value, nullptr), kNoReply);
    ASSERT_TRUE(simulator->SetOffline(1, false));
    EXPECT_EQ(readParaValue(1, 3, 99, &value, nullptr), kOk);

    // Unlike silence, a corrupted reply is asked for once more, so a single bad reply would be
    // made good. Four are enough to spoil both tries.
    simulator->CorruptReplies(4); // also the one repetition
    EXPECT_EQ(readParaValue(1, 3, 99, &value, nullptr), kCorruptedReply);

    // With the port gone the result is no longer kNoReply: a caller can tell a lost port from a
    // silent drive.
    simulator->Stop();
    EXPECT_EQ(readParaValue(1, 3, 99, &value, nullptr), kPortUnavailable);
}

TEST_F(StationAccess, RepliesThatDoNotAnswerTheRequestHaveTheirCodes) {
    // In SilentStationAndVanishedPort the station was silent from the test's first request and was
    // asked only once.
    ASSERT_EQ(Read(1, 3, 99), 49); // the drive has answered: a lost reply is asked again
    // The number of faults tells which replies are asked for again. One short reply is final, as a
    // second try would have succeeded; a wrong frame must come twice to be reported; one lost
    // reply is made good and ends in kOk. Each call must use up its row's faults, or the rest
    // would spoil the next row.
    const struct {
        const char* what;
        std::function<void(sim::DriveSimulator&)> fault;
        std::function<short()> call;
        short result;
    } cases[] = {
        {"short station check", [](sim::DriveSimulator& s) { s.ShortenReplies(1); },
         [] {
             u8 state = 0xEE;
             const short code = checkStation(1, &state);
             // If the short reply changed the state, kOk is returned on purpose: it differs from
             // the expected kShortReply and fails the row.
             return state == 0xEE ? code : static_cast<short>(kOk);
         },
         kShortReply},
        {"short identity", [](sim::DriveSimulator& s) { s.ShortenReplies(1); },
         [] {
             int kind = -1;
             return getDriveKind(1, &kind);
         },
         kShortReply},
        {"station check out of step twice", [](sim::DriveSimulator& s) { s.OutOfStepReplies(2); },
         [] {
             u8 state = 0;
             return checkStation(1, &state);
         },
         kCorruptedReply},
        {"write echo of another register twice", [](sim::DriveSimulator& s) { s.WrongEchoes(2); },
         [] {
             int value = 1234;
             return writePara(1, 1, 20, 1, nullptr, nullptr, &value);
         },
         kCorruptedReply},
        {"one lost reply", [](sim::DriveSimulator& s) { s.DropReplies(1); },
         [] {
             int value = 0;
             return readParaValue(1, 3, 99, &value, nullptr);
         },
         kOk},
    };
    for (const auto& c : cases) {
        c.fault(*simulator);
        EXPECT_EQ(c.call(), c.result) << c.what;
    }
    EXPECT_NE(ErrorText(kShortReply, false).find("shorter"), std::string::npos);
}

TEST_F(StationAccess, StationCheckKindTypeAndName) {
    u8 state = 0xEE;
    ASSERT_EQ(checkStation(1, &state), kOk);
    // Bit 0 of the state is the alarm: clear at first, set once the simulator raises one. Only
    // this bit is compared, so the others may vary.
    EXPECT_EQ(state & 0x01, 0);
    ASSERT_TRUE(simulator->RaiseAlarm(1, 16));
    ASSERT_EQ(checkStation(1, &state), kOk);
    EXPECT_EQ(state & 0x01, 1);
    EXPECT_EQ(getSysCondition(1, 0), state);
    EXPECT_EQ(checkStation(1, nullptr), kInvalidRequest);
    EXPECT_EQ(checkStation(256, &state), kInvalidRequest);

    // The second argument of getSysCondition selects the answer: 0 the state byte, 1 the kind, 2
    // the type. The QS700 and QE600 give kind 1 and type 0, the QA100 kind 0 and type 1. Any other
    // selector, such as 7 below, is refused.
    const struct { int station, kind, type; } drives[] = {{1, 1, 0}, {2, 1, 0}, {3, 0, 1}};
    for (const auto& d : drives) {
        int kind = -1;
        EXPECT_EQ(getDriveKind(d.station, &kind), kOk);
        EXPECT_EQ(kind, d.kind) << d.station;
        EXPECT_EQ(getSysCondition(d.station, 1), d.kind);
        EXPECT_EQ(getSysCondition(d.station, 2), d.type);
        CConnectedSetData table;
        EXPECT_EQ(table.getInvInf(d.station), d.type);
    }
    EXPECT_EQ(getSysCondition(1, 7), kInvalidRequest);
    char name[kDriveNameBytes];
    // With no zero byte beforehand, the terminator that strlen finds has to come from
    // getDriveName.
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(getDriveName(2, name), kOk);
    EXPECT_LT(std::strlen(name), sizeof name);
    EXPECT_NE(std::string(name).find("QE600"), std::string::npos) << name;
    EXPECT_EQ(getDriveName(2, nullptr), kInvalidRequest);
}

// The full time-out: the answering drives must not be missed on a busy
// machine, so the two silent ones cost it once each.
TEST_F(StationAccess, ReadStateFromAmpMarksEachDrive) {
    CConnectedSetData table;
    ASSERT_EQ(table.readData(), kOk);
    // Entry 1 is not set here: it is already in the list that readData gives for the new folder,
    // and is expected to reach station 1.
    const struct { int entry, station; } entries[] = {{2, 2}, {3, 3}, {4, 9}, {5, 256}};
    for (const auto& e : entries) {
        stConnectedSet r{};
        r.inUse = 1;
        r.station = e.station;
        ASSERT_EQ(table.setConntectionInf(e.entry, &r, 0), kOk);
    }
    ASSERT_TRUE(simulator->SetOffline(3, true));
    ASSERT_EQ(table.readStateFromAmp(), kOk);
    // Station 3 is switched off and station 9 was never on the line; both count as silent. Entry 5
    // is the broadcast station, which no drive answers for, so it is not checked. The type is -1
    // wherever no drive answered.
    const int expected[] = {kStateReady, kStateReady, kStateSilent, kStateSilent, kStateNotChecked};
    short types[32];
    ASSERT_EQ(table.getInvType(types), kOk);
    const short expectedTypes[] = {0, 0, -1, -1, -1};
    // Entries count from 1, the arrays from 0.
    for (int entry = 1; entry <= 5; ++entry) {
        stConnectedSet r{};
        ASSERT_EQ(table.getInformation(entry, &r), kOk);
        EXPECT_EQ(r.state, expected[entry - 1]) << entry;
        EXPECT_EQ(types[entry - 1], expectedTypes[entry - 1]) << entry;
    }
    // Another window that reads the list later sees the same states, and a
    // save by the first does not reset them.
    ASSERT_EQ(table.writeData(), kOk);
    CConnectedSetData other;
    ASSERT_EQ(other.readData(), kOk);
    stConnectedSet r{};
    ASSERT_EQ(other.getInformation(2, &r), kOk);
    EXPECT_EQ(r.state, kStateReady);
    ASSERT_EQ(table.writeData(), kOk);
    // The second table has not read the list again, so this also shows that the first one's save
    // left the states it sees alone.
    ASSERT_EQ(other.getInformation(4, &r), kOk);
    EXPECT_EQ(r.state, kStateSilent);

    // The drive comes back: the next check says so.
    ASSERT_TRUE(simulator->SetOffline(3, false));
    // One table makes the check and the other is asked, without a new readData: the states are
    // common to both.
    ASSERT_EQ(other.readStateFromAmp(), kOk);
    ASSERT_EQ(table.getInformation(3, &r), kOk);
    EXPECT_EQ(r.state, kStateReady);

    // Without a port every drive is silent.
    simulator->Stop();
    // The result names the port, but the entries are updated all the same: entry 1, ready until
    // now, must turn silent and not keep its old state.
    EXPECT_EQ(table.readStateFromAmp(), kPortUnavailable);
    ASSERT_EQ(table.getInformation(1, &r), kOk);
    EXPECT_EQ(r.state, kStateSilent);
}

TEST_F(StationAccess, BusyWhileWorkIsUnderWay) {
    CConnectedSetData table;
    EXPECT_EQ(table.IsProcessing(2), 0);
    // The mark lasts until the matching EndStationWork and concerns this station alone. No frame
    // is sent here: IsProcessing reports the mark, not traffic on the line.
    drivecall::BeginStationWork(2);
    EXPECT_NE(table.IsProcessing(2), 0);
    EXPECT_EQ(table.IsProcessing(1), 0);
    drivecall::EndStationWork(2);
    EXPECT_EQ(table.IsProcessing(2), 0);
}
