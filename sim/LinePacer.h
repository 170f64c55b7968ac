// The timing of a real line for a pseudo-terminal, which has none: with a
// baud rate every character takes its time on the wire, frames keep 3.5
// character times apart, and the drive turns around 1 ms after a request.
// Without one the simulator answers at once.
#pragma once

#include "RtuFrame.h"

#include <chrono>
#include <cstddef>

namespace sim {

class LinePacer {
public:
    // `baud` 0: no pacing.
    explicit LinePacer(int baud) : m_baud(baud) {}

    bool Paced() const { return m_baud > 0; }
    // Ten bits a character: start bit, eight data bits, stop bit.
    std::chrono::nanoseconds CharacterTime() const;

    // When the last character of a request is in (the client writes it all at
    // once; on the line it comes character by character after the line's gap).
    LineClock::time_point RequestEnd(LineClock::time_point firstByte, std::size_t length) const;
    // When the reply to a request that ended then may begin.
    LineClock::time_point ReplyStart(LineClock::time_point requestEnd) const;
    // When character `index` of a reply that begins at `start` is through.
    LineClock::time_point CharacterDone(LineClock::time_point start, std::size_t index) const;
    // The line is quiet from `end` on; the next frame starts 3.5 characters later.
    void FrameEnded(LineClock::time_point end);

private:
    std::chrono::nanoseconds Gap() const { return 7 * CharacterTime() / 2; }

    int m_baud;
    LineClock::time_point m_lineFree{};
};

} // namespace sim
