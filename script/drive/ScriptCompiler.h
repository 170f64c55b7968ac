// Compiles a script into the drive's bytecode: a fresh Lua state of our
// 32-bit build with the drive's libraries, the chunk name "SrvLua", and the
// main function dumped with its debug information, so the drive reports
// errors with their source lines.
#pragma once

#include "ScriptImage.h"

#include <QByteArray>

#include <cstddef>

struct lua_State;

// The result of a dump that did not fit the image (Lua's LUA_ERRRUN value).
constexpr int kCompileDumpFailed = 2;

// Compiles `text` (source, or a precompiled chunk: the load takes both; its
// whole length counts, zero bytes included). Returns 0 with `image` filled,
// or Lua's status of the step that failed: the load's status, LUA_ERRMEM
// when no state could be made, or kCompileDumpFailed when the dump did not fit
// the image.
// `error` is emptied first and holds the message of any failure. On failure
// `image` keeps the part written so far; its length is not to be used.
int CompileLuaScript(const QByteArray& text, SScriptImage& image, SCompileError& error);

// lua_Writer appending to an SScriptImage (`image`) at its length; a block
// that would grow it past 65,536 bytes is refused with a non-zero result.
int ScriptImageWriter(lua_State* L, const void* block, std::size_t size, void* image);
