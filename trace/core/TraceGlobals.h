// The trace objects the whole program shares. There is one trace view at a
// time, and the trace library keeps the areas' addresses in its tables until
// it unloads, so these are plain statics that outlive every document: no
// constructor or destructor runs for them, and ResetTraceGlobals() is the
// one way back to the start state (the view's construction and tests use it).
// All of them are read and written on the GUI thread only; the acquisition
// thread writes only what the trace library hands it (areas and buffers).
#pragma once

#include "TraceConfig.h"
#include "Wavetap.h"

#include <cstdint>
#include <type_traits>

class CRtmView;

// The live record: what the view, the plot binding, the capture roads, the
// trace document and printing read.
extern STraceConfig g_TraceConfig;
// The working copy the settings pages edit.
extern STraceConfig g_TraceConfigEdit;
// The trace parameter record as TRIG1.INI holds it.
extern STraceParam g_TraceParam;
// The sample area ("R1" or "S1") and the bits of the digital word, 0-7 and 8-15.
extern STraceArea g_TraceArea;
extern SDigitalArea g_DigitalAreaLow;
extern SDigitalArea g_DigitalAreaHigh;

// The trace file header g_SodHeader is declared with its record, beside this.

// The trace library's bank status buffer (1 = gap), as last fetched.
extern std::int16_t* g_pBankBuffCache;

enum TraceState : int { kTraceIdle = 0, kTraceRunning = 1, kTraceStopping = 2 };
extern int g_nTraceState;
// 1 from the start of a capture until it is saved, loaded over or discarded.
extern int g_bTraceUnsaved;
// The one trace view, null while none is open.
extern CRtmView* g_pRtmView;

// Every object above back to the program's start state: records and areas
// zero, no bank buffer, idle, nothing unsaved, no view. The trace library
// must hold no buffers of the areas when this runs.
void ResetTraceGlobals();

static_assert(std::is_trivially_destructible_v<STraceConfig> &&
              std::is_trivially_destructible_v<STraceArea> && std::is_trivially_destructible_v<SDigitalArea>);
