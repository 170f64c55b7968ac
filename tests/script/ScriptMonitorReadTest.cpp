// The monitor's read step on the poll's open station, against the simulator.
#include "ScriptDriveFixture.h"
#include "WaitBound.h"

#include "ScriptMonitorPoll.h"
#include "ScriptProtocol.h"
#include "ScriptStation.h"
#include "ScriptVarRules.h"

#include <bit>
#include <chrono>
#include <thread>

using namespace scriptdrive;
using scripttest::HeardRequest;
using scripttest::ScriptDriveLine;

namespace {

// Stop flag for the reads that must run to their end. It is const and false, so no test can set it
// and cut another test's read short.
const std::atomic<bool> kGoOn{false};

// Looks a value up by its row field and not by index, because the list can be shorter than the
// watch list: an address out of range gets no entry. The pointer leads into the caller's vector,
// so it must not outlive it. Null means the row has no entry.
const SMonitorValue* Row(const std::vector<SMonitorValue>& values, int row) {
    for (const SMonitorValue& value : values)
        if (value.row == row)
            return &value;
    return nullptr;
}

TEST_F(ScriptDriveLine, TheMonitorReadsGlobalsThenMBitsThenEachRegisterOnce) {
    const CScriptStation open(1);
    const std::int32_t d5 = -1;
    // Registers carry raw 32-bit words, so a float is stored by its bits: 2.5f goes out as
    // 0x40200000.
    const std::int32_t d9 = std::bit_cast<std::int32_t>(2.5f);
    ASSERT_EQ(WriteScriptDRegisters(1, 5, 1, &d5), 0);
    ASSERT_EQ(WriteScriptDRegisters(1, 9, 1, &d9), 0);
    ASSERT_EQ(WriteScriptMBit(1, 70, true), 0);
    ASSERT_EQ(WriteScriptGlobal(1, "speed", false, 1234), 0);
    ASSERT_EQ(WriteScriptGlobal(1, "gain", true, std::bit_cast<std::int32_t>(0.5f)), 0);

    // Rows 0 and 1 share register 5, and rows 3 and 4 share the M bits, so the ten rows need just
    // six requests: three globals, one M read and two registers.
    const std::vector<SMonitorWatch> watches = {
        {0, kScriptVarDD, 5, {}},     {1, kScriptVarDH, 5, {}},       {2, kScriptVarDF, 9, {}},
        {3, kScriptVarM, 70, {}},     {4, kScriptVarM, 71, {}},       {5, kScriptVarGD, 0, "speed"},
        {6, kScriptVarGF, 0, "gain"}, {7, kScriptVarGH, 0, "nobody"}, {8, kScriptVarGD, 0, ""},
        {9, kScriptVarDD, 200, {}},
    };
    // Taken after the writes above, so that their requests are not counted with those of the read.
    const std::uint64_t mark = Mark();
    const std::vector<SMonitorValue> values = ReadMonitorValues(1, watches, kGoOn);
    // Globals by name first (the empty name sends nothing), then the M
    // bits once, then registers 5 and 9 once each; address 200 never.
    EXPECT_EQ(SubsSince(mark), (std::vector<int>{53, 53, 53, 48, 50, 50}));
    const std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
    // Has to be fatal, since the checks below index up to heard[5].
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[1].data[1], 1) << "the float flag of GF";
    EXPECT_EQ(heard[4].data[0], 5);
    EXPECT_EQ(heard[5].data[0], 9);

    // Row 4 was never written, so it reads as a good 0. That is different from row 7, whose raw 0
    // comes with a failing result because the drive has no such global.
    const struct {
        int row;
        std::int32_t raw;
        bool good;
    } expected[] = {{0, -1, true},
                    {1, -1, true},
                    {2, d9, true},
                    {3, 1, true},
                    {4, 0, true},
                    {5, 1234, true},
                    {6, std::bit_cast<std::int32_t>(0.5f), true},
                    {7, 0, false},
                    {8, 0, false}};
    for (const auto& e : expected) {
        const SMonitorValue* value = Row(values, e.row);
        ASSERT_NE(value, nullptr) << "row " << e.row;
        EXPECT_EQ(value->result == 0, e.good) << "row " << e.row << " result " << value->result;
        // The raw word has a meaning just when the result is 0, so failed rows are not compared.
        if (e.good) {
            EXPECT_EQ(value->raw, e.raw) << "row " << e.row;
        }
    }
    EXPECT_EQ(Row(values, 8)->result, -1) << "a name of length 0 is refused without a request";
    // Address 200 gets no entry at all, while the refused names in rows 7 and 8 get an entry with
    // a failing result.
    EXPECT_EQ(Row(values, 9), nullptr);
    EXPECT_EQ(ScriptGlobalValueText(kScriptVarGH, Row(values, 7)->raw, Row(values, 7)->result),
              QStringLiteral("error!"));
}

// A name no edit can give (only a damaged file holds one) is never sent to
// the drive: its entry gets the result of a name the drive cannot take and
// shows "error!", and the valid names are still read.
TEST_F(ScriptDriveLine, AGlobalWhoseNameIsInvalidIsNotAskedFor) {
    const CScriptStation open(1);
    ASSERT_EQ(WriteScriptGlobal(1, "speed", false, 7), 0);
    // Each name breaks a rule: the empty one and those of 31 and 50 characters by length, the
    // others by a hyphen, a leading digit, a space, bytes above 0x7F or the control byte 0x7F.
    const QByteArray invalid[] = {
        "", QByteArray(31, 'a'), QByteArray(50, 'b'), "a-b", "1x", "a b", "x\xD6\xD0", "_\x7F"};
    std::vector<SMonitorWatch> watches;
    for (const QByteArray& name : invalid)
        watches.push_back({static_cast<int>(watches.size()), kScriptVarGD, 0, name});
    const int good = static_cast<int>(watches.size());
    // The valid name comes last, at row 8, so it is reached only if the eight refused names before
    // it do not end the reading.
    watches.push_back({good, kScriptVarGD, 0, "speed"});

    const std::uint64_t mark = Mark();
    const std::vector<SMonitorValue> values = ReadMonitorValues(1, watches, kGoOn);
    const std::vector<HeardRequest> heard = ScriptRequestsSince(mark);
    ASSERT_EQ(heard.size(), 1u) << "only the valid name is asked for";
    EXPECT_EQ(heard[0].sub, kSubReadGlobal);
    // A global read request holds the name length in byte 0, the float flag in byte 1 and the name
    // from byte 2 on, so "speed" is the 5 bytes that start at offset 2.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(heard[0].data.data()) + 2, heard[0].data[0]), "speed");
    for (int row = 0; row < good; ++row) {
        const SMonitorValue* value = Row(values, row);
        ASSERT_NE(value, nullptr) << "row " << row;
        EXPECT_EQ(value->result, kScriptBadNameLength) << "row " << row;
        EXPECT_EQ(ScriptGlobalValueText(kScriptVarGD, value->raw, value->result), QStringLiteral("error!"));
    }
    EXPECT_EQ(Row(values, good)->result, 0);
    EXPECT_EQ(Row(values, good)->raw, 7);
}

TEST_F(ScriptDriveLine, ARefusedGlobalIsItsOwnAndTheOthersAreStillRead) {
    const CScriptStation open(1);
    ASSERT_EQ(WriteScriptGlobal(1, "speed", false, 99), 0);
    // Set after the write, and for the read sub-command alone, so the drive does hold "speed" but
    // will not give it.
    ASSERT_TRUE(simulator->RefuseScriptSub(1, kSubReadGlobal, 0x8011));
    const std::int32_t d3 = 33;
    ASSERT_EQ(WriteScriptDRegisters(1, 3, 1, &d3), 0);
    const std::vector<SMonitorValue> values =
        ReadMonitorValues(1, {{0, kScriptVarGD, 0, "speed"}, {1, kScriptVarDD, 3, {}}}, kGoOn);
    // The refusal 0x8011 reaches the row as -0x11, that is -17, so a drive's own code cannot be
    // taken for success.
    EXPECT_EQ(Row(values, 0)->result, -0x11);
    EXPECT_EQ(Row(values, 1)->result, 0);
    EXPECT_EQ(Row(values, 1)->raw, 33);
}

TEST_F(ScriptDriveLine, AFailedRegisterReadStopsTheRegisterReads) {
    ShortTimeout();
    const CScriptStation open(1);
    const std::vector<SMonitorWatch> watches = {
        {0, kScriptVarDD, 1, {}}, {1, kScriptVarDD, 2, {}}, {2, kScriptVarDD, 3, {}}};
    const std::uint64_t mark = Mark();
    simulator->DropReplies(2); // the first register's read and its one repeat
    const std::vector<SMonitorValue> values = ReadMonitorValues(1, watches, kGoOn);
    // Registers 2 and 3 were never asked for, yet their rows must carry a failing result too, or
    // they would show a value nobody read.
    for (const SMonitorValue& value : values)
        EXPECT_NE(value.result, 0) << "row " << value.row;
    // The repeat names register 1 again, so each request after the mark must have 1 in its first
    // data byte, however many there are.
    for (const HeardRequest& request : ScriptRequestsSince(mark))
        EXPECT_EQ(request.data[0], 1) << "register " << int(request.data[0]) << " asked after the failure";
}

// A failed M read keeps the M bits as they were; the registers are still read.
TEST_F(ScriptDriveLine, AFailedMReadLeavesTheRegisterReadsToGoOn) {
    ShortTimeout();
    const CScriptStation open(1);
    const std::int32_t d3 = 33;
    ASSERT_EQ(WriteScriptDRegisters(1, 3, 1, &d3), 0);
    const std::uint64_t mark = Mark();
    simulator->DropReplies(2); // the M read and its one repeat
    const std::vector<SMonitorValue> values =
        ReadMonitorValues(1, {{0, kScriptVarM, 5, {}}, {1, kScriptVarDD, 3, {}}}, kGoOn);
    EXPECT_NE(Row(values, 0)->result, 0);
    EXPECT_EQ(Row(values, 1)->result, 0);
    EXPECT_EQ(Row(values, 1)->raw, 33);
    const std::vector<int> subs = SubsSince(mark);
    ASSERT_FALSE(subs.empty());
    // Checks the last sub-command alone: it must be a register read (50), whatever number of M
    // reads (48) came before it.
    EXPECT_EQ(subs.back(), 50);
}

TEST_F(ScriptDriveLine, TheMonitorStopsBetweenRequestsWhenAsked) {
    const CScriptStation open(1);
    // Already true when the read starts, so the flag has to be looked at before the first request
    // and not just after one.
    const std::atomic<bool> stop{true};
    const std::uint64_t mark = Mark();
    const std::vector<SMonitorValue> values =
        ReadMonitorValues(1, {{0, kScriptVarGD, 0, "a"}, {1, kScriptVarDD, 1, {}}}, stop);
    EXPECT_TRUE(SubsSince(mark).empty());
    for (const SMonitorValue& value : values)
        EXPECT_NE(value.result, 0);
}

// A stop asked for while a register is being read ends the step before the
// next register is asked for.
TEST_F(ScriptDriveLine, TheMonitorStopsBetweenRegisterReads) {
    const CScriptStation open(1);
    // Holds each reply back long enough for the stop to arrive while the first register's read is
    // still out.
    simulator->SetExtraDelay(std::chrono::milliseconds(200));
    std::atomic<bool> stop{false};
    const std::uint64_t mark = Mark();
    // Written by the poll thread and read here after join(), so it needs no lock.
    std::vector<SMonitorValue> values;
    std::thread poll([&] {
        values = ReadMonitorValues(
            1, {{0, kScriptVarDD, 1, {}}, {1, kScriptVarDD, 2, {}}, {2, kScriptVarDD, 3, {}}}, stop);
    });
    // Bounds the wait, so a read that never sends anything fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kHungTest;
    while (SubsSince(mark).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Nothing between the thread's start and join() may leave the test early: destroying a thread
    // that is still joinable ends the whole program.
    stop = true;
    poll.join();
    simulator->SetExtraDelay(std::chrono::milliseconds(0));
    // Exactly one register read: the stop came before the second was asked for, but did not break
    // off the first.
    EXPECT_EQ(SubsSince(mark), std::vector<int>{kSubReadD});
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(Row(values, 0)->result, 0) << "the register asked for before the stop keeps its value";
    EXPECT_NE(Row(values, 1)->result, 0);
    EXPECT_NE(Row(values, 2)->result, 0);
}

} // namespace
