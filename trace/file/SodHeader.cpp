/*
 * Translates the trace header between its struct and its fixed little-endian image, and derives
 * which channel buffers a sample record holds. Decoding and encoding walk the same offset table,
 * so a field added to one must be added to the other. Neither judges the values: range checks
 * belong to the caller. The record layout is used by both the writer and the reader of the
 * samples, so changing it changes the file format.
 */
#include "SodHeader.h"

#include "ByteOrder.h"

#include <algorithm>
#include <bit>

namespace {

namespace at = sod_header_at;
using drivecall::GetI16LE;
using drivecall::GetI32LE;
using drivecall::GetU16LE;
using drivecall::GetU32LE;
using drivecall::PutU16LE;
using drivecall::PutU32LE;

using HeaderIn = std::span<const std::uint8_t, kSodHeaderBytes>;
using HeaderOut = std::span<std::uint8_t, kSodHeaderBytes>;

// The cast to unsigned keeps the bit pattern, so -1 is stored as 0xFFFF and comes back as -1
// through GetI16LE.
void PutI16(HeaderOut out, std::size_t at, std::int16_t value) {
    PutU16LE(out, at, static_cast<std::uint16_t>(value));
}
void PutI32(HeaderOut out, std::size_t at, std::int32_t value) {
    PutU32LE(out, at, static_cast<std::uint32_t>(value));
}
// Floats travel as their 32-bit patterns, 4 bytes apart, so a value returns bit for bit, including
// NaN and infinity.
template <std::size_t N> void PutFloats(HeaderOut out, std::size_t at, const std::array<float, N>& values) {
    for (std::size_t i = 0; i < N; ++i)
        PutU32LE(out, at + 4 * i, std::bit_cast<std::uint32_t>(values[i]));
}
template <std::size_t N> void GetFloats(HeaderIn in, std::size_t at, std::array<float, N>& values) {
    for (std::size_t i = 0; i < N; ++i)
        values[i] = std::bit_cast<float>(GetU32LE(in, at + 4 * i));
}

} // namespace

SSodHeader DecodeSodHeader(HeaderIn bytes) {
    SSodHeader h;
    h.FormatWord = GetU16LE(bytes, at::FormatWord);
    h.CaptureKind = GetU16LE(bytes, at::CaptureKind);
    h.TriggerSeen = GetI32LE(bytes, at::TriggerSeen);
    h.TriggerIndex = GetI32LE(bytes, at::TriggerIndex);
    h.TriggerChannelNo = GetI16LE(bytes, at::TriggerChannelNo);
    // All 40 bytes are copied without looking for a NUL, so the text may be unterminated after
    // decoding.
    std::copy_n(bytes.begin() + at::MachineType, h.MachineType.size(), h.MachineType.begin());
    h.PlotFlag = GetI16LE(bytes, at::PlotFlag);
    h.SamplingPeriodMs = GetI16LE(bytes, at::SamplingPeriodMs);
    h.TimeSpanMs = GetI32LE(bytes, at::TimeSpanMs);
    h.TimeDivMs = GetI32LE(bytes, at::TimeDivMs);
    h.WindowStartMs = GetI32LE(bytes, at::WindowStartMs);
    h.SampleCount = GetI32LE(bytes, at::SampleCount);
    GetFloats(bytes, at::Scale, h.Scale);
    GetFloats(bytes, at::ScaleOffset, h.ScaleOffset);
    for (std::size_t i = 0; i < h.ValueFormat.size(); ++i)
        h.ValueFormat[i] = GetU16LE(bytes, at::ValueFormat + 2 * i);
    h.TriggeredSamples = GetI32LE(bytes, at::TriggeredSamples);
    // The embedded configuration takes the image's last part; the fixed-size subspan lets the
    // compiler check that it fits.
    h.TraceConfig = DecodeTraceConfig(bytes.subspan<at::TraceConfig, kTraceConfigBytes>());
    return h;
}

void EncodeSodHeader(const SSodHeader& h, HeaderOut bytes) {
    // Must come before the field writes: it is what sets the reserved gaps to 0, whatever the
    // output held before.
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    PutU16LE(bytes, at::FormatWord, h.FormatWord);
    PutU16LE(bytes, at::CaptureKind, h.CaptureKind);
    PutI32(bytes, at::TriggerSeen, h.TriggerSeen);
    PutI32(bytes, at::TriggerIndex, h.TriggerIndex);
    PutI16(bytes, at::TriggerChannelNo, h.TriggerChannelNo);
    std::transform(h.MachineType.begin(), h.MachineType.end(), bytes.begin() + at::MachineType,
                   [](char c) { return static_cast<std::uint8_t>(c); });
    PutI16(bytes, at::PlotFlag, h.PlotFlag);
    PutI16(bytes, at::SamplingPeriodMs, h.SamplingPeriodMs);
    PutI32(bytes, at::TimeSpanMs, h.TimeSpanMs);
    PutI32(bytes, at::TimeDivMs, h.TimeDivMs);
    PutI32(bytes, at::WindowStartMs, h.WindowStartMs);
    PutI32(bytes, at::SampleCount, h.SampleCount);
    PutFloats(bytes, at::Scale, h.Scale);
    PutFloats(bytes, at::ScaleOffset, h.ScaleOffset);
    for (std::size_t i = 0; i < h.ValueFormat.size(); ++i)
        PutU16LE(bytes, at::ValueFormat + 2 * i, h.ValueFormat[i]);
    PutI32(bytes, at::TriggeredSamples, h.TriggeredSamples);
    EncodeTraceConfig(h.TraceConfig, bytes.subspan<at::TraceConfig, kTraceConfigBytes>());
}

SodRecordLayout SodRecordLayoutOf(int analogCount, int digitalCount) {
    SodRecordLayout layout;
    // Buffer 4 has a single flag for two uses. Two analog and three digital channels give buffers
    // 1, 2 and 4, with all digital channels together adding one word.
    layout.buffer = {analogCount >= 1, analogCount >= 2, analogCount >= 3,
                     analogCount >= 4 || digitalCount >= 1};
    // Each carried buffer adds one 32-bit value, so the example above makes 12-byte records.
    layout.bytes = 4 * static_cast<int>(std::count(layout.buffer.begin(), layout.buffer.end(), true));
    return layout;
}
