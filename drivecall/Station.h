// Station numbers of the connection table and the Modbus addresses they
// stand for (docs/link-protocol.md, section 2).
#pragma once

namespace drivecall {

inline constexpr int kBroadcastStation = 256;

// 1..255 for one drive, 256 for every drive, -1 for no valid station. Only
// the low byte of a station reaches the drive functions, so 0 is the
// broadcast station too.
inline int NormalizeStation(int station) {
    if (station == 0 || station == kBroadcastStation)
        return kBroadcastStation;
    if (station >= 1 && station <= 255)
        return station;
    return -1;
}

// The Modbus address of a normalised station: 0 for the broadcast.
inline int StationAddress(int normalized) {
    return normalized & 0xFF;
}

} // namespace drivecall
