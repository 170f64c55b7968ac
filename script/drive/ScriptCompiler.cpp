#include "ScriptCompiler.h"

#include "Cp936Codec.h"
#include "ScriptCompileLimits.h"
#include "ScriptLibs.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kChunkName = "SrvLua";

void SetError(SCompileError& error, const char* text, std::size_t length) {
    const std::size_t kept = std::min<std::size_t>(length, kCompileErrorCapacity - 1);
    std::memcpy(error.text, text, kept);
    error.text[kept] = '\0';
}

// Runs protected, so a state that runs out of memory while its libraries
// open reports it instead of ending the program.
int OpenLibsProtected(lua_State* L) {
    OpenScriptLibs(L);
    return 0;
}

int CountingWriter(lua_State*, const void*, std::size_t size, void* total) {
    *static_cast<std::size_t*>(total) += size;
    return 0;
}

// The message of a dump that did not fit: the size message with the whole
// dump's length, which a second pass that only counts finds out.
void SetDumpTooLongError(lua_State* L, std::size_t textLength, SCompileError& error) {
    std::size_t dumpLength = 0;
    lua_dump(L, CountingWriter, &dumpLength, 0);
    const QString message = FormatCompileSizeMessage(
        kBytecodeTooLongId, static_cast<std::uint32_t>(dumpLength), static_cast<std::uint32_t>(textLength));
    // The buffer holds code page 936 like Lua's own messages; a pack text is
    // always in it, and a lenient fallback keeps some message in any case.
    QByteArray bytes;
    if (!platform::EncodeCp936(message, bytes))
        bytes = message.toLatin1();
    SetError(error, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

int ScriptImageWriter(lua_State*, const void* block, std::size_t size, void* image) {
    auto& target = *static_cast<SScriptImage*>(image);
    if (size > kScriptImageCapacity - target.length)
        return 1;
    std::memcpy(target.bytes + target.length, block, size);
    target.length += static_cast<std::uint32_t>(size);
    return 0;
}

int CompileLuaScript(const QByteArray& text, SScriptImage& image, SCompileError& error) {
    // An earlier compile's message never stands for this one.
    error.text[0] = '\0';

    lua_State* L = luaL_newstate();
    if (!L) {
        static const char kNoState[] = "not enough memory";
        SetError(error, kNoState, sizeof kNoState - 1);
        return LUA_ERRMEM;
    }

    lua_pushcfunction(L, OpenLibsProtected);
    int status = lua_pcall(L, 0, 0, 0);
    if (status == LUA_OK) {
        status =
            luaL_loadbufferx(L, text.constData(), static_cast<std::size_t>(text.size()), kChunkName, nullptr);
    }
    if (status != LUA_OK) {
        std::size_t length = 0;
        const char* message = lua_tolstring(L, -1, &length);
        if (message)
            SetError(error, message, length);
        lua_pop(L, 1);
    } else {
        image.length = 0;
        if (lua_dump(L, ScriptImageWriter, &image, 0) != 0) {
            SetDumpTooLongError(L, static_cast<std::size_t>(text.size()), error);
            status = kCompileDumpFailed;
        }
    }
    lua_close(L);
    return status;
}
