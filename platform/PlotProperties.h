// The stored state of the plot widget (CUiePlotCtrl): every property the
// trace window writes, with the values it has before anything is written.
// Plain data without widgets, so the dispatch table and the geometry work on
// it without a display. Trace numbers are 1-based as the window counts them;
// the arrays are indexed from 0.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace plot {

constexpr int kAnalogTraces = 4;
constexpr int kTraces = 8;
constexpr int kDigitalArrays = 16;
constexpr int kCursorValues = 16;

struct LineStyle {
    int kind = 0; // pen style 0..4: solid, dash, dot, dash-dot, dash-dot-dot
    int thickness = 1;
    int color = 0; // 0x00BBGGRR
};

struct PlotProperties {
    int plotLeft = 0;
    int plotTop = 0;
    int plotWidth = 0;
    int plotHeight = 0;

    int samplingPeriod = 10; // ms
    int timeSpan = 1000;     // ms across the data area
    int divisionTime = 100;  // ms per vertical grid division
    int scrollTime = 0;      // ms at the data area's left edge
    int sampleCount = 0;
    bool realTimeMode = true;

    LineStyle horiGrid{2, 1, 0x808080};
    LineStyle vertGrid{2, 1, 0x808080};
    std::array<LineStyle, kTraces> traces{{{0, 1, 0x0000FF},
                                           {0, 1, 0x008000},
                                           {0, 1, 0xFF0000},
                                           {0, 1, 0x008080},
                                           {0, 1, 0x800080},
                                           {0, 1, 0x808000},
                                           {0, 1, 0x000080},
                                           {0, 1, 0x404040}}};
    int backColor = 0x000000;

    int traceCount = 0;
    int analogTraceCount = 0;
    int digitalTraceCount = 0;
    std::array<bool, kAnalogTraces> analogVisible{};
    bool digitalVisible = false;
    std::array<int, kAnalogTraces> analogTraceNo{};
    std::array<int, kTraces> digitalTraceNo{};

    std::array<int, kTraces> traceOffset{20, 203, 396, 0, 0, 0, 0, 0};
    std::array<int, kTraces> traceGain{2, 2, 2, 1, 1, 1, 1, 1};
    std::array<float, kTraces> scaleMax{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    std::array<float, kTraces> scaleMin{-1000, -1000, -1000, -1000, -1000, -1000, -1000, -1000};
    // Physical value = raw sample x factor; 0 compares raw samples with the
    // scale limits as they stand.
    std::array<float, kAnalogTraces> traceFactor{};

    std::array<QString, kAnalogTraces> traceName{};
    std::array<int, kAnalogTraces> traceNameOn{};
    std::array<int, kAnalogTraces> traceUnit{};

    int triggerMarkMode = 1;
    int triggerPosition = -1; // sample index, -1 for none
    int triggerChannel = 0;

    std::array<bool, 4> cursorShow{};
    int timeCursorA = 0; // ms
    int timeCursorB = 0;
    float levelCursorA = 0; // on the level bar's scale, 0 at the bottom edge
    float levelCursorB = 0;

    QString fontName = QStringLiteral("Noto Sans Mono CJK SC");
    int fontSize = 90; // tenths of a point
    int labelWidth = 0;

    // The frame around the data area (a COLORREF); none until set.
    std::optional<int> frameColor;

    // Properties without a name: stored and read back, never drawn.
    std::map<int, std::int64_t> unnamed;
};

} // namespace plot
