#include "Crc16.h"

#include <array>

namespace drivecall {
namespace {

// The standard pair of tables: the high and the low byte of the CRC that a
// byte value leaves, so each byte costs two look-ups instead of eight shifts.
struct CrcTables {
    std::array<std::uint8_t, 256> high{};
    std::array<std::uint8_t, 256> low{};
};

constexpr CrcTables MakeTables() {
    CrcTables tables;
    for (unsigned n = 0; n < 256; ++n) {
        unsigned value = n;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
        tables.low[n] = static_cast<std::uint8_t>(value & 0xFF);
        tables.high[n] = static_cast<std::uint8_t>(value >> 8);
    }
    return tables;
}

constexpr CrcTables kTables = MakeTables();

} // namespace

std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t length) {
    std::uint8_t low = 0xFF, high = 0xFF;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t index = low ^ data[i];
        low = static_cast<std::uint8_t>(high ^ kTables.low[index]);
        high = kTables.high[index];
    }
    return static_cast<std::uint16_t>(high << 8 | low);
}

} // namespace drivecall
