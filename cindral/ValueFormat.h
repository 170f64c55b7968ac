// Conversion between a parameter's raw drive value and the value an engineer
// reads, by the value format id of its definition (ValueFormats.h).
#pragma once

// One call serves every direction the program uses; which one is chosen by
// the pointers given:
// - raw → display: `valueOut` given: *valueOut = rawIn in display units, and
//   `text` (20 bytes, may be null) the value with the format's decimals;
// - display → raw: `valueOut` null, `rawOut` given: *rawOut = valueIn as raw
//   value, rounded to the nearest raw step (and `text` that raw value shown);
// - selection → value: the same as raw → display, the selection index being
//   the raw value;
// - step: `step` given (the program presets 1.0 for a step down, 2.0 for a
//   step up): *step = the size of one step in display units. With
//   `mode` = -1 only the step and the information word are given.
// `info` (may be null) receives the information word: bits 8..11 hold the
// format's decimals. `reserved1`, `reserved2` are not used (callers pass 0).
// Returns 0; kUnknownValueFormat for an unknown format; kValueNotConvertible
// when valueIn is not a number or does not fit a raw value; nothing is
// written to valueOut/rawOut/text on failure.
[[nodiscard]] short convertParaValue(unsigned short format, int rawIn, double* valueOut, double valueIn,
                                     int* rawOut, int* info, double* step, char* text, int reserved1,
                                     int mode, int reserved2);

// The decimals of a value format, or kUnknownValueFormat.
[[nodiscard]] short getDecimals(unsigned short format);

namespace cindral {
inline constexpr int kValueTextBytes = 20;
}
