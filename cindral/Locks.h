// The port lock and the trace lock: advisory locks between the users that
// take them (the triggered trace capture). Ordinary drive exchanges do not
// look at them; the link itself serialises every exchange. Both are held by
// the process, not by a thread, and releasing a lock that is not held is
// harmless.
#pragma once

namespace cindral {
inline constexpr int kLinkPort = 1; // the one port of the link
inline constexpr int kTraceLockId = 1;
} // namespace cindral

// Takes the port lock: 0 with *port = the port to release later, or
// kPortLocked (-18) while it is held.
[[nodiscard]] short lockComPort(int* port);
// Releases the port lock: 0 (also when it was not held); kInvalidRequest
// for a port other than the one locked.
short unlockComPort(int port);

// 0 when the trace lock can be taken, kTraceLocked while it is held. `info`
// (may be null) receives 1 while held, else 0.
[[nodiscard]] short queryLock(int* info);
// Takes lock `id` (1, the trace lock): 0, or kTraceLocked while it is held.
[[nodiscard]] short enterLock(int id);
// Releases lock `id`: 0, also when it was not held.
short leaveLock(int id);
