// The compiled script the drive receives, and the message of the last failed
// compile. The program keeps one of each, owned by the GUI thread: a
// download or an export copies the bytes it sends before its job starts.
#pragma once

#include <cstdint>

constexpr std::uint32_t kScriptImageCapacity = 65536;
constexpr std::uint32_t kCompileErrorCapacity = 512;

struct SScriptImage {
    std::uint8_t bytes[kScriptImageCapacity];
    std::uint32_t length; // bytes used
};

// A zero-terminated text: Lua's message (code page 936 like the script it
// quotes) or the compiler's own.
struct SCompileError {
    char text[kCompileErrorCapacity];
};

extern SScriptImage g_ScriptImage;
extern SCompileError g_CompileError;
