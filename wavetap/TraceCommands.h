// The drive trace commands' shared pieces: which channel slots a command
// block uses and which stations they name.
#pragma once

#include "Wavetap.h"

#include <vector>

namespace wavetap {

// The slots in use (AnalogCount 0..4 and DigitalCount 0..8, together 1..8)
// each name one drive, station 1..255. Station 0 and 256 are the broadcast
// address on the link: a slot without a drive would reach every drive.
bool SlotsNameDrives(const STrgCommand& command);

// The distinct stations of the slots in use, in slot order. Only for a block
// that SlotsNameDrives accepts.
std::vector<int> DistinctStations(const STrgCommand& command);

} // namespace wavetap
