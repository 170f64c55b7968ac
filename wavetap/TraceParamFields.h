// Where each setting of a trace parameter record lies in its 27 bytes. The
// drive takes the record as it stands, so the layout is fixed byte by byte
// rather than left to the compiler's bit-fields. Fields are named after their
// TRIG1.INI keys. The one layout table of the record: the trace window
// reads and writes the record through it too.
#pragma once

#include "ByteOrder.h"
#include "Wavetap.h"

#include <cstdint>

namespace wavetap {

// `width` bits from bit `shift` of byte `byte`; a 16-bit field is the word
// at `byte` and `byte` + 1, in the byte order the drive reads it in.
struct TraceParamField {
    int byte;
    int shift;
    int width;
    bool highByteFirst = false; // 16-bit fields only
};

constexpr std::uint32_t FieldMask(TraceParamField field) {
    return (std::uint32_t{1} << field.width) - 1;
}

inline std::uint32_t GetField(const STraceParam& record, TraceParamField field) {
    if (field.width == 16) {
        const auto at = static_cast<std::size_t>(field.byte);
        return field.highByteFirst ? drivecall::GetU16BE(record.bytes, at)
                                   : drivecall::GetU16LE(record.bytes, at);
    }
    return (static_cast<std::uint32_t>(record.bytes[field.byte]) >> field.shift) & FieldMask(field);
}

// Stores the field's low bits of `value`; every other bit of the record stays.
inline void SetField(STraceParam& record, TraceParamField field, std::uint32_t value) {
    value &= FieldMask(field);
    if (field.width == 16) {
        const auto at = static_cast<std::size_t>(field.byte);
        const auto word = static_cast<std::uint16_t>(value);
        if (field.highByteFirst)
            drivecall::PutU16BE(record.bytes, at, word);
        else
            drivecall::PutU16LE(record.bytes, at, word);
        return;
    }
    const std::uint32_t mask = FieldMask(field) << field.shift;
    record.bytes[field.byte] =
        static_cast<std::uint8_t>((record.bytes[field.byte] & ~mask) | (value << field.shift));
}

namespace trace_field {
// Byte 0 is reserved and byte 1 bit 4, byte 2 bits 6-7 and bits 2-3 of the
// channel function bytes are unused: no field covers them.
inline constexpr TraceParamField trcreal{1, 7, 1};  // real-time trace
inline constexpr TraceParamField smplon{1, 6, 1};   // sampling on
inline constexpr TraceParamField ch4src{1, 5, 1};   // channel 4 source bit
inline constexpr TraceParamField smpltsel{1, 0, 4}; // sampling time code
inline constexpr TraceParamField trgsrc{2, 0, 2};   // trigger source: 0 none, 1 a channel, 2/3 other
inline constexpr TraceParamField atrgch{2, 2, 2};   // analog trigger channel
inline constexpr TraceParamField atrgedg{2, 4, 1};  // analog trigger edge
inline constexpr TraceParamField trgandor{2, 5, 1}; // trigger combination
// Digital trigger conditions of digital bit 0..7.
constexpr TraceParamField dtlmsk(int bit) {
    return {3, bit, 1};
}
constexpr TraceParamField dtlptn(int bit) {
    return {4, bit, 1};
}
constexpr TraceParamField dtemsk(int bit) {
    return {5, bit, 1};
}
constexpr TraceParamField dteptn(int bit) {
    return {6, bit, 1};
}
// Channel 1..4: filter time code, function and source number.
constexpr TraceParamField lpft(int channel) {
    return {7 + 2 * (channel - 1), 4, 4};
}
constexpr TraceParamField chfnc(int channel) {
    return {7 + 2 * (channel - 1), 0, 2};
}
constexpr TraceParamField chsel(int channel) {
    return {8 + 2 * (channel - 1), 0, 8};
}
// Source code of digital bit 0..7: upper and lower nibble of byte 15 + bit.
constexpr TraceParamField bsrcpU(int bit) {
    return {15 + bit, 4, 4};
}
constexpr TraceParamField bsrcpL(int bit) {
    return {15 + bit, 0, 4};
}
// The drive reads the post-trigger count low byte first but the trigger
// level high byte first.
inline constexpr TraceParamField psttrg{23, 0, 16};       // post-trigger samples, unsigned
inline constexpr TraceParamField atrglv{25, 0, 16, true}; // analog trigger level, signed
} // namespace trace_field

inline std::uint16_t PostTriggerSamples(const STraceParam& record) {
    return static_cast<std::uint16_t>(GetField(record, trace_field::psttrg));
}
inline std::int16_t AnalogTriggerLevel(const STraceParam& record) {
    return static_cast<std::int16_t>(GetField(record, trace_field::atrglv));
}

// The program's record for a new trace: real-time, sampling on at code 3,
// the channel 4 source bit set, channels 1..3 on sources 16, 18 and 8.
inline STraceParam DefaultTraceParam() {
    STraceParam record{};
    record.bytes[1] = 0xE3;
    record.bytes[8] = 16;
    record.bytes[10] = 18;
    record.bytes[12] = 8;
    return record;
}

} // namespace wavetap
