/*
 * Provides two locks, one for the port and one for the trace, each an atomic flag. Taking one
 * never waits: if it is held, the caller gets a "locked" code at once. No owner is recorded, so
 * another thread may release it.
 */
#include "Locks.h"

#include "ResultCodes.h"

#include <atomic>

namespace cindral {
namespace {
std::atomic<bool> g_portLocked{false};
std::atomic<bool> g_traceLocked{false};
} // namespace
} // namespace cindral

short lockComPort(int* port) {
    using namespace cindral;
    if (!port)
        return kInvalidRequest;
    bool expected = false;
    if (!g_portLocked.compare_exchange_strong(expected, true))
        return kPortLocked;
    *port = kLinkPort;
    return kOk;
}

short unlockComPort(int port) {
    using namespace cindral;
    // The port is checked only while the lock is held.
    if (g_portLocked.load() && port != kLinkPort)
        return kInvalidRequest;
    g_portLocked = false;
    return kOk;
}

short queryLock(int* info) {
    using namespace cindral;
    // A snapshot: only enterLock settles who gets the lock.
    const bool held = g_traceLocked.load();
    if (info)
        *info = held ? 1 : 0;
    return held ? kTraceLocked : kOk;
}

short enterLock(int id) {
    using namespace cindral;
    if (id != kTraceLockId)
        return kInvalidRequest;
    bool expected = false;
    return g_traceLocked.compare_exchange_strong(expected, true) ? kOk : kTraceLocked;
}

short leaveLock(int id) {
    using namespace cindral;
    if (id != kTraceLockId)
        return kInvalidRequest;
    g_traceLocked = false;
    return kOk;
}
