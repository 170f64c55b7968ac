// The header of a trace file (".SOD", docs/sod-format.md): the description of
// a capture together with the trace configuration it was taken with, always
// the same 1,550 little-endian bytes. The bytes go through EncodeSodHeader and
// DecodeSodHeader field by field, never through a cast; the embedded record
// goes through its own codec.
#pragma once

#include "TraceConfig.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kSodHeaderBytes = 1550;
// FormatWord of every trace file.
inline constexpr std::uint16_t kSodFormatWord = 1;
// CaptureKind: what took the samples.
enum SodCaptureKind : std::uint16_t { kSodTriggered = 0, kSodRealTime = 1 };
inline constexpr int kSodAnalogSlots = 4;

struct SSodHeader {
    std::uint16_t FormatWord = 0;
    std::uint16_t CaptureKind = 0;
    std::int32_t TriggerSeen = 0;  // 1 when a triggered capture reported its trigger position
    std::int32_t TriggerIndex = 0; // the trigger's sample within the stored samples
    std::int16_t TriggerChannelNo = 0;
    std::array<char, 40> MachineType{};
    std::int16_t PlotFlag = 0;
    std::int16_t SamplingPeriodMs = 0;
    std::int32_t TimeSpanMs = 0;
    std::int32_t TimeDivMs = 0;
    std::int32_t WindowStartMs = 0; // time of the first displayed sample
    std::int32_t SampleCount = 0;
    // Per analog slot: physical value = raw x Scale + ScaleOffset, shown with
    // the decimals in bits 0-14 of ValueFormat (bit 15: a signed source).
    std::array<float, kSodAnalogSlots> Scale{};
    std::array<float, kSodAnalogSlots> ScaleOffset{};
    std::array<std::uint16_t, kSodAnalogSlots> ValueFormat{};
    std::int32_t TriggeredSamples = 0;
    STraceConfig TraceConfig{};
};

// Where each field starts in the 1,550 bytes; bytes 4-5 and 120-159 are
// reserved, written 0 and not read.
namespace sod_header_at {
inline constexpr std::size_t FormatWord = 0;
inline constexpr std::size_t CaptureKind = 2;
inline constexpr std::size_t Reserved4 = 4;
inline constexpr std::size_t TriggerSeen = 6;
inline constexpr std::size_t TriggerIndex = 10;
inline constexpr std::size_t TriggerChannelNo = 14;
inline constexpr std::size_t MachineType = 16;
inline constexpr std::size_t PlotFlag = 56;
inline constexpr std::size_t SamplingPeriodMs = 58;
inline constexpr std::size_t TimeSpanMs = 60;
inline constexpr std::size_t TimeDivMs = 64;
inline constexpr std::size_t WindowStartMs = 68;
inline constexpr std::size_t SampleCount = 72;
inline constexpr std::size_t Scale = 76;
inline constexpr std::size_t ScaleOffset = 92;
inline constexpr std::size_t ValueFormat = 108;
inline constexpr std::size_t TriggeredSamples = 116;
inline constexpr std::size_t Reserved120 = 120;
inline constexpr std::size_t TraceConfig = 160;
} // namespace sod_header_at

// Each field begins where the one before it ends, and the record ends the 1,550.
#define QM_SOD_HEADER_FOLLOWS(field, next)                                                                   \
    static_assert(sod_header_at::field + trace_config_detail::BytesOf<decltype(SSodHeader::field)>() ==      \
                  sod_header_at::next)
static_assert(sod_header_at::CaptureKind + 2 == sod_header_at::Reserved4);
static_assert(sod_header_at::Reserved4 + 2 == sod_header_at::TriggerSeen);
QM_SOD_HEADER_FOLLOWS(FormatWord, CaptureKind);
QM_SOD_HEADER_FOLLOWS(TriggerSeen, TriggerIndex);
QM_SOD_HEADER_FOLLOWS(TriggerIndex, TriggerChannelNo);
QM_SOD_HEADER_FOLLOWS(TriggerChannelNo, MachineType);
QM_SOD_HEADER_FOLLOWS(MachineType, PlotFlag);
QM_SOD_HEADER_FOLLOWS(PlotFlag, SamplingPeriodMs);
QM_SOD_HEADER_FOLLOWS(SamplingPeriodMs, TimeSpanMs);
QM_SOD_HEADER_FOLLOWS(TimeSpanMs, TimeDivMs);
QM_SOD_HEADER_FOLLOWS(TimeDivMs, WindowStartMs);
QM_SOD_HEADER_FOLLOWS(WindowStartMs, SampleCount);
QM_SOD_HEADER_FOLLOWS(SampleCount, Scale);
QM_SOD_HEADER_FOLLOWS(Scale, ScaleOffset);
QM_SOD_HEADER_FOLLOWS(ScaleOffset, ValueFormat);
QM_SOD_HEADER_FOLLOWS(ValueFormat, TriggeredSamples);
static_assert(sod_header_at::TriggeredSamples + 4 == sod_header_at::Reserved120);
static_assert(sod_header_at::Reserved120 + 40 == sod_header_at::TraceConfig);
#undef QM_SOD_HEADER_FOLLOWS
static_assert(sod_header_at::TraceConfig + kTraceConfigBytes == kSodHeaderBytes);

// The header from its 1,550 bytes, and back (reserved bytes written 0).
SSodHeader DecodeSodHeader(std::span<const std::uint8_t, kSodHeaderBytes> bytes);
void EncodeSodHeader(const SSodHeader& header, std::span<std::uint8_t, kSodHeaderBytes> bytes);

// The channel buffers 1..4 a sample record carries, in record order: 1, 2
// and 3 by the analog count, 4 for a fourth analog channel or for the word
// of the digital channels.
struct SodRecordLayout {
    std::array<bool, 4> buffer{};
    int bytes = 0; // 0, 4, 8, 12 or 16
};
SodRecordLayout SodRecordLayoutOf(int analogCount, int digitalCount);
