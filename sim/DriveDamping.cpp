/*
 * Simulates a timed learning run whose step, progress and measured value all follow from the time
 * since its start. Start and AdvanceTo set the clock, and Reply reads it, laying pinned values
 * over the computed ones.
 */
#include "DriveDamping.h"

#include "DriveProtocol.h"

namespace sim {
namespace {
using Millis = std::chrono::milliseconds;
constexpr Millis kStepTime{1000};
} // namespace

void DriveDamping::Start(Clock::time_point now) {
    m_start = now;
    m_now = now;
}

bool DriveDamping::AdvanceTo(Clock::time_point now) {
    m_now = now;
    // The run ends at exactly 7000 ms, so a running reply shows at most step 7 and progress 99.
    if (!m_start || now - *m_start < kStepTime * kSteps)
        return false;
    // The last step's measurement stays as the learned result.
    m_lastMeasured = 1000 + 37 * kSteps + 99;
    m_start.reset();
    return true;
}

Bytes DriveDamping::Reply() const {
    // Pinning leaves byte 2 alone, so it still tells whether learning really runs.
    Bytes reply = ReplyOfLearning();
    if (m_pinned) {
        reply[3] = static_cast<std::uint8_t>(m_pinned->step);
        reply[4] = static_cast<std::uint8_t>(m_pinned->stepValue);
        PutU16LE(reply, 6, static_cast<std::uint16_t>(m_pinned->measured));
    }
    return reply;
}

Bytes DriveDamping::ReplyOfLearning() const {
    Bytes reply = StatusReply(kStatusOk, 18);
    if (!m_start) {
        PutU16LE(reply, 6, static_cast<std::uint16_t>(m_lastMeasured));
        return reply;
    }
    const auto elapsed = std::chrono::duration_cast<Millis>(m_now - *m_start).count();
    // At 2340 ms this gives step 3, progress 34 and a measured value of 1000 + 111 + 34 = 1145.
    const int step = static_cast<int>(elapsed / kStepTime.count()) + 1;
    const int progress = static_cast<int>(elapsed % kStepTime.count()) / 10;
    reply[2] = 1;
    reply[3] = static_cast<std::uint8_t>(step);
    reply[4] = static_cast<std::uint8_t>(progress);
    // The measured frequency settles step by step (in 0.1 Hz).
    PutU16LE(reply, 6, static_cast<std::uint16_t>(1000 + 37 * step + progress));
    return reply;
}

} // namespace sim
