/*
 * Samples four 16-bit channels at a set period and hands them out either as a stream of numbered
 * blocks or as a single capture around a trigger. SetType and SetRecord choose the mode and
 * settings, Start latches the mode and clears the last run's samples, and TakeSample is then due
 * at the time NextSampleAt gives. In stream mode samples queue in m_ring until RealTimeBlock takes
 * them out. In capture mode they pass through m_history until the trigger comes, then fill
 * m_capture, which CaptureBlock reads without using it up.
 */
#include "DriveTrace.h"

#include "DriveProtocol.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {
namespace {

constexpr int kPeriodMs[] = {1, 2, 5, 10, 20, 50, 100, 200}; // sampling codes 3..10
constexpr int kFirstCode = 3;
constexpr double kWaveAmplitude = 10000.0;

std::int16_t Clamp16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

} // namespace

DriveTrace::DriveTrace(int captureSamples) : m_captureSamples(captureSamples), m_record(kRecordSize, 0) {
    // The trace view's defaults: 1 ms, channels 16, 18 and 8.
    m_record[1] = 0xE3;
    // The 0x20 bit in 0xE3 also makes channel 4 analog, and its source in byte 14 stays 0.
    m_record[8] = 16;
    m_record[10] = 18;
    m_record[12] = 8;
}

Clock::duration DriveTrace::Period() const {
    // The index stays inside the table because the constructor sets code 3 and SetRecord lets only
    // 3..10 through: code 5 gives index 2, which is 5 ms.
    const int code = m_record[1] & 0x0F;
    return std::chrono::milliseconds(kPeriodMs[code - kFirstCode]);
}

std::uint16_t DriveTrace::SetType(std::uint8_t mode) {
    if (mode > 1)
        return kStatusOutOfRange;
    // Touches only the choice for the next Start; a running trace goes by m_startedRealTime and
    // m_startedTriggered.
    m_realTime = mode == 1;
    return kStatusOk;
}

std::uint16_t DriveTrace::SetRecord(const Bytes& record) {
    // Period, Compose and Triggers read m_record at each sample, so a change during a run would
    // mix two settings in one trace.
    if (m_running)
        return kStatusWrongState;
    // A record of the wrong size gets code 0, which the range check below refuses before anything
    // is stored.
    const int code = record.size() == kRecordSize ? (record[1] & 0x0F) : 0;
    if (code < kFirstCode || code > kFirstCode + 7)
        return kStatusOutOfRange;
    m_record = record;
    return kStatusOk;
}

std::uint16_t DriveTrace::Start(Clock::time_point now) {
    m_running = true;
    m_startedRealTime = m_realTime;
    m_startedTriggered = !m_realTime;
    // The first sample falls one full period after the start, not at the start itself.
    m_nextSample = now + Period();
    m_sampleNumber = 0;
    m_counters = {};
    m_ring.clear();
    m_lost = false;
    m_nextBlock = 0;
    m_keptBlock.reset();
    m_history.clear();
    m_previous.reset();
    m_sinceArm = 0;
    m_forced = false;
    m_triggered = false;
    m_errorSeen = false;
    m_capture.clear();
    return kStatusOk;
}

std::uint16_t DriveTrace::Stop() {
    m_running = false;
    // A stopped capture is gone; a stream keeps answering "no data, stopped"
    // to a reader that is still polling.
    m_startedTriggered = false;
    m_keptBlock.reset();
    m_capture.clear();
    m_triggered = false;
    return kStatusOk;
}

std::optional<Clock::time_point> DriveTrace::NextSampleAt() const {
    if (!m_running)
        return std::nullopt;
    // m_running stays true here, since CaptureBlock serves the finished capture only while the
    // trace counts as running.
    if (m_startedTriggered && static_cast<int>(m_capture.size()) >= m_captureSamples)
        return std::nullopt; // the capture is complete: nothing more to record
    return m_nextSample;
}

// Passes over `count` sample times without composing samples. The sample number still moves on, so
// the counter source shows the gap as a jump.
void DriveTrace::SkipSamples(std::int64_t count) {
    if (count <= 0)
        return;
    m_nextSample += Period() * count;
    m_sampleNumber += static_cast<std::uint64_t>(count);
    m_counters.taken += static_cast<std::uint64_t>(count);
    if (m_startedRealTime) {
        m_lost = true;
        m_counters.dropped += static_cast<std::uint64_t>(count);
    } else if (!m_triggered) {
        // The samples before a trigger must be consecutive: fill them again.
        m_history.clear();
        m_previous.reset();
        // Must be reset together with m_history: TakeSample relies on m_sinceArm to know that
        // enough samples stand before the trigger.
        m_sinceArm = 0;
    }
}

std::int16_t DriveTrace::Analog(int source, const TraceSignals& s) const {
    const double phase = s.seconds - std::floor(s.seconds); // 1 s period
    switch (source) {
    case 32:
        return Clamp16(std::llround(kWaveAmplitude * std::sin(2 * std::numbers::pi * phase)));
    case 33:
        // Sawtooth: phase 0 gives -10000, phase 0.5 gives 0, and it climbs towards 10000 before
        // falling back.
        return Clamp16(std::llround(kWaveAmplitude * (2 * phase - 1)));
    case 34:
        return phase < 0.5 ? static_cast<std::int16_t>(kWaveAmplitude)
                           : static_cast<std::int16_t>(-kWaveAmplitude);
    case kTraceCounterSource:
        // Keeps the low 16 bits, so the value after 32767 reads as -32768; a reader has to compare
        // numbers modulo 65536.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(m_sampleNumber));
    default:
        return source >= 0 && source < 32 ? Clamp16(s.monitor[static_cast<std::size_t>(source)]) : 0;
    }
}

std::uint8_t DriveTrace::DigitalBits(const TraceSignals& s) const {
    std::uint8_t bits = 0;
    for (int k = 0; k < 8; ++k) {
        const std::uint8_t source = m_record[15 + static_cast<std::size_t>(k)];
        // The high nibble picks the status word and the low nibble the bit in it: 0x12 is bit 2 of
        // word 1.
        const int word = source >> 4, bit = source & 0x0F;
        if ((s.statusWords[static_cast<std::size_t>(word)] >> bit) & 1u)
            bits = static_cast<std::uint8_t>(bits | 1u << k);
    }
    return bits;
}

DriveTrace::Sample DriveTrace::Compose(const TraceSignals& s) const {
    Sample sample{};
    for (int c = 0; c < 3; ++c)
        sample[static_cast<std::size_t>(c)] = Analog(m_record[8 + 2 * static_cast<std::size_t>(c)], s);
    const bool channel4Analog = m_record[1] & 0x20;
    // Channel 4 is either one analog source or the eight digital signals packed into its low byte.
    sample[3] = channel4Analog ? Analog(m_record[14], s) : static_cast<std::int16_t>(DigitalBits(s));
    return sample;
}

bool DriveTrace::Triggers(const Sample& sample, std::uint8_t bits) const {
    const int source = m_record[2] & 0x03;
    if (source == 0)
        return true;
    if (!m_previous)
        return false; // an edge needs the sample before
    if (source == 1) {
        const auto channel = static_cast<std::size_t>((m_record[2] >> 2) & 0x03);
        const bool rising = m_record[2] & 0x10;
        const auto level = static_cast<std::int16_t>(GetU16BE(m_record, 25));
        const std::int16_t before = (*m_previous)[channel], now = sample[channel];
        // The level itself belongs to the far side: with level 100, 99 to 100 is a rising edge,
        // while 100 to 101 is not.
        return rising ? before < level && now >= level : before > level && now <= level;
    }
    const bool any = m_record[2] & 0x20;
    const std::uint8_t levelMask = m_record[3], levelPattern = m_record[4];
    const std::uint8_t edgeMask = m_record[5], edgePattern = m_record[6];
    // With no condition set, the trigger comes as soon as a previous sample exists.
    if ((levelMask | edgeMask) == 0)
        return true;
    bool all = true, some = false;
    for (int k = 0; k < 8; ++k) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << k);
        bool met;
        // A bit set in both masks is tested as a level only; its edge setting is ignored.
        if (levelMask & bit) {
            met = ((bits ^ levelPattern) & bit) == 0;
        } else if (edgeMask & bit) {
            const bool rising = edgePattern & bit;
            const bool was = m_previousBits & bit, is = bits & bit;
            met = rising ? (!was && is) : (was && !is);
        } else {
            continue;
        }
        all = all && met;
        some = some || met;
    }
    return any ? some : all;
}

void DriveTrace::TakeSample(const TraceSignals& signals) {
    // Advances from the planned time rather than from the current one, so late calls do not make
    // the sampling drift.
    m_nextSample += Period();
    const Sample sample = Compose(signals);
    ++m_sampleNumber;
    ++m_counters.taken;
    if (m_startedRealTime) {
        if (m_toLose > 0) {
            --m_toLose;
            ++m_counters.dropped;
            m_lost = true;
            return;
        }
        m_ring.push_back(sample);
        if (static_cast<int>(m_ring.size()) > kRingSamples) {
            // A full ring gives up its oldest sample, so a slow reader loses the earliest data and
            // the newest is kept.
            m_ring.pop_front();
            ++m_counters.dropped;
            m_lost = true;
        }
        return;
    }
    if (signals.alarm)
        m_errorSeen = true;
    if (m_triggered) {
        if (static_cast<int>(m_capture.size()) < m_captureSamples)
            m_capture.push_back(sample);
        return;
    }
    const std::uint8_t bits = DigitalBits(signals);
    const std::uint16_t postTrigger = GetU16LE(m_record, 23);
    // For a capture of 1000 samples and a post-trigger count of 300, `pre` is 698: the trigger
    // sits at index 698 and 301 samples follow it. A count too large for the capture gives 0.
    const int pre = std::max(0, m_captureSamples - 2 - static_cast<int>(postTrigger));
    ++m_sinceArm;
    // m_sinceArm already counts this sample, so being above `pre` means at least `pre` earlier
    // ones are in m_history. A forced trigger has to wait for them too; without that, the copy
    // below would reach before the start of the history.
    if (m_sinceArm > pre && (m_forced || Triggers(sample, bits))) {
        // The trigger sample lands at index `pre` = length − 2 − post-trigger count.
        m_triggered = true;
        m_capture.assign(m_history.end() - pre, m_history.end());
        m_capture.push_back(sample);
    } else {
        m_history.push_back(sample);
        if (static_cast<int>(m_history.size()) > m_captureSamples)
            m_history.pop_front();
    }
    m_previous = sample;
    m_previousBits = bits;
}

// Requests add up and a negative count is ignored. Only stream samples use them up, and Start does
// not clear what is left.
void DriveTrace::LoseSamples(std::int64_t count) {
    m_toLose += std::max<std::int64_t>(count, 0);
}

TraceCounters DriveTrace::GetCounters() const {
    TraceCounters counters = m_counters;
    counters.queued = m_ring.size();
    return counters;
}

// A reply is st, the block number (BE), the two flag bytes, and the 400
// bytes of samples only when a block comes: without one the reply stops
// after the flags, so a poll that finds nothing costs one short transaction.
Bytes DriveTrace::RealTimeBlock(bool alarm, std::uint16_t wanted) {
    if (!m_startedRealTime)
        return StatusReply(kStatusNoData);
    // A repeated request for the same number gets the same bytes again, including the flags as
    // they were when the block was built, so a lost reply costs the reader no samples.
    if (m_running && m_keptBlock && m_keptBlock->first == wanted) {
        ++m_counters.blocksResent;
        return m_keptBlock->second;
    }
    // Asked for another number: the kept block has arrived.
    m_keptBlock.reset();
    const bool ready = m_running && static_cast<int>(m_ring.size()) >= kBlockSamples;
    Bytes reply = StatusReply(kStatusOk, ready ? kBlockReply : kEmptyBlockReply);
    // This is the number of the next block to build, whatever number was asked for.
    PutU16BE(reply, 2, m_nextBlock);
    if (alarm)
        reply[4] |= 0x40;
    if (!ready) {
        // Nothing to send yet; a stopped trace (also one a reset stopped)
        // says so, so that a reader does not wait for blocks that never come.
        reply[5] = m_running ? 0x20 : 0x60;
        return reply;
    }
    // The loss is reported only with a block; an empty reply leaves m_lost set for the block that
    // follows.
    if (m_lost)
        reply[4] |= 0x10;
    m_lost = false;
    for (int g = 0; g < kBlockSamples; ++g) {
        const Sample& sample = m_ring.front();
        for (std::size_t c = 0; c < 4; ++c)
            PutU16LE(reply, 6 + 8 * static_cast<std::size_t>(g) + 2 * c,
                     static_cast<std::uint16_t>(sample[c]));
        m_ring.pop_front();
    }
    ++m_counters.blocksSent;
    // Kept until a request names another number, because the samples have already left m_ring and
    // could not be sent again from there.
    m_keptBlock.emplace(m_nextBlock, reply);
    ++m_nextBlock;
    return reply;
}

Bytes DriveTrace::CaptureBlock(int count, int first) const {
    if (!m_startedTriggered || !m_running)
        return StatusReply(kStatusNoData, 6);
    if (count < 0 || count > kMaxCaptureRequest || first < 1)
        return StatusReply(kStatusOutOfRange, 6);
    std::uint16_t flags = m_errorSeen ? 0x0001 : 0;
    int n = 0;
    if (m_triggered)
        flags |= 0x0400;
    const bool complete = static_cast<int>(m_capture.size()) >= m_captureSamples;
    // Samples go out only once the capture is full; until then the reply carries just the flags,
    // and a reader polls for 0x1000.
    if (complete) {
        flags |= 0x1000;
        // `first` counts from 1. With 1000 samples, asking for 40 from 981 gives 20, and 0x2000
        // marks that the end is reached; a start beyond the end gives none.
        n = std::clamp(m_captureSamples - (first - 1), 0, count);
        if (first - 1 + n >= m_captureSamples)
            flags |= 0x2000;
    }
    Bytes reply = StatusReply(kStatusOk, 6 + 8 * static_cast<std::size_t>(n));
    reply[2] = static_cast<std::uint8_t>(n);
    PutU16LE(reply, 4, flags);
    for (int j = 0; j < n; ++j) {
        const Sample& sample = m_capture[static_cast<std::size_t>(first - 1 + j)];
        for (std::size_t c = 0; c < 4; ++c)
            PutU16LE(reply, 6 + 8 * static_cast<std::size_t>(j) + 2 * c,
                     static_cast<std::uint16_t>(sample[c]));
    }
    return reply;
}

} // namespace sim
