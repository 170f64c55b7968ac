/*
 * Computes when the bytes of a request and its reply pass on the line, without waiting itself:
 * RequestEnd leads to ReplyStart, that to CharacterDone, and FrameEnded sets the time before which
 * the next request cannot begin.
 */
#include "LinePacer.h"

#include <algorithm>

namespace sim {
namespace {
constexpr auto kTurnaround = std::chrono::milliseconds(1);
}

std::chrono::nanoseconds LinePacer::CharacterTime() const {
    // Integer nanoseconds, rounded down: 9600 baud gives 1041666.
    return m_baud > 0 ? std::chrono::nanoseconds(10'000'000'000LL / m_baud) : std::chrono::nanoseconds(0);
}

LineClock::time_point LinePacer::RequestEnd(LineClock::time_point firstByte, std::size_t length) const {
    if (!Paced())
        return firstByte;
    return std::max(firstByte, m_lineFree) + static_cast<long>(length) * CharacterTime();
}

LineClock::time_point LinePacer::ReplyStart(LineClock::time_point requestEnd) const {
    if (!Paced())
        return requestEnd;
    // The longer wait wins: about 3.6 ms of gap at 9600 baud, the turnaround at 115200.
    return requestEnd + std::max<std::chrono::nanoseconds>(kTurnaround, Gap());
}

LineClock::time_point LinePacer::CharacterDone(LineClock::time_point start, std::size_t index) const {
    return start + static_cast<long>(index + 1) * CharacterTime();
}

void LinePacer::FrameEnded(LineClock::time_point end) {
    m_lineFree = end + Gap();
}

} // namespace sim
