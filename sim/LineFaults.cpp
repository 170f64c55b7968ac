#include "LineFaults.h"

namespace sim {
namespace {

constexpr std::uint8_t kWriteMultiple = 0x10;
constexpr std::uint8_t kWriteAndRead = 0x17;
constexpr int kReplyBuffer = 0x8800;

int U16At(const Frame& frame, std::size_t at) {
    return frame[at] << 8 | frame[at + 1];
}

void PutU16At(Frame& frame, std::size_t at, int value) {
    frame[at] = static_cast<std::uint8_t>(value >> 8);
    frame[at + 1] = static_cast<std::uint8_t>(value);
}

// A 0x17 reply that carries the head of the reply buffer (command, sequence
// number, length M): address, function, byte count, then the registers.
bool IsMailboxReply(const Frame& request, const Frame& reply) {
    return request.size() >= 6 && request[1] == kWriteAndRead && U16At(request, 2) == kReplyBuffer &&
           reply.size() >= 3 + 4 + 2 && reply[1] == kWriteAndRead && reply[2] >= 4;
}

bool IsWriteEcho(const Frame& request, const Frame& reply) {
    return request.size() >= 2 && request[1] == kWriteMultiple && reply.size() == 8 &&
           reply[1] == kWriteMultiple;
}

// Gives a changed frame its check sum again: it stays a well-formed frame.
void Reseal(Frame& frame) {
    frame.resize(frame.size() - 2);
    AppendCrc(frame);
}

} // namespace

void LineFaults::SetOffline(int station, bool offline) {
    if (offline)
        m_offline.insert(station);
    else
        m_offline.erase(station);
}

void LineFaults::SetRandomFaults(double drop, double corrupt, std::uint32_t seed) {
    m_dropRate = drop;
    m_corruptRate = corrupt;
    m_chance.seed(seed);
}

LineFaults::Fate LineFaults::Choose(const Frame& request, const Frame& reply) {
    const auto take = [](int& count) {
        if (count <= 0)
            return false;
        --count;
        return true;
    };
    if (take(m_drop))
        return Fate::Drop;
    if (take(m_corrupt))
        return Fate::Corrupt;
    if (take(m_garble))
        return Fate::Garble;
    const bool mailbox = IsMailboxReply(request, reply);
    if (mailbox && take(m_short))
        return Fate::Short;
    if (mailbox && take(m_outOfStep))
        return Fate::OutOfStep;
    if (IsWriteEcho(request, reply) && take(m_wrongEcho))
        return Fate::WrongEcho;
    if (m_dropRate > 0 || m_corruptRate > 0) {
        const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(m_chance);
        if (draw < m_dropRate)
            return Fate::Drop;
        if (draw < m_dropRate + m_corruptRate)
            return Fate::Corrupt;
    }
    return Fate::Send;
}

void LineFaults::Count(const Frame& request, Fate fate) {
    const bool faulted = fate != Fate::Send;
    if (faulted) {
        ++m_faults;
        if (m_lastFaulted && request == m_lastRequest)
            ++m_faultsOnRepeats;
    }
    m_lastRequest = request;
    m_lastFaulted = faulted;
}

LineFaults::Fate LineFaults::NextReply(const Frame& request, const Frame& reply) {
    const Fate fate = Choose(request, reply);
    Count(request, fate);
    if (fate == Fate::OutOfStep) {
        // The head of the station's previous reply, or else another sequence number.
        const auto it = m_lastHead.find(reply[0]);
        m_outOfStepHead = {reply[3], static_cast<std::uint8_t>(reply[4] % 255 + 1)};
        if (it != m_lastHead.end() && (it->second[0] != reply[3] || it->second[1] != reply[4]))
            m_outOfStepHead = it->second;
    }
    if (IsMailboxReply(request, reply))
        m_lastHead[reply[0]] = {reply[3], reply[4]};
    return fate;
}

void LineFaults::Spoil(Fate fate, Frame& reply) {
    if (reply.size() < 2)
        return;
    switch (fate) {
    case Fate::Corrupt:
        reply.back() ^= 0x5A;
        return;
    case Fate::Garble: {
        std::uniform_int_distribution<int> byte(0, 255);
        for (auto& value : reply)
            value = static_cast<std::uint8_t>(byte(m_noise));
        // Noise that happens to carry a valid check sum would be a frame.
        if (HasValidCrc(reply))
            reply.back() ^= 0x01;
        return;
    }
    case Fate::Short: {
        // One byte short: the length M one less, its last byte gone.
        const int length = U16At(reply, 5);
        if (length == 0)
            return;
        PutU16At(reply, 5, length - 1);
        const std::size_t last = 3 + 4 + static_cast<std::size_t>(length) - 1;
        if (last < reply.size() - 2)
            reply[last] = 0;
        Reseal(reply);
        return;
    }
    case Fate::OutOfStep:
        reply[3] = m_outOfStepHead[0];
        reply[4] = m_outOfStepHead[1];
        Reseal(reply);
        return;
    case Fate::WrongEcho:
        // The echo names the register two on: the next parameter.
        PutU16At(reply, 2, (U16At(reply, 2) + 2) & 0xFFFF);
        Reseal(reply);
        return;
    default:
        return;
    }
}

} // namespace sim
