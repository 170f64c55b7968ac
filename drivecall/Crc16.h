// CRC-16/MODBUS (reflected polynomial 0xA001, initial value 0xFFFF, no final
// inversion), the one check sum of the whole program: it ends every RTU frame
// (low byte first on the wire), guards a downloaded or uploaded script (high
// byte first in its requests) and closes a script export file. "abc" gives
// 0x5749; no bytes give 0xFFFF.
#pragma once

#include <cstddef>
#include <cstdint>

namespace drivecall {

std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t length);

} // namespace drivecall
