#include "RealTimeAcquisition.h"

#include "AreaBuffers.h"
#include "Drivecall.h"
#include "Log.h"
#include "ReadoutGuard.h"
#include "SharedCells.h"
#include "ThreadPriority.h"
#include "TrgAcs.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace wavetap {
namespace {

constexpr int kReplyBytes = 1000;
constexpr int kMaxCorruptedReads = 100;
constexpr std::uint8_t kDriveError = 0xC0; // byte 0
constexpr std::uint8_t kDataLost = 0x10;   // byte 0
constexpr std::uint8_t kNoData = 0x20;     // byte 1
constexpr std::uint8_t kStopped = 0x40;    // byte 1, with kNoData: the drive's trace does not run
// How long a drive may report its trace stopped before the capture counts as
// lost: whoever stops the drives and then requests the stop gets this long.
constexpr auto kStoppedGrace = 2000ms;

void Fail(int status) {
    g_nTrgStatus.fetch_or(static_cast<std::int16_t>(status), std::memory_order_acq_rel);
}

bool StopRequested() {
    return TheTrgAcs().Acquisition().EndRequested() || g_nRealTraceState.load(std::memory_order_acquire) == 2;
}

// A single-shot capture goes on through a stop request until it is full.
bool EndsOnStop(const SRealTimeRun& run) {
    return StopRequested() && (!run.layout.singleShot || TheTrgAcs().Acquisition().EndRequested());
}

// Ends the capture as failed with `result` as the error code.
void FailWithResult(short result) {
    Fail(WAVETAP_STATUS_READ_FAILED);
    TheTrgAcs().SetError(result);
    TheTrgAcs().Acquisition().WaitFor(1000ms);
}

void EndStopped(const SRealTimeRun& run) {
    PublishIndex(run.target.area->State, WAVETAP_AREA_STOPPED);
}

// Stores one reply of `station` under the store mutex: room made for it
// first, then the gap when the drive lost samples, then the block. Room is
// made only before a block, so a block just stored is never moved out. A
// single-shot capture ends as soon as no further block would fit.
void StoreReply(const SRealTimeRun& run, int station, const std::uint8_t* reply, bool gap, bool lastOfRound) {
    std::lock_guard lock(TheTrgAcs().StoreMutex());
    const int slots = gap ? 2 * kBlockSlots : kBlockSlots;
    if (!ShiftRingBuffer(run.target, run.layout, slots, &run.command->Full))
        return; // a full single-shot area takes nothing more
    if (gap)
        StoreBlock(run.target, run.layout, station, nullptr, lastOfRound);
    StoreBlock(run.target, run.layout, station, reply + 2, lastOfRound);
    if (run.layout.singleShot)
        ShiftRingBuffer(run.target, run.layout, kBlockSlots, &run.command->Full);
}

} // namespace

void RealProc(const SRealTimeRun& run) {
    RaiseRealTimeThread();
    (void)writeLog("TRGACS:RealProc", -12);
    const std::vector<int> stations = run.layout.DistinctStations();
    const int driveCount = static_cast<int>(stations.size());
    PublishIndex(run.command->DriveCount, driveCount);
    std::array<std::uint8_t, kReplyBytes> reply{};
    int i = 0;
    int failures = 0;
    using Clock = std::chrono::steady_clock;
    constexpr Clock::time_point kNever = Clock::time_point::max();
    // Since when the polled drive has reported its trace stopped; kNever while it has not.
    Clock::time_point stoppedSince = kNever;
    for (;;) {
        if (i >= driveCount)
            i = 0;
        PublishIndex(run.command->DriveIndex, i);
        if (EndsOnStop(run))
            return EndStopped(run);
        reply.fill(0);
        const int station = stations[static_cast<std::size_t>(i)];
        const short result = Onc_RealPlotDat_Rd(station, reply.data(), 0);
        if (reply[0] & kDriveError) {
            Fail(WAVETAP_STATUS_DRIVE_ERROR);
            return;
        }
        if (result != kDcOk) {
            (void)writeLog("TRGACS:Real_Trace1", result);
            if (result == kDcNoReply) {
                Fail(WAVETAP_STATUS_NO_REPLY);
                return;
            }
            if (result == kDcRefused) {
                Fail(WAVETAP_STATUS_REFUSED);
                return;
            }
            if (result == kDcCorrupted) {
                if (++failures >= kMaxCorruptedReads) {
                    Fail(WAVETAP_STATUS_NO_REPLY);
                    return;
                }
                continue;
            }
            if (reply[1] & kNoData)
                continue;
            return FailWithResult(result);
        }
        failures = 0;
        if ((reply[1] & kNoData) && (reply[1] & kStopped)) {
            // A drive that was reset, or stopped without a stop request,
            // sends no more blocks: the capture is lost.
            const Clock::time_point now = Clock::now();
            if (stoppedSince == kNever)
                stoppedSince = now;
            if (now - stoppedSince < kStoppedGrace)
                continue;
            if (EndsOnStop(run))
                return EndStopped(run);
            (void)writeLog("TRGACS:Real_Trace1", kDcNoCapture);
            return FailWithResult(kDcNoCapture);
        }
        stoppedSince = kNever;
        if (reply[1] & kNoData)
            continue;
        const bool lost = reply[0] & kDataLost;
        if (lost && driveCount > 1) {
            // One drive behind the others would draw its curves out of step.
            Fail(WAVETAP_STATUS_DRIVE_ERROR);
            return;
        }
        StoreReply(run, station, reply.data(), lost, i + 1 == driveCount);
        if (LoadFull(*run.command)) {
            g_wTrgFlags.fetch_or(WAVETAP_FLAG_STOPPED, std::memory_order_acq_rel);
            PublishIndex(run.target.area->State, WAVETAP_AREA_FULL);
            return;
        }
        if (StopRequested())
            return EndStopped(run);
        ++i;
    }
}

} // namespace wavetap

using namespace wavetap;

extern "C" {

int TrgRealTimeTrace(STrgCommand* command, int arg2, int arg3, STraceArea* area, SDigitalArea* low,
                     SDigitalArea* high, const void* arg7, int arg8, int arg9, int /*arg10*/, int* arg11,
                     int /*arg12*/, int arg13, int16_t spanValue) {
    LogEntry("TrgRealTimeTrace");
    CTrgAcs& acs = TheTrgAcs();
    // One capture at a time: the previous one ends before anything it writes changes.
    acs.Acquisition().EndAndJoin();
    if (!command || !area || g_nNetOpen.load(std::memory_order_acquire) == 0)
        return 0;
    acs.SpanValue = spanValue;
    const SStoreLayout layout = SStoreLayout::From(*command);
    const int bytes = command->BufferBytes;
    const int id = AreaIdOfName(area->Name, 'R');
    if (!id || !layout.SlotsNameDrives() || bytes < kMinBufferBytes || bytes > kMaxBufferBytes) {
        acs.SetError(WAVETAP_ERROR_BAD_ARGUMENT);
        return 0;
    }
    acs.RealContext.AreaId = id;
    acs.RealContext.Arg2 = arg2;
    acs.RealContext.Arg3 = arg3;
    acs.RealContext.Arg7 = arg7;
    acs.RealContext.Arg8 = arg8;
    acs.RealContext.Arg9 = arg9;
    acs.RealContext.Arg11Value = arg11 ? *arg11 : 0;
    acs.RealContext.Arg13 = arg13;

    StopReadoutAndWait(area);
    SRealTimeRun run;
    run.command = command;
    run.layout = layout;
    {
        std::lock_guard lock(acs.StoreMutex());
        if (!ReplaceBankBuffer(bytes & ~1) || !ReplaceAreaBuffers(*area, bytes, true)) {
            acs.SetError(WAVETAP_ERROR_OUT_OF_MEMORY);
            return 0;
        }
        g_pRealArea[id - 1] = area;
        area->Capacity = bytes / 4;
        PublishIndex(area->Count, 0);
        PublishIndex(area->Start, 0);
        PublishIndex(area->Write, 0);
        PublishIndex(area->State, WAVETAP_AREA_RUNNING);
        PublishIndex(command->Full, 0);
        run.target = SStoreTarget{area, g_pBankBuff, low, high, bytes};
    }
    SetTraceState(kKindRealTime, 1);
    g_nTrgStatus.store(0, std::memory_order_release);
    if (!acs.Acquisition().Start([run] { RealProc(run); })) {
        acs.SetError(WAVETAP_ERROR_THREAD_START);
        std::lock_guard lock(acs.StoreMutex());
        CTrgAcs::FreeAreaBuffers(*area);
        FreeBankBuffer();
        return 0;
    }
    std::this_thread::sleep_for(100ms);
    return 1;
}

int RealDataToMem(const uint8_t* reply, STrgCommand* command, int station, int id, int /*ignored*/,
                  int* error) {
    LogEntry("RealDataToMem");
    int code = WAVETAP_ERROR_BAD_ARGUMENT;
    if (reply && command && id >= 1 && id <= kAreaIds) {
        const SStoreLayout layout = SStoreLayout::From(*command);
        std::lock_guard lock(TheTrgAcs().StoreMutex());
        STraceArea* area = g_pRealArea[id - 1];
        const bool buffers = area && std::all_of(std::begin(area->Data), std::end(area->Data),
                                                 [](const std::int32_t* data) { return data != nullptr; });
        if (buffers && layout.SlotCountsOk()) {
            const int capacity = area->Capacity;
            // The bank buffer takes part only when it covers the area.
            std::int16_t* bank = g_nBankEntries >= capacity ? g_pBankBuff : nullptr;
            const SStoreTarget target{area, bank, nullptr, nullptr, capacity * 4};
            const bool lastOfRound = LoadDriveIndex(*command) + 1 == LoadDriveCount(*command);
            if (StoreBlock(target, layout, station, reply + 2, lastOfRound))
                code = 0;
        }
    }
    if (error)
        *error = code;
    return code == 0 ? 1 : 0;
}

void ResetOffRingBuffSts(void) {
    g_wTrgFlags.fetch_and(static_cast<uint16_t>(~WAVETAP_FLAG_SHIFTED), std::memory_order_acq_rel);
}

} // extern "C"
