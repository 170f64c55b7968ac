// Station access: the parameter and station calls every window makes to talk
// to a drive, over the link of drivecall/Link.h (docs/link-protocol.md,
// section 7.2). Every call runs on the caller's thread, may be made from
// several threads at once, and returns a 16-bit code: 0 for success, else a
// ResultCode (ResultCodes.h) or a drive's refusal −n.
#pragma once

#include "Drivecall.h"
#include "ResultCodes.h"

// Opens station 1..256 (256: every drive, writes only) for the calls that
// follow and hands out a handle for Onc_Net_Close. No frame is exchanged: a
// silent drive shows in the calls that follow. Returns 0,
// kStationOutOfRange, kPortUnavailable, or kInvalidRequest without `handle`.
[[nodiscard]] short openStation(int station, int* handle);

// Reads/writes `count` (1..10) consecutive parameters P<group>.<number> on,
// raw values. `dataTypes` is not read (the widths come from the protocol:
// every parameter is 32-bit) and may be null. When `reply` is given, the
// drive's status word is written into its first two bytes, high byte first,
// for checkReply. Returns 0, a link code (kNoReply, kCorruptedReply,
// kPortUnavailable, kInvalidRequest, kDriveRefused) or the drive's reason for
// a refused write (kReadOnly, kOutOfRange, kWriteProtected, kEditPermitOff,
// kNoSuchParameter...). A write to station 256 returns once it is sent;
// callers that pass the station as one byte send 256 as 0, which counts as 256.
[[nodiscard]] short readPara(int station, int group, int number, int count, const void* dataTypes,
                             void* reply, int* values);
[[nodiscard]] short writePara(int station, int group, int number, int count, const void* dataTypes,
                              void* reply, const int* values);

// The code of the status word in the first two bytes of a drive reply (high
// byte first): 0 done; −n for the note 0x4000 + n (0x401D: −29, done after a
// parameter initialisation) and for the refusal 0x8000 + n.
[[nodiscard]] short checkReply(const void* reply);

// readPara of one parameter, with no open station needed; kNoReply (−78)
// when the drive does not answer.
[[nodiscard]] short readParaValue(int station, int group, int number, int* value, void* reply);

// Asks the station whether it answers: 0 with the state byte (bit 0 alarm
// active, bit 7 servo on), else a link code.
[[nodiscard]] short checkStation(int station, u8* state);

// The station of the current entry of the connection list file (what the
// last writeData of any window made current). kNoCurrentConnection when
// there is none.
[[nodiscard]] short getCurrentStation(int* station);

// The connection entry (1..32) that a transfer acts on: the current entry of
// the list file (there is no choice to offer on this platform).
[[nodiscard]] short getTargetStation(short* entry);

// The station of connection entry `entry` into *station (left alone on
// failure). The other arguments are not used.
[[nodiscard]] short resolveStation(int entry, int reserved1, int reserved2, int* station, int reserved3,
                                   int reserved4);

// The drive's kind (1: script-capable series, else 0), asked from the drive.
[[nodiscard]] short getDriveKind(int station, int* kind);
// The drive's name as it reports it: at most 16 bytes and the NUL, so
// `text` must hold 17 bytes.
[[nodiscard]] short getDriveName(short station, char* text);

// A condition of the drive, asked from it: 0 the station-check state byte,
// 1 the drive kind, 2 the drive type. Negative: a code.
[[nodiscard]] short getSysCondition(int station, int condition);

namespace cindral {
inline constexpr int kMaxParamsPerCall = 10;
inline constexpr int kDriveNameBytes = 17;
} // namespace cindral
