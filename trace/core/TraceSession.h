// The state of the one trace document: the live record, the settings'
// working copy, the trace parameter record, the capture's header, the
// capture state and the bank buffer as last fetched. The trace document owns
// it; the view, the pages and the capture reach it through their hosts. GUI
// thread only; the acquisition thread writes only the areas and buffers the
// trace library hands it.
#pragma once

#include "TraceGlobals.h"

#include <cstdint>

struct STraceSession {
    // The live record: what the view shows, a save stores and the next
    // capture sends.
    STraceConfig& config = g_TraceConfig;
    // The working copy the settings pages edit.
    STraceConfig& edit = g_TraceConfigEdit;
    // The trace parameter record as TRIG1.INI holds it.
    STraceParam& param = g_TraceParam;
    // The description of the current capture, as a trace file stores it.
    SSodHeader& header = g_SodHeader;
    int& state = g_nTraceState;
    // The trace library's bank status buffer (1 = gap), as last fetched.
    std::int16_t*& bankBuffCache = g_pBankBuffCache;
    // The sample area ("R1" or "S1") and the bits of the digital word, 0-7
    // and 8-15: static storage, as the trace library keeps their addresses.
    STraceArea& area = g_TraceArea;
    SDigitalArea& digitalLow = g_DigitalAreaLow;
    SDigitalArea& digitalHigh = g_DigitalAreaHigh;

    bool Capturing() const { return state != kTraceIdle; }
    // Records and areas zero, no bank buffer, idle. The trace library must
    // hold no buffers of the areas.
    void Reset();
};
