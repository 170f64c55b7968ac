// The real-time acquisition: TrgRealTimeTrace prepares the area and the bank
// buffer and starts the acquisition thread, which polls the capture's
// distinct drives in turn and stores their blocks (RealTimeStore.h) until a
// stop, a full single-shot area or an error ends it.
#pragma once

#include "AreaBuffers.h"
#include "RealTimeStore.h"

namespace wavetap {

inline constexpr int kMinBufferBytes = 800; // 200 samples: a shift leaves room for a gap and its block

// What the thread works from, fixed when the capture starts.
struct SRealTimeRun {
    STrgCommand* command = nullptr; // the caller's block: only DriveCount, DriveIndex and Full are written
    SStoreTarget target;
    SStoreLayout layout;
};

// The thread's body.
void RealProc(const SRealTimeRun& run);

} // namespace wavetap
