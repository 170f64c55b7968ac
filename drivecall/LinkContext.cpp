/*
 * Shares one serial port across the process and gives it to one exchange at a time. A PortTurn
 * waits in the queue, then PortForTurn reuses, reopens or opens the port to match the present
 * settings; the destructor records the port's state and passes the turn on. Settings and busy
 * ownership have a mutex each, while the port, sequence numbers and answered flags have none and
 * rely on the turn being held. A settings change therefore reaches the port at the next turn.
 */
#include "LinkContext.h"

#include "Station.h"

#include <algorithm>
#include <chrono>

namespace drivecall {
namespace {

// The time-out is not compared: PortForTurn sets it on an open port, so changing it needs no
// reopening.
bool SamePort(const LinkSettings& a, const LinkSettings& b) {
    return a.device == b.device && a.baud == b.baud && a.parity == b.parity && a.stopBits == b.stopBits;
}

} // namespace

LinkContext& LinkContext::Get() {
    static LinkContext context;
    return context;
}

LinkContext::LinkContext() {
    // A drive keeps the last request it carried out; starting from a number
    // of our own run makes a fresh program unlikely to repeat it.
    const auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (std::size_t i = 0; i < m_sequence.size(); ++i)
        m_sequence[i] = static_cast<std::uint8_t>((seed >> (i % 7)) + i * 37);
}

void LinkContext::ChangeBusy(int station, const void* owner, int delta) {
    auto& busy = Busy(station);
    // An untagged change has no owner's count to keep in step, so the atomic total alone is
    // enough.
    if (!owner) {
        busy += delta;
        return;
    }
    std::lock_guard lock(m_ownedMutex);
    busy += delta;
    auto it = std::find_if(m_owned.begin(), m_owned.end(), [&](const OwnedBusy& mark) {
        return mark.owner == owner && mark.station == station;
    });
    if (it == m_owned.end()) {
        if (delta > 0)
            m_owned.push_back({owner, station, delta});
        return;
    }
    it->count += delta;
    if (it->count <= 0)
        m_owned.erase(it);
}

void LinkContext::EndWork(int station, const void* owner) {
    std::lock_guard lock(m_ownedMutex);
    auto& busy = Busy(station);
    if (owner) {
        auto it = std::find_if(m_owned.begin(), m_owned.end(), [&](const OwnedBusy& mark) {
            return mark.owner == owner && mark.station == station;
        });
        if (it != m_owned.end()) {
            --busy;
            if (--it->count <= 0)
                m_owned.erase(it);
            return;
        }
    }
    // Untagged marks change without the lock: take one only while above 0.
    int count = busy.load();
    // A failed exchange reloads count, so the test against 0 is repeated on the fresh value.
    while (count > 0 && !busy.compare_exchange_weak(count, count - 1)) {
    }
}

int LinkContext::BusyExcept(int station, const void* owner) {
    std::lock_guard lock(m_ownedMutex);
    // With a total of 3, of which the owner holds 2, the result is 1; a null owner gets 3.
    int count = Busy(station).load();
    if (owner)
        for (const OwnedBusy& mark : m_owned)
            if (mark.owner == owner && mark.station == station)
                count -= mark.count;
    return std::max(count, 0);
}

LinkSettings LinkContext::Settings() const {
    std::lock_guard lock(m_settingsMutex);
    return m_settings;
}

bool LinkContext::SetSettings(const LinkSettings& settings) {
    std::lock_guard lock(m_settingsMutex);
    const bool portChanged = !SamePort(m_settings, settings);
    m_settings = settings;
    // The port itself belongs to the turn holder, so only the flag changes here.
    if (portChanged)
        m_portOpen = false;
    return portChanged;
}

void LinkContext::SetProvider(std::function<std::string()> provider) {
    std::lock_guard lock(m_settingsMutex);
    m_provider = std::move(provider);
}

std::string LinkContext::ResolveDevice(const LinkSettings& settings) {
    if (settings.device != kBuiltInPort)
        return settings.device;
    std::function<std::string()> provider;
    {
        // The provider is copied and called after unlocking: one that calls Settings() would
        // otherwise deadlock.
        std::lock_guard lock(m_settingsMutex);
        provider = m_provider;
    }
    return provider ? provider() : std::string();
}

ModbusPort* LinkContext::PortForTurn() {
    const LinkSettings settings = Settings();
    // The old port is closed before its successor opens, since both may name the same device.
    if (m_port && (!m_port->IsOpen() || !SamePort(settings, m_portSettings)))
        m_port.reset();
    if (!m_port) {
        PortConfig config{ResolveDevice(settings), settings.baud, settings.parity, settings.stopBits};
        auto port = std::make_unique<ModbusPort>(std::move(config), m_counters);
        // A failed open leaves m_port null, so the next turn tries again.
        if (port->Open() != kDcOk)
            return nullptr;
        m_port = std::move(port);
        m_portSettings = settings;
        // Another port may lead to other drives: none has answered yet.
        m_answered.fill(false);
    }
    m_port->SetResponseTimeout(settings.timeoutMs);
    return m_port.get();
}

void LinkContext::ClosePortForTurn() {
    m_port.reset();
    m_portOpen = false;
    m_answered.fill(false);
}

std::uint8_t LinkContext::NextSequence(int station) {
    auto& sequence = m_sequence[static_cast<std::size_t>(station & 0xFF)];
    // Steps 254 to 255 and 255 to 1; a seeded 0 also becomes 1.
    sequence = static_cast<std::uint8_t>(sequence % 255 + 1);
    return sequence;
}

void LinkContext::ResetWantedBlock(int station) {
    if (station != kBroadcastStation) {
        SetWantedBlock(station, 0);
        return;
    }
    for (auto& number : m_wantedBlock)
        number = 0;
}

PortTurn::PortTurn(int station) : m_station(station) {
    LinkContext& link = LinkContext::Get();
    if (!link.Queue().Acquire(station)) {
        m_result = kDcNoReply;
        return;
    }
    // Set before the port is opened, so the destructor releases the turn even when opening fails.
    m_held = true;
    m_port = link.PortForTurn();
    if (!m_port)
        m_result = kDcPortGone;
}

PortTurn::~PortTurn() {
    if (!m_held)
        return;
    LinkContext& link = LinkContext::Get();
    // Must precede Release, after which the next holder may replace the port.
    link.NotePortState();
    link.Queue().Release();
}

void PortTurn::Report(short result) {
    if (result == kDcNoReply && m_station != PortQueue::kNoStation)
        LinkContext::Get().Queue().FailWaiting(m_station);
}

} // namespace drivecall
