// The script compiler must produce bytecode for the drive's 32-bit Lua:
// 4-byte int, size_t, instruction, integer and float in the header, 4-byte
// string lengths, and a stack of at most 15000 slots.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Script text is compiled in a fresh Lua state and dumped to a byte string, which the tests either
// inspect at fixed offsets or load back and run. lua_dump hands over the bytecode in pieces, and
// this writer appends each to the string passed as out; returning 0 tells Lua to continue. The
// last test skips the dump and runs its source directly to probe the stack limit.
int collect(lua_State*, const void* data, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return 0;
}

struct LuaState {
    LuaState() : L(luaL_newstate()) {
        luaL_requiref(L, "_G", luaopen_base, 1);
        luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
        luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
        // Each luaL_requiref leaves its module on the stack. Clearing them lets the tests read
        // script results from index 1.
        lua_settop(L, 0);
    }
    ~LuaState() { lua_close(L); }
    lua_State* L;
};

std::string compile(lua_State* L, const std::string& source) {
    EXPECT_EQ(luaL_loadbufferx(L, source.data(), source.size(), "SrvLua", "t"), LUA_OK)
        << lua_tostring(L, -1);
    std::string bytecode;
    // The final 0 keeps debug information, without which the chunk name would be missing from the
    // dump. lua_dump leaves the function on the stack, hence the pop below.
    EXPECT_EQ(lua_dump(L, collect, &bytecode, 0), 0);
    lua_pop(L, 1);
    return bytecode;
}

} // namespace

TEST(LuaBytecode, HeaderDescribesTheDrivesThirtyTwoBitMachine) {
    LuaState lua;
    const std::string code = compile(lua.L, "local a = 1 + 2\nreturn a * 3.5\n");
    ASSERT_GT(code.size(), 30u);

    const unsigned char expectedStart[] = {0x1B, 'L',  'u',  'a', 0x53, 0x00, 0x19, 0x93, '\r',
                                           '\n', 0x1A, '\n', 4,   4,    4,    4,    4};
    ASSERT_EQ(std::memcmp(code.data(), expectedStart, sizeof expectedStart), 0);

    // The check integer 0x5678 and the check number 370.5, each in 4 bytes.
    std::int32_t checkInt = 0;
    // The start compared above is 17 bytes long, so the integer fills bytes 17 to 20 and the float
    // begins at 21.
    std::memcpy(&checkInt, code.data() + 17, 4);
    EXPECT_EQ(checkInt, 0x5678);
    float checkNum = 0;
    std::memcpy(&checkNum, code.data() + 21, 4);
    EXPECT_EQ(checkNum, 370.5f);
}

TEST(LuaBytecode, ChunkNameIsKeptAsDebugInformation) {
    LuaState lua;
    const std::string code = compile(lua.L, "return 1");
    // After the header and the upvalue count comes the source name "@"-less "SrvLua".
    EXPECT_NE(code.find("SrvLua"), std::string::npos);
}

TEST(LuaBytecode, LongStringLengthIsWrittenInFourBytes) {
    LuaState lua;
    const std::string text(300, 'x');
    const std::string code = compile(lua.L, "return '" + text + "'");
    const auto at = code.find(text);
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(at, 5u);
    // A long string is stored as the marker 0xFF, four length bytes, then the text. With the text
    // at offset at, the marker is at at - 5 and the length starts at at - 4.
    EXPECT_EQ(static_cast<unsigned char>(code[at - 5]), 0xFF);
    std::uint32_t length = 0;
    std::memcpy(&length, code.data() + at - 4, 4);
    // The stored length is one more than the text's: 301 for these 300 characters.
    EXPECT_EQ(length, text.size() + 1);
}

TEST(LuaBytecode, DumpLoadsBackAndRunsWithThirtyTwoBitNumbers) {
    LuaState lua;
    const std::string code = compile(lua.L, "local s = '" + std::string(400, 'y') +
                                                "'\nreturn #s, math.maxinteger, 7 // 2, 1.5 * 3");
    // Mode "b" accepts only precompiled chunks, so source text would be rejected here.
    ASSERT_EQ(luaL_loadbufferx(lua.L, code.data(), code.size(), "SrvLua", "b"), LUA_OK)
        << lua_tostring(lua.L, -1);
    ASSERT_EQ(lua_pcall(lua.L, 0, 4, 0), LUA_OK) << lua_tostring(lua.L, -1);
    EXPECT_EQ(lua_tointeger(lua.L, 1), 400);
    // The largest signed 32-bit integer; a 64-bit build would return a larger value.
    EXPECT_EQ(lua_tointeger(lua.L, 2), 2147483647);
    EXPECT_EQ(lua_tointeger(lua.L, 3), 3);
    EXPECT_FLOAT_EQ(static_cast<float>(lua_tonumber(lua.L, 4)), 4.5f);
    static_assert(sizeof(lua_Integer) == 4 && sizeof(lua_Number) == 4);
}

TEST(LuaBytecode, StackIsLimitedToFifteenThousandSlots) {
    LuaState lua;
    // The table's elements live on the heap, so filling it needs few stack slots, while unpack
    // pushes every element at once: 14000 fit under the limit and 16000 do not. The inner pcall
    // turns that error into false, so the script still returns both results.
    const char* script = "local t = {} for i = 1, 16000 do t[i] = i end\n"
                         "local ok = pcall(table.unpack, t, 1, 14000)\n"
                         "local tooMany = pcall(table.unpack, t, 1, 16000)\n"
                         "return ok, tooMany";
    ASSERT_EQ(luaL_loadbufferx(lua.L, script, std::strlen(script), "SrvLua", "t"), LUA_OK);
    ASSERT_EQ(lua_pcall(lua.L, 0, 2, 0), LUA_OK) << lua_tostring(lua.L, -1);
    EXPECT_TRUE(lua_toboolean(lua.L, 1));
    EXPECT_FALSE(lua_toboolean(lua.L, 2));
}
