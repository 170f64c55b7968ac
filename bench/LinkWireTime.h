// The wire time of what the link exchanged with a paced simulator.
//
// An exchange needs on the line 10 bits a character for its request and
// reply frames (the link's byte counters) and, per transaction, the
// 3.5-character silence before each of the two frames, which the link keeps
// before its request and the drive keeps before its reply. The drive's
// turnaround beyond that silence (the simulator's drives answer 1 ms after a
// request, docs/link-protocol.md 1) is the drive's time, not the line's.
#pragma once

#include <algorithm>

namespace benchwire {

constexpr int kBitsPerCharacter = 10;
constexpr double kGapCharacters = 3.5;
constexpr double kDriveTurnaroundMs = 1.0; // the simulator's drives

struct WireTime {
    double wireMs = 0;       // the frames and their silences
    double turnaroundMs = 0; // the drives' time beyond the silence before a reply
};

// `bytes` sent and received over `transactions` exchanges at `baud`.
inline WireTime WireTimeOf(double bytes, double transactions, int baud) {
    const double characterMs = 1000.0 * kBitsPerCharacter / baud;
    return {(bytes + transactions * 2 * kGapCharacters) * characterMs,
            transactions * std::max(0.0, kDriveTurnaroundMs - kGapCharacters * characterMs)};
}

} // namespace benchwire
