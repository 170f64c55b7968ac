// The drive's script environment: of the base library exactly the eight
// functions a drive offers, Lua's own, beside math and table.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "ScriptLibs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Owns one Lua state for a test and closes it at the end; copying is deleted because two owners
// would close the same state twice.
struct ScriptState {
    ScriptState() : L(luaL_newstate()) {}
    ~ScriptState() { lua_close(L); }
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    // Walks the globals table with lua_next, which needs the previous key on top of the stack: the
    // value is popped first and the key stays for the next round. Keys must be strings, since
    // lua_tostring would turn a number key into a string in place and upset the walk.
    std::set<std::string> GlobalNames() const {
        std::set<std::string> names;
        lua_pushglobaltable(L);
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            lua_pop(L, 1);
            names.insert(lua_tostring(L, -1));
        }
        lua_pop(L, 1);
        return names;
    }

    std::string Run(const char* chunk) const {
        // Either step leaves one message on failure; on success the call leaves exactly one
        // result, nil if the chunk returns none.
        if (luaL_loadstring(L, chunk) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
            std::string message = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "error: " + message;
        }
        // luaL_tolstring pushes its text above the result, hence two pops, and the text is copied
        // before them.
        std::string result = luaL_tolstring(L, -1, nullptr);
        lua_pop(L, 2);
        return result;
    }

    lua_State* L;
};

TEST(ScriptLibs, GlobalsAreTheReducedBaseLibraryMathAndTable) {
    ScriptState state;
    OpenScriptLibs(state.L);
    EXPECT_EQ(lua_gettop(state.L), 0);
    // "" is the reduced library's module name, registered as a global like
    // every module opened with the global flag.
    const std::set<std::string> expected = {"",         "ipairs",   "pairs",    "next", "print",
                                            "select",   "tonumber", "tostring", "type", "_G",
                                            "_VERSION", "math",     "table"};
    EXPECT_EQ(state.GlobalNames(), expected);
    EXPECT_EQ(state.Run("return _VERSION"), "Lua 5.3");
    EXPECT_EQ(state.Run("return _G == _ENV and _G[''] == _G"), "true");
    EXPECT_EQ(state.Run("return type(math.floor) .. type(table.sort)"), "functionfunction");
}

TEST(ScriptLibs, KeptFunctionsAreLuasOwn) {
    ScriptState state;
    OpenScriptLibs(state.L);
    EXPECT_EQ(state.Run("return tostring(12) .. tostring(nil) .. type({})"), "12niltable");
    // 3 arguments counted + 16 + 35 = 54.
    EXPECT_EQ(state.Run("return select('#', 1, nil, 3) + tonumber('0x10') + tonumber('z', 36)"), "54");
    // ipairs gives 1 * 5 + 2 * 6 = 17, pairs adds 7, and next on an empty table gives nil, so 0 is
    // added.
    EXPECT_EQ(state.Run("local s = 0 for i, v in ipairs({5, 6}) do s = s + i * v end\n"
                        "for k, v in pairs({7}) do s = s + v end return s + (next({}) or 0)"),
              "24");
    EXPECT_EQ(state.Run("return pcall"), "nil");
    EXPECT_EQ(state.Run("error('x')"),
              "error: [string \"error('x')\"]:1: attempt to call a nil value (global 'error')");
}

TEST(ScriptLibs, NamesSetBeforeOpeningStay) {
    ScriptState state;
    lua_pushinteger(state.L, 7);
    lua_setglobal(state.L, "driveValue");
    lua_pushinteger(state.L, 8);
    lua_setglobal(state.L, "load"); // the drive's own, not the base library's
    // Opened after both names are set: a library that registered its own load would replace the 8
    // and break the sum.
    OpenScriptLibs(state.L);
    EXPECT_EQ(state.Run("return driveValue + load"), "15");
}

} // namespace
