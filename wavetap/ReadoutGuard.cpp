/*
 * Keeps one mark for the area being stored into and lets another thread wait for its removal; the
 * wait releases readoutMutex while asleep, which is what lets the guard's destructor clear the
 * mark.
 */
#include "ReadoutGuard.h"

#include "TrgAcs.h"

#include <condition_variable>
#include <mutex>

namespace wavetap {
namespace {

std::mutex readoutMutex;
std::condition_variable readoutLeft;
STraceArea* readoutArea = nullptr; // the area a read-out stores into, if any

} // namespace

CReadoutGuard::CReadoutGuard(STraceArea* area) : m_area(area) {
    std::lock_guard lock(readoutMutex);
    readoutArea = area;
}

CReadoutGuard::~CReadoutGuard() {
    std::lock_guard lock(readoutMutex);
    // Clears only its own area's mark, not one set since for another area.
    if (readoutArea == m_area)
        readoutArea = nullptr;
    readoutLeft.notify_all();
}

void StopReadoutAndWait(const STraceArea* area) {
    std::unique_lock lock(readoutMutex);
    const auto storingThere = [area] { return readoutArea && (!area || readoutArea == area); };
    if (!storingThere())
        return;
    // Requested with readoutMutex still held, so the read-out just seen cannot drop its mark
    // before the request is made.
    SetTraceState(0, 2);
    readoutLeft.wait(lock, [&] { return !storingThere(); });
}

} // namespace wavetap
