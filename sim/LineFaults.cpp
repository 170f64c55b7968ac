#include "LineFaults.h"

namespace sim {

void LineFaults::SetOffline(int station, bool offline) {
    if (offline)
        m_offline.insert(station);
    else
        m_offline.erase(station);
}

LineFaults::Fate LineFaults::NextReply() {
    if (m_drop > 0) {
        --m_drop;
        return Fate::Drop;
    }
    if (m_corrupt > 0) {
        --m_corrupt;
        return Fate::Corrupt;
    }
    if (m_garble > 0) {
        --m_garble;
        return Fate::Garble;
    }
    return Fate::Send;
}

void LineFaults::Spoil(Fate fate, Frame& reply) {
    if (reply.size() < 2)
        return;
    if (fate == Fate::Corrupt) {
        reply.back() ^= 0x5A;
        return;
    }
    if (fate == Fate::Garble) {
        std::uniform_int_distribution<int> byte(0, 255);
        for (auto& value : reply)
            value = static_cast<std::uint8_t>(byte(m_noise));
        // Noise that happens to carry a valid check sum would be a frame.
        if (HasValidCrc(reply))
            reply.back() ^= 0x01;
    }
}

} // namespace sim
