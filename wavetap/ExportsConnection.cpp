// The library object's exports: initialisation, connections, the port and
// trace locks, and the status words.
#include "Cindral.h"
#include "Locks.h"
#include "TrgAcs.h"

using namespace wavetap;

extern "C" {

int TrgInit(void) {
    LogEntry("TrgInit");
    CTrgAcs& acs = TheTrgAcs();
    // Only the two resume values are reset; an open connection and a running acquisition are left
    // alone.
    acs.ResumeHst.store(0, std::memory_order_release);
    acs.ResumeReal.store(0, std::memory_order_release);
    return 1;
}

int16_t TrgNetOpen(int station, int* net) {
    LogEntry("TrgNetOpen");
    const short result = openStation(station, net);
    if (result != 0)
        return result;
    g_nNetOpen.store(1, std::memory_order_release);
    return 0;
}

int TrgNetClose(int net) {
    LogEntry("TrgNetClose");
    // The thread reads through the connection: it ends first.
    TheTrgAcs().Acquisition().EndAndJoin();
    int32_t open = 1;
    // The exchange from 1 to 0 succeeds for one caller only, so the connection is closed once per
    // open. A call with nothing open returns 0, but has already ended the acquisition.
    if (!g_nNetOpen.compare_exchange_strong(open, 0, std::memory_order_acq_rel))
        return 0;
    Onc_Net_Close(net);
    return 1;
}

int16_t TrgComPortLock(int* port) {
    LogEntry("TrgComPortLock");
    // Results other than kPortLocked are all folded into 0, so the caller cannot tell them apart.
    return lockComPort(port) == cindral::kPortLocked ? cindral::kPortLocked : 0;
}

int TrgComPortUnLock(int port) {
    LogEntry("TrgComPortUnLock");
    return unlockComPort(port) == 0 ? 1 : 0;
}

int16_t TrgTraceLock(int* lockInfo) {
    LogEntry("TrgTraceLock");
    // A nonzero answer goes straight back and the lock is not tried; otherwise the result is
    // enterLock's own.
    const short busy = queryLock(lockInfo);
    if (busy != 0)
        return busy;
    return enterLock(cindral::kTraceLockId);
}

int TrgTraceUnlock(void) {
    LogEntry("TrgTraceUnlock");
    // The sense is turned round: 0 from leaveLock becomes 1, anything else becomes 0.
    return leaveLock(cindral::kTraceLockId) == 0 ? 1 : 0;
}

int16_t readSysCondition(int arg) {
    LogEntry("readSysCondition");
    // Without an open connection the answer is 0 and no station is looked up. A nonzero result of
    // that lookup comes back through the same return value as the condition itself.
    if (g_nNetOpen.load(std::memory_order_acquire) == 0)
        return 0;
    int station = 0;
    const short result = getCurrentStation(&station);
    if (result != 0)
        return result;
    return getSysCondition(station, arg);
}

int16_t getStatus(void) {
    return g_nTrgStatus.load(std::memory_order_acquire);
}

// Either pointer may be null. The three values are loaded one after another, not as one snapshot,
// so they may stem from different moments.
uint16_t getTrgStatus(int16_t* channel, int16_t* position) {
    if (channel)
        *channel = g_nTrgChannel.load(std::memory_order_acquire);
    if (position)
        *position = g_nTrgPosition.load(std::memory_order_acquire);
    return g_wTrgFlags.load(std::memory_order_acquire);
}

int16_t getErrStatus(void) {
    return TheTrgAcs().ErrorCode.load(std::memory_order_acquire);
}

void setDigitalFlg(void) {}

} // extern "C"
