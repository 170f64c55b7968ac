// One position-table point as the drive holds it: the 24-byte block of the
// servo access to area 7 (docs/link-protocol.md 5.5), and the packed-decimal
// number by which the drive names the point.
#pragma once

#include "PosTableData.h"

#include <array>
#include <cstdint>

using PosTableBlock = std::array<std::uint8_t, 24>;

// The drive's number of point index 0..14: 0x01..0x09, 0x10..0x15.
std::uint8_t PosTablePointCode(int index);

// The block of `point` with the table's decimals and value-5 resolution; 0,
// or kInvalidRequest when a magnitude does not fit its packed-decimal field
// (a negative speed or value, or one of more than 6 digits).
short EncodePosTableBlock(const SPosTablePoint& point, int decimals, int value5Milli, PosTableBlock& block);
// The point fields of a block as read (bModified left alone); the decimals
// bytes are not read. kCorruptedReply for a digit above 9, and `point` is
// left as it was.
short DecodePosTableBlock(const PosTableBlock& block, SPosTablePoint& point);
