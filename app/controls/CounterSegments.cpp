/*
 * Turns a text into segment bits per cell, and those bits into lines to draw. CellMasks collects
 * the bits MaskOf gives for each character; SegmentLines places them using the sizes from
 * MetricsForHeight.
 */
#include "CounterSegments.h"

namespace counter {

unsigned MaskOf(QChar character) {
    static constexpr unsigned kDigits[10] = {0xFC, 0x60, 0xDA, 0xF2, 0x66, 0xB6, 0xBE, 0xE0, 0xFE, 0xF6};
    const char16_t code = character.unicode();
    if (code >= u'0' && code <= u'9')
        return kDigits[code - u'0'];
    if (code == u'-')
        return Middle;
    if (code == u'.')
        return Point;
    return 0;
}

std::array<unsigned, kCells + 1> CellMasks(const QString& text) {
    std::array<unsigned, kCells + 1> cells{};
    int next = kCells; // the cell of the character after the one at hand
    // For "1.5", the 5 goes to cell 7, the point joins it there, and the 1 goes to cell 6.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar character = text.at(i);
        if (character == QLatin1Char('.')) {
            if (next <= kCells)
                cells[next] |= Point;
            continue;
        }
        --next;
        // A ninth character ends the loop; a point between it and the eighth has already been
        // placed.
        if (next < 0)
            break;
        cells[next] |= MaskOf(character);
    }
    return cells;
}

Metrics MetricsForHeight(int height) {
    Metrics metrics;
    // Fractions are dropped: height 50 gives thickness 3 and length 17.
    metrics.thickness = std::max(1, static_cast<int>(height * 0.07));
    metrics.length = std::max(1, static_cast<int>(height * 0.35));
    return metrics;
}

std::vector<QLine> SegmentLines(unsigned mask, const Metrics& metrics) {
    const int t = metrics.thickness;
    const int s = metrics.length;
    // With t 3 and s 17, the horizontal segments lie at y 3, 26 and 46, between uprights at x 3
    // and 20.
    const struct {
        unsigned bit;
        QLine line;
    } kSegments[] = {
        {Top, QLine(2 * t, t, s, t)},
        {UpperRight, QLine(t + s, 2 * t, t + s, s + 2 * t)},
        {LowerRight, QLine(t + s, s + 4 * t, t + s, 3 * t + 2 * s)},
        {Bottom, QLine(2 * t, 4 * t + 2 * s, s, 4 * t + 2 * s)},
        {LowerLeft, QLine(t, s + 4 * t, t, 3 * t + 2 * s)},
        {UpperLeft, QLine(t, 2 * t, t, s + 2 * t)},
        {Middle, QLine(2 * t, 3 * t + s, s, 3 * t + s)},
        {Point, QLine(-2, 4 * t + 2 * s, -1, 4 * t + 2 * s)},
    };
    std::vector<QLine> lines;
    for (const auto& segment : kSegments)
        if (mask & segment.bit)
            lines.push_back(segment.line);
    return lines;
}

} // namespace counter
