// What the mode pages show from their own poll step, and the rules they take
// from it: the positioning status, the other-functions page's two derived
// values, the easy-tuning values and the end of a tuning run. GUI-free, so
// the byte layouts are checked by tables of cases.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The point of a positioning command as one packed-decimal byte: 12 → 0x12.
int PositioningPointCode(int point);

// The positioning status: byte 0 the point (packed decimal), byte 1 bit 0
// incremental, byte 2 bit 0 negative, bytes 3..7 the magnitude (packed
// decimal, most significant first).
struct PositioningStatusTexts {
    QString point;    // "%d"
    QString mode;     // "INC" or "ABS"
    QString position; // "%d", signed
};
PositioningStatusTexts DecodePositioningStatus(const std::uint8_t reply[49]);

// The other-functions page's values from monitor items 23 and 24 (the first
// two of its extra values), each "%.2f" of a product formed in floating point.
std::array<QString, 2> OtherFunctionValueTexts(const std::int32_t extra[4]);

// The five tuning values, "%.0f" each: byte 4; byte 5; bytes 6..7 ÷ 64;
// bytes 12..13 × 600 ÷ 4096 (both big-endian); the elapsed whole seconds.
std::array<QString, 5> TuningValueTexts(const std::uint8_t status[34], std::int64_t elapsedMs);

// The elapsed tuning time after a good poll `sinceLastPollMs` after the one
// before: mode 2 counts while running, modes 0 and 1 show 0 while running,
// and a stopped run keeps its time.
std::int64_t NextTuningElapsed(int mode, bool running, std::int64_t elapsedMs, std::int64_t sinceLastPollMs);

// What a tick of the tuning page makes of the last status block.
struct TuningTickOutcome {
    bool ends = false;
    unsigned messageId = 0; // the message shown when the run ends, 0 for none
};
// Mode 1: the first of bits 0, 1, 2, 7 of byte 2 ends the run with message
// 65024..65027. Mode 0: bit 6 of byte 3 clear ends it silently. Mode 2 ends
// only by the stop button.
TuningTickOutcome TuningTick(int mode, const std::uint8_t status[34]);
