// The drive's trace: sampling of four channel words at the period of the
// trace parameter record, streamed in blocks of 50 samples (real-time
// trace) or recorded around a trigger into a capture of the drive model's
// length, 500 samples unless its model file says otherwise (triggered
// trace).
//
// Parameter record (27 bytes): 1 bits 0-3 sampling code (3..10 = 1, 2, 5,
// 10, 20, 50, 100, 200 ms), bit 5 channel 4 is analog; 2 bits 0-1 trigger
// source (0 none, 1 analog channel, 2/3 digital), bits 2-3 trigger channel,
// bit 4 rising edge, bit 5 any digital condition suffices (else all);
// 3/4 digital level mask/pattern, 5/6 digital edge mask/pattern (1 rising);
// 8, 10, 12, 14 channel sources; 15..22 digital bit k source (high nibble
// status word, low nibble bit); 23-24 post-trigger samples (LE); 25-26
// trigger level (high byte first, as the trace view sends it).
//
// Sources 0..31 are the monitor slots (clamped to 16 bits); 32 is a sine,
// 33 a sawtooth and 34 a square wave (1 s period, amplitude 10000), so that
// a trigger fires also with the motor at rest; 35 is the sample's number
// since the trace started, as a 16-bit word, so that a lost, repeated or
// misplaced sample shows.
//
// Real-time blocks are numbered from the trace's start. The drive keeps the
// block it sent last and sends it again while it is asked for that number,
// so a block whose reply was lost is not dropped; a request for any other
// number lets it go. A reply without a block tells whether the trace still
// runs (0x20 no block yet, 0x60 the trace stopped).
#pragma once

#include "DriveTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace sim {

// What the drive's signals are at one sample time.
struct TraceSignals {
    std::array<std::int32_t, 32> monitor{};
    std::array<std::uint16_t, 16> statusWords{};
    double seconds = 0; // since the drive started, for the test waves
    bool alarm = false;
};

class DriveTrace {
public:
    static constexpr int kRecordSize = 27;
    static constexpr int kBlockSamples = 50;
    static constexpr int kDefaultCaptureSamples = 500;
    static constexpr int kRingSamples = 1000;
    static constexpr int kMaxCaptureRequest = 10;
    // Real-time replies: st, block number, two flag bytes, then the samples.
    static constexpr int kEmptyBlockReply = 6;
    static constexpr int kBlockReply = kEmptyBlockReply + 8 * kBlockSamples;
    using Sample = std::array<std::int16_t, 4>;

    explicit DriveTrace(int captureSamples = kDefaultCaptureSamples);

    int CaptureSamples() const { return m_captureSamples; }

    // Trace commands; each returns the status word.
    std::uint16_t SetType(std::uint8_t mode); // 1 real-time, 0 triggered
    std::uint16_t Start(Clock::time_point now);
    std::uint16_t Stop();
    std::uint16_t SetRecord(const Bytes& record);
    void ForceTrigger() { m_forced = true; }

    // Replies of the two read commands (status word first). `wanted` is the
    // number of the block the reader asks for.
    Bytes RealTimeBlock(bool alarm, std::uint16_t wanted);
    Bytes CaptureBlock(int count, int first) const;

    // Sampling: the time of the next sample while one is due, then the sample.
    std::optional<Clock::time_point> NextSampleAt() const;
    Clock::duration Period() const;
    void TakeSample(const TraceSignals& signals);
    // Leaves out `count` samples that came too long ago to be generated.
    void SkipSamples(std::int64_t count);
    // The stream leaves out its next `count` samples and flags the loss; a
    // loss asked for before a start falls on that trace's first samples.
    void LoseSamples(std::int64_t count);

    TraceCounters GetCounters() const;
    bool Running() const { return m_running; }

private:
    Sample Compose(const TraceSignals& signals) const;
    std::int16_t Analog(int source, const TraceSignals& signals) const;
    std::uint8_t DigitalBits(const TraceSignals& signals) const;
    bool Triggers(const Sample& sample, std::uint8_t bits) const;

    int m_captureSamples;
    Bytes m_record;
    bool m_realTime = true; // mode of the next start
    bool m_running = false;
    bool m_startedRealTime = false; // the last start was a real-time trace
    bool m_startedTriggered = false;
    Clock::time_point m_nextSample{};
    std::uint64_t m_sampleNumber = 0; // of the next sample since the start
    TraceCounters m_counters;

    // Real-time stream.
    std::deque<Sample> m_ring;
    bool m_lost = false;
    std::int64_t m_toLose = 0;
    std::uint16_t m_nextBlock = 0;
    std::optional<std::pair<std::uint16_t, Bytes>> m_keptBlock; // number, reply

    // Triggered capture.
    std::deque<Sample> m_history; // the latest samples before the trigger
    std::optional<Sample> m_previous;
    std::uint8_t m_previousBits = 0;
    std::int64_t m_sinceArm = 0;
    bool m_forced = false;
    bool m_triggered = false;
    bool m_errorSeen = false;
    std::vector<Sample> m_capture;
};

} // namespace sim
