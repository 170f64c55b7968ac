// Allocation of the buffers behind an area and of the bank status buffer,
// shared by the allocation exports and the preparations of the captures.
// Callers have ended the acquisition thread and hold the store mutex.
#pragma once

#include "Wavetap.h"

namespace wavetap {

// The largest channel or bank buffer the library allocates.
inline constexpr int kMaxBufferBytes = 64 * 1024 * 1024;

// Gives the area four new channel buffers of `bytes` each, freeing its old
// ones. On out of memory nothing of this call survives and the area's Data is
// null.
bool ReplaceAreaBuffers(STraceArea& area, int bytes, bool zeroed);

// Frees the bank status buffer.
void FreeBankBuffer();
// A new zeroed bank status buffer of `evenBytes` in place of the old one;
// false (and no buffer) when out of memory.
bool ReplaceBankBuffer(int evenBytes);

} // namespace wavetap
