// Modbus RTU framing on the simulator's side of the line, written apart from
// the client library so that each checks the other: the request framer and
// the reply frames. The check sum is the program's one Crc16Modbus.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sim {

using Frame = std::vector<std::uint8_t>;
using LineClock = std::chrono::steady_clock;

// Appends the check sum, low byte first.
void AppendCrc(Frame& frame);
bool HasValidCrc(const Frame& frame);

// Reply frames (check sum included).
Frame RegistersReply(std::uint8_t address, std::uint8_t function,
                     const std::vector<std::uint16_t>& registers);
Frame WriteEchoReply(std::uint8_t address, int start, int count);
Frame ExceptionReply(std::uint8_t address, std::uint8_t function, int exception);

struct ReceivedFrame {
    Frame bytes; // check sum included, checked
    LineClock::time_point firstByte;
};

// Cuts the bytes that arrive on the line into request frames. A frame whose
// function tells its length (0x01..0x06, 0x0F, 0x10, 0x16, 0x17) ends after
// that length, so frames that follow each other without a gap still part; a
// frame of any other function ends at a silence. A partial frame followed by
// a silence, or a frame with a wrong check sum, is dropped together with
// whatever follows it up to the next silence.
class RequestFramer {
public:
    explicit RequestFramer(std::chrono::microseconds silence) : m_silence(silence) {}

    void Feed(const std::uint8_t* data, std::size_t length, LineClock::time_point at);
    // Lets a silence end what is pending; call when the line has been quiet.
    void Idle(LineClock::time_point now);
    // When Idle has something to do, if ever.
    std::optional<LineClock::time_point> IdleDeadline() const;

    std::optional<ReceivedFrame> Next();
    std::uint64_t Dropped() const { return m_dropped; }

private:
    void Cut();
    void Drop();

    std::chrono::microseconds m_silence;
    std::vector<std::uint8_t> m_pending;
    LineClock::time_point m_firstByte{};
    LineClock::time_point m_lastByte{};
    bool m_skipping = false; // dropping bytes until the next silence
    std::deque<ReceivedFrame> m_ready;
    std::uint64_t m_dropped = 0;
};

} // namespace sim
