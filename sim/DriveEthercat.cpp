/*
 * Answers monitor requests about the EtherCAT side of the drive from two sources: values stored
 * here and the live values passed in with each request. Request picks the action from the first
 * byte and leads to the status block, a mapping, an object read or an object write. The
 * constructor fills the dictionary that reads and writes rely on, and stored entries are replaced
 * but not removed afterwards.
 */
#include "DriveEthercat.h"

#include "DriveProtocol.h"

namespace sim {
namespace {

constexpr std::uint16_t kControlword = 0x6040;
constexpr std::uint16_t kStatusword = 0x6041;
constexpr std::uint16_t kModesOfOperation = 0x6060;
constexpr std::uint16_t kModesDisplay = 0x6061;
constexpr std::uint16_t kPositionActual = 0x6064;
constexpr std::uint16_t kVelocityActual = 0x606C;
constexpr std::uint16_t kTorqueActual = 0x6077;

// CiA 402 mode codes in the order of the page's operation-mode index 0..7.
constexpr std::int32_t kModeByIndex[8] = {0, 1, 3, 4, 6, 8, 9, 10};
// Gives the place of a mode in the table, such as 7 for mode 10. An unlisted mode also gives 0, so
// a caller that must tell it from mode 0 has to check the value as well.
int ModeIndex(std::int32_t mode) {
    for (int i = 0; i < 8; ++i)
        if (kModeByIndex[i] == mode)
            return i;
    return 0;
}

// Objects a master may write; the others are read-only.
bool Writable(std::uint16_t index) {
    return index == kControlword || index == kModesOfOperation || index == 0x607A || index == 0x6081 ||
           index == 0x6083 || index == 0x6084;
}

} // namespace

DriveEthercat::DriveEthercat() {
    // Each entry packs the object index in the upper 16 bits, then the subindex, then the length
    // in bits: 0x607A0020 is object 0x607A, subindex 0, 32 bits.
    m_mappings[0x1600] = {0x60400010, 0x607A0020};
    m_mappings[0x1A00] = {0x60410010, 0x60640020};
    m_objects[{0x1000, 0}] = 0x00020192; // device type: servo drive profile
    m_objects[{kControlword, 0}] = 0x000F;
    m_objects[{kModesOfOperation, 0}] = 8; // cyclic synchronous position
    m_objects[{0x607A, 0}] = 0;            // target position
    m_objects[{0x6081, 0}] = 100000;       // profile velocity
    m_objects[{0x6083, 0}] = 1000000;      // profile acceleration
    m_objects[{0x6084, 0}] = 1000000;      // profile deceleration
    // Subindex 0 holds the number of assigned mapping objects, and the subindexes from 1 on hold
    // their indexes.
    m_objects[{0x1C12, 0}] = 1;
    m_objects[{0x1C12, 1}] = 0x1600;
    m_objects[{0x1C13, 0}] = 1;
    m_objects[{0x1C13, 1}] = 0x1A00;
    m_objects[{0x1C32, 2}] = 1000000; // cycle time, ns
}

void DriveEthercat::SetStatus(std::uint8_t state, std::uint16_t cycle, std::uint16_t statusValue) {
    m_esmState = state;
    m_cycle = cycle;
    m_alStatus = statusValue;
}

// These lists feed the status block; reads of 0x1C12 and 0x1C13 are answered from the stored
// objects instead.
void DriveEthercat::SetAssignments(std::vector<std::uint16_t> receive, std::vector<std::uint16_t> transmit) {
    m_rxAssign = std::move(receive);
    m_txAssign = std::move(transmit);
}

void DriveEthercat::SetMapping(std::uint16_t index, std::vector<std::uint32_t> entries) {
    m_mappings[index] = std::move(entries);
}

std::uint16_t DriveEthercat::StatusWord(const Live& live) const {
    // The alarm is tested first, so it wins even if the servo is still reported on.
    if (live.alarm)
        return 0x0218; // fault
    if (live.servoOn)
        return 0x0237; // operation enabled
    return 0x0250;     // switch on disabled
}

Bytes DriveEthercat::StatusBlock(const Live& live) const {
    Bytes reply = StatusReply(kStatusOk, 32);
    reply[2] = m_esmState;
    PutU16LE(reply, 3, m_cycle);
    PutU16LE(reply, 5, m_alStatus);
    // The lookup throws if the entry is absent, so the constructor has to store this object.
    const auto mode = m_objects.at({kModesOfOperation, 0});
    // Index 4 stands for mode 6 in the table, the same mode ReadObject shows while homing.
    // Otherwise the stored mode is translated, so mode 8 becomes index 5.
    reply[7] = static_cast<std::uint8_t>(live.homing ? 4 : ModeIndex(mode));
    // Servo state index: 0 servo off, 5 servo on, 7 alarm.
    reply[8] = live.alarm ? 7 : live.servoOn ? 5 : 0;
    // CiA 402 state as one bit: 1 switch on disabled, 4 operation enabled, 7 fault.
    const int cia = live.alarm ? 7 : live.servoOn ? 4 : 1;
    // The resulting words are 0x0002, 0x0010 and 0x0080.
    PutU16LE(reply, 10, static_cast<std::uint16_t>(1u << cia));
    // The count is the full list size, but only four indexes fit in bytes 14..21 before the
    // transmit count at byte 22.
    PutU16LE(reply, 12, static_cast<std::uint16_t>(m_rxAssign.size()));
    for (std::size_t k = 0; k < m_rxAssign.size() && k < 4; ++k)
        PutU16LE(reply, 14 + 2 * k, m_rxAssign[k]);
    PutU16LE(reply, 22, static_cast<std::uint16_t>(m_txAssign.size()));
    for (std::size_t k = 0; k < m_txAssign.size() && k < 4; ++k)
        PutU16LE(reply, 24 + 2 * k, m_txAssign[k]);
    return reply;
}

Bytes DriveEthercat::Mapping(std::uint16_t index) const {
    const auto it = m_mappings.find(index);
    if (it == m_mappings.end())
        return StatusReply(kStatusNoSuchParam, 84);
    Bytes reply = StatusReply(kStatusOk, 84);
    // The count is not cut to what fits: a mapping of 25 entries reports 25 and sends the first
    // 20, which end at byte 83.
    PutU16LE(reply, 2, static_cast<std::uint16_t>(it->second.size()));
    for (std::size_t k = 0; k < it->second.size() && k < 20; ++k)
        PutU32LE(reply, 4 + 4 * k, it->second[k]);
    return reply;
}

bool DriveEthercat::ReadObject(std::uint16_t index, std::uint8_t sub, const Live& live,
                               std::int32_t& value) const {
    // Live objects are answered before any stored ones, and only at subindex 0; their other
    // subindexes go on to the lookups below.
    if (sub == 0) {
        switch (index) {
        case kStatusword:
            value = StatusWord(live);
            return true;
        case kModesDisplay:
            value = live.homing ? 6 : m_objects.at({kModesOfOperation, 0});
            return true;
        case kPositionActual:
            value = live.position;
            return true;
        case kVelocityActual:
            value = live.velocity;
            return true;
        case kTorqueActual:
            value = live.torque;
            return true;
        default:
            break;
        }
    }
    if (index == 0x1018 && sub <= 2) {
        value = sub == 0 ? 2 : sub == 1 ? 0 : live.modelCode; // identity: entries, vendor, product code
        return true;
    }
    const auto mapping = m_mappings.find(index);
    if (mapping != m_mappings.end()) {
        // Subindex 0 is the number of entries and the entries count from 1, hence the minus one
        // below. A subindex past the end fails here without trying the stored objects.
        if (sub == 0) {
            value = static_cast<std::int32_t>(mapping->second.size());
            return true;
        }
        if (sub <= mapping->second.size()) {
            value = static_cast<std::int32_t>(mapping->second[sub - 1u]);
            return true;
        }
        return false;
    }
    const auto it = m_objects.find({index, sub});
    if (it == m_objects.end())
        return false;
    value = it->second;
    return true;
}

std::uint16_t DriveEthercat::WriteObject(std::uint16_t index, std::uint8_t sub, std::int32_t value) {
    const auto it = m_objects.find({index, sub});
    // Live, identity and mapping objects count as known at any subindex, so writing to them is
    // refused as read-only and not as missing.
    const bool known = it != m_objects.end() || index == kStatusword || index == kModesDisplay ||
                       index == kPositionActual || index == kVelocityActual || index == kTorqueActual ||
                       m_mappings.count(index) != 0 || index == 0x1018;
    if (!known)
        return kStatusNoSuchParam;
    if (!Writable(index) || sub != 0)
        return kStatusReadOnly;
    // ModeIndex gives 0 both for mode 0 and for unlisted modes, so the extra test accepts 0 while
    // rejecting 2, 5 and 7.
    if (index == kModesOfOperation && (value < 0 || value > 10 || (ModeIndex(value) == 0 && value != 0)))
        return kStatusOutOfRange;
    // The iterator is valid here because the constructor stores subindex 0 of every writable
    // object. A new index in Writable needs such an entry too.
    it->second = value;
    return kStatusOk;
}

Bytes DriveEthercat::Request(const Bytes& request, const Live& live) {
    if (request.empty())
        return StatusReply(kStatusOutOfRange);
    const std::uint8_t code = request[0];
    if (code == 0)
        return StatusBlock(live);
    // Codes 1..4 select 0x1600..0x1603 and codes 5..8 select 0x1A00..0x1A03, so code 7 asks for
    // 0x1A02.
    if (code >= 1 && code <= 4)
        return Mapping(static_cast<std::uint16_t>(0x1600 + code - 1));
    if (code >= 5 && code <= 8)
        return Mapping(static_cast<std::uint16_t>(0x1A00 + code - 5));
    if (code == 10) {
        // A read needs the code, two index bytes and the subindex. The value goes into reply bytes
        // 2..5, low byte first.
        if (request.size() < 4)
            return StatusReply(kStatusOutOfRange, 6);
        std::int32_t value = 0;
        // The index travels high byte first.
        const auto index = GetU16BE(request, 1);
        if (!ReadObject(index, request[3], live, value))
            return StatusReply(kStatusNoSuchParam, 6);
        Bytes reply = StatusReply(kStatusOk, 6);
        PutS32LE(reply, 2, value);
        return reply;
    }
    if (code == 9) {
        if (request.size() < 8)
            return StatusReply(kStatusOutOfRange);
        // The value is low byte first, unlike the index in the same request. Bytes 0x60, 0x60 at
        // offset 1 name object 0x6060.
        const auto value = static_cast<std::int32_t>(GetU32LE(request, 4));
        return StatusReply(WriteObject(GetU16BE(request, 1), request[3], value));
    }
    return StatusReply(kStatusUnknownCommand);
}

} // namespace sim
