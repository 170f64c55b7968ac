// The state of the link inside the process: the settings, the one port with
// its turn-taking, the busy marks and sequence numbers of the stations, and
// the wire counters. Internal to the library.
#pragma once

#include "Link.h"
#include "ModbusPort.h"
#include "PortQueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace drivecall {

class LinkContext {
public:
    static LinkContext& Get();

    LinkSettings Settings() const;
    // True when the change concerns the port itself (device or line format).
    bool SetSettings(const LinkSettings& settings);
    void SetProvider(std::function<std::string()> provider);

    PortQueue& Queue() { return m_queue; }
    WireCounters& Counters() { return m_counters; }
    // The busy mark of a normalised station (1..256).
    std::atomic<int>& Busy(int station) { return m_busy[static_cast<std::size_t>(station)]; }
    // Adds `delta` to the station's busy mark, on behalf of `owner` (null:
    // untagged). A tagged change moves both counts under one lock, so that
    // BusyExcept never sees the one without the other.
    void ChangeBusy(int station, const void* owner, int delta);
    // Ends a piece of station work; an unpaired end never leaves the station
    // marked less than idle, nor takes from another owner's part.
    void EndWork(int station, const void* owner);
    // The busy mark less the part `owner` holds.
    int BusyExcept(int station, const void* owner);

    // With the turn held: the port, opened (or reopened with changed
    // settings) and set to the present time-out; null when it cannot be opened.
    ModbusPort* PortForTurn();
    void ClosePortForTurn();
    // Whether the port was open when the last turn ended: a station can then
    // be opened without waiting for a turn behind a slow exchange.
    bool PortOpen() const { return m_portOpen.load(); }
    // With the turn held, as it ends: notes whether the port is still open.
    void NotePortState() { m_portOpen = m_port && m_port->IsOpen(); }
    // With the turn held: the next mailbox sequence number of a unicast
    // station (1..255, never the one before).
    std::uint8_t NextSequence(int station);
    // The number of the real-time sample block the library asks a unicast
    // station for next (docs/link-protocol.md, 5.4): one past the block it
    // received last, or the number an empty reply announced; 0, the first
    // block of a trace, after a start. kBroadcastStation resets every station.
    std::uint16_t WantedBlock(int station) const {
        return m_wantedBlock[static_cast<std::size_t>(station & 0xFF)].load();
    }
    void SetWantedBlock(int station, std::uint16_t number) {
        m_wantedBlock[static_cast<std::size_t>(station & 0xFF)] = number;
    }
    void ResetWantedBlock(int station);
    // With the turn held: whether a unicast station answered its last
    // exchange on this port (the repetition rule, docs/link-protocol.md
    // 7.3). False for every station of a port just opened.
    bool& Answered(int station) { return m_answered[static_cast<std::size_t>(station & 0xFF)]; }

private:
    LinkContext();
    std::string ResolveDevice(const LinkSettings& settings);

    mutable std::mutex m_settingsMutex;
    LinkSettings m_settings;
    std::function<std::string()> m_provider;

    PortQueue m_queue;
    std::unique_ptr<ModbusPort> m_port; // with the turn held only
    LinkSettings m_portSettings;        // what m_port was opened for
    std::atomic<bool> m_portOpen{false};
    std::array<std::uint8_t, 256> m_sequence{};
    std::array<bool, 256> m_answered{};
    std::array<std::atomic<std::uint16_t>, 256> m_wantedBlock{};
    std::array<std::atomic<int>, 257> m_busy{};
    struct OwnedBusy {
        const void* owner;
        int station;
        int count;
    };
    std::mutex m_ownedMutex;
    std::vector<OwnedBusy> m_owned; // only the pairs whose count is above 0
    WireCounters m_counters;
};

// Marks a station busy for the length of one call, on behalf of the calling
// thread's exchange owner.
class BusyMark {
public:
    explicit BusyMark(int station) : m_station(station), m_owner(ThreadExchangeOwner()) {
        LinkContext::Get().ChangeBusy(m_station, m_owner, 1);
    }
    ~BusyMark() { LinkContext::Get().ChangeBusy(m_station, m_owner, -1); }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    int m_station;
    const void* m_owner;
};

// The port's turn for one exchange with a station (or for no station).
class PortTurn {
public:
    explicit PortTurn(int station);
    ~PortTurn();
    PortTurn(const PortTurn&) = delete;
    PortTurn& operator=(const PortTurn&) = delete;

    // kDcOk when the port is ours and open; else kDcNoReply (a request to
    // the same station timed out while this one waited) or kDcPortGone.
    short Result() const { return m_result; }
    ModbusPort& Port() { return *m_port; }
    // Whether the turn's station answered its last exchange (a unicast
    // station only).
    bool& Answered() { return LinkContext::Get().Answered(m_station); }
    // Reports the outcome of the exchange: after a time-out the requests
    // that wait for the same station fail at once.
    void Report(short result);

private:
    int m_station;
    bool m_held = false;
    short m_result = kDcOk;
    ModbusPort* m_port = nullptr;
};

} // namespace drivecall
