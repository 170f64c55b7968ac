#include "TraceSession.h"

namespace {
// No constructor or destructor runs for these: they outlive every session
// and every library table that points into them.
constinit STraceArea s_area{};
constinit SDigitalArea s_digitalLow{};
constinit SDigitalArea s_digitalHigh{};
} // namespace

STraceSession::STraceSession() : area(s_area), digitalLow(s_digitalLow), digitalHigh(s_digitalHigh) {}

void STraceSession::Reset() {
    config = {};
    edit = {};
    param = {};
    header = {};
    state = kTraceIdle;
    bankBuffCache = nullptr;
    area = {};
    digitalLow = {};
    digitalHigh = {};
}
