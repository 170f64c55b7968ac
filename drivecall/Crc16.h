// CRC-16/MODBUS (reflected polynomial 0xA001, initial value 0xFFFF), the
// check sum that ends every RTU frame, low byte first on the wire.
#pragma once

#include <cstddef>
#include <cstdint>

namespace drivecall {

std::uint16_t ModbusCrc16(const std::uint8_t* data, std::size_t length);

} // namespace drivecall
