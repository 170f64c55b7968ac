// Placeholders until the real-time acquisition and the triggered read-out
// land: each fails without doing anything. Delete this file with its CMake
// line.
#include "Wavetap.h"

extern "C" {
int TrgRealTimeTrace(STrgCommand*, int, int, STraceArea*, SDigitalArea*, SDigitalArea*, const void*, int, int,
                     int, int*, int, int, int16_t) {
    return 0;
}
int RealDataToMem(const uint8_t*, STrgCommand*, int, int, int, int* error) {
    if (error)
        *error = 101;
    return 0;
}
void ResetOffRingBuffSts(void) {}
int TrgHistoricalTrace(STrgCommand*, int, STraceArea*, SDigitalArea*, SDigitalArea*, int16_t) {
    return 0;
}
}
