// The communication settings: which port the drives are on and how the line
// runs. Kept in the configuration folder (Cindral.ini, section [CommSetting])
// and in effect for every drive access of the process.
#pragma once

#include "Link.h"

#include <string>

// The four list selections hold item indexes into the tables below, in the
// order the settings dialog lists them.
struct SCommSetting {
    int driveKind = 0;                          // the drive kind File > New preselects
    std::string port = drivecall::kBuiltInPort; // a device path, or "builtin"
    int baudRateIndex = 4;                      // kBaudRates: 115200
    int parityIndex = 0;                        // kParities: none
    int responseTimeoutMs = 1000;               // 1..kMaxResponseTimeoutMs
    int stopBitsIndex = 0;                      // kStopBits: 1
    int protocolIndex = 0;                      // kProtocolVariants: standard
};

namespace cindral {

inline constexpr int kBaudRates[] = {9600, 19200, 38400, 57600, 115200};
inline constexpr char kParities[] = {'N', 'E', 'O'}; // none, even, odd
inline constexpr int kStopBits[] = {1, 2};
inline constexpr int kProtocolVariants[] = {1, 2}; // standard, extended (the values of P2.97)
// The time-outs the settings dialog offers; a stored one may lie outside
// the list, up to the maximum.
inline constexpr int kResponseTimeouts[] = {200, 300, 500, 1000};
inline constexpr int kMaxResponseTimeoutMs = 60000;

inline constexpr const char* kSettingsFileName = "Cindral.ini";

// The link settings a record stands for.
drivecall::LinkSettings LinkSettingsOf(const SCommSetting& setting);

// Applies the stored settings to the link once per process, before the first
// drive access; later changes go through setCommSetting.
void EnsureLinkConfigured();

} // namespace cindral

// Fills the record with the stored settings; fields that are missing or not
// valid get their defaults (the built-in simulator, 115200 baud, no parity,
// 1 stop bit, 1000 ms). A stored time-out of 1..kMaxResponseTimeoutMs ms is
// taken as it is, listed or not. Returns 0, or kInvalidRequest for a null
// record.
[[nodiscard]] short getCommSetting(SCommSetting* setting);

// Stores the settings and puts them into effect for the next exchange.
// Returns 0; kInvalidRequest when a field is not valid (nothing changes);
// kSettingsNotWritten when the file could not be saved (the settings are
// then in effect for this process only).
[[nodiscard]] short setCommSetting(const SCommSetting* setting);
