/* libwavetap: the trace acquisition library. It sets traces up on the drives,
   acquires real-time samples in its own thread, reads triggered captures out
   of a drive and hands its buffers, status words and print texts to the trace
   view. Every export is a plain C function under its own name; the records
   are plain C structures that the caller owns and passes by pointer.

   Results: most exports return 1 for success and 0 for failure (see each).
   getErrStatus tells why: a Drivecall or Cindral code of the last failing
   call, 1 when a triggered read reply flagged an error, or one of the
   library's own codes below. The code is only ever overwritten, never reset.

   Rules for callers (C++):
   - While a capture runs, the library writes Count, Start, Write and State of
     the areas, DriveCount, DriveIndex and Full of the command block, and the
     cells of the channel buffers, the bank buffer and the bit arrays. Read
     them only through the wavetap::Load... functions at the end of this
     header. Count is published after the samples below it: a reader that
     loads Count sees every sample below it.
   - A shift or reset of the real-time area (flag 0x1000 while it runs, 0x2000
     after it) moves the samples: rebind to the indexes and call
     ResetOffRingBuffSts once done.
   - Buffer addresses change: read getBankBuff again after GetBnkStsArea and
     after TrgRealTimeTrace, and an area's Data after TrgRealTimeTrace,
     TrgHistoricalTrace, GetTraceDataArea, GetHstTraceDataArea and
     DeleteIDTraceArea; a digital area's Bits after TrgDigitalMemSeparation.
   - A stop (TrgTraceCtrl with start 0, setTraceStopFlg) only asks: it returns
     at once. TrgRealTimeTrace, TrgHistoricalTrace, a real-time start
     through TrgTraceCtrl or MultiInvTraceCommand, DeleteIDTraceArea,
     GetTraceDataArea, GetHstTraceDataArea, GetBnkStsArea, DeleteBnkStsArea
     and TrgNetClose end the acquisition thread and wait for it first; those
     that replace or free an area also stop a triggered read-out storing
     into it and wait until it has left. */
#ifndef WAVETAP_WAVETAP_H
#define WAVETAP_WAVETAP_H

#include <stdint.h>

#if defined(__GNUC__)
#define WAVETAP_API __attribute__((visibility("default")))
#else
#define WAVETAP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The library's own error codes (getErrStatus). */
enum {
    /* A size, count, slot, station or area name the library cannot take:
       nothing was allocated or sent. */
    WAVETAP_ERROR_BAD_ARGUMENT = 101,
    /* Out of memory: nothing of the failed call was kept. */
    WAVETAP_ERROR_OUT_OF_MEMORY = 102,
    /* The acquisition thread could not be started. */
    WAVETAP_ERROR_THREAD_START = 103,
    /* TRIG1.INI exists but could not be read; it was read as far as it could
       be and was left unchanged. */
    WAVETAP_ERROR_TRIG_FILE = 104
};

/* Bits of getStatus. Any value above 0x1FFF ends the acquisition. */
enum {
    WAVETAP_STATUS_DRIVE_ERROR = 0x2000, /* the drive flagged an error */
    WAVETAP_STATUS_REFUSED = 0x4000,     /* a read returned 3 */
    WAVETAP_STATUS_NO_REPLY = 0x8000,    /* a read returned 2, or -1 100 times */
    WAVETAP_STATUS_READ_FAILED = 0xC000  /* any other read failure, or a drive's trace stopped */
};

/* Bits of getTrgStatus. */
enum {
    WAVETAP_FLAG_TRIGGERED = 0x0001,  /* triggered, or capture complete */
    WAVETAP_FLAG_STOPPED = 0x0002,    /* stopped after the trigger, or single-shot area full */
    WAVETAP_FLAG_PENDING = 0x0004,    /* the drive reports its trigger flag */
    WAVETAP_FLAG_SHIFTING = 0x1000,   /* the real-time area is being shifted or reset */
    WAVETAP_FLAG_SHIFTED = 0x2000,    /* shifted or reset since ResetOffRingBuffSts */
    WAVETAP_FLAG_NO_POSITION = 0x8000 /* with 0x0003: ended without a channel trigger position */
};

/* Area states (STraceArea.State). */
enum { WAVETAP_AREA_RUNNING = 1, WAVETAP_AREA_FULL = 2, WAVETAP_AREA_STOPPED = 3 };

/* A sample area: four channel buffers of Capacity 32-bit samples. Name is "R"
   (real-time) or "S" (triggered) followed by the area's id 1..100. */
typedef struct STraceArea {
    char Name[10];
    int32_t Capacity;
    int32_t Count; /* valid samples, at most Capacity */
    int32_t Start; /* index of the oldest valid sample */
    int32_t Write; /* index of the newest sample (0 also when empty) */
    int32_t State;
    int32_t* Data[4];
} STraceArea;

/* A digital area: the bits of a digital channel word spread over byte arrays
   (one byte per sample, 0 or 1). The low area holds bits 0-7, the high area
   bits 8-15. */
typedef struct SDigitalArea {
    char Name[10];
    int32_t Capacity;
    int32_t Count;
    int32_t Start;
    int32_t Write;
    uint8_t* Bits[8];
} SDigitalArea;

/* The 27-byte trace parameter record, sent to the drive as it stands (words
   little-endian). Its fields are bit groups; see docs/wavetap.md. */
typedef struct STraceParam {
    uint8_t bytes[27];
} STraceParam;

/* The multi-drive command block. */
typedef struct STrgCommand {
    int32_t Type;           /* 0 stop, 1 write parameters, 3 start, 4 stop */
    int32_t Net[8];         /* connection handle per channel slot */
    int32_t Drive[8];       /* station per slot: analog slots first, then digital */
    int32_t BufferBytes;    /* bytes per channel buffer of a real-time capture */
    int32_t TriggerSlot;    /* slot whose drive a triggered capture reads */
    int32_t TriggerSamples; /* samples of a triggered capture (low 16 bits) */
    int32_t AnalogCount;    /* 0..4 */
    int32_t DigitalCount;   /* 0..8; both together 1..8 */
    int32_t DriveCount;     /* written by the library: distinct drives */
    int32_t DriveIndex;     /* written by the library: drive being polled */
    int32_t Kind;           /* 1 real-time, 0 triggered */
    char* Folder;           /* folder of TRIG1.INI, ending with "/" */
    STraceParam* Param;     /* the record to send */
    int32_t SingleShot;     /* nonzero: a real-time capture stops when full */
    int32_t Full;           /* written by the library: single-shot area full */
    int16_t Reply;          /* status word of the last start or stop reply */
    int16_t Format[4];      /* data format per channel slot; 11 converts */
    int16_t ChannelKind[8]; /* not read by the library */
} STrgCommand;

/* What a channel's filter setting prints from. */
typedef struct SWaveFilterSetting {
    int16_t ChannelFunction[4];
    int16_t FilterTime[4];
} SWaveFilterSetting;

/* The print description of a trace. */
typedef struct SWaveInfForPrint {
    char FileName[256];
    char TimeStamp[24];
    char MachineType[40];
    char GraphText1[30];
    char GraphText2[24];
    int16_t TriggerEdge[8];
    char TriggerCaption[8][80];
    SWaveFilterSetting FilterSetting;
    char FunctionCaption[8][80];
    int32_t PrintTag;
} SWaveInfForPrint;

/* Library object and connections. */
WAVETAP_API int TrgInit(void);
WAVETAP_API int16_t TrgNetOpen(int station, int* net);
WAVETAP_API int TrgNetClose(int net);
WAVETAP_API int16_t TrgComPortLock(int* port);
WAVETAP_API int TrgComPortUnLock(int port);
WAVETAP_API int16_t TrgTraceLock(int* lockInfo);
WAVETAP_API int TrgTraceUnlock(void);
WAVETAP_API int16_t readSysCondition(int arg);

/* Status words. */
WAVETAP_API int16_t getStatus(void);
WAVETAP_API uint16_t getTrgStatus(int16_t* channel, int16_t* position);
WAVETAP_API int16_t getErrStatus(void);
WAVETAP_API void setDigitalFlg(void);

/* Data areas and the bank buffer. */
WAVETAP_API int GetTraceDataArea(int id, STraceArea* area, int bytes);
WAVETAP_API int GetHstTraceDataArea(int id, STraceArea* area, int bytes);
WAVETAP_API int DeleteIDTraceArea(int id, int kind);
WAVETAP_API int GetBnkStsArea(int bytes);
WAVETAP_API int DeleteBnkStsArea(void);
WAVETAP_API int16_t* getBankBuff(void);
WAVETAP_API int TrgDigitalMemSeparation(STraceArea* area, int16_t channel, SDigitalArea* low,
                                        SDigitalArea* high);

/* Trace parameters and TRIG1.INI. */
WAVETAP_API int CreTrsMem(const char* folder, STraceParam* param);
WAVETAP_API int WriteLtrsTriggInf(int mode, const char* folder, STraceParam* param,
                                  const int16_t* modes /*[8]*/);
WAVETAP_API int PutTrsData(const char* section, const char* key, int value);

/* Drive trace commands. */
WAVETAP_API int WriteTraceParameter(int net, int station, int ignored, const char* folder,
                                    STraceParam* param);
WAVETAP_API int TrgTraceCtrl(int net, int station, int start, int kind, int16_t* reply);
WAVETAP_API int TraceStop(int net, int station);
WAVETAP_API int MultiInvTraceCommand(STrgCommand* command);
WAVETAP_API int WriteSourceInf(int16_t triggerChannel, int16_t rawFullScale, int16_t sign,
                               int16_t levelPercent, float level, int16_t edge, int16_t preTriggerCount,
                               int16_t postTriggerCount, int16_t digitalFlag,
                               const int16_t* digitalFlags /*[8]*/, const int16_t* digitalCodes /*[8]*/);
WAVETAP_API int setTraceStopFlg(int16_t kind);
WAVETAP_API int16_t setMonitorKind(int16_t kind);
WAVETAP_API void SetMonitor(int* selection, int16_t kind);

/* Real-time acquisition. Arguments 2, 3, 7, 8, 9, 13, *arg11 and 14 are kept
   and not used; 10 and 12 are ignored. */
WAVETAP_API int TrgRealTimeTrace(STrgCommand* command, int arg2, int arg3, STraceArea* area,
                                 SDigitalArea* low, SDigitalArea* high, const void* arg7, int arg8, int arg9,
                                 int arg10, int* arg11, int arg12, int arg13, int16_t spanValue);
WAVETAP_API int RealDataToMem(const uint8_t* reply, STrgCommand* command, int station, int id, int ignored,
                              int* error);
WAVETAP_API void ResetOffRingBuffSts(void);

/* Triggered read-out: blocks the calling thread until done or stopped. */
WAVETAP_API int TrgHistoricalTrace(STrgCommand* command, int arg2, STraceArea* area, SDigitalArea* low,
                                   SDigitalArea* high, int16_t arg6);

/* Print information: kind 1 the real-time block, anything else the
   triggered block. 1, or 0 for a null pointer that is required. */
WAVETAP_API int getWaveInfForPrint(int16_t kind, SWaveInfForPrint* out);
WAVETAP_API int setWaveInfForPrintFileName(int16_t kind, const char* text);
WAVETAP_API int setWaveInfForPrintTimeStamp(int16_t kind, const char* text);
WAVETAP_API int setWaveInfForPrintMcnType(int16_t kind, const char* text);
WAVETAP_API int setWaveInfForPrintGraph(int16_t kind, const char* text1, const char* text2,
                                        const int16_t* triggerEdge /*[8]*/,
                                        const SWaveFilterSetting* filterSetting);
WAVETAP_API int setWaveInfForPrintTrgInf(int16_t kind, int channel, int channelKind, int triggerOn,
                                         int triggerEdge, int channelFunction, int filterTime, int printTag,
                                         int triggerLevel, const char* text1, const char* text2);

#ifdef __cplusplus
} /* extern "C" */

#include "SharedCellLoads.h"

#include <atomic>
#include <cstddef>

static_assert(offsetof(STraceArea, Capacity) == 12 && offsetof(STraceArea, Count) == 16 &&
              offsetof(STraceArea, Start) == 20 && offsetof(STraceArea, Write) == 24 &&
              offsetof(STraceArea, State) == 28 && offsetof(STraceArea, Data) == 32 &&
              sizeof(STraceArea) == 64);
static_assert(offsetof(SDigitalArea, Capacity) == 12 && offsetof(SDigitalArea, Write) == 24 &&
              offsetof(SDigitalArea, Bits) == 32 && sizeof(SDigitalArea) == 96);
static_assert(sizeof(STraceParam) == 27);
static_assert(offsetof(STrgCommand, Net) == 4 && offsetof(STrgCommand, Drive) == 36 &&
              offsetof(STrgCommand, BufferBytes) == 68 && offsetof(STrgCommand, DriveCount) == 88 &&
              offsetof(STrgCommand, Kind) == 96 && offsetof(STrgCommand, Folder) == 104 &&
              offsetof(STrgCommand, Param) == 112 && offsetof(STrgCommand, SingleShot) == 120 &&
              offsetof(STrgCommand, Full) == 124 && offsetof(STrgCommand, Reply) == 128 &&
              offsetof(STrgCommand, Format) == 130 && offsetof(STrgCommand, ChannelKind) == 138);
static_assert(
    offsetof(SWaveInfForPrint, TimeStamp) == 256 && offsetof(SWaveInfForPrint, MachineType) == 280 &&
    offsetof(SWaveInfForPrint, GraphText1) == 320 && offsetof(SWaveInfForPrint, GraphText2) == 350 &&
    offsetof(SWaveInfForPrint, TriggerEdge) == 374 && offsetof(SWaveInfForPrint, TriggerCaption) == 390 &&
    offsetof(SWaveInfForPrint, FilterSetting) == 1030 &&
    offsetof(SWaveInfForPrint, FunctionCaption) == 1046 && offsetof(SWaveInfForPrint, PrintTag) == 1688);
static_assert(sizeof(SWaveFilterSetting) == 16);

// Readers of what the library writes while a capture runs. They never lock
// and never make the acquisition wait. An index loaded with acquire sees the
// samples the library stored before it; a cell may mix values from before and
// after a shift (0x1000/0x2000 tell the reader to rebind), never a torn value.
namespace wavetap {

using platform::LoadShared;

inline int32_t LoadCount(const STraceArea& area) {
    return LoadShared(area.Count, std::memory_order_acquire);
}
inline int32_t LoadStart(const STraceArea& area) {
    return LoadShared(area.Start, std::memory_order_acquire);
}
inline int32_t LoadWrite(const STraceArea& area) {
    return LoadShared(area.Write, std::memory_order_acquire);
}
inline int32_t LoadState(const STraceArea& area) {
    return LoadShared(area.State, std::memory_order_acquire);
}
inline int32_t LoadCount(const SDigitalArea& area) {
    return LoadShared(area.Count, std::memory_order_acquire);
}
inline int32_t LoadStart(const SDigitalArea& area) {
    return LoadShared(area.Start, std::memory_order_acquire);
}
inline int32_t LoadWrite(const SDigitalArea& area) {
    return LoadShared(area.Write, std::memory_order_acquire);
}
inline int32_t LoadDriveCount(const STrgCommand& command) {
    return LoadShared(command.DriveCount, std::memory_order_acquire);
}
inline int32_t LoadDriveIndex(const STrgCommand& command) {
    return LoadShared(command.DriveIndex, std::memory_order_acquire);
}
inline int32_t LoadFull(const STrgCommand& command) {
    return LoadShared(command.Full, std::memory_order_acquire);
}

// One cell of a channel buffer, the bank buffer or a bit array.
using platform::LoadBank;
using platform::LoadBit;
using platform::LoadSample;

} // namespace wavetap
#endif /* __cplusplus */

#endif /* WAVETAP_WAVETAP_H */
