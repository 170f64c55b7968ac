#include "TraceGlobals.h"

constinit STraceConfig g_TraceConfig{};
constinit STraceConfig g_TraceConfigEdit{};
constinit STraceParam g_TraceParam{};
constinit STraceArea g_TraceArea{};
constinit SDigitalArea g_DigitalAreaLow{};
constinit SDigitalArea g_DigitalAreaHigh{};
// g_SodHeader: defined here with the trace file header's record.
constinit std::int16_t* g_pBankBuffCache = nullptr;
constinit int g_nTraceState = kTraceIdle;
constinit int g_bTraceUnsaved = 0;
constinit CRtmView* g_pRtmView = nullptr;

void ResetTraceGlobals() {
    g_TraceConfig = {};
    g_TraceConfigEdit = {};
    g_TraceParam = {};
    g_TraceArea = {};
    g_DigitalAreaLow = {};
    g_DigitalAreaHigh = {};
    // g_SodHeader = {}; with the trace file header's record.
    g_pBankBuffCache = nullptr;
    g_nTraceState = kTraceIdle;
    g_bTraceUnsaved = 0;
    g_pRtmView = nullptr;
}
