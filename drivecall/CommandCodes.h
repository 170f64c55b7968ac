// Mailbox command codes of the drive commands (docs/link-protocol.md, 5.4).
#pragma once

#include <cstdint>

namespace drivecall {

enum CommandCode : std::uint8_t {
    kTrialRun = 0x01,
    kServoAccess = 0x02,
    kCurrentAlarm = 0x03,
    kAlarmHistory = 0x04,
    kAllMonitor = 0x05,
    kPositioningStatus = 0x06,
    kMonitorData = 0x07,
    kCommandSequenceMode = 0x08,
    kDampingStatus = 0x09,
    kEthercatMonitor = 0x0A,
    kProtocolChange = 0x0B,
    kStationCheck = 0x0C,
    kIdentity = 0x0D,
    kTraceType = 0x10,
    kTraceStart = 0x11,
    kTraceStop = 0x12,
    kTraceParameters = 0x13,
    kTraceRealTime = 0x14,
    kTraceCapture = 0x15,
};

// Status code -48 (no data): no capture to read.
inline constexpr std::uint16_t kStatusNoData = 0x8000 + 48;

} // namespace drivecall
