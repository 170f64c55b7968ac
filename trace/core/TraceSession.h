// The state of the one trace document: the live record, the settings'
// working copy, the trace parameter record, the capture's header, the
// capture state and the bank buffer as last fetched. The trace document owns
// it; the view, the pages and the capture reach it through their hosts. GUI
// thread only; the acquisition thread writes only the areas and buffers the
// trace library hands it.
#pragma once

#include "SodHeader.h"
#include "TraceConfig.h"
#include "Wavetap.h"

#include <cstdint>
#include <type_traits>

enum TraceState : int { kTraceIdle = 0, kTraceRunning = 1, kTraceStopping = 2 };

// The channel buffer (1-based) whose cells hold the digital word of each
// sample when a capture has digital slots; the split spreads it over the
// bit arrays of the digital areas.
inline constexpr std::int16_t kDigitalWordChannel = 4;

struct STraceSession {
    // Refers to the sample areas, which keep what an earlier session left.
    STraceSession();

    // The live record: what the view shows, a save stores and the next
    // capture sends.
    STraceConfig config{};
    // The working copy the settings pages edit.
    STraceConfig edit{};
    // The trace parameter record as TRIG1.INI holds it.
    STraceParam param{};
    // The description of the current capture, as a trace file stores it.
    SSodHeader header{};
    TraceState state = kTraceIdle;
    // The trace library's bank status buffer (1 = gap), as last fetched.
    std::int16_t* bankBuffCache = nullptr;
    // The sample area ("R1" or "S1") and the bits of the digital word, 0-7
    // and 8-15. Static storage shared by every session: the trace library
    // keeps their addresses in its tables until it unloads.
    STraceArea& area;
    SDigitalArea& digitalLow;
    SDigitalArea& digitalHigh;

    bool Capturing() const { return state != kTraceIdle; }
    // Records and areas zero, no bank buffer, idle. The trace library must
    // hold no buffers of the areas.
    void Reset();
};

static_assert(std::is_trivially_destructible_v<STraceArea> && std::is_trivially_destructible_v<SDigitalArea>);
