// The drive script protocol on the wire: the bytes every typed request sends,
// the two reads taken without checkReply, names refused before anything is
// sent, the checks, the password and the variable operations.
#include "ScriptDriveChecks.h"
#include "ScriptDriveFixture.h"
#include "ScriptResults.h"
#include "ScriptStation.h"
#include "ScriptVarOps.h"

#include "CommandCodes.h"
#include "Crc16.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

namespace {

using namespace scriptdrive;
using scripttest::Bytes;
using scripttest::HeardRequest;
using scripttest::PromptAnswer;
using scripttest::ScriptDriveLine;

// Passes the length along with the pointer, so the text needs no terminator and an empty text is a
// valid input. The cast is needed because the checksum takes unsigned bytes.
std::uint16_t Crc(const std::string& text) {
    return drivecall::Crc16Modbus(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// An empty text leaves the start value 0xFFFF, since no byte is folded in. 0x4B37 for the digits 1
// to 9 is the well-known check value of CRC-16/MODBUS.
TEST(Crc16Modbus, KnownValues) {
    EXPECT_EQ(Crc(""), 0xFFFF);
    EXPECT_EQ(Crc("abc"), 0x5749);
    EXPECT_EQ(Crc("123456789"), 0x4B37);
}

// Compares the library's checksum with a slow bit loop over 47 lengths, from 1 to 599 in steps of
// 13, so that odd and even lengths both occur. The expected values never come from the code under
// test.
TEST(Crc16Modbus, AgreesWithTheBitwiseDefinition) {
    // The published definition, one bit at a time, as the oracle of the tables.
    const auto bitwise = [](const Bytes& data) {
        std::uint16_t crc = 0xFFFF;
        for (const std::uint8_t byte : data) {
            // The byte enters at the low end and bits leave there too, which is why the loop
            // shifts right and uses 0xA001, the bit-reversed form of the polynomial 0x8005.
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
        }
        return crc;
    };
    // The fixed seed gives the same bytes on every run, so a failure at a printed length can be
    // repeated.
    std::mt19937 random(11);
    for (std::size_t length = 1; length < 600; length += 13) {
        Bytes data(length);
        for (auto& byte : data)
            byte = static_cast<std::uint8_t>(random());
        EXPECT_EQ(drivecall::Crc16Modbus(data.data(), data.size()), bitwise(data)) << length;
    }
}

// One row of the layout table: a call, and what the drive must hear from it. The data field holds
// what follows the access code, sub-code and reply length, which are compared on their own.
struct RequestCase {
    const char* what;
    std::function<short(u8)> send;
    // 0x50 in the rows that read and 0x51 in the rows that write or command.
    int access;
    int sub;
    // The reply length the request asks for. Commands and writes expect 2; reads expect their
    // payload on top of that, so the four 32-bit M words give 2 + 16 = 18 and one D register gives
    // 2 + 4 = 6.
    int replyLength;
    Bytes data;
};

// The bytes climb from 0xA0 by one each, so a lost, swapped or shifted byte in a sent frame shows
// up in the comparison.
Bytes FrameBytes() {
    Bytes frame(kScriptFrameBytes);
    for (int i = 0; i < kScriptFrameBytes; ++i)
        frame[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0xA0 + i);
    return frame;
}

// Pins each request byte for byte. One station stays open for the whole table, and each row is
// sent by itself and looked up in what the simulated drive heard.
TEST_F(ScriptDriveLine, EveryRequestSendsItsLayout) {
    u8 frame[kScriptFrameBytes];
    const Bytes frameBytes = FrameBytes();
    std::copy(frameBytes.begin(), frameBytes.end(), frame);
    // The frame's address travels high byte first, 0x1234 as 12 34, ahead of the frame bytes.
    // Register and variable values go the other way round, low byte first.
    Bytes frameRequest = {0x12, 0x34};
    frameRequest.insert(frameRequest.end(), frameBytes.begin(), frameBytes.end());
    // No byte repeats within a word, so any wrong order is visible: 0x11223344 must leave as 44 33
    // 22 11.
    const std::uint32_t words[2] = {0x11223344, 0xAABBCCDD};
    // The negative value checks the sign bytes: -2 goes out as FE FF FF FF.
    const std::int32_t registers[2] = {-2, 0x01020304};

    // Sub-codes stand here as plain numbers, not as the constants the calls use, so a changed
    // constant fails its row. The end of a flash pass shares sub-code 25 with a flash block and
    // puts FF FF where the address would be. Removing a password is setting one of eight zero
    // bytes, and "ab" is padded with zeros to the same eight. The lambdas that capture by
    // reference use the local arrays above, so the table must not outlive this function.
    const RequestCase cases[] = {
        {"start", [](u8 s) { return SendScriptCommand(s, kSubStart); }, 0x51, 1, 2, {}},
        {"run 2", [](u8 s) { return SendScriptCommand(s, kSubRun2); }, 0x51, 2, 2, {}},
        {"run 3", [](u8 s) { return SendScriptCommand(s, kSubRun3); }, 0x51, 3, 2, {}},
        {"stop", [](u8 s) { return SendScriptCommand(s, kSubStop); }, 0x51, 4, 2, {}},
        {"status",
         [](u8 s) {
             SScriptStatus v;
             return ReadScriptStatus(s, v);
         },
         0x50,
         5,
         8,
         {}},
        {"error record",
         [](u8 s) {
             SScriptErrorRecord v;
             return ReadScriptErrorRecord(s, v);
         },
         0x50,
         6,
         210,
         {}},
        {"printed",
         [](u8 s) {
             SScriptPrintRecord v;
             return ReadScriptPrintRecord(s, v);
         },
         0x50,
         7,
         106,
         {}},
        {"frame", [&](u8 s) { return WriteScriptFrame(s, 0x1234, frame); }, 0x51, 21, 2, frameRequest},
        {"upload frame",
         [](u8 s) {
             u8 d[kScriptFrameBytes];
             return ReadScriptFrame(s, 0x0120, d);
         },
         0x50,
         22,
         34,
         {0x01, 0x20}},
        {"end",
         [](u8 s) { return EndScriptDownload(s, 0x0140, 0xABCD, 0x03); },
         0x51,
         23,
         2,
         {0x01, 0x40, 0xAB, 0xCD, 0x03}},
        {"transfer status",
         [](u8 s) {
             SScriptTransferStatus v;
             return ReadScriptTransferStatus(s, v);
         },
         0x50,
         24,
         8,
         {}},
        {"flash block",
         [](u8 s) { return FlashScriptBlock(s, 0x3000); },
         0x51,
         25,
         2,
         {0x30, 0x00, 0x10, 0x00}},
        {"end of pass", [](u8 s) { return EndScriptFlashPass(s); }, 0x51, 25, 2, {0xFF, 0xFF, 0x10, 0x00}},
        {"set password",
         [](u8 s) { return SetScriptPassword(s, "ab"); },
         0x51,
         26,
         2,
         {'a', 'b', 0, 0, 0, 0, 0, 0}},
        {"present password",
         [](u8 s) { return PresentScriptPassword(s, "ab"); },
         0x51,
         27,
         2,
         {'a', 'b', 0, 0, 0, 0, 0, 0}},
        {"remove password", [](u8 s) { return SetScriptPassword(s, ""); }, 0x51, 26, 2, Bytes(8, 0)},
        {"clear", [](u8 s) { return ClearScriptVars(s, 23); }, 0x51, 29, 2, {23}},
        {"scan cycle",
         [](u8 s) {
             std::int32_t v;
             return ReadScriptScanCycle(s, v);
         },
         0x50,
         32,
         6,
         {}},
        {"read M",
         [](u8 s) {
             std::array<std::uint32_t, 4> v;
             return ReadScriptMBits(s, v);
         },
         0x50,
         48,
         18,
         {}},
        {"write M words",
         [&](u8 s) { return WriteScriptMWords(s, 1, 2, words); },
         0x51,
         49,
         2,
         {1, 2, 0x44, 0x33, 0x22, 0x11, 0xDD, 0xCC, 0xBB, 0xAA}},
        {"read D",
         [](u8 s) {
             // A single register is asked for as a range of one, hence the bytes 7, 1: register
             // number, then count.
             std::int32_t v;
             return ReadScriptDRegister(s, 7, v);
         },
         0x50,
         50,
         6,
         {7, 1}},
        {"write D",
         [&](u8 s) { return WriteScriptDRegisters(s, 5, 2, registers); },
         0x51,
         51,
         2,
         {5, 2, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01}},
        {"write M bit", [](u8 s) { return WriteScriptMBit(s, 100, true); }, 0x51, 52, 2, {100, 1}},
        {"read global",
         [](u8 s) {
             // The name is preceded by its length and by the float flag: "Speed" gives 5, 1 and
             // five letters. A write puts the four value bytes in front of that same layout.
             std::int32_t v;
             return ReadScriptGlobal(s, "Speed", true, v);
         },
         0x50,
         53,
         6,
         {5, 1, 'S', 'p', 'e', 'e', 'd'}},
        {"write global",
         [](u8 s) { return WriteScriptGlobal(s, "Ab_1", false, 0x01020304); },
         0x51,
         54,
         2,
         {0x04, 0x03, 0x02, 0x01, 4, 0, 'A', 'b', '_', '1'}},
        {"write float global",
         [](u8 s) { return WriteScriptGlobal(s, "F", true, std::bit_cast<std::int32_t>(1.5f)); },
         0x51,
         54,
         2,
         {0x00, 0x00, 0xC0, 0x3F, 1, 1, 'F'}},
    };
    const CScriptStation open(1);
    ASSERT_TRUE(open.IsOpen());
    for (const RequestCase& c : cases) {
        // Taken anew for each row, so that only this row's request is in the list below.
        const std::uint64_t mark = Mark();
        (void)c.send(1); // the drive's answer does not matter here, only what went out
        const std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
        // An assertion rather than an expectation, because the lines below index the first entry.
        // It also catches a call that sends twice.
        ASSERT_EQ(heard.size(), 1u) << c.what;
        EXPECT_EQ(heard[0].station, 1) << c.what;
        EXPECT_EQ(heard[0].access, c.access) << c.what;
        EXPECT_EQ(heard[0].sub, c.sub) << c.what;
        EXPECT_EQ(heard[0].replyLength, c.replyLength) << c.what;
        EXPECT_EQ(heard[0].data, c.data) << c.what;
    }
}

// Writes and reads back through the simulated drive, so both directions have to agree on byte
// order, on bit numbering and on float bits.
TEST_F(ScriptDriveLine, ValuesCrossLowByteFirstAndComeBack) {
    const CScriptStation open(1);
    // The second value is lopsided on purpose: with its bytes reversed it would read 0x0100007F.
    // It lands in register 11, one after the start register 10.
    const std::int32_t values[2] = {-123456, 0x7F000001};
    ASSERT_EQ(WriteScriptDRegisters(1, 10, 2, values), 0);
    std::int32_t read = 0;
    ASSERT_EQ(ReadScriptDRegister(1, 11, read), 0);
    EXPECT_EQ(read, 0x7F000001);
    ASSERT_EQ(WriteScriptMBit(1, 33, true), 0);
    std::array<std::uint32_t, 4> words{};
    ASSERT_EQ(ReadScriptMBits(1, words), 0);
    // Bit 33 lies in word 33 / 32 = 1 at position 33 % 32 = 1, hence the value 2.
    EXPECT_EQ(words[1], 0x2u);
    ASSERT_EQ(WriteScriptGlobal(1, "gain", true, std::bit_cast<std::int32_t>(2.25f)), 0);
    ASSERT_EQ(ReadScriptGlobal(1, "gain", true, read), 0);
    // Exact comparison is right here, as 2.25 has an exact float form and only its bits are moved.
    EXPECT_EQ(std::bit_cast<float>(read), 2.25f);
}

// Sets the two unchecked reads against the checked ones under the same refusal. A result of 0 from
// the M or D read therefore does not prove that the drive accepted it.
TEST_F(ScriptDriveLine, MAndDReadsTakeDataWithoutCheckReplyOthersDoNot) {
    const CScriptStation open(1);
    // Register 4 is made non-zero first, so the 0 read later can only come from the refused reply.
    const std::int32_t seven = 7;
    ASSERT_EQ(WriteScriptDRegisters(1, 4, 1, &seven), 0);
    // Every read of the script area now comes back refused, its data zeroed.
    ASSERT_TRUE(simulator->RefuseServoArea(1, kScriptArea, 0x802E, kScriptRead));

    // Non-zero start values show that the zeros of the refused reply really are copied over the
    // caller's words.
    std::array<std::uint32_t, 4> words = {1, 2, 3, 4};
    EXPECT_EQ(ReadScriptMBits(1, words), 0);
    EXPECT_EQ(words, (std::array<std::uint32_t, 4>{}));
    std::int32_t value = 99;
    EXPECT_EQ(ReadScriptDRegister(1, 4, value), 0);
    EXPECT_EQ(value, 0);

    SScriptStatus status;
    status.runState = 7;
    status.stateCode = 8;
    // The checked reads turn the refusal 0x802E into -46, and 0x2E is 46.
    EXPECT_EQ(ReadScriptStatus(1, status), -46);
    EXPECT_EQ(status.runState, 7); // a failed read leaves its fields as they were
    EXPECT_EQ(status.stateCode, 8);
    SScriptTransferStatus transfer;
    transfer.storedLength = 1234;
    EXPECT_EQ(ReadScriptTransferStatus(1, transfer), -46);
    EXPECT_EQ(transfer.storedLength, 1234);
    value = 5;
    EXPECT_EQ(ReadScriptGlobal(1, "x", false, value), -46);
    EXPECT_EQ(value, 5);
}

// Covers both edges of the length rule: 0 and 31 are refused without traffic, 30 is accepted and
// must survive a round trip.
TEST_F(ScriptDriveLine, NamesOutsideOneToThirtyAreRefusedBeforeSending) {
    const CScriptStation open(1);
    const std::string thirty(30, 'n'), thirtyOne(31, 'n');
    std::int32_t value = 0;
    const std::uint64_t mark = Mark();
    EXPECT_EQ(ReadScriptGlobal(1, thirtyOne, false, value), kScriptBadNameLength);
    EXPECT_EQ(ReadScriptGlobal(1, "", false, value), kScriptBadNameLength);
    EXPECT_EQ(WriteScriptGlobal(1, thirtyOne, false, 1), kScriptBadNameLength);
    EXPECT_EQ(WriteScriptGlobal(1, "", false, 1), kScriptBadNameLength);
    // Counts requests of any sort, not just script ones, so the refusal has to come before the
    // first byte.
    EXPECT_EQ(RequestsSince(mark), 0u);
    // The variable operation refuses it before it even asks the drive's kind.
    EXPECT_EQ(WriteGlobalVar(1, thirtyOne, 0, 1, {}), kScriptBadNameLength);
    EXPECT_EQ(RequestsSince(mark), 0u);

    EXPECT_EQ(WriteScriptGlobal(1, thirty, false, 42), 0);
    EXPECT_EQ(ReadScriptGlobal(1, thirty, false, value), 0);
    EXPECT_EQ(value, 42);
    const std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
    ASSERT_EQ(heard.size(), 2u);
    // The mark is still the one from the top, and the refused calls added nothing, so these are
    // the write and then the read. The write carries 4 value bytes, a length, a flag and 30
    // letters, 36 in all; the read lacks the value and has 32.
    EXPECT_EQ(heard[0].data.size(), 36u);
    EXPECT_EQ(heard[1].data.size(), 32u);
}

TEST_F(ScriptDriveLine, BroadcastReachesNoScriptCommand) {
    // Station 256 arrives as its low byte 0: the kind cannot be read from it,
    // so nothing is ever sent to every drive as a script command.
    const std::uint64_t mark = Mark();
    // A value that is no drive kind, to show that the failed read leaves the caller's variable
    // alone.
    int kind = -5;
    EXPECT_EQ(ReadScriptDriveKind(0, kind), kScriptKindUnreadable);
    EXPECT_EQ(kind, -5);
    // The operation asks for the drive's kind before anything else, so an unreadable kind ends it
    // and becomes its result.
    EXPECT_EQ(WriteVar(0, true, 1, 5, {}), kScriptKindUnreadable);
    EXPECT_EQ(ScriptRequestsSince(mark).size(), 0u);
}

TEST_F(ScriptDriveLine, StationThatDoesNotOpenIsCodeFourteenAndSendsNothing) {
    SCommSetting setting;
    setting.port = "/dev/quillmark-no-such-port";
    // Accepting the setting does not open the port, so a port that does not exist passes here and
    // fails only when the station is constructed.
    ASSERT_EQ(setCommSetting(&setting), 0);
    const CScriptStation open(1);
    EXPECT_FALSE(open.IsOpen());
    EXPECT_EQ(open.OpenResult(), kScriptStationNotOpen);
}

// Reads kind and model from stations with different settings, then repeats the reads under refusal
// and silence. Failures must leave the output variable unchanged.
TEST_F(ScriptDriveLine, DriveKindAndModelCode) {
    int kind = -1;
    ASSERT_EQ(ReadScriptDriveKind(1, kind), 0);
    EXPECT_EQ(kind, 1);
    ASSERT_EQ(ReadScriptDriveKind(3, kind), 0);
    EXPECT_EQ(kind, 0);
    int model = -1;
    ASSERT_EQ(ReadScriptModelCode(1, model), 0);
    EXPECT_EQ(model, 49);
    ASSERT_EQ(ReadScriptModelCode(2, model), 0);
    EXPECT_EQ(model, 4970);
    // A refused read is a failure with no model code.
    ASSERT_TRUE(simulator->LackParam(2, 3, 99, true));
    // Reset because the variable still holds 4970, which would hide whether the failing read wrote
    // to it.
    model = -1;
    EXPECT_NE(ReadScriptModelCode(2, model), 0);
    EXPECT_EQ(model, -1);
    // Keeps the wait for an offline station short.
    ShortTimeout();
    simulator->SetOffline(1, true);
    EXPECT_EQ(ReadScriptDriveKind(1, kind), kScriptKindUnreadable);
    EXPECT_NE(ReadScriptModelCode(1, model), 0);
    EXPECT_EQ(model, -1);
}

TEST_F(ScriptDriveLine, ScriptModeIsReadAndSwitchedOnInItsParameter) {
    const CScriptStation open(1);
    // Expectations do not stop the lambda, which matters because fatal assertions cannot be used
    // in a function that returns a value. A failed read would be reported and then return false.
    const auto modeOn = [] {
        bool on = false;
        EXPECT_EQ(ReadScriptMode(1, on), 0);
        return on;
    };
    EXPECT_TRUE(modeOn());
    // Bit 0 is clear and another bit is set: the mode reads as off, and the switch-on has to keep
    // the other bit, 0x10 becoming 0x11.
    ASSERT_TRUE(simulator->ForceParam(1, 4, 29, 0x10));
    EXPECT_FALSE(modeOn());
    // Model code 49 keeps it in P4-29; the other bits stay.
    ASSERT_EQ(SwitchScriptModeOn(1), 0);
    int value = 0;
    // Reads the whole parameter, since the mode read gives just on or off and would not show a
    // lost neighbouring bit.
    ASSERT_EQ(readPara(1, 4, 29, 1, nullptr, nullptr, &value), 0);
    EXPECT_EQ(value, 0x11);
    EXPECT_TRUE(modeOn());
}

// A mode read the drive refused is a failure, not "off": its code comes
// back, and a variable operation ends with it rather than with "mode off".
TEST_F(ScriptDriveLine, AFailedModeReadIsAFailureNotOff) {
    const std::uint16_t kRefused = 0x8001;
    ASSERT_TRUE(simulator->RefuseCommand(1, drivecall::kCommandSequenceMode, kRefused));
    {
        // The inner scope destroys this station before the variable operation below runs, which is
        // called with none held by the test.
        const CScriptStation open(1);
        // Starts as true, so an "off" wrongly stored by the failed read would be seen.
        bool on = true;
        EXPECT_NE(ReadScriptMode(1, on), 0);
        EXPECT_TRUE(on) << "a failed read leaves the answer alone";
    }
    // The empty gate makes the operation ask the drive for its mode, and that is the read being
    // refused.
    const short result = WriteVar(1, true, 3, 77, {});
    EXPECT_NE(result, 0);
    EXPECT_NE(result, kScriptModeOff);
    // Code 0 lifts the refusal. The same write then succeeds, which shows that nothing but the
    // mode read stood in its way.
    ASSERT_TRUE(simulator->RefuseCommand(1, drivecall::kCommandSequenceMode, 0));
    EXPECT_EQ(WriteVar(1, true, 3, 77, {}), 0);
}

TEST_F(ScriptDriveLine, PasswordIsSentOnlyWhenEnteredAndFitting) {
    const CScriptStation open(1);
    // This call takes raw code page bytes, whereas the entry path below starts from a QString and
    // must convert it to the same bytes.
    ASSERT_EQ(SetScriptPassword(1, "\xC3\xDC\xC2\xEB"), 0); // "密码" in code page 936
    struct Case {
        std::optional<QString> entered;
        short result;
        // Needed because one result code covers two cases: a password refused before sending, and
        // one the drive itself turned down. Only the traffic tells them apart.
        bool sent;
    };
    // No value means the prompt was cancelled, which differs from confirming an empty text. The
    // limit is eight bytes after conversion, so nine digits fail and "tstunb" with six fits, is
    // sent and is rejected by the drive.
    const Case cases[] = {
        {std::nullopt, kScriptPasswordCancelled, false},
        {QString(), kScriptPasswordRefused, false},
        {QStringLiteral("123456789"), kScriptPasswordRefused, false},
        // Five Chinese characters are ten bytes: too long, though five characters.
        {QStringLiteral(u"密码密码密"), kScriptPasswordRefused, false},
        {QStringLiteral("tstunb"), kScriptPasswordRefused, true},
        {QStringLiteral(u"密码"), kScriptOk, true},
    };
    for (const Case& c : cases) {
        PromptAnswer answer{c.entered};
        const std::uint64_t mark = Mark();
        EXPECT_EQ(SendScriptPassword(1, answer.Prompt()), c.result)
            << c.entered.value_or("(cancel)").toStdString();
        // One prompt per call: a refused password does not bring the prompt up again.
        EXPECT_EQ(answer.asked, 1);
        const std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
        ASSERT_EQ(heard.size(), c.sent ? 1u : 0u) << c.entered.value_or("(cancel)").toStdString();
        if (c.sent) {
            EXPECT_EQ(heard[0].sub, kSubPresentPassword);
            ASSERT_EQ(heard[0].data.size(), 8u);
        }
    }
    const std::vector<HeardRequest> last = [&] {
        PromptAnswer answer{QStringLiteral(u"密码")};
        const std::uint64_t mark = Mark();
        EXPECT_EQ(SendScriptPassword(1, answer.Prompt()), 0);
        return ScriptRequestsSince(mark);
    }();
    ASSERT_EQ(last.size(), 1u);
    // Two characters become four bytes, and zeros fill the rest of the eight.
    EXPECT_EQ(last[0].data, (Bytes{0xC3, 0xDC, 0xC2, 0xEB, 0, 0, 0, 0}));
}

// The variable operations' own codes and what they leave behind.
TEST_F(ScriptDriveLine, VariableOperationsCheckKindOpenAndMode) {
    // An entry of -1 names no register, so this list asks for none.
    const std::array<int, kScriptDRegisters> none = [] {
        std::array<int, kScriptDRegisters> list;
        list.fill(-1);
        return list;
    }();
    SScriptVarImage image;
    EXPECT_EQ(ReadVarImage(3, true, false, none, image, {}), kScriptNotScriptKind); // kind 0
    const std::uint64_t mark = Mark();
    int gateCalls = 0;
    // A gate given by the caller replaces the question to the drive. It is counted to show that it
    // is asked exactly once and that its "no" stops the write.
    const ScriptModeGate off = [&](std::uint8_t) {
        ++gateCalls;
        return false;
    };
    EXPECT_EQ(WriteVar(1, true, 3, 77, off), kScriptModeOff);
    EXPECT_EQ(gateCalls, 1);
    EXPECT_EQ(ScriptRequestsSince(mark).size(), 0u);
    {
        ShortTimeout();
        simulator->SetOffline(1, true);
        // With the drive silent, the kind read fails first, so the result is the unreadable kind
        // and not a failed mode read.
        EXPECT_EQ(WriteVar(1, true, 3, 77, {}), kScriptKindUnreadable);
        simulator->SetOffline(1, false);
    }
    // A gate of nothing asks the drive's script mode.
    ASSERT_TRUE(simulator->ForceParam(1, 4, 29, 0));
    EXPECT_EQ(WriteVar(1, true, 3, 77, {}), kScriptModeOff);
    ASSERT_TRUE(simulator->ForceParam(1, 4, 29, 1));

    EXPECT_EQ(WriteVar(1, true, 3, -77, {}), 0);
    EXPECT_EQ(WriteVar(1, false, 65, 5, {}), 0); // non-zero sets the bit
    EXPECT_EQ(WriteGlobalVar(1, "pos", 1, std::bit_cast<std::int32_t>(0.5f), {}), 0);
    std::array<int, kScriptDRegisters> list = none;
    list[0] = 3;
    // Slots 1 to 4 stay at -1, so gaps in the list must not end the reading.
    list[5] = 9;
    ASSERT_EQ(ReadVarImage(1, true, true, list, image, {}), 0);
    // Values are stored under the register number, not the list position: slot 0 asks for register
    // 3 and fills entry 3.
    EXPECT_EQ(image.dRegisters[3], -77);
    // Bit 65 is word 2, bit 1, since 65 = 2 * 32 + 1.
    EXPECT_EQ(image.mWords[2], 0x2u);
    // The plain read below needs a station held open by its caller; the operations above were
    // called without one.
    const CScriptStation open(1);
    std::int32_t global = 0;
    ASSERT_EQ(ReadScriptGlobal(1, "pos", true, global), 0);
    EXPECT_EQ(std::bit_cast<float>(global), 0.5f);
}

// An image read is all or nothing: values are applied only when every read has passed, so a caller
// never sees new M words beside old registers.
TEST_F(ScriptDriveLine, FailedImageReadAppliesNothing) {
    ShortTimeout();
    std::array<int, kScriptDRegisters> list;
    list.fill(-1);
    list[0] = 1;
    list[1] = 2;
    {
        const CScriptStation open(1);
        const std::int32_t values[2] = {11, 22};
        ASSERT_EQ(WriteScriptDRegisters(1, 1, 2, values), 0);
        ASSERT_EQ(WriteScriptMBit(1, 0, true), 0);
    }
    SScriptVarImage image;
    // Differs from what the drive holds, word 0 with bit 0 set and registers 11 and 22, so a
    // partly applied read cannot go unnoticed.
    image.mWords = {9, 9, 9, 9};
    image.dRegisters[1] = -1;
    const SScriptVarImage before = image;
    // The M read passes, the first D read meets silence: the first failure is
    // the result and the M words read are not applied either.
    const ScriptModeGate silenceAfterM = [&](std::uint8_t) { return simulator->SilenceAfter(1, 1); };
    // The gate is called after the opening checks and before the data reads, which makes it the
    // place to arm the silence: one more answer, then none.
    EXPECT_EQ(ReadVarImage(1, true, true, list, image, silenceAfterM), kDcNoReply);
    EXPECT_EQ(image.mWords, before.mWords);
    EXPECT_EQ(image.dRegisters, before.dRegisters);
    // Ends the silence, so that the same call on the same image can now succeed.
    simulator->SetOffline(1, false);
    ASSERT_EQ(ReadVarImage(1, true, true, list, image, {}), 0);
    EXPECT_EQ(image.mWords[0], 1u);
    EXPECT_EQ(image.dRegisters[2], 22);
}

} // namespace
