// The geometry of the seven-segment counter: which segments each of the 8
// digit cells lights for a text, and where each segment lies in its cell.
#pragma once

#include <QLine>
#include <QString>

#include <array>
#include <vector>

namespace counter {

constexpr int kCells = 8;

// Segment bits of a cell.
enum Segment : unsigned {
    Top = 0x80,
    UpperRight = 0x40,
    LowerRight = 0x20,
    Bottom = 0x10,
    LowerLeft = 0x08,
    UpperLeft = 0x04,
    Middle = 0x02,
    Point = 0x100, // drawn just left of the cell
    AllSegments = 0x1FE,
};

// The segments a character lights: a digit its pattern, '-' the middle,
// '.' the point, anything else nothing.
unsigned MaskOf(QChar character);

// What each cell shows for `text`: characters are taken from the end and
// fill cells 7, 6, ... (right-aligned; what does not fit is dropped); a '.'
// takes no cell and puts the point at the left edge of the cell of the
// character after it. Index 8 is the edge right of the last cell, where a
// point that ends the text goes.
std::array<unsigned, kCells + 1> CellMasks(const QString& text);

// Segment thickness t and length s from the height: 7 % and 35 % of it,
// at least 1 pixel each.
struct Metrics {
    int thickness = 1;
    int length = 1;
    int cellWidth() const { return length + 4 * thickness; }
};
Metrics MetricsForHeight(int height);

// The lines of the segments in `mask`, relative to the cell's left edge.
std::vector<QLine> SegmentLines(unsigned mask, const Metrics& metrics);

} // namespace counter
