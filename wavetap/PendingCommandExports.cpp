// Placeholders until the trace parameter and drive command exports land: each
// fails without doing anything. Delete this file with its CMake line.
#include "Wavetap.h"

extern "C" {
int CreTrsMem(const char*, STraceParam*) {
    return 0;
}
int WriteLtrsTriggInf(int, const char*, STraceParam*, const int16_t*) {
    return 0;
}
int PutTrsData(const char*, const char*, int) {
    return 0;
}
int WriteTraceParameter(int, int, int, const char*, STraceParam*) {
    return 0;
}
int TrgTraceCtrl(int, int, int, int, int16_t*) {
    return -1;
}
int TraceStop(int, int) {
    return 0;
}
int MultiInvTraceCommand(STrgCommand*) {
    return 0;
}
int WriteSourceInf(int16_t, int16_t, int16_t, int16_t, float, int16_t, int16_t, int16_t, int16_t,
                   const int16_t*, const int16_t*) {
    return 0;
}
int setTraceStopFlg(int16_t) {
    return 0;
}
int16_t setMonitorKind(int16_t) {
    return 0;
}
void SetMonitor(int*, int16_t) {}
}
