// The library's one acquisition object and its module state. The object
// lives from load to unload; its destructor ends the acquisition thread
// before anything it writes is freed.
#pragma once

#include "AcquisitionThread.h"
#include "InheritingMutex.h"
#include "Wavetap.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace wavetap {

inline constexpr int kAreaIds = 100;  // area ids 1..100
inline constexpr int kBitArrays = 16; // bit arrays per digital channel word
inline constexpr int kSlots = 8;      // channel slots of a command block
inline constexpr int kKindRealTime = 1;

// What WriteSourceInf was given.
struct SSourceDescription {
    int16_t TriggerChannel = 0;
    int16_t RawFullScale = 0;
    int16_t Sign = 0;
    int16_t LevelPercent = 0;
    float Level = 0.0f;
    int16_t Edge = 0;
    int16_t PreTriggerCount = 0;
    int16_t PostTriggerCount = 0;
    int16_t DigitalFlag = 0;
    int16_t DigitalFlags[kSlots] = {};
    int16_t DigitalCodes[kSlots] = {};
    // The first sample count minus one: the trigger sample of a triggered
    // capture.
    int32_t TriggerPosition = 0;
};

// The arguments of the last TrgRealTimeTrace (only the id is used later), and
// what SetMonitor stores.
struct SRealTimeContext {
    int AreaId = 0;
    int Arg2 = 0;
    int Arg3 = 0;
    const void* Arg7 = nullptr;
    int Arg8 = 0;
    int Arg9 = 0;
    int Arg11Value = 0;
    int Arg13 = 0;
    int MonitorSelection = 0;
    int16_t MonitorKind = 0;
};

// The arguments of the last TrgHistoricalTrace; only the id is used later.
struct SHistoricalContext {
    int AreaId = 0;
    int Arg2 = 0;
};

class CTrgAcs {
public:
    CTrgAcs();
    virtual ~CTrgAcs();
    CTrgAcs(const CTrgAcs&) = delete;
    CTrgAcs& operator=(const CTrgAcs&) = delete;

    // Overwrites ErrorCode (it is never reset otherwise).
    void SetError(int16_t code) { ErrorCode.store(code, std::memory_order_release); }

    CAcquisitionThread& Acquisition() { return m_acquisition; }
    // The one lock of the library's own writers to the areas, the bank buffer
    // and the bit arrays, held for at most one block or one split. Readers
    // outside the library never take it.
    CInheritingMutex& StoreMutex() { return m_storeMutex; }

    // Frees the channel buffers of an area and nulls them.
    static void FreeAreaBuffers(STraceArea& area);
    // Frees one kind's bit arrays of area id (1..100).
    void FreeBitArrays(bool realTime, int id);

    std::atomic<int32_t> ResumeHst{0};
    std::atomic<int32_t> ResumeReal{0};
    std::string IniPath;
    int32_t SearchFound = 0;
    int32_t SearchReal = 0;
    int16_t SpanValue = 0;
    std::atomic<int16_t> ErrorCode{0};
    uint8_t* HstBits[kBitArrays][kAreaIds] = {};
    uint8_t* RealBits[kBitArrays][kAreaIds] = {};
    uint8_t* CurrentBits[kBitArrays] = {};
    // Bit k set: array k of CurrentBits may hold a set bit (a split stored
    // one there); the others are zero throughout.
    uint32_t CurrentBitsHeld = 0;
    // Capacity of each area's bit arrays, per kind and id.
    int32_t HstBitsCapacity[kAreaIds] = {};
    int32_t RealBitsCapacity[kAreaIds] = {};
    int32_t CurrentBitsCapacity = 0;
    // Counts every move of samples under the bit arrays: new channel
    // buffers, a ring shift or reset. A split that finds none since its last
    // call splits only the samples stored after it.
    std::atomic<uint32_t> SampleMoves{0};
    // What the current bit arrays hold: the first SplitSamples samples from
    // SplitStart of SplitSource, as of SplitMoves.
    const int32_t* SplitSource = nullptr;
    int32_t SplitStart = 0;
    int32_t SplitSamples = 0;
    uint32_t SplitMoves = 0;
    SWaveInfForPrint PrintReal{};
    SWaveInfForPrint PrintHst{};

    STraceParam Param{};           // the parameter copy
    SSourceDescription Source;     // WriteSourceInf's values
    SRealTimeContext RealContext;  // TrgRealTimeTrace's arguments
    SHistoricalContext HstContext; // TrgHistoricalTrace's arguments

private:
    CAcquisitionThread m_acquisition;
    CInheritingMutex m_storeMutex;
};

// The process-wide object.
CTrgAcs& TheTrgAcs();

// Module state. Lock-free atomics: writers store with release (flag words with
// fetch_or/fetch_and), the exports load with acquire.
extern std::atomic<int32_t> g_nNetOpen;
extern std::atomic<int16_t> g_nRealTraceState; // 1 prepared, 0 started, 2 stop requested
extern std::atomic<int16_t> g_nHstTraceState;
extern std::atomic<int16_t> g_nTrgStatus;
extern std::atomic<uint16_t> g_wTrgFlags;
extern std::atomic<int16_t> g_nTrgChannel;
extern std::atomic<int16_t> g_nTrgPosition;
extern std::atomic<int16_t> g_nMonitorKind;
static_assert(std::atomic<int16_t>::is_always_lock_free && std::atomic<uint16_t>::is_always_lock_free &&
              std::atomic<int32_t>::is_always_lock_free);

// Registered areas by id (entry id - 1).
extern STraceArea* g_pRealArea[kAreaIds];
extern STraceArea* g_pHstArea[kAreaIds];
// The bank status buffer and its number of int16 entries.
extern int16_t* g_pBankBuff;
extern int32_t g_nBankEntries;

// Sets the trace state of a kind (1 real-time, else triggered) and wakes every
// interruptible wait, so a stop is seen at once.
void SetTraceState(int kind, int16_t value);
// The triggered read-out's wait: returns early when g_nHstTraceState becomes
// 2; true when a stop came.
bool WaitForHstStop(std::chrono::milliseconds duration);

// Writes "TRGACS:<name>" at level -12.
void LogEntry(const char* exportName);

// The id n of an area name "<letter>n" (n 1..100, digits only); 0 when the
// name is not of that form or its letter is not `letter`.
int AreaIdOfName(const char* name, char letter);

} // namespace wavetap
