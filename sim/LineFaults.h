// Faults the simulator injects on request of a test: stations that do not
// answer, replies that come late, are lost, carry a wrong check sum or are
// replaced by noise.
#pragma once

#include "RtuFrame.h"

#include <chrono>
#include <random>
#include <set>

namespace sim {

class LineFaults {
public:
    enum class Fate { Send, Drop, Corrupt, Garble };

    void SetOffline(int station, bool offline);
    bool IsOffline(int station) const { return m_offline.count(station) != 0; }

    void SetDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    std::chrono::milliseconds Delay() const { return m_delay; }

    void Drop(int count) { m_drop = count; }
    void Corrupt(int count) { m_corrupt = count; }
    void Garble(int count) { m_garble = count; }

    // What happens to the next reply (each use counts down its fault).
    Fate NextReply();
    // Applies a Corrupt or Garble fate to a reply frame.
    void Spoil(Fate fate, Frame& reply);

private:
    std::set<int> m_offline;
    std::chrono::milliseconds m_delay{0};
    int m_drop = 0;
    int m_corrupt = 0;
    int m_garble = 0;
    std::mt19937 m_noise{20261212};
};

} // namespace sim
