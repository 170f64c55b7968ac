// The EtherCAT side of a family-1 drive: state machine state, PDO
// assignment and mapping, and a small object dictionary whose status,
// control and actual-value objects follow the drive.
#pragma once

#include "DriveTypes.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace sim {

class DriveEthercat {
public:
    // The drive's live values the dictionary and the status block show.
    struct Live {
        bool servoOn = false;
        bool alarm = false;
        bool homing = false;
        std::int32_t position = 0;
        std::int32_t velocity = 0; // units/s
        std::int16_t torque = 0;   // 0.1 %
        std::int32_t modelCode = 0;
    };

    DriveEthercat();

    // Test hooks: the status block's state, cycle and status value; the
    // assignments (up to 4 indexes each); the entries of a mapping object.
    void SetStatus(std::uint8_t state, std::uint16_t cycle, std::uint16_t statusValue);
    void SetAssignments(std::vector<std::uint16_t> receive, std::vector<std::uint16_t> transmit);
    void SetMapping(std::uint16_t index, std::vector<std::uint32_t> entries);

    // Carries out one monitor request (first byte = code) and returns the reply (status first).
    Bytes Request(const Bytes& request, const Live& live);

private:
    Bytes StatusBlock(const Live& live) const;
    Bytes Mapping(std::uint16_t index) const;
    bool ReadObject(std::uint16_t index, std::uint8_t sub, const Live& live, std::int32_t& value) const;
    std::uint16_t WriteObject(std::uint16_t index, std::uint8_t sub, std::int32_t value);
    std::uint16_t StatusWord(const Live& live) const;

    std::uint8_t m_esmState = 8; // OP
    std::uint16_t m_cycle = 16;  // × 62.5 µs = 1 ms
    std::uint16_t m_alStatus = 0;
    std::vector<std::uint16_t> m_rxAssign{0x1600};
    std::vector<std::uint16_t> m_txAssign{0x1A00};
    std::map<std::uint16_t, std::vector<std::uint32_t>> m_mappings;           // mapping object → entries
    std::map<std::pair<std::uint16_t, std::uint8_t>, std::int32_t> m_objects; // stored objects
};

} // namespace sim
