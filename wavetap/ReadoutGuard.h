// A triggered read-out stores into the caller's area on the caller's thread.
// The guard marks the area while it does; an export that frees that area's
// buffers first asks the read-out to stop and waits until it has left.
#pragma once

#include "Wavetap.h"

namespace wavetap {

class CReadoutGuard {
public:
    explicit CReadoutGuard(STraceArea* area);
    ~CReadoutGuard();
    CReadoutGuard(const CReadoutGuard&) = delete;
    CReadoutGuard& operator=(const CReadoutGuard&) = delete;

private:
    STraceArea* m_area;
};

// When a read-out stores into `area` (any area when null), requests its stop
// (triggered state 2) and waits until its guard is gone. Never called from
// the read-out's own thread.
void StopReadoutAndWait(const STraceArea* area);

} // namespace wavetap
