/*
 * Converts a trace configuration between its 1,390-byte file form and the STraceConfig structure.
 * ForEachField pairs each field with its offset and calls a visitor; the decoder's visitor passes
 * the pair to FieldReader, the encoder's to FieldWriter. Overload resolution on the field's type
 * then picks the byte width and conversion, so the field list itself names no types. Both
 * directions share that list and therefore cannot disagree about an offset.
 */
#include "TraceConfig.h"

#include "ByteOrder.h"

#include <bit>

namespace {

namespace at = trace_config_at;
using drivecall::GetU16LE;
using drivecall::GetU32LE;
using drivecall::PutU16LE;
using drivecall::PutU32LE;

// One reader and one writer per element type; arrays go element by element.
// The record's bytes are read and written at fixed offsets inside the fixed
// 1,390, so no bound is checked twice.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t, kTraceConfigBytes> bytes) : m_bytes(bytes) {}

    void Read(std::size_t at, std::int16_t& value) const {
        // The cast restores the sign: the raw word 0xFFFF becomes -1.
        value = static_cast<std::int16_t>(GetU16LE(m_bytes, at));
    }
    void Read(std::size_t at, std::int32_t& value) const {
        value = static_cast<std::int32_t>(GetU32LE(m_bytes, at));
    }
    // Takes over the bit pattern without a numeric conversion: the word 0x3F800000 becomes 1.0F.
    void Read(std::size_t at, float& value) const { value = std::bit_cast<float>(GetU32LE(m_bytes, at)); }
    void Read(std::size_t at, std::uint8_t& value) const { value = m_bytes[at]; }
    void Read(std::size_t at, char& value) const { value = static_cast<char>(m_bytes[at]); }
    // Steps by the element's size in the file, as BytesOf gives it. When T is itself an array, the
    // inner call comes back to this template one level down.
    template <typename T, std::size_t N> void Read(std::size_t at, std::array<T, N>& values) const {
        for (std::size_t i = 0; i < N; ++i)
            Read(at + i * trace_config_detail::BytesOf<T>(), values[i]);
    }

private:
    // Only a view: the caller's buffer must outlive the reader, which here lives no longer than
    // one decode call.
    std::span<const std::uint8_t, kTraceConfigBytes> m_bytes;
};

class FieldWriter {
public:
    explicit FieldWriter(std::span<std::uint8_t, kTraceConfigBytes> bytes) : m_bytes(bytes) {}

    void Write(std::size_t at, std::int16_t value) const {
        PutU16LE(m_bytes, at, static_cast<std::uint16_t>(value));
    }
    void Write(std::size_t at, std::int32_t value) const {
        PutU32LE(m_bytes, at, static_cast<std::uint32_t>(value));
    }
    void Write(std::size_t at, float value) const {
        PutU32LE(m_bytes, at, std::bit_cast<std::uint32_t>(value));
    }
    void Write(std::size_t at, std::uint8_t value) const { m_bytes[at] = value; }
    void Write(std::size_t at, char value) const { m_bytes[at] = static_cast<std::uint8_t>(value); }
    // Mirrors the array reader, with the same step, so element i lands where the reader looks for
    // it.
    template <typename T, std::size_t N> void Write(std::size_t at, const std::array<T, N>& values) const {
        for (std::size_t i = 0; i < N; ++i)
            Write(at + i * trace_config_detail::BytesOf<T>(), values[i]);
    }

private:
    std::span<std::uint8_t, kTraceConfigBytes> m_bytes;
};

// Visits every field with its offset, in file order; the decoder and the
// encoder share this one list.
template <typename Record, typename Visit> void ForEachField(Record& r, Visit&& visit) {
    // A member missing from this list would be neither read nor written, and the build would not
    // complain. Record is deduced as const for the encoder and as non-const for the decoder, which
    // lets one list serve both.
    visit(at::AnalogCount, r.AnalogCount);
    visit(at::DigitalCount, r.DigitalCount);
    visit(at::ChannelKind, r.ChannelKind);
    visit(at::SourceIndex, r.SourceIndex);
    visit(at::DigitalBlock, r.DigitalBlock);
    visit(at::TriggerOn, r.TriggerOn);
    visit(at::ChannelFunction, r.ChannelFunction);
    visit(at::FilterTime, r.FilterTime);
    visit(at::TriggerLevel, r.TriggerLevel);
    visit(at::TriggerEdge, r.TriggerEdge);
    visit(at::SamplingIndex, r.SamplingIndex);
    visit(at::PostTrigger, r.PostTrigger);
    visit(at::SaveWindowOnly, r.SaveWindowOnly);
    visit(at::TimeDivIndex, r.TimeDivIndex);
    visit(at::GainIndex, r.GainIndex);
    visit(at::Offset, r.Offset);
    // The reserved fields are visited as well, so their contents survive a decode followed by an
    // encode.
    visit(at::Reserved148, r.Reserved148);
    visit(at::TriggerLevelValue, r.TriggerLevelValue);
    visit(at::TriggerLevelText, r.TriggerLevelText);
    visit(at::ChannelName, r.ChannelName);
    visit(at::Position, r.Position);
    visit(at::ConversionBase, r.ConversionBase);
    visit(at::PrintTag, r.PrintTag);
    visit(at::Reserved672, r.Reserved672);
    visit(at::ChannelAux, r.ChannelAux);
    visit(at::TriggerLevelPhys, r.TriggerLevelPhys);
    visit(at::TriggerReserved, r.TriggerReserved);
    visit(at::ConnectionNo, r.ConnectionNo);
    visit(at::ConnectionUsed, r.ConnectionUsed);
    visit(at::DriveType, r.DriveType);
    visit(at::CaptureMode, r.CaptureMode);
}

} // namespace

STraceConfig DecodeTraceConfig(std::span<const std::uint8_t, kTraceConfigBytes> bytes) {
    const FieldReader reader(bytes);
    STraceConfig record;
    // The field arrives by reference, since the reader fills it in place.
    ForEachField(record, [&](std::size_t offset, auto& field) { reader.Read(offset, field); });
    return record;
}

// Writes only the listed fields; a byte that none of them covers keeps what the buffer held
// before.
void EncodeTraceConfig(const STraceConfig& record, std::span<std::uint8_t, kTraceConfigBytes> bytes) {
    const FieldWriter writer(bytes);
    ForEachField(record, [&](std::size_t offset, const auto& field) { writer.Write(offset, field); });
}

TraceConfigBytes EncodeTraceConfig(const STraceConfig& record) {
    // Zeroed first, so that a byte no field covers comes out as 0.
    TraceConfigBytes bytes{};
    EncodeTraceConfig(record, bytes);
    return bytes;
}
