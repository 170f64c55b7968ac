// The simulated drive runs the script it stores: slices per scan cycle,
// printing, errors, run control, globals, variables, the memory budget and
// the drive functions of the shipped script-API lists.
#include "DriveScriptEngine.h"
#include "DriveScriptFixture.h"
#include "ScriptCompiler.h"

#include <QByteArray>

#include <bit>
#include <chrono>
#include <fstream>
#include <memory>
#include <regex>

using namespace simtest;

namespace {

// Each test talks to the simulated drive as a link partner would: it downloads a script, starts it
// with command 1 and moves simulated time on with Advance or RunUntilStopped. The script gets its
// due slices when a request is handled, so an Advance is followed by a request such as RunState
// before results are judged. Results come back as run state pairs, print records, the error
// record, and global or register values. StartText bundles download, start and state check, while
// tests that must write globals first or expect a failing start send those steps themselves.
struct SimScriptEngine : SimDriveScript {
    // Downloads `text` as source and starts it; true when both were taken.
    bool StartText(const std::string& text) {
        return DownloadText(text) == 0 && Command(1) == 0 && RunState() == std::pair{1, 2};
    }
    // The value follows the two status bytes of the reply. The status is not looked at, so use
    // this only for a global known to hold a number.
    std::int32_t GlobalInt(const std::string& name) { return I32(ReadGlobal(name, false), 2); }
};

TEST_F(SimScriptEngine, PrintSendsRecordsOfAtMost99Bytes) {
    ASSERT_TRUE(StartText("print('a', 1, 2.5, nil, true)\n"
                          "local s = '' for i = 1, 150 do s = s .. 'z' end\n"
                          "print(s)\n"
                          "print()\n"));
    EXPECT_EQ(RunUntilStopped(), (std::pair{0, 0})); // the end of the chunk
    // The long line is 150 letters plus a newline, 151 bytes, so it is cut into 99 and 52. Only
    // the last record of a print carries the newline, and an empty print still sends one.
    EXPECT_EQ(PrintRecords(), (std::vector<std::string>{"a\t1\t2.5\tnil\ttrue\n", std::string(99, 'z'),
                                                        std::string(51, 'z') + "\n", "\n"}));
}

TEST_F(SimScriptEngine, ErrorsStopWithLuasMessageAndLine) {
    struct Case {
        const char* text;
        // Code 12 stands for an error while running, 11 for a text that does not compile.
        int stateCode, line;
        const char* message;
    };
    // The SetD case fails after a wait, so it also shows that a script resumed in a later scan
    // cycle still reports the right line.
    const Case cases[] = {
        {"local x = 1\nlocal y\nx = x + y\n", 12, 3,
         "[string \"SrvLua\"]:3: attempt to perform arithmetic on a nil value (local 'y')"},
        {"local function f(t)\n  t.x = 1\nend\nf()\n", 12, 2,
         "[string \"SrvLua\"]:2: attempt to index a nil value (local 't')"},
        {"TIM_Wait(10)\nSetD(200, 1)\n", 12, 2,
         "[string \"SrvLua\"]:2: bad argument #1 to 'SetD' (out of range)"},
        {"os.exit()\n", 12, 1, "[string \"SrvLua\"]:1: attempt to index a nil value (global 'os')"},
        {"x = = 1\n", 11, 1, "[string \"SrvLua\"]:1: unexpected symbol near '='"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DownloadText(c.text), 0) << c.text;
        // The start is accepted even for the text that does not compile; that failure shows only
        // in the run state and the error record.
        ASSERT_EQ(Command(1), 0);
        EXPECT_EQ(RunUntilStopped(), (std::pair{0, c.stateCode})) << c.text;
        EXPECT_EQ(ErrorRecord(), (std::pair<int, std::string>{c.line, c.message})) << c.text;
    }
}

TEST_F(SimScriptEngine, BytecodeFromTheCompilerRunsAndKeepsItsLines) {
    static SScriptImage image;
    SCompileError error;
    const QByteArray text = "local t = {3, 1, 2}\ntable.sort(t)\nprint(table.concat(t, ','), 7 // 2, "
                            "math.max(4, 9))\nlocal n = nil\nprint(#n)\n";
    ASSERT_EQ(CompileLuaScript(text, image, error), 0) << error.text;
    ASSERT_EQ(Download(sim::Bytes(image.bytes, image.bytes + image.length), 0x02), 0);
    EXPECT_EQ(TransferStatus()[3], 0x00); // bytecode: no source held
    ASSERT_EQ(Command(1), 0);
    EXPECT_EQ(RunUntilStopped(), (std::pair{0, 12}));
    EXPECT_EQ(PrintRecords(), (std::vector<std::string>{"1,2,3\t3\t9\n"}));
    EXPECT_EQ(ErrorRecord(),
              (std::pair<int, std::string>{5, "[string \"SrvLua\"]:5: attempt to get length of a nil value "
                                              "(local 'n')"}));
}

TEST_F(SimScriptEngine, TimingFunctionsWaitForTheirScanCycle) {
    ASSERT_EQ(Write(4, 2, {10}), sim::kAccessOk); // scan cycle 10 ms
    ASSERT_TRUE(StartText("print(TIM_GetTick())\nTIM_StartTimer(3)\nTIM_Wait(25)\n"
                          "print(TIM_GetTick(), TIM_ReadTimer(3), TIM_ReadTimer(4))\n"));
    // Steps of 5 ms are finer than the scan cycle, so a wait that ended at 25 ms would print 25
    // instead of 30. Timer 4 was not started and reads 0.
    EXPECT_EQ(RunUntilStopped(1s, 5ms), (std::pair{0, 0}));
    // The wait ends at the first scan cycle at or after 25 ms.
    EXPECT_EQ(PrintRecords(), (std::vector<std::string>{"0\n", "30\t30\t0\n"}));
}

TEST_F(SimScriptEngine, GlobalsWrittenByTheLinkAreReadByTheScriptAndBack) {
    ASSERT_EQ(DownloadText("count = 0\nlabel = 'x'\nwhile true do count = count + gain TIM_Wait(10) end\n"),
              0);
    // The script itself never sets gain; without this write, adding nil to count would stop it
    // with an error.
    ASSERT_EQ(WriteGlobal("gain", false, 5), 0); // stored before the start: the script sees it
    ASSERT_EQ(Command(1), 0);
    Advance(10ms);
    (void)RunState();
    Advance(10ms);
    const std::int32_t count = GlobalInt("count");
    EXPECT_GT(count, 0);
    // Each pass adds 5, so the remainder shows that whole passes ran without fixing how many.
    EXPECT_EQ(count % 5, 0);
    // The float travels as its bit pattern. One more pass then turns the integer count into a
    // float, for example 10 into 10.5.
    ASSERT_EQ(WriteGlobal("gain", true, std::bit_cast<std::uint32_t>(0.5f)), 0);
    Advance(10ms);
    (void)RunState();
    const sim::Bytes asFloat = ReadGlobal("count", true);
    ASSERT_EQ(Status(asFloat), 0);
    // The four bytes are reinterpreted, not converted; a numeric cast would turn the bit pattern
    // into a huge number.
    EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(I32(asFloat, 2))),
              static_cast<float>(count) + 0.5f);
    EXPECT_EQ(Status(ReadGlobal("label", false)), 0x802C); // not a number
    EXPECT_EQ(Status(ReadGlobal("missing", false)), 0x802C);
    ASSERT_EQ(Command(4), 0);
    EXPECT_EQ(RunState(), (std::pair{0, 0}));
    // Stopped: the last values stay readable and writable.
    EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(I32(ReadGlobal("count", true), 2))),
              static_cast<float>(count) + 0.5f);
    EXPECT_EQ(Status(ReadGlobal("label", false)), 0x802C);
}

TEST_F(SimScriptEngine, PauseHoldsTheScriptAndRestartBeginsAtTheTop) {
    ASSERT_TRUE(StartText("n = 0\nwhile true do n = n + 1 TIM_Wait(10) end\n"));
    for (int i = 0; i < 5; ++i) {
        Advance(10ms);
        (void)RunState();
    }
    ASSERT_EQ(Command(3), 0);
    EXPECT_EQ(RunState(), (std::pair{2, 3}));
    const std::int32_t paused = GlobalInt("n");
    EXPECT_GE(paused, 4);
    for (int i = 0; i < 5; ++i) {
        Advance(10ms);
        (void)RunState();
    }
    // 50 ms went by, but a paused script gets no slices.
    EXPECT_EQ(GlobalInt("n"), paused);
    ASSERT_EQ(Command(1), 0); // goes on where it stood
    EXPECT_EQ(RunState(), (std::pair{1, 2}));
    Advance(10ms);
    (void)RunState();
    // Exactly one pass more: the time spent paused is not made up for after the resume.
    EXPECT_EQ(GlobalInt("n"), paused + 1);
    ASSERT_EQ(Command(2), 0); // from the top
    Advance(10ms);
    (void)RunState();
    // Had the script merely gone on, n would be above paused, which is at least 4; a value of 2
    // proves that the first line ran again.
    EXPECT_EQ(GlobalInt("n"), 2); // the scan cycles at the restart and 10 ms on
    ASSERT_EQ(Command(4), 0);
    EXPECT_EQ(RunState(), (std::pair{0, 0}));
}

TEST_F(SimScriptEngine, EndlessLoopLeavesRepliesOnTime) {
    ASSERT_TRUE(StartText("n = 0\nwhile true do n = n + 1 end\n"));
    // Each pass is several instructions: a request runs at most the capped
    // catch-up slices, each cut off by the instruction budget.
    constexpr std::int32_t kMostPassesPerRequest =
        sim::DriveScript::kMaxCatchUpSlices * sim::DriveScriptEngine::kSliceInstructions;
    std::int32_t passes = 0;
    for (int i = 0; i < 50; ++i) {
        // Passes 0, 10, 20, 30 and 40 jump 5 s ahead, far more scan cycles than one request may
        // make up for.
        Advance(i % 10 == 0 ? 5s : 10ms); // a quiet line catches up only a few scan cycles
        EXPECT_EQ(RunState(), (std::pair{1, 2}));
        const std::int32_t counted = GlobalInt("n");
        // The bound applies to the growth since the last reading, since n itself keeps rising over
        // all 50 rounds.
        EXPECT_LE(counted - passes, kMostPassesPerRequest) << i;
        passes = counted;
    }
    // Where the script cannot pause (in a comparator Lua calls from C), it is stopped.
    ASSERT_EQ(Command(4), 0);
    ASSERT_TRUE(StartText("local t = {3, 2, 1}\ntable.sort(t, function(a, b)\n  while true do end\nend)\n"));
    EXPECT_EQ(RunUntilStopped(), (std::pair{0, 12}));
    EXPECT_EQ(ErrorRecord().first, 3);
}

TEST_F(SimScriptEngine, CatchUpIsCappedPerRequest) {
    ASSERT_EQ(Write(4, 2, {1}), sim::kAccessOk); // scan cycle 1 ms
    ASSERT_TRUE(StartText("n = 0\nwhile true do n = n + 1 TIM_Wait(1) end\n"));
    Advance(10s);
    (void)RunState();
    // 10 s at 1 ms makes 10000 scan cycles due, and each slice runs one pass up to its TIM_Wait,
    // so n counts the slices run.
    EXPECT_LE(GlobalInt("n"), sim::DriveScript::kMaxCatchUpSlices);
    EXPECT_GE(GlobalInt("n"), 1);
}

TEST_F(SimScriptEngine, RunawayTableEndsInNotEnoughMemory) {
    // Every new table stays reachable through t, so the garbage collector can free none of them.
    ASSERT_TRUE(StartText("local t = {}\nlocal i = 0\nwhile true do i = i + 1 t[i] = {i, i} end\n"));
    EXPECT_EQ(RunUntilStopped(600s), (std::pair{0, 12}));
    // Lua's memory error is a fixed text without chunk name or line, so only the message is
    // compared.
    EXPECT_EQ(ErrorRecord().second, "not enough memory");
    // The drive goes on: the next script runs.
    ASSERT_TRUE(StartText("print('after')\n"));
    EXPECT_EQ(RunUntilStopped(), (std::pair{0, 0}));
    EXPECT_EQ(PrintRecords(), (std::vector<std::string>{"after\n"}));
}

TEST_F(SimScriptEngine, MBitsAndDRegistersAreSharedWithTheLink) {
    ASSERT_EQ(Command(51, {4, 1, 21, 0, 0, 0}), 0); // D4 := 21
    ASSERT_EQ(Command(52, {9, 1}), 0);              // M9 := 1
    // D4 holds 21, so D5 becomes 42. M9 is copied to M7 before it is cleared.
    ASSERT_TRUE(StartText("SetD(5, GetD(4) * 2)\nSetM(7, GetM(9))\nSetM(9, 0)\n"));
    EXPECT_EQ(RunUntilStopped(), (std::pair{0, 0}));
    EXPECT_EQ(I32(Script(false, 50, {5, 1}, 6), 2), 42);
    // Comparing the whole word, 128, shows that M7 is set and also that the script's clearing of
    // M9 reached the link.
    EXPECT_EQ(I32(Script(false, 48, {}, 18), 2), 1 << 7);
}

TEST_F(SimScriptEngine, DriveFunctionsReachTheDrive) {
    ASSERT_EQ(Write(3, 51, {0}), sim::kAccessOk); // output 1 without a function: the script's
    // Bit 1 is input 2, so the script reads 0 for input 1 and 1 for input 2.
    drive.SetInputs(0x2);
    drive.RaiseAlarm(now, 12);
    ASSERT_TRUE(
        StartText("print(SRV_GetInput(1), SRV_GetInput(2), SRV_GetAlarm(), SRV_ServoOn())\n"
                  "print(SRV_ResetAlarm(), SRV_GetAlarm(), SRV_GetAlarmHistory(1), SRV_ServoOn(), "
                  "SRV_IsServoOn())\n"
                  "SRV_SetOutput(1, 1)\nprint(SRV_GetOutput(1), SRV_ReadPara(4, 2), SRV_ReadPara(4, 98))\n"
                  "print(SRV_WritePara(1, 5, 2), SRV_ReadPara(1, 5), SRV_WritePara(1, 5, 99))\n"
                  "print(AXIS_MoveAbs(1000, 100), AXIS_IsMoving(), AXIS_GetPosition())\n"));
    EXPECT_EQ(RunUntilStopped(), (std::pair{0, 0}));
    // Lua evaluates arguments from left to right, so in the second print the alarm is already
    // reset when SRV_GetAlarm and SRV_ServoOn run. The history keeps alarm 12, and the servo-on
    // refused with -1 before now returns 0.
    EXPECT_EQ(PrintRecords(), (std::vector<std::string>{"0\t1\t12\t-1\n", "0\t0\t12\t0\t1\n", "1\t10\tnil\n",
                                                        "0\t2\t-1\n", "0\t0\t0\n"}));
    EXPECT_TRUE(drive.ServoOn());
    // The refused write of 99 left the earlier value in place.
    EXPECT_EQ(Param(1, 5), 2);
}

// Every function of the shipped script-API lists exists in the engine: each
// is called with arguments of 1, which every listed range takes.
TEST_F(SimScriptEngine, EveryShippedApiFunctionIsPresent) {
    // Group 1 is the function name, which may contain dots, and group 2 the raw parameter list.
    const std::regex entry(R"(^Api\d+=([A-Za-z_][A-Za-z_0-9.]*)\(([^)]*)\)\s*$)");
    for (const char* file : {"ScriptApi_ENG.ini", "ScriptApi.ini"}) {
        std::ifstream in(std::string(QUILLMARK_SOURCE_DIR "/data/") + file);
        ASSERT_TRUE(in) << file;
        int functions = 0;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::smatch m;
            if (!std::regex_match(line, m, entry))
                continue;
            ++functions;
            std::string args;
            const std::string params = m[2];
            // Only the number of parameters counts: a list such as "a, b" has one comma and gives
            // "1, 1", while an empty list gives no argument.
            if (!params.empty()) {
                args = "1";
                for (char c : params)
                    if (c == ',')
                        args += ", 1";
            }
            const std::string call = m[1].str() + "(" + args + ")";
            ASSERT_EQ(Command(4), 0);
            ASSERT_TRUE(StartText("local r = " + call + "\n")) << call;
            // A function the engine lacks is nil, and calling nil ends in an error state instead
            // of {0, 0}.
            EXPECT_EQ(RunUntilStopped(), (std::pair{0, 0}))
                << file << ": " << call << ": " << ErrorRecord().second;
            (void)PrintRecords();
        }
        // Without this check, a list in which no line matches the pattern would pass untested.
        EXPECT_GT(functions, 0) << file;
    }
}

} // namespace
