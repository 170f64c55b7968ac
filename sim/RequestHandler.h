// One Modbus request for one simulated drive: the functions of the link
// (0x03, 0x10, 0x17) carried out on its registers, and the reply frame.
#pragma once

#include "RtuFrame.h"
#include "StationRegisters.h"

#include <optional>

namespace sim {

// The reply frame; nothing for a broadcast, which only 0x10 may carry.
std::optional<Frame> ServeRequest(StationRegisters& registers, Clock::time_point now, const Frame& request,
                                  bool broadcast);

} // namespace sim
