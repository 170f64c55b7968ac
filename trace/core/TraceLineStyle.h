// How one line of the trace display is drawn: a trace, or a grid direction.
// The main configuration file keeps the same three numbers per line.
#pragma once

#include "ColorRef.h"

#include <cstdint>

struct TraceLineStyle {
    platform::COLORREF color = 0; // 0x00BBGGRR
    std::int32_t penStyle = 0;    // GDI pen style 0..4: solid, dash, dot, dash-dot, dash-dot-dot
    std::int32_t width = 1;       // 1..6; only a solid line is drawn wider than 1

    friend bool operator==(const TraceLineStyle&, const TraceLineStyle&) = default;
};
