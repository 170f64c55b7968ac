#include "TraceSession.h"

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
