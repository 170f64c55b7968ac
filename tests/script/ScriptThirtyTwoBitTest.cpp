// What the drive's 32-bit Lua prints where a 64-bit Lua would differ: the
// wrap-around at 2^31, single-precision floats, math.maxinteger and the
// 15000-slot stack; and the source lines in run-time errors of a dumped
// chunk, which show that the debug information travels with the bytecode.
#include "ScriptRunning.h"

#include <gtest/gtest.h>

namespace {

// One script and the whole output expected from it, including the final line end.
struct FixedOutput {
    const char* what;
    const char* script;
    const char* output;
};

// 2147483647 * 2 is 4294967294, which wraps to -2. 16777216 is 2^24, where single precision stops
// holding every integer, so adding 1 changes nothing. The stack rows sit on either side of 15000
// slots; the recursion hits the limit at 10000 levels because each call takes more than one slot.
const FixedOutput kCases[] = {
    {"integer limits", "print(math.maxinteger, math.mininteger)", "2147483647\t-2147483648\n"},
    {"wrap-around at 2^31", "print(math.maxinteger + 1, 2147483647 * 2, math.mininteger - 1)",
     "-2147483648\t-2\t2147483647\n"},
    {"integer literal beyond 32 bits becomes a float", "print(3000000000, math.type(2147483648))",
     "3e+09\tfloat\n"},
    {"2^31 has no integer", "print(math.tointeger(2^31), math.tointeger(2^30))", "nil\t1073741824\n"},
    {"single precision", "print(1/3, 2/3, 16777216.0 + 1, 16777217 + 0.0 == 16777216.0)",
     "0.3333333\t0.6666667\t1.677722e+07\ttrue\n"},
    {"float to string keeps 7 digits", "print(math.pi, 123456789.0, 0.1)", "3.141593\t1.234568e+08\t0.1\n"},
    {"14000 values fit the stack",
     "local t = {} for i = 1, 14000 do t[i] = i end\nprint(select('#', table.unpack(t)))", "14000\n"},
    {"16000 values do not",
     "local t = {} for i = 1, 16000 do t[i] = i end\nprint(select('#', table.unpack(t)))",
     "[string \"SrvLua\"]:2: too many results to unpack\n"},
    {"deep recursion overflows the stack",
     "local function depth(n) if n == 0 then return 0 end return 1 + depth(n - 1) end\n"
     "print(depth(1000))\nprint(depth(10000))",
     "1000\n[string \"SrvLua\"]:1: stack overflow\n"},
};

// A script that fails to compile gives its error text as output, so it shows up here as a mismatch
// and not as a crash.
TEST(ScriptThirtyTwoBit, DumpedChunkPrintsTheDrivesResults) {
    for (const FixedOutput& c : kCases) {
        EXPECT_EQ(scripttest::CompileAndRun(c.script).toStdString(), c.output) << c.what;
    }
}

TEST(ScriptThirtyTwoBit, RunTimeErrorsNameTheSourceLineAndVariable) {
    const QByteArray script = "local limits = {}\n"
                              "\n"
                              "local function clamp(v)\n"
                              "  local low = limits.low\n"
                              "  -- the line below fails\n"
                              "  return v < low and low or v\n"
                              "end\n"
                              "print('go')\n"
                              "print(clamp(3))\n";
    EXPECT_EQ(scripttest::CompileAndRun(script).toStdString(),
              "go\n[string \"SrvLua\"]:6: attempt to compare number with nil\n");

    const QByteArray global = "print(1)\n\n\nprint(speedLimit + 1)\n";
    EXPECT_EQ(
        scripttest::CompileAndRun(global).toStdString(),
        "1\n[string \"SrvLua\"]:4: attempt to perform arithmetic on a nil value (global 'speedLimit')\n");
}

} // namespace
