/*
 * Reads a finished capture out of one drive over the link and stores it as ring samples in a
 * triggered trace area. TrgHistoricalTrace checks its arguments, ends other users of the area,
 * prepares the buffers and then runs a CReadout on the calling thread. CReadout::Run requests
 * block after block, polls while the capture is incomplete, and hands each reply to StoreHstBlock
 * under the store mutex. Progress and the trigger go out through module atomics, and a trace state
 * of 2 ends the read-out at its next check or wait.
 */
#include "TriggeredReadout.h"

#include "AreaBuffers.h"
#include "ByteOrder.h"
#include "Drivecall.h"
#include "Log.h"
#include "ReadoutGuard.h"
#include "RingBookkeeping.h"
#include "SharedCells.h"
#include "TrgAcs.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>

using namespace std::chrono_literals;

namespace wavetap {
namespace {

// Bits of the flag word that opens each reply, low byte first.
constexpr std::uint16_t kErrorIndication = 0x0001;
constexpr std::uint16_t kTriggerFlag = 0x0400;
constexpr std::uint16_t kComplete = 0x1000;
constexpr std::uint16_t kEndOfData = 0x2000;
constexpr auto kCaptureWait = 100ms;
// UTF-8: "stopped after the trigger was detected".
constexpr const char* kFinishedLog =
    "TrgAcs::TrgHistoricalTrace \xE8\xA7\xA6\xE5\x8F\x91\xE6\xA3\x80\xE5\x87\xBA\xE5\x90\x8E"
    "\xE5\x81\x9C\xE6\xAD\xA2";

bool StopRequested() {
    return g_nHstTraceState.load(std::memory_order_acquire) == 2;
}

// One capture's read-out from one drive into its area.
class CReadout {
public:
    CReadout(STraceArea& area, const SStoreLayout& layout, int station, int samples)
        : m_area(area), m_layout(layout), m_station(station), m_samples(samples) {}

    // 1 when read (or stopped), 0 with ErrorCode set on a failing read.
    int Run();

private:
    enum class Outcome { Read, Stopped, Failed };

    // One request of ten samples from `first` on; a failure after a stop
    // request counts as the stop.
    Outcome Request(int first);
    void TrackTrigger() const;
    void Store(int most);
    void Empty();
    // A stop returns 1 like a full read-out; the area's State tells the two apart.
    int Stopped() {
        PublishIndex(m_area.State, WAVETAP_AREA_STOPPED);
        return 1;
    }
    int Finish();

    STraceArea& m_area;
    const SStoreLayout m_layout;
    const int m_station;
    const int m_samples;
    // The flag word, then eight bytes per sample: one 16-bit word for each of the four channels.
    std::array<std::uint8_t, 2 + kCaptureRequestSamples * 8> m_reply{};
    std::uint16_t m_flags = 0;
    std::uint16_t m_returned = 0;
};

CReadout::Outcome CReadout::Request(int first) {
    if (StopRequested())
        return Outcome::Stopped;
    // Cleared so that a call that writes no count cannot leave the previous block's count behind.
    m_returned = 0;
    const short result = Onc_HisPlotDat_Rd(m_station, kCaptureRequestSamples, static_cast<u16>(first),
                                           m_reply.data(), 0, &m_returned);
    if (result != kDcOk) {
        if (StopRequested())
            return Outcome::Stopped;
        TheTrgAcs().SetError(result);
        return Outcome::Failed;
    }
    m_flags = drivecall::GetU16LE(m_reply, 0);
    // The count comes from outside, so it is capped: Store must not read past the end of m_reply.
    m_returned = std::min<std::uint16_t>(m_returned, kCaptureRequestSamples);
    // The indication only records error code 1; the block is still used.
    if (m_flags & kErrorIndication)
        TheTrgAcs().SetError(1);
    return Outcome::Read;
}

void CReadout::TrackTrigger() const {
    if (m_flags & kTriggerFlag) {
        // Pending lasts while replies carry the trigger flag; the first reply without it turns
        // pending into triggered. Triggered is set before pending is cleared, so a reader never
        // finds both bits clear in between.
        g_wTrgFlags.fetch_or(WAVETAP_FLAG_PENDING, std::memory_order_acq_rel);
    } else if (g_wTrgFlags.load(std::memory_order_acquire) & WAVETAP_FLAG_PENDING) {
        g_wTrgFlags.fetch_or(WAVETAP_FLAG_TRIGGERED, std::memory_order_acq_rel);
        g_wTrgFlags.fetch_and(static_cast<std::uint16_t>(~WAVETAP_FLAG_PENDING), std::memory_order_acq_rel);
    }
}

void CReadout::Store(int most) {
    std::lock_guard lock(TheTrgAcs().StoreMutex());
    StoreHstBlock(m_area, m_layout, m_reply.data() + 2, std::min<int>(m_returned, most));
}

void CReadout::Empty() {
    std::lock_guard lock(TheTrgAcs().StoreMutex());
    // Count drops first, since readers outside the library do not take the lock and should see no
    // samples before Start and Write move.
    PublishIndex(m_area.Count, 0);
    PublishIndex(m_area.Start, 0);
    PublishIndex(m_area.Write, 0);
}

int CReadout::Run() {
    g_nTrgStatus.store(0, std::memory_order_release);
    g_wTrgFlags.store(0, std::memory_order_release);
    // 25 samples give two full blocks, from samples 1 and 11, and a rest of 5 taken from a request
    // at 21. Sample numbers on the link start at 1.
    const int blocks = m_samples / kCaptureRequestSamples;
    const int rest = m_samples % kCaptureRequestSamples;
    int k = 0;
    bool endOfData = false;
    while (k < blocks) {
        const Outcome outcome = Request(k * kCaptureRequestSamples + 1);
        if (outcome != Outcome::Read)
            return outcome == Outcome::Stopped ? Stopped() : 0;
        TrackTrigger();
        // Blocks stored so far are dropped too, so the area never mixes two passes over the
        // capture. Only a stop or a failing read ends this polling.
        if (!(m_flags & kComplete)) {
            // Not complete yet: wait, then read the capture again from its start.
            if (WaitForHstStop(kCaptureWait))
                return Stopped();
            Empty();
            k = 0;
            continue;
        }
        g_wTrgFlags.fetch_or(WAVETAP_FLAG_TRIGGERED, std::memory_order_acq_rel);
        if (m_returned == 0)
            break;
        Store(kCaptureRequestSamples);
        // Tested after Store, so the samples that arrive with the end mark are kept; the mark also
        // skips the rest request.
        if (m_flags & kEndOfData) {
            endOfData = true;
            break;
        }
        if (StopRequested())
            return Stopped();
        ++k;
    }
    if (!endOfData && rest > 0) {
        const int first = k * kCaptureRequestSamples + 1;
        Outcome outcome = Request(first);
        // Nothing of this block is stored yet, so polling repeats the same request and keeps the
        // full blocks already in the area.
        while (outcome == Outcome::Read && !(m_flags & kComplete)) {
            if (WaitForHstStop(kCaptureWait))
                return Stopped();
            outcome = Request(first);
        }
        if (outcome != Outcome::Read)
            return outcome == Outcome::Stopped ? Stopped() : 0;
        g_wTrgFlags.fetch_or(WAVETAP_FLAG_TRIGGERED, std::memory_order_acq_rel);
        Store(rest);
    }
    return Finish();
}

int CReadout::Finish() {
    g_wTrgFlags.fetch_or(WAVETAP_FLAG_STOPPED, std::memory_order_acq_rel);
    (void)writeLog(kFinishedLog, -12);
    const CTrgAcs& acs = TheTrgAcs();
    int position = acs.Source.TriggerPosition;
    if (position < 0)
        position = ReadIndex(m_area.Start);
    else if (position >= m_samples)
        position = ReadIndex(m_area.Write); // N itself would point past the last sample
    // The trigger source bits of the parameter copy: 1 is a channel, 2 and 3 are other sources
    // without a channel number, and 0 leaves position, channel and flags as they are.
    switch (acs.Param.bytes[2] & 0x03) {
    case 1:
        g_nTrgPosition.store(static_cast<std::int16_t>(position), std::memory_order_release);
        g_nTrgChannel.store(acs.Source.TriggerChannel, std::memory_order_release);
        // Stored last with release, so whoever loads these flags with acquire also sees the
        // position and channel. A plain store also drops a pending bit left over.
        g_wTrgFlags.store(WAVETAP_FLAG_TRIGGERED | WAVETAP_FLAG_STOPPED, std::memory_order_release);
        break;
    case 2:
    case 3:
        g_nTrgPosition.store(static_cast<std::int16_t>(position), std::memory_order_release);
        g_nTrgChannel.store(0, std::memory_order_release);
        g_wTrgFlags.store(WAVETAP_FLAG_NO_POSITION | WAVETAP_FLAG_TRIGGERED | WAVETAP_FLAG_STOPPED,
                          std::memory_order_release);
        break;
    default:
        break;
    }
    return 1;
}

} // namespace

int StoreHstBlock(STraceArea& area, const SStoreLayout& layout, const std::uint8_t* samples, int count) {
    CRingIndexes ring(area);
    // Samples beyond the free space are dropped, not wrapped over older ones: with 20 of 25 held,
    // a block of ten stores 5.
    const int n = std::min({count, ring.Room(), ring.Capacity() - ring.Count()});
    if (n <= 0)
        return 0;
    const int base = ring.Base();
    const std::span words(samples, static_cast<std::size_t>(8 * n));
    for (int j = 0; j < n; ++j) {
        for (int c = 0; c < 4; ++c) {
            const std::uint16_t raw = drivecall::GetU16LE(words, static_cast<std::size_t>(8 * j + 2 * c));
            // A channel without a buffer is skipped, but the ring still advances once per sample,
            // so the channels stay aligned.
            if (area.Data[c])
                StoreSample(
                    area.Data[c], base + j,
                    StoredSample(layout.format[static_cast<std::size_t>(c)], raw, layout.IsDigitalWord(c)));
        }
        ring.Advance();
    }
    // Published after the samples are written, so a reader without the lock finds no index
    // covering unwritten data.
    ring.Publish(area);
    return n;
}

} // namespace wavetap

using namespace wavetap;

extern "C" {

// Returns only when the read-out has finished, stopped or failed: 1 for the first two, 0 for a
// failure or refused arguments.
int TrgHistoricalTrace(STrgCommand* command, int arg2, STraceArea* area, SDigitalArea* /*low*/,
                       SDigitalArea* /*high*/, int16_t /*arg6*/) {
    LogEntry("TrgHistoricalTrace");
    if (!command || !area || g_nNetOpen.load(std::memory_order_acquire) == 0)
        return 0;
    CTrgAcs& acs = TheTrgAcs();
    const int id = AreaIdOfName(area->Name, 'S');
    const SStoreLayout layout = SStoreLayout::From(*command);
    // The low 16 bits count as signed: 40000 becomes -25536 and is refused below. At most 32767
    // samples remain, so sample numbers fit the request's 16 bits.
    const int samples = static_cast<std::int16_t>(command->TriggerSamples & 0xFFFF);
    const int slot = command->TriggerSlot;
    // The read-out asks the trigger slot's drive: a slot naming no station
    // would reach the broadcast address or another drive.
    if (!id || samples < 1 || !layout.SlotCountsOk() || slot < 0 || slot >= layout.SlotsInUse() ||
        layout.drive[slot] < 1 || layout.drive[slot] > 255) {
        acs.SetError(WAVETAP_ERROR_BAD_ARGUMENT);
        return 0;
    }
    acs.HstContext.AreaId = id;
    acs.HstContext.Arg2 = arg2;
    // Another capture ends before this one replaces what it may write.
    acs.Acquisition().EndAndJoin();
    StopReadoutAndWait(area);
    // The state is set before the guard, so a stop of whoever frees the area
    // from now on is seen by the read-out.
    SetTraceState(0, 1);
    // Held until Run has returned, beyond the lock's scope below. The lock itself must end before
    // Run, which takes it again for each block.
    const CReadoutGuard guard(area);
    {
        std::lock_guard lock(acs.StoreMutex());
        if (!ReplaceAreaBuffers(*area, samples * 4, false)) {
            acs.SetError(WAVETAP_ERROR_OUT_OF_MEMORY);
            return 0;
        }
        g_pHstArea[id - 1] = area;
        area->Capacity = samples;
        PublishIndex(area->Count, 0);
        PublishIndex(area->Start, 0);
        PublishIndex(area->Write, 0);
        // Running is published last, once the new buffers, capacity and zeroed indexes are in
        // place.
        PublishIndex(area->State, WAVETAP_AREA_RUNNING);
    }
    const int station = layout.drive[slot];
    return CReadout(*area, layout, station, samples).Run();
}

} // extern "C"
