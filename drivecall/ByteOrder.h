// Values laid out in bytes of a stated order, as the drive's frames, replies
// and records and the program's files hold them: read from and written to a
// byte span, never through the host's own order.
//
// The Get/Put functions work at an offset the caller has already checked (a
// reply of fixed length, a record of known size); a layout of unchecked
// length is read through a ByteReader, which refuses to run past the end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace drivecall {

namespace byte_order_detail {

template <typename T, std::endian Order>
constexpr T Load(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = value << 8 | bytes[at + (Order == std::endian::big ? i : sizeof(T) - 1 - i)];
    return static_cast<T>(value);
}

template <typename T, std::endian Order>
constexpr void Store(std::span<std::uint8_t> bytes, std::size_t at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        const std::size_t shift = 8 * (Order == std::endian::big ? sizeof(T) - 1 - i : i);
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift);
    }
}

template <typename T, std::endian Order, typename Container> void Append(Container& out, T value) {
    using Byte = typename Container::value_type;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        const std::size_t shift = 8 * (Order == std::endian::big ? sizeof(T) - 1 - i : i);
        out.push_back(
            static_cast<Byte>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift)));
    }
}

} // namespace byte_order_detail

// Text buffers (std::string, QByteArray, char records) seen as bytes.
inline std::span<const std::uint8_t> AsBytes(std::span<const char> chars) {
    return {reinterpret_cast<const std::uint8_t*>(chars.data()), chars.size()};
}
inline std::span<std::uint8_t> AsWritableBytes(std::span<char> chars) {
    return {reinterpret_cast<std::uint8_t*>(chars.data()), chars.size()};
}

constexpr std::uint16_t GetU16BE(std::span<const std::uint8_t> bytes, std::size_t at) {
    return byte_order_detail::Load<std::uint16_t, std::endian::big>(bytes, at);
}
constexpr std::uint16_t GetU16LE(std::span<const std::uint8_t> bytes, std::size_t at) {
    return byte_order_detail::Load<std::uint16_t, std::endian::little>(bytes, at);
}
constexpr std::uint32_t GetU32BE(std::span<const std::uint8_t> bytes, std::size_t at) {
    return byte_order_detail::Load<std::uint32_t, std::endian::big>(bytes, at);
}
constexpr std::uint32_t GetU32LE(std::span<const std::uint8_t> bytes, std::size_t at) {
    return byte_order_detail::Load<std::uint32_t, std::endian::little>(bytes, at);
}
constexpr std::int16_t GetI16LE(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int16_t>(GetU16LE(bytes, at));
}
constexpr std::int32_t GetI32LE(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(GetU32LE(bytes, at));
}

constexpr void PutU16BE(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    byte_order_detail::Store<std::uint16_t, std::endian::big>(bytes, at, value);
}
constexpr void PutU16LE(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    byte_order_detail::Store<std::uint16_t, std::endian::little>(bytes, at, value);
}
constexpr void PutU32BE(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    byte_order_detail::Store<std::uint32_t, std::endian::big>(bytes, at, value);
}
constexpr void PutU32LE(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    byte_order_detail::Store<std::uint32_t, std::endian::little>(bytes, at, value);
}

// Appends to a growing frame or file image (a vector of bytes, a std::string).
template <typename Container> void AppendU16BE(Container& out, std::uint16_t value) {
    byte_order_detail::Append<std::uint16_t, std::endian::big>(out, value);
}
template <typename Container> void AppendU16LE(Container& out, std::uint16_t value) {
    byte_order_detail::Append<std::uint16_t, std::endian::little>(out, value);
}
template <typename Container> void AppendU32LE(Container& out, std::uint32_t value) {
    byte_order_detail::Append<std::uint32_t, std::endian::little>(out, value);
}
template <typename Container> void AppendI32LE(Container& out, std::int32_t value) {
    AppendU32LE(out, static_cast<std::uint32_t>(value));
}

// A 32-bit value in two 16-bit registers, the high word in the first.
constexpr std::uint32_t JoinWords(std::uint16_t high, std::uint16_t low) {
    return std::uint32_t{high} << 16 | low;
}
constexpr std::uint16_t HighWord(std::uint32_t value) {
    return static_cast<std::uint16_t>(value >> 16);
}
constexpr std::uint16_t LowWord(std::uint32_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

// Reads fields one after another. A read that would run past the end reads
// nothing, gives 0 (an empty span) and leaves the reader failed for good, so a
// caller checks Ok() once after a run of reads: a short buffer is reported,
// never padded.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t at = 0)
        : m_bytes(bytes), m_at(at <= bytes.size() ? at : bytes.size()), m_ok(at <= bytes.size()) {}

    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    // Bytes still to read; none once a read has failed.
    std::size_t Left() const { return m_ok ? m_bytes.size() - m_at : 0; }

    std::uint8_t U8() { return Need(1) ? m_bytes[m_at++] : 0; }
    std::uint16_t U16BE() { return Field<std::uint16_t>(GetU16BE); }
    std::uint16_t U16LE() { return Field<std::uint16_t>(GetU16LE); }
    std::uint32_t U32BE() { return Field<std::uint32_t>(GetU32BE); }
    std::uint32_t U32LE() { return Field<std::uint32_t>(GetU32LE); }
    std::int32_t I32LE() { return static_cast<std::int32_t>(U32LE()); }

    // The next `count` bytes as they stand.
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        if (!Need(count))
            return {};
        const auto taken = m_bytes.subspan(m_at, count);
        m_at += count;
        return taken;
    }

private:
    bool Need(std::size_t count) {
        if (m_ok && m_bytes.size() - m_at < count)
            m_ok = false;
        return m_ok;
    }
    template <typename T> T Field(T (*get)(std::span<const std::uint8_t>, std::size_t)) {
        if (!Need(sizeof(T)))
            return 0;
        const T value = get(m_bytes, m_at);
        m_at += sizeof(T);
        return value;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at;
    bool m_ok;
};

} // namespace drivecall
