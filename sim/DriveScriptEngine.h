// A drive script running: the stored image loaded into a fresh 32-bit Lua
// state with the drive's environment (the reduced base library, math and
// table) and the drive functions of the shipped script-API list, run as a
// coroutine in slices of the drive's scan cycle.
//
// A slice resumes the script with an instruction budget; a count hook
// pauses it when the budget is spent, and the timing functions pause it
// until their time, so a script never holds the drive past one slice. The
// state's allocator keeps the script within a memory budget: a runaway
// table ends in Lua's "not enough memory" error, not in the simulator
// running out.
#pragma once

#include "DriveTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

struct lua_State;
struct lua_Debug;

namespace sim {

// What the drive functions reach of the drive around the script.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual std::optional<std::int32_t> ReadParam(int group, int number) = 0;
    virtual bool WriteParam(int group, int number, std::int32_t value) = 0;
    virtual bool ServoOn() = 0; // false while an alarm is active
    virtual void ServoOff() = 0;
    virtual bool IsServoOn() = 0;
    virtual bool Input(int terminal) = 0; // 1-based
    virtual bool Output(int terminal) = 0;
    virtual void SetOutput(int terminal, bool on) = 0;
    virtual int Alarm() = 0;
    virtual bool ResetAlarm() = 0;
    virtual int AlarmHistory(int entry) = 0; // 1 = latest, 0 for an empty entry
    virtual std::int32_t Position() = 0;
    virtual std::int32_t SpeedRpm() = 0;
    virtual bool Moving() = 0;
    virtual bool Homed() = 0;
};

// A named global as the link reads and writes it: an int32 or the bits of
// an IEEE single.
struct ScriptGlobal {
    bool isFloat = false;
    std::uint32_t bits = 0;
};

// The script's variables, shared with the link.
struct ScriptVariables {
    std::array<std::uint32_t, 4>& mBits;
    std::array<std::int32_t, 128>& dRegisters;
};

class DriveScriptEngine {
public:
    static constexpr std::size_t kMemoryBudget = 1u << 20;
    static constexpr int kSliceInstructions = 5000;
    static constexpr int kTimers = 8;

    enum class Outcome { Running, Ended, Failed };
    struct Failure {
        int line = 0; // 0 when the message names none
        std::string message;
    };

    DriveScriptEngine(ScriptHost& host, ScriptVariables variables,
                      std::function<void(const std::string&)> print);
    ~DriveScriptEngine();
    DriveScriptEngine(const DriveScriptEngine&) = delete;
    DriveScriptEngine& operator=(const DriveScriptEngine&) = delete;

    // Loads `image` (bytecode, or source text up to its first zero byte,
    // compiled here) with `globals` set before the chunk runs; false with
    // Lua's message when it does not load.
    bool Load(const Bytes& image, const std::map<std::string, ScriptGlobal>& globals, Clock::time_point start,
              Failure& failure);
    // Runs the slice of the scan cycle at `t`.
    Outcome Slice(Clock::time_point t, Failure& failure);

    // The script's global `name` when it holds a number.
    std::optional<ScriptGlobal> Global(const std::string& name) const;
    void SetGlobal(const std::string& name, ScriptGlobal value);
    // Every global holding a number, by name.
    std::map<std::string, ScriptGlobal> NumberGlobals() const;

    std::size_t MemoryInUse() const { return m_memory; }

private:
    static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
    static DriveScriptEngine& Of(lua_State* L);
    static int OpenEnvironment(lua_State* L);
    static void CountHook(lua_State* L, lua_Debug* ar);
    static Failure FailureOf(lua_State* L);

    // The drive functions.
    static int Print(lua_State* L);
    static int GetM(lua_State* L);
    static int SetM(lua_State* L);
    static int GetD(lua_State* L);
    static int SetD(lua_State* L);
    static int ReadPara(lua_State* L);
    static int WritePara(lua_State* L);
    static int ServoOn(lua_State* L);
    static int ServoOff(lua_State* L);
    static int IsServoOn(lua_State* L);
    static int GetInput(lua_State* L);
    static int GetOutput(lua_State* L);
    static int SetOutput(lua_State* L);
    static int GetAlarm(lua_State* L);
    static int ResetAlarm(lua_State* L);
    static int GetAlarmHistory(lua_State* L);
    static int Wait(lua_State* L);
    static int GetTick(lua_State* L);
    static int StartTimer(lua_State* L);
    static int ReadTimer(lua_State* L);
    static int GetPosition(lua_State* L);
    static int GetSpeed(lua_State* L);
    static int IsMoving(lua_State* L);
    static int IsHomed(lua_State* L);
    static int MoveAbs(lua_State* L);
    static int Stop(lua_State* L);

    ScriptHost& m_host;
    ScriptVariables m_variables;
    std::function<void(const std::string&)> m_print;

    lua_State* m_state = nullptr;
    lua_State* m_thread = nullptr; // the script's coroutine, kept on the state's stack
    std::size_t m_memory = 0;
    bool m_budgetApplies = false; // only the script's own run counts against the budget
    int m_unyieldableHooks = 0;

    Clock::time_point m_started{};
    Clock::time_point m_now{};
    std::optional<Clock::time_point> m_waitUntil;
    std::array<std::optional<Clock::time_point>, kTimers> m_timers{};
};

} // namespace sim
