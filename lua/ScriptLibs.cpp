#include "ScriptLibs.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstring>

namespace {

// What a script may call of the base library; the rest (load, dofile,
// pcall, setmetatable, rawset...) would let a script reach past the drive's
// environment or change how it runs.
constexpr const char* kKeptBaseNames[] = {"ipairs",   "pairs",    "next", "print", "select",
                                          "tonumber", "tostring", "type", "_G",    "_VERSION"};

bool IsKept(const char* name) {
    for (const char* kept : kKeptBaseNames) {
        if (std::strcmp(name, kept) == 0)
            return true;
    }
    return false;
}

} // namespace

int OpenReducedBaseLib(lua_State* L) {
    // Lua's own base library is opened and then cut back, so the kept
    // functions are exactly Lua's. Names the global table held before are
    // not the base library's and stay.
    lua_pushglobaltable(L);
    lua_newtable(L); // the names present before
    lua_pushnil(L);
    while (lua_next(L, -3) != 0) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushboolean(L, 1);
        lua_rawset(L, -4);
    }
    luaopen_base(L); // pushes the global table again
    lua_pop(L, 1);

    lua_newtable(L); // the names to remove, collected first: a table must not change while traversed
    int removeCount = 0;
    lua_pushnil(L);
    while (lua_next(L, -4) != 0) {
        lua_pop(L, 1);
        bool remove = false;
        if (lua_type(L, -1) == LUA_TSTRING && !IsKept(lua_tostring(L, -1))) {
            lua_pushvalue(L, -1);
            remove = lua_rawget(L, -4) == LUA_TNIL;
            lua_pop(L, 1);
        }
        if (remove) {
            lua_pushvalue(L, -1);
            lua_rawseti(L, -3, ++removeCount);
        }
    }
    for (int i = 1; i <= removeCount; ++i) {
        lua_rawgeti(L, -1, i);
        lua_pushnil(L);
        lua_rawset(L, -5);
    }
    lua_pop(L, 2);
    return 1; // the global table
}

void OpenScriptLibs(lua_State* L) {
    luaL_requiref(L, "", OpenReducedBaseLib, 1);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    lua_pop(L, 1);
}
