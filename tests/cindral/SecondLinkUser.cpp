// A second shared object that uses the link as the trace library does: it
// links libcindral and libdrivecall and is loaded into a test program at run
// time. Its calls show what it sees of the process's link.
#include "Cindral.h"
#include "ConnectedSetData.h"
#include "Link.h"
#include "Locks.h"

#include <cstring>

#define SECOND_USER_API extern "C" __attribute__((visibility("default")))

SECOND_USER_API short SecondUserLockPort(int* port) {
    return lockComPort(port);
}
SECOND_USER_API short SecondUserUnlockPort(int port) {
    return unlockComPort(port);
}

SECOND_USER_API int SecondUserIsProcessing(int station) {
    return CConnectedSetData().IsProcessing(station);
}
SECOND_USER_API void SecondUserBeginWork(int station) {
    drivecall::BeginStationWork(station);
}
SECOND_USER_API void SecondUserEndWork(int station) {
    drivecall::EndStationWork(station);
}

// The device the link would open; false when it does not fit.
SECOND_USER_API bool SecondUserLinkDevice(char* text, int size) {
    const std::string device = drivecall::GetLinkSettings().device;
    if (static_cast<int>(device.size()) >= size)
        return false;
    std::memcpy(text, device.c_str(), device.size() + 1);
    return true;
}

SECOND_USER_API short SecondUserCurrentStation(int* station) {
    return getCurrentStation(station);
}
