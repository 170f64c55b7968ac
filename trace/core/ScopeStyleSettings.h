// The oscilloscope settings of the main configuration file, section
// [Oscilloscope]: the line styles of the eight traces and the two grids, the
// plot background, the capture sizes, and per servo type the permission to
// capture triggered.
#pragma once

#include "TraceLineStyle.h"

#include <array>
#include <cstdint>

// Entries 0..7 the traces 1..8, then the horizontal and the vertical grid;
// each holds the Scope_Color, Scope_Kind and Scope_Thickness of its line.
inline constexpr int kScopeTraceStyles = 8;
inline constexpr int kScopeHorizontalGrid = 8;
inline constexpr int kScopeVerticalGrid = 9;
using SScopeStyles = std::array<TraceLineStyle, 10>;

// The styles as the main file gives them, its defaults for missing keys.
SScopeStyles DefaultScopeStyles();
SScopeStyles ReadScopeStyles();
// Writes all thirty keys in one replacement of the file; false when nothing
// was written.
bool WriteScopeStyles(const SScopeStyles& styles);

// Scope_BackColor, a COLORREF (default black).
std::uint32_t ReadScopeBackColor();
bool WriteScopeBackColor(std::uint32_t color);

// The capture sizes, held to what the trace library takes; a value that had
// to be corrected is logged once per read.
inline constexpr int kMinTriggerSamples = 10;
inline constexpr int kMaxTriggerSamples = 32767;
inline constexpr int kMinBufferBytes = 800;
inline constexpr int kMaxBufferBytes = 64 * 1024 * 1024;
// Scope_Trig_DataNum: samples of a triggered capture (default 500).
int ReadTriggerSamples();
// Scope_Max_ByteSize: bytes per channel buffer of a real-time capture
// (default 4000000: at 1 ms about 16 minutes before the oldest half goes).
int ReadBufferBytes();

// [Oscilloscope] Trig_Max_Data of servo type t's own file (default 500). Read
// for completeness: the capture length is Scope_Trig_DataNum's.
int ReadTypeTriggerMaxData(int type);
// Whether type t may capture triggered: TrigEnable_Inverter<t> above 0
// (default 500).
bool IsTriggerAllowed(int type);
