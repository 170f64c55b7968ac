/*
 * Runs a stored script as a Lua coroutine that advances one bounded slice at a time. Load builds
 * the state, installs the drive functions, sets the saved globals and compiles the image onto a
 * coroutine; Slice then resumes that coroutine until it yields, ends or fails. The drive functions
 * are static C callbacks that find their engine through the state's extra space and act on the
 * host, the shared M bits and D registers, or the timers. Script time is the time passed to the
 * latest Slice, so it stands still while a slice runs. Load must have succeeded before Slice is
 * called.
 */
#include "DriveScriptEngine.h"

#include "ScriptLibs.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <bit>
#include <cstdlib>
#include <cstring>

namespace sim {
namespace {

constexpr char kChunkName[] = "SrvLua";
// Count-hook hits in a row where the script cannot pause (inside a function
// that Lua calls from C, such as a sort comparator) before it is stopped.
constexpr int kMaxUnyieldableHooks = 100;

std::int64_t MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// Keeps the low 32 bits, so a millisecond count past 2147483647 (about 24.8 days) goes on from
// -2147483648.
lua_Integer ToLua(std::int64_t value) {
    return static_cast<lua_Integer>(static_cast<std::int32_t>(value));
}

// The line of a message "[string "SrvLua"]:<line>: ...", else 0.
int LineOf(const std::string& message) {
    // Lua shows a chunk name that has no leading '=' or '@' in this bracketed form, so the prefix
    // has to follow kChunkName.
    const std::string prefix = std::string("[string \"") + kChunkName + "\"]:";
    if (message.rfind(prefix, 0) != 0)
        return 0;
    // atoi stops at the colon after the number: "[string "SrvLua"]:12: ..." gives 12.
    return std::atoi(message.c_str() + prefix.size());
}

// Both checks raise a Lua error instead of returning, so a caller gets a value within low..high or
// does not continue. The range is tested before the value is narrowed to int.
int Checked(lua_State* L, int arg, int low, int high) {
    const lua_Integer value = luaL_checkinteger(L, arg);
    luaL_argcheck(L, value >= low && value <= high, arg, "out of range");
    return static_cast<int>(value);
}

int PushFlag(lua_State* L, bool flag) {
    lua_pushinteger(L, flag ? 1 : 0);
    return 1;
}

} // namespace

// The host and the arrays behind `variables` are held by reference and must outlive the engine.
// What a script writes to an M bit or D register is therefore in the owner's arrays at once.
DriveScriptEngine::DriveScriptEngine(ScriptHost& host, ScriptVariables variables,
                                     std::function<void(const std::string&)> print)
    : m_host(host), m_variables(variables), m_print(std::move(print)) {}

DriveScriptEngine::~DriveScriptEngine() {
    // Closing the state frees its blocks through Allocate, which still updates m_memory, so this
    // has to happen while the members exist. The coroutine belongs to the state and goes with it.
    if (m_state)
        lua_close(m_state);
}

// Lua's allocator callback: a new size of zero frees, anything else allocates or resizes. m_memory
// follows the sum of the block sizes.
void* DriveScriptEngine::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& engine = *static_cast<DriveScriptEngine*>(self);
    const std::size_t old = block ? oldSize : 0; // without a block, oldSize names the kind of object
    if (newSize == 0) {
        std::free(block);
        engine.m_memory -= old;
        return nullptr;
    }
    // Only growth can be refused, since Lua relies on shrinking to succeed. With 1048000 bytes in
    // use, growing a block from 100 to 1000 would make 1048900, above the budget of 1048576, and
    // is refused.
    if (engine.m_budgetApplies && newSize > old && engine.m_memory - old + newSize > kMemoryBudget)
        return nullptr; // Lua collects and tries again, then raises "not enough memory"
    void* grown = std::realloc(block, newSize);
    // When realloc fails the old block is still valid, so the count stays as it was.
    if (grown)
        engine.m_memory = engine.m_memory - old + newSize;
    return grown;
}

DriveScriptEngine& DriveScriptEngine::Of(lua_State* L) {
    // Lua copies the main thread's extra space into each new thread, so this also works with the
    // coroutine's lua_State. The pointer has to be stored before the coroutine is created, as Load
    // does.
    return **static_cast<DriveScriptEngine**>(lua_getextraspace(L));
}

int DriveScriptEngine::OpenEnvironment(lua_State* L) {
    OpenScriptLibs(L);
    static const luaL_Reg functions[] = {
        {"print", Print},
        {"GetM", GetM},
        {"SetM", SetM},
        {"GetD", GetD},
        {"SetD", SetD},
        {"SRV_ReadPara", ReadPara},
        {"SRV_WritePara", WritePara},
        {"SRV_ServoOn", ServoOn},
        {"SRV_ServoOff", ServoOff},
        {"SRV_IsServoOn", IsServoOn},
        {"SRV_GetInput", GetInput},
        {"SRV_GetOutput", GetOutput},
        {"SRV_SetOutput", SetOutput},
        {"SRV_GetAlarm", GetAlarm},
        {"SRV_ResetAlarm", ResetAlarm},
        {"SRV_GetAlarmHistory", GetAlarmHistory},
        {"TIM_Wait", Wait},
        {"TIM_GetTick", GetTick},
        {"TIM_StartTimer", StartTimer},
        {"TIM_ReadTimer", ReadTimer},
        {"AXIS_GetPosition", GetPosition},
        {"AXIS_GetSpeed", GetSpeed},
        {"AXIS_IsMoving", IsMoving},
        {"AXIS_IsHomed", IsHomed},
        {"AXIS_MoveAbs", MoveAbs},
        {"AXIS_Stop", Stop},
        {nullptr, nullptr},
    };
    lua_pushglobaltable(L);
    luaL_setfuncs(L, functions, 0); // print replaces the one that writes to standard output
    lua_pop(L, 1);
    return 0;
}

bool DriveScriptEngine::Load(const Bytes& image, const std::map<std::string, ScriptGlobal>& globals,
                             Clock::time_point start, Failure& failure) {
    m_state = lua_newstate(Allocate, this);
    if (!m_state) {
        failure = {0, "not enough memory"};
        return false;
    }
    *static_cast<DriveScriptEngine**>(lua_getextraspace(m_state)) = this;
    // Opened in a protected call, so that an error such as running out of memory comes back as a
    // Failure instead of reaching Lua's panic handler, which ends the process.
    lua_pushcfunction(m_state, OpenEnvironment);
    if (lua_pcall(m_state, 0, 0, 0) != LUA_OK) {
        failure = FailureOf(m_state);
        return false;
    }
    // Set after the environment, so a stored global that has a drive function's name replaces that
    // function for this run.
    for (const auto& [name, value] : globals)
        SetGlobal(name, value);

    // Bytecode loads whole; source text ends at its terminating zero.
    const char* data = reinterpret_cast<const char*>(image.data());
    std::size_t size = image.size();
    // The first byte of Lua's bytecode signature tells the two forms apart. strnlen stops at the
    // image's end when source text has no terminating zero.
    if (size > 0 && image[0] != LUA_SIGNATURE[0])
        size = strnlen(data, size);
    // The new thread stays on the main state's stack, which keeps it from being collected. Code
    // that uses m_state later must leave its stack balanced, or this entry is lost.
    m_thread = lua_newthread(m_state);
    // Leaves the compiled chunk on the coroutine's stack without running it; the first lua_resume
    // starts it. The null mode accepts both text and bytecode.
    if (luaL_loadbufferx(m_thread, data, size, kChunkName, nullptr) != LUA_OK) {
        failure = FailureOf(m_thread);
        return false;
    }
    m_started = m_now = start;
    return true;
}

DriveScriptEngine::Outcome DriveScriptEngine::Slice(Clock::time_point t, Failure& failure) {
    m_now = t;
    // A waiting script is not resumed, and the slice counts as running. With slices every 8 ms, a
    // 100 ms wait begun at 1000 ends in the slice at 1104.
    if (m_waitUntil && t < *m_waitUntil)
        return Outcome::Running;
    m_waitUntil.reset();
    m_unyieldableHooks = 0;
    // Setting the hook again restarts its count, so each resumed slice gets the full
    // kSliceInstructions, whatever the one before had left over.
    lua_sethook(m_thread, CountHook, LUA_MASKCOUNT, kSliceInstructions);
    // The budget is on only during the resume, where a refused allocation becomes a script error.
    // SetGlobal and the other calls from outside run unprotected, and a memory error there would
    // reach the panic handler.
    m_budgetApplies = true;
    const int status = lua_resume(m_thread, nullptr, 0);
    m_budgetApplies = false;
    if (status == LUA_YIELD) {
        lua_settop(m_thread, 0);
        return Outcome::Running;
    }
    // Ended and Failed are final: the coroutine has nothing left to resume.
    if (status == LUA_OK)
        return Outcome::Ended;
    failure = FailureOf(m_thread);
    return Outcome::Failed;
}

void DriveScriptEngine::CountHook(lua_State* L, lua_Debug*) {
    if (lua_isyieldable(L)) {
        // Inside a hook lua_yield returns here, and the coroutine pauses once the hook itself has
        // returned.
        lua_yield(L, 0);
        return;
    }
    // The count covers one slice, as Slice clears it. The 101st hit raises the error, after about
    // 101 * 5000 = 505000 instructions.
    if (++Of(L).m_unyieldableHooks > kMaxUnyieldableHooks)
        luaL_error(L, "script runs too long where it cannot pause");
}

// Takes the error object off the top of the stack, so it can be called once for each failed call.
DriveScriptEngine::Failure DriveScriptEngine::FailureOf(lua_State* L) {
    Failure failure;
    // An error object need not be text: a script that throws a table has only the object's type
    // reported.
    if (const char* text = lua_tostring(L, -1))
        failure.message = text;
    else
        failure.message = std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
    failure.line = LineOf(failure.message);
    lua_Debug ar;
    // Messages such as "not enough memory" carry no line. A failed coroutine keeps its call stack,
    // so the innermost level with a known line is used; C functions report -1 and are passed over.
    // With no such level the line stays 0.
    for (int level = 0; failure.line == 0 && lua_getstack(L, level, &ar); ++level) {
        if (lua_getinfo(L, "l", &ar) && ar.currentline > 0)
            failure.line = ar.currentline;
    }
    lua_pop(L, 1);
    return failure;
}

std::optional<ScriptGlobal> DriveScriptEngine::Global(const std::string& name) const {
    std::optional<ScriptGlobal> value;
    lua_pushglobaltable(m_state);
    lua_pushlstring(m_state, name.data(), name.size());
    // The raw access runs no metamethod, so no script code is run from outside a slice.
    lua_rawget(m_state, -2);
    // Tests the stored type without converting, so the string "7" is not taken for a number.
    // Integer -1 gives bits 0xFFFFFFFF, and float 1.5 gives 0x3FC00000.
    if (lua_isinteger(m_state, -1))
        value = ScriptGlobal{false, static_cast<std::uint32_t>(lua_tointeger(m_state, -1))};
    else if (lua_type(m_state, -1) == LUA_TNUMBER)
        value =
            ScriptGlobal{true, std::bit_cast<std::uint32_t>(static_cast<float>(lua_tonumber(m_state, -1)))};
    lua_pop(m_state, 2);
    return value;
}

void DriveScriptEngine::SetGlobal(const std::string& name, ScriptGlobal value) {
    lua_pushglobaltable(m_state);
    lua_pushlstring(m_state, name.data(), name.size());
    // The reverse of Global: integer bits pass through int32 to keep their sign, so 0xFFFFFFFF is
    // set as -1.
    if (value.isFloat)
        lua_pushnumber(m_state, static_cast<lua_Number>(std::bit_cast<float>(value.bits)));
    else
        lua_pushinteger(m_state, static_cast<lua_Integer>(static_cast<std::int32_t>(value.bits)));
    lua_rawset(m_state, -3);
    lua_pop(m_state, 1);
}

std::map<std::string, ScriptGlobal> DriveScriptEngine::NumberGlobals() const {
    std::map<std::string, ScriptGlobal> out;
    lua_pushglobaltable(m_state);
    lua_pushnil(m_state);
    while (lua_next(m_state, -2) != 0) {
        // The key's type is tested before lua_tostring, which would turn a number key into a
        // string in place and confuse lua_next.
        if (lua_type(m_state, -2) == LUA_TSTRING && lua_type(m_state, -1) == LUA_TNUMBER) {
            const std::string name = lua_tostring(m_state, -2);
            if (lua_isinteger(m_state, -1))
                out[name] = {false, static_cast<std::uint32_t>(lua_tointeger(m_state, -1))};
            else
                out[name] = {true,
                             std::bit_cast<std::uint32_t>(static_cast<float>(lua_tonumber(m_state, -1)))};
        }
        // Drops the value and keeps the key, from which lua_next continues.
        lua_pop(m_state, 1);
    }
    lua_pop(m_state, 1);
    return out;
}

// ---- Drive functions --------------------------------------------------------

int DriveScriptEngine::Print(lua_State* L) {
    // As Lua's print: tostring of each argument, tabs between, a line feed.
    const int n = lua_gettop(L);
    std::string line;
    // Looked up at each call, so a script's own replacement of tostring takes effect. It stays on
    // top of the arguments and is copied for each one.
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        std::size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (!text)
            return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1)
            line += '\t';
        line.append(text, length);
        lua_pop(L, 1);
    }
    line += '\n';
    Of(L).m_print(line);
    return 0;
}

int DriveScriptEngine::GetM(lua_State* L) {
    const int n = Checked(L, 1, 0, 127);
    // Four words of 32 bits hold the 128 M bits: number 37 is bit 5 of word 1.
    return PushFlag(L, (Of(L).m_variables.mBits[static_cast<std::size_t>(n / 32)] >> (n % 32)) & 1u);
}

int DriveScriptEngine::SetM(lua_State* L) {
    const int n = Checked(L, 1, 0, 127);
    // Both arguments are checked before the word changes, so a bad call leaves it untouched.
    const bool on = luaL_checkinteger(L, 2) != 0;
    auto& word = Of(L).m_variables.mBits[static_cast<std::size_t>(n / 32)];
    const std::uint32_t mask = 1u << (n % 32);
    word = on ? (word | mask) : (word & ~mask);
    return 0;
}

int DriveScriptEngine::GetD(lua_State* L) {
    lua_pushinteger(L, Of(L).m_variables.dRegisters[static_cast<std::size_t>(Checked(L, 1, 0, 127))]);
    return 1;
}

int DriveScriptEngine::SetD(lua_State* L) {
    const int n = Checked(L, 1, 0, 127);
    Of(L).m_variables.dRegisters[static_cast<std::size_t>(n)] =
        static_cast<std::int32_t>(luaL_checkinteger(L, 2));
    return 0;
}

int DriveScriptEngine::ReadPara(lua_State* L) {
    const int group = Checked(L, 1, 1, 4), number = Checked(L, 2, 1, 99);
    // A parameter the host does not supply reads as nil, which a script can tell from a value of
    // 0.
    if (const auto value = Of(L).m_host.ReadParam(group, number))
        lua_pushinteger(L, *value);
    else
        lua_pushnil(L);
    return 1;
}

int DriveScriptEngine::WritePara(lua_State* L) {
    const int group = Checked(L, 1, 1, 4), number = Checked(L, 2, 1, 99);
    const auto value = static_cast<std::int32_t>(luaL_checkinteger(L, 3));
    // Scripts get 0 for success and -1 for refusal, here and in the other functions that can be
    // refused.
    lua_pushinteger(L, Of(L).m_host.WriteParam(group, number, value) ? 0 : -1);
    return 1;
}

int DriveScriptEngine::ServoOn(lua_State* L) {
    lua_pushinteger(L, Of(L).m_host.ServoOn() ? 0 : -1);
    return 1;
}

int DriveScriptEngine::ServoOff(lua_State* L) {
    Of(L).m_host.ServoOff();
    return 0;
}

int DriveScriptEngine::IsServoOn(lua_State* L) {
    return PushFlag(L, Of(L).m_host.IsServoOn());
}

int DriveScriptEngine::GetInput(lua_State* L) {
    return PushFlag(L, Of(L).m_host.Input(Checked(L, 1, 1, 16)));
}

int DriveScriptEngine::GetOutput(lua_State* L) {
    return PushFlag(L, Of(L).m_host.Output(Checked(L, 1, 1, 16)));
}

int DriveScriptEngine::SetOutput(lua_State* L) {
    const int terminal = Checked(L, 1, 1, 16);
    Of(L).m_host.SetOutput(terminal, luaL_checkinteger(L, 2) != 0);
    return 0;
}

int DriveScriptEngine::GetAlarm(lua_State* L) {
    lua_pushinteger(L, Of(L).m_host.Alarm());
    return 1;
}

int DriveScriptEngine::ResetAlarm(lua_State* L) {
    lua_pushinteger(L, Of(L).m_host.ResetAlarm() ? 0 : -1);
    return 1;
}

int DriveScriptEngine::GetAlarmHistory(lua_State* L) {
    lua_pushinteger(L, Of(L).m_host.AlarmHistory(Checked(L, 1, 1, 20)));
    return 1;
}

int DriveScriptEngine::Wait(lua_State* L) {
    const int ms = Checked(L, 1, 1, 60000);
    DriveScriptEngine& self = Of(L);
    // Checked before the wait time is set, so a refused wait leaves nothing behind to hold up a
    // later slice.
    if (!lua_isyieldable(L))
        return luaL_error(L, "attempt to wait where the script cannot pause");
    // Counted from the slice's time, however far into the slice the call comes.
    self.m_waitUntil = self.m_now + std::chrono::milliseconds(ms);
    // In a C function lua_yield does not return; the script goes on after its TIM_Wait call,
    // without a result, when Slice next resumes it.
    return lua_yield(L, 0);
}

int DriveScriptEngine::GetTick(lua_State* L) {
    const DriveScriptEngine& self = Of(L);
    // Gives the same value throughout a slice, so a loop that polls it sees time move only after
    // the count hook has paused the script.
    lua_pushinteger(L, ToLua(MillisecondsBetween(self.m_started, self.m_now)));
    return 1;
}

int DriveScriptEngine::StartTimer(lua_State* L) {
    DriveScriptEngine& self = Of(L);
    // Starting a timer that already runs restarts it from the current slice.
    self.m_timers[static_cast<std::size_t>(Checked(L, 1, 0, kTimers - 1))] = self.m_now;
    return 0;
}

int DriveScriptEngine::ReadTimer(lua_State* L) {
    const DriveScriptEngine& self = Of(L);
    const auto& started = self.m_timers[static_cast<std::size_t>(Checked(L, 1, 0, kTimers - 1))];
    // A timer that was never started reads 0. Reading does not stop or reset it.
    lua_pushinteger(L, started ? ToLua(MillisecondsBetween(*started, self.m_now)) : 0);
    return 1;
}

int DriveScriptEngine::GetPosition(lua_State* L) {
    lua_pushinteger(L, Of(L).m_host.Position());
    return 1;
}

int DriveScriptEngine::GetSpeed(lua_State* L) {
    lua_pushinteger(L, Of(L).m_host.SpeedRpm());
    return 1;
}

int DriveScriptEngine::IsMoving(lua_State* L) {
    return PushFlag(L, Of(L).m_host.Moving());
}

int DriveScriptEngine::IsHomed(lua_State* L) {
    return PushFlag(L, Of(L).m_host.Homed());
}

int DriveScriptEngine::MoveAbs(lua_State* L) {
    // Motion commanded by a script is not simulated (the trial run owns the
    // simulated motion): the move is accepted or refused as a drive would,
    // and the axis stays where it is.
    luaL_checkinteger(L, 1);
    // Both arguments are only checked to be integers, so a malformed call still fails as a script
    // error.
    luaL_checkinteger(L, 2);
    lua_pushinteger(L, Of(L).m_host.IsServoOn() ? 0 : -1);
    return 1;
}

int DriveScriptEngine::Stop(lua_State*) {
    return 0; // no move by a script is in progress
}

} // namespace sim
