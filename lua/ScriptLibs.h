// The environment every drive script sees: the reduced base library, math
// and table, nothing else. The compiler, the simulator's script engine and
// the tests' bytecode runner all open it from here, so a script behaves the
// same wherever it runs.
#pragma once

struct lua_State;

// The module function for luaL_requiref with the name "": opens Lua's own
// base library into the global table, then removes every function of it but
// ipairs, pairs, next, print, select, tonumber, tostring and type (_G and
// _VERSION stay). Returns the global table.
int OpenReducedBaseLib(lua_State* L);

// Opens "" (the reduced base library), "math" and "table" as globals, in that
// order, each module value popped; the stack is left as it was.
void OpenScriptLibs(lua_State* L);
