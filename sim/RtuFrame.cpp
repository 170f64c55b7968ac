/*
 * Cuts the incoming byte stream into checked request frames and builds the reply frames. Feed adds
 * one byte at a time to m_pending and calls Cut after each, so one chunk can yield several frames;
 * good ones queue in m_ready until Next takes them. After a bad frame m_skipping discards input
 * until Idle sees a long enough silence. Feed notices a silence only when more bytes arrive, so
 * the caller must also call Idle once IdleDeadline has passed.
 */
#include "RtuFrame.h"

#include "Crc16.h"

namespace sim {
namespace {

constexpr std::size_t kMaxFrame = 256;
// The length of a request frame whose function code tells it; 0 when the
// frame's header is not complete yet, -1 when only a silence can end it.
int RequestLength(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 2)
        return 0;
    switch (bytes[1]) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
        return 8;
    case 0x0F:
    case 0x10:
        // Seven header bytes, the data and two check sum bytes: a byte count of 4 makes 13. The
        // count itself is byte 6, so the length is unknown before seven bytes are in.
        return bytes.size() < 7 ? 0 : 9 + bytes[6];
    case 0x16:
        return 10;
    case 0x17:
        return bytes.size() < 11 ? 0 : 13 + bytes[10];
    default:
        return -1;
    }
}

// High byte first, unlike the check sum.
void PutU16(Frame& frame, int value) {
    frame.push_back(static_cast<std::uint8_t>(value >> 8));
    frame.push_back(static_cast<std::uint8_t>(value));
}

} // namespace

// Covers everything in the frame so far, so it must be the last step in building one.
void AppendCrc(Frame& frame) {
    const std::uint16_t crc = drivecall::Crc16Modbus(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool HasValidCrc(const Frame& frame) {
    // Address, function and check sum are the least a frame can have; this also keeps `size() - 2`
    // from wrapping.
    if (frame.size() < 4)
        return false;
    const std::uint16_t crc = drivecall::Crc16Modbus(frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

Frame RegistersReply(std::uint8_t address, std::uint8_t function,
                     const std::vector<std::uint16_t>& registers) {
    // The byte count is a single byte, so at most 127 registers fit.
    Frame frame{address, function, static_cast<std::uint8_t>(2 * registers.size())};
    for (const std::uint16_t value : registers)
        PutU16(frame, value);
    AppendCrc(frame);
    return frame;
}

Frame WriteEchoReply(std::uint8_t address, int start, int count) {
    Frame frame{address, 0x10};
    PutU16(frame, start);
    PutU16(frame, count);
    AppendCrc(frame);
    return frame;
}

Frame ExceptionReply(std::uint8_t address, std::uint8_t function, int exception) {
    Frame frame{address, static_cast<std::uint8_t>(function | 0x80), static_cast<std::uint8_t>(exception)};
    AppendCrc(frame);
    return frame;
}

void RequestFramer::Feed(const std::uint8_t* data, std::size_t length, LineClock::time_point at) {
    if (length == 0)
        return;
    // A silence before these bytes ends whatever was pending.
    if (at - m_lastByte >= m_silence)
        Idle(at);
    for (std::size_t i = 0; i < length; ++i) {
        // Tested for each byte, because Cut may start the skipping in the middle of a chunk.
        if (m_skipping)
            continue;
        if (m_pending.empty())
            m_firstByte = at;
        m_pending.push_back(data[i]);
        Cut();
    }
    // Set after the silence test above, which needs the previous time. Skipped bytes count too, so
    // the silence is measured from the last byte heard.
    m_lastByte = at;
}

void RequestFramer::Cut() {
    const int length = RequestLength(m_pending);
    // A byte count of 255 would make 264 bytes, so such a frame is dropped as soon as its count is
    // read.
    if (length > static_cast<int>(kMaxFrame) || (length < 0 && m_pending.size() > kMaxFrame)) {
        Drop();
        return;
    }
    if (length <= 0 || m_pending.size() < static_cast<std::size_t>(length))
        return;
    if (!HasValidCrc(m_pending)) {
        Drop();
        return;
    }
    m_ready.push_back({std::move(m_pending), m_firstByte});
    // Feed takes an empty m_pending as the start of a new frame, and a moved-from vector is not
    // guaranteed to be empty.
    m_pending.clear();
}

void RequestFramer::Drop() {
    ++m_dropped;
    m_pending.clear();
    m_skipping = true;
}

void RequestFramer::Idle(LineClock::time_point now) {
    if (now - m_lastByte < m_silence)
        return;
    // Nothing is counted for skipped bytes, since Drop has already counted their frame.
    m_skipping = false;
    if (m_pending.empty())
        return;
    // Only a frame that a silence may end is whole now; anything else was cut short.
    if (RequestLength(m_pending) < 0 && HasValidCrc(m_pending))
        m_ready.push_back({std::move(m_pending), m_firstByte});
    else
        ++m_dropped;
    m_pending.clear();
}

std::optional<LineClock::time_point> RequestFramer::IdleDeadline() const {
    // Skipping needs a deadline as well, because only Idle ends it.
    if (m_pending.empty() && !m_skipping)
        return std::nullopt;
    return m_lastByte + m_silence;
}

std::optional<ReceivedFrame> RequestFramer::Next() {
    if (m_ready.empty())
        return std::nullopt;
    ReceivedFrame frame = std::move(m_ready.front());
    m_ready.pop_front();
    return frame;
}

} // namespace sim
