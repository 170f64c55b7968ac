// Faults the simulator injects on request of a test: stations that do not
// answer, replies that come late, are lost, carry a wrong check sum or are
// replaced by noise, and well-formed replies that do not answer the request
// (a short mailbox reply, a mailbox reply out of step, a write echo naming
// another start address). Lost and corrupted replies may also come at
// random, at a rate, for measurements of the link under noise.
#pragma once

#include "RtuFrame.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <set>

namespace sim {

class LineFaults {
public:
    enum class Fate { Send, Drop, Corrupt, Garble, Short, OutOfStep, WrongEcho };

    void SetOffline(int station, bool offline);
    bool IsOffline(int station) const { return m_offline.count(station) != 0; }

    void SetDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    std::chrono::milliseconds Delay() const { return m_delay; }

    void Drop(int count) { m_drop = count; }
    void Corrupt(int count) { m_corrupt = count; }
    void Garble(int count) { m_garble = count; }
    // These wait for a reply they fit: a mailbox reply (0x17 reading the
    // reply buffer's head), a write echo (0x10).
    void ShortReplies(int count) { m_short = count; }
    void OutOfStep(int count) { m_outOfStep = count; }
    void WrongEchoes(int count) { m_wrongEcho = count; }
    // Every reply is lost with probability `drop` and otherwise sent with a
    // wrong check sum with probability `corrupt`, drawn from a generator
    // seeded with `seed` (the same requests meet the same faults).
    void SetRandomFaults(double drop, double corrupt, std::uint32_t seed);

    // What happens to the reply to `request` (each use counts down its
    // fault); the counted faults come before the random ones.
    Fate NextReply(const Frame& request, const Frame& reply);
    // Applies the fate to a reply frame (Send and Drop leave it alone).
    void Spoil(Fate fate, Frame& reply);

    // Replies lost or spoiled so far, and of them those that met a request
    // which repeats, byte for byte, the one before it whose reply had met a
    // fault too: a request that failed on both of its tries.
    std::uint64_t Faults() const { return m_faults; }
    std::uint64_t FaultsOnRepeats() const { return m_faultsOnRepeats; }

private:
    Fate Choose(const Frame& request, const Frame& reply);
    void Count(const Frame& request, Fate fate);

    std::set<int> m_offline;
    std::chrono::milliseconds m_delay{0};
    int m_drop = 0;
    int m_corrupt = 0;
    int m_garble = 0;
    int m_short = 0;
    int m_outOfStep = 0;
    int m_wrongEcho = 0;
    double m_dropRate = 0;
    double m_corruptRate = 0;
    std::mt19937 m_chance{1};
    std::mt19937 m_noise{20261212};
    // The head (command, sequence number) of each station's last mailbox
    // reply sent, for an out-of-step reply.
    std::map<int, std::array<std::uint8_t, 2>> m_lastHead;
    std::array<std::uint8_t, 2> m_outOfStepHead{};
    Frame m_lastRequest;
    bool m_lastFaulted = false;
    std::uint64_t m_faults = 0;
    std::uint64_t m_faultsOnRepeats = 0;
};

} // namespace sim
