// The holding registers of one simulated drive (docs/link-protocol.md,
// sections 4 and 5): the parameters by the register map, the refusal detail,
// and the mailbox with its request and reply buffers and the repeat rule.
#pragma once

#include "Drive.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

// Modbus exception codes.
enum ModbusException : int {
    kNoException = 0,
    kIllegalFunction = 1,
    kIllegalAddress = 2,
    kIllegalValue = 3,
    kDeviceRefused = 4,
};

class StationRegisters {
public:
    explicit StationRegisters(Drive& drive) : m_drive(drive) {}

    // Each returns kNoException or the exception to answer with.
    int Read(Clock::time_point now, int start, int count, std::vector<std::uint16_t>& out);
    // A broadcast write carries out a mailbox command without keeping it
    // for the repeat rule.
    int Write(Clock::time_point now, int start, const std::vector<std::uint16_t>& values, bool broadcast);

    std::uint64_t CommandsCarriedOut() const { return m_carriedOut; }
    std::uint64_t RepeatsAnswered() const { return m_repeats; }

private:
    int ReadParameters(Clock::time_point now, int start, int count, std::vector<std::uint16_t>& out);
    int WriteParameters(Clock::time_point now, int start, const std::vector<std::uint16_t>& values);
    int RunMailbox(Clock::time_point now, bool broadcast);

    Drive& m_drive;
    std::array<std::uint8_t, 256> m_request{};
    std::array<std::uint8_t, 1024> m_reply{};
    std::vector<std::uint8_t> m_kept; // the last request carried out, for the repeat rule
    std::uint16_t m_detail[2] = {};   // refused parameter's register, status word
    std::uint64_t m_carriedOut = 0;
    std::uint64_t m_repeats = 0;
};

} // namespace sim
