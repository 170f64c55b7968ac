// Damping learning: started by writing 1 to P1.77, it runs through steps
// 1..7, about one second each, measuring the machine's vibration; writing 0
// aborts it. When it ends the drive sets P1.77 back to 0 itself.
#pragma once

#include "DriveTypes.h"

#include <cstdint>
#include <optional>

namespace sim {

class DriveDamping {
public:
    static constexpr int kSteps = 7;

    void Start(Clock::time_point now);
    void Abort() { m_start.reset(); }
    bool Running() const { return m_start.has_value(); }
    // Moves to `now`; true when the learning finished on the way.
    bool AdvanceTo(Clock::time_point now);

    // Status reply (18 bytes): byte 2 learning on, byte 3 step, byte 4 step
    // value (progress of the step in %), bytes 6..7 measured value u16 LE
    // (vibration frequency in 0.1 Hz).
    Bytes Reply() const;
    // The reply reports step, step value and measured value as given,
    // whether learning runs or not, until released.
    void PinStatus(int step, int stepValue, int measured) { m_pinned = Pinned{step, stepValue, measured}; }
    void ReleaseStatus() { m_pinned.reset(); }

private:
    Bytes ReplyOfLearning() const;

    std::optional<Clock::time_point> m_start;
    Clock::time_point m_now{};
    int m_lastMeasured = 0;
    struct Pinned {
        int step, stepValue, measured;
    };
    std::optional<Pinned> m_pinned;
};

} // namespace sim
