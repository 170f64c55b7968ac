// The trace configuration record: which channels a trace has, where their
// samples come from, the trigger, each curve's scale and place, and the next
// capture's mode. It is the whole content of SPLOTER.SIT and is embedded in
// every trace file, always as the same 1,390 little-endian bytes.
//
// Several fields lie at offsets a compiler would pad (1202, 1242, 1386), so
// the record in memory is a plain struct and the bytes go through
// EncodeTraceConfig/DecodeTraceConfig field by field, never through a cast.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

inline constexpr std::size_t kTraceConfigBytes = 1390;
// Channel slots 1..8 (index 0..7); the analog-only arrays cover slots 1..4.
inline constexpr int kTraceSlots = 8;
inline constexpr int kTraceAnalogSlots = 4;
inline constexpr int kTraceConnectionEntries = 32;

// What a slot holds (ChannelKind).
enum TraceChannelKind : std::int16_t { kChannelUnused = 0, kChannelAnalog = 1, kChannelDigital = 2 };

// CaptureMode.
enum TraceCaptureMode : std::int32_t { kCaptureRealTime = 0, kCaptureTriggered = 1 };

struct STraceConfig {
    std::int16_t AnalogCount = 0;  // 0..4
    std::int16_t DigitalCount = 0; // 0..8, both together at most 8
    std::array<std::int16_t, kTraceSlots> ChannelKind{};
    // Analog slot: the source's position among the analog sources of the
    // slot's drive type. Digital slot: the signal's bit position; with
    // DigitalBlock (its file number) it names the digital signal.
    std::array<std::uint8_t, kTraceSlots> SourceIndex{};
    std::array<std::uint8_t, kTraceSlots> DigitalBlock{};
    std::array<std::int32_t, kTraceSlots> TriggerOn{};             // at most one slot is the trigger source
    std::array<std::int16_t, kTraceAnalogSlots> ChannelFunction{}; // processing mode 0..3
    std::array<std::int16_t, kTraceAnalogSlots> FilterTime{};      // 0..6: 1, 2, 5 .. 100 ms
    std::array<std::int16_t, kTraceAnalogSlots> TriggerLevel{};    // percent of the source's range
    // Analog: 1 rising, 2 falling. Digital: condition 0..4.
    std::array<std::int16_t, kTraceSlots> TriggerEdge{};
    std::int16_t SamplingIndex = 0; // 0..7: 1, 2, 5, 10, 20, 50, 100, 200 ms
    std::int16_t PostTrigger = 0;   // samples after the trigger
    std::int16_t SaveWindowOnly = 0;
    std::int16_t TimeDivIndex = 0;                     // shown span 0..13, 100 ms .. 10 min
    std::array<std::int16_t, kTraceSlots> GainIndex{}; // 0..19 for gain 1..20
    std::array<std::int16_t, kTraceSlots> Offset{};    // 0..800
    std::array<std::uint8_t, 2> Reserved148{};
    std::int16_t TriggerLevelValue = 0; // physical level, written when a capture ends
    std::array<char, 20> TriggerLevelText{};
    std::array<std::array<char, 60>, kTraceSlots> ChannelName{};
    // Vertical range in per mille, stored as 1000 - v; 0 or >= 1000 is the full range.
    std::array<std::int16_t, kTraceSlots> Position{};
    std::int16_t ConversionBase = 0;
    std::int16_t PrintTag = 0;
    std::array<std::uint8_t, 10> Reserved672{};
    // The slot's connection as "No.%2d[%3s] %s" (entry, drive-type text, name).
    std::array<std::array<char, 65>, kTraceSlots> ChannelAux{};
    std::array<float, kTraceAnalogSlots> TriggerLevelPhys{};
    std::array<std::int16_t, kTraceAnalogSlots> TriggerReserved{};
    std::array<std::int16_t, kTraceSlots> ConnectionNo{}; // connection entry 1..32 of the slot's drive
    // Per connection entry 1..32: 1 once its drive type was resolved.
    std::array<std::int32_t, kTraceConnectionEntries> ConnectionUsed{};
    std::array<std::int16_t, kTraceSlots> DriveType{}; // servo type index 0..8, picks the catalogue
    std::int32_t CaptureMode = kCaptureRealTime;
};

// Where each field starts in the 1,390 bytes.
namespace trace_config_at {
inline constexpr std::size_t AnalogCount = 0;
inline constexpr std::size_t DigitalCount = 2;
inline constexpr std::size_t ChannelKind = 4;
inline constexpr std::size_t SourceIndex = 20;
inline constexpr std::size_t DigitalBlock = 28;
inline constexpr std::size_t TriggerOn = 36;
inline constexpr std::size_t ChannelFunction = 68;
inline constexpr std::size_t FilterTime = 76;
inline constexpr std::size_t TriggerLevel = 84;
inline constexpr std::size_t TriggerEdge = 92;
inline constexpr std::size_t SamplingIndex = 108;
inline constexpr std::size_t PostTrigger = 110;
inline constexpr std::size_t SaveWindowOnly = 112;
inline constexpr std::size_t TimeDivIndex = 114;
inline constexpr std::size_t GainIndex = 116;
inline constexpr std::size_t Offset = 132;
inline constexpr std::size_t Reserved148 = 148;
inline constexpr std::size_t TriggerLevelValue = 150;
inline constexpr std::size_t TriggerLevelText = 152;
inline constexpr std::size_t ChannelName = 172;
inline constexpr std::size_t Position = 652;
inline constexpr std::size_t ConversionBase = 668;
inline constexpr std::size_t PrintTag = 670;
inline constexpr std::size_t Reserved672 = 672;
inline constexpr std::size_t ChannelAux = 682;
inline constexpr std::size_t TriggerLevelPhys = 1202;
inline constexpr std::size_t TriggerReserved = 1218;
inline constexpr std::size_t ConnectionNo = 1226;
inline constexpr std::size_t ConnectionUsed = 1242;
inline constexpr std::size_t DriveType = 1370;
inline constexpr std::size_t CaptureMode = 1386;
} // namespace trace_config_at

namespace trace_config_detail {
// Bytes a member takes in the file: its elements side by side, no padding.
template <typename T> constexpr std::size_t BytesOf() {
    if constexpr (requires { std::tuple_size<T>::value; })
        return std::tuple_size<T>::value * BytesOf<typename T::value_type>();
    else
        return sizeof(T);
}
} // namespace trace_config_detail

// Each field begins where the one before it ends, and the last ends at 1,390.
#define QM_TRACE_CONFIG_FOLLOWS(field, next)                                                                 \
    static_assert(trace_config_at::field + trace_config_detail::BytesOf<decltype(STraceConfig::field)>() ==  \
                  trace_config_at::next)
QM_TRACE_CONFIG_FOLLOWS(AnalogCount, DigitalCount);
QM_TRACE_CONFIG_FOLLOWS(DigitalCount, ChannelKind);
QM_TRACE_CONFIG_FOLLOWS(ChannelKind, SourceIndex);
QM_TRACE_CONFIG_FOLLOWS(SourceIndex, DigitalBlock);
QM_TRACE_CONFIG_FOLLOWS(DigitalBlock, TriggerOn);
QM_TRACE_CONFIG_FOLLOWS(TriggerOn, ChannelFunction);
QM_TRACE_CONFIG_FOLLOWS(ChannelFunction, FilterTime);
QM_TRACE_CONFIG_FOLLOWS(FilterTime, TriggerLevel);
QM_TRACE_CONFIG_FOLLOWS(TriggerLevel, TriggerEdge);
QM_TRACE_CONFIG_FOLLOWS(TriggerEdge, SamplingIndex);
QM_TRACE_CONFIG_FOLLOWS(SamplingIndex, PostTrigger);
QM_TRACE_CONFIG_FOLLOWS(PostTrigger, SaveWindowOnly);
QM_TRACE_CONFIG_FOLLOWS(SaveWindowOnly, TimeDivIndex);
QM_TRACE_CONFIG_FOLLOWS(TimeDivIndex, GainIndex);
QM_TRACE_CONFIG_FOLLOWS(GainIndex, Offset);
QM_TRACE_CONFIG_FOLLOWS(Offset, Reserved148);
QM_TRACE_CONFIG_FOLLOWS(Reserved148, TriggerLevelValue);
QM_TRACE_CONFIG_FOLLOWS(TriggerLevelValue, TriggerLevelText);
QM_TRACE_CONFIG_FOLLOWS(TriggerLevelText, ChannelName);
QM_TRACE_CONFIG_FOLLOWS(ChannelName, Position);
QM_TRACE_CONFIG_FOLLOWS(Position, ConversionBase);
QM_TRACE_CONFIG_FOLLOWS(ConversionBase, PrintTag);
QM_TRACE_CONFIG_FOLLOWS(PrintTag, Reserved672);
QM_TRACE_CONFIG_FOLLOWS(Reserved672, ChannelAux);
QM_TRACE_CONFIG_FOLLOWS(ChannelAux, TriggerLevelPhys);
QM_TRACE_CONFIG_FOLLOWS(TriggerLevelPhys, TriggerReserved);
QM_TRACE_CONFIG_FOLLOWS(TriggerReserved, ConnectionNo);
QM_TRACE_CONFIG_FOLLOWS(ConnectionNo, ConnectionUsed);
QM_TRACE_CONFIG_FOLLOWS(ConnectionUsed, DriveType);
QM_TRACE_CONFIG_FOLLOWS(DriveType, CaptureMode);
#undef QM_TRACE_CONFIG_FOLLOWS
static_assert(trace_config_at::CaptureMode + sizeof(std::int32_t) == kTraceConfigBytes);
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

using TraceConfigBytes = std::array<std::uint8_t, kTraceConfigBytes>;

// The record from its 1,390 bytes, and back. Every byte is kept, the reserved
// ones included, so decoding and encoding again gives the same bytes.
STraceConfig DecodeTraceConfig(std::span<const std::uint8_t, kTraceConfigBytes> bytes);
void EncodeTraceConfig(const STraceConfig& record, std::span<std::uint8_t, kTraceConfigBytes> bytes);
TraceConfigBytes EncodeTraceConfig(const STraceConfig& record);

// A text field up to its first NUL, or whole when it has none.
template <std::size_t N> std::string_view TraceConfigText(const std::array<char, N>& field) {
    std::size_t length = 0;
    while (length < N && field[length] != '\0')
        ++length;
    return {field.data(), length};
}
