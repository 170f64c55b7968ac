// How much the drive takes: a script text or its bytecode of fewer than
// 65,535 bytes. The page checks both after a compile; a download or an
// export checks the one it sends.
#pragma once

#include <QString>

#include <cstdint>

constexpr std::uint32_t kScriptSizeLimit = 65535;

constexpr unsigned kTextTooLongId = 29052;     // (bytecode length, text length)
constexpr unsigned kBytecodeTooLongId = 29065; // (bytecode length, text length)
constexpr unsigned kBothTooLongId = 29024;     // (bytecode length, text length)

struct SCompileSizeCheck {
    unsigned messageId; // 0 when both fit
    int result;         // 0, or -1 when neither fits
};

// The compile's size rule: one over the limit is reported and still counts
// as a compile (the transfer that sends it refuses it); both over fail.
SCompileSizeCheck CheckCompileSizes(std::uint32_t bytecodeLength, std::uint32_t textLength);

// One of the three size messages, from the language pack, with its two
// lengths.
QString FormatCompileSizeMessage(unsigned messageId, std::uint32_t bytecodeLength, std::uint32_t textLength);
