// Runs a compiled script image as the drive's Lua would: our 32-bit build, a
// fresh state with the drive's libraries, the binary chunk loaded in mode
// "b" and run protected. A run-time error is printed as the script's last
// line, as the reference driver prints it.
//
// Usage: script_bytecode_runner <image file>
extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "ScriptLibs.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <image file>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    lua_State* L = luaL_newstate();
    if (!L) {
        std::fprintf(stderr, "no Lua state\n");
        return 2;
    }
    OpenScriptLibs(L);
    int result = 0;
    if (luaL_loadbufferx(L, image.data(), image.size(), "SrvLua", "b") != LUA_OK) {
        std::fprintf(stderr, "load failed: %s\n", lua_tostring(L, -1));
        result = 1;
    } else if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        std::fprintf(stdout, "%s\n", luaL_tolstring(L, -1, nullptr));
    }
    std::fflush(stdout);
    lua_close(L);
    return result;
}
