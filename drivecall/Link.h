// The serial link below the drive commands: which port, its settings, and the
// parameter and station exchanges that the parameter library builds on.
// Thread-safe; every exchange waits its turn at the port (docs/link-protocol.md).
#pragma once

#include "Drivecall.h"

#include <cstdint>
#include <functional>
#include <string>

namespace drivecall {

// The device name that stands for the simulator built into the program.
inline constexpr const char* kBuiltInPort = "builtin";

struct LinkSettings {
    std::string device = kBuiltInPort; // a device path such as /dev/ttyUSB0, or kBuiltInPort
    int baud = 115200;
    char parity = 'N';    // 'N', 'E' or 'O'
    int stopBits = 1;     // 1 or 2
    int timeoutMs = 1000; // response time-out
};

// The settings take effect for the next exchange; a changed device closes the
// old port.
void SetLinkSettings(const LinkSettings& settings);
LinkSettings GetLinkSettings();

// Supplies the device path of the built-in simulator (started on first use).
void SetBuiltInPortProvider(std::function<std::string()> provider);

// Opens the port when it is not open yet: kDcOk, or kDcPortGone.
[[nodiscard]] short OpenPort();
// Closes the port (for instance before the settings dialog probes another).
void ClosePort();

// Opens a station for a group of drive commands, closed again with
// Onc_Net_Close: kDcOk with a handle, kDcInvalid for a station outside
// 1..256, kDcPortGone when the port cannot be opened. No frame is exchanged,
// so a silent drive shows in the commands that follow, and an open port is
// not waited for; handles hold nothing and one that is never closed costs
// nothing.
[[nodiscard]] short OpenStation(int station, int* handle);

// Nonzero while an exchange with the station is in flight on any thread.
int StationBusyCount(int station);
// Marks a longer piece of work (a whole-set transfer) on the station as busy.
void BeginStationWork(int station);
void EndStationWork(int station);
// Tags the exchanges and station work that the calling thread starts from
// now on with `owner` (null: untagged), so that an owner can leave its own
// exchanges out of the busy count. A window's poll worker tags its calls.
void SetThreadExchangeOwner(const void* owner);
const void* ThreadExchangeOwner();
// StationBusyCount less the exchanges and work tagged with `owner`.
int StationBusyCountExcept(int station, const void* owner);

// Parameters P<group>.<first> .. P<group>.<first + count - 1>, raw values.
// `status` (may be null) receives the drive's status word: 0 when done, else
// 0x8000 + n for code -n (a refused write's reason comes from the drive's
// refusal detail). Result as for the drive commands.
[[nodiscard]] short ReadParams(int station, int group, int firstNumber, int count, std::int32_t* values,
                               u16* status);
[[nodiscard]] short WriteParams(int station, int group, int firstNumber, int count,
                                const std::int32_t* values, u16* status);

// Station check: the state byte (bit 0 alarm active, bit 7 servo on).
[[nodiscard]] short CheckStation(int station, u8* state);

struct DriveIdentity {
    int kind = 0;
    int type = 0;
    std::int32_t modelCode = 0;
    std::string rom;
    std::string name;
};
[[nodiscard]] short ReadIdentity(int station, DriveIdentity& identity);

// Bytes and transactions that went over the port since the last reset: for
// measuring how well a transfer uses the line.
struct LinkCounters {
    std::uint64_t transactions = 0;
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
};
LinkCounters GetLinkCounters();
void ResetLinkCounters();

} // namespace drivecall
