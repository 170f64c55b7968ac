/*
 * Moves a simulated motor through jogging, positioning, homing and tuning, one activity at a time.
 * Commands set the activity, its speed and its end conditions; AdvanceTo then carries the position
 * forward, stopping at each event on the way to change state. Because commands take their start
 * time from the stored clock, AdvanceTo must have run once before a jog, positioning, homing or
 * tuning begins.
 */
#include "DriveMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {
namespace {
using Seconds = std::chrono::duration<double>;

// A jog stops this long after its last heartbeat (the PC sends one every 750 ms).
constexpr auto kJogTimeout = std::chrono::milliseconds(1300);
constexpr auto kHomingTime = std::chrono::milliseconds(2500);
// Tuning modes 0 and 1 end by themselves after this long.
constexpr auto kTuningTime = std::chrono::seconds(5);
// The tuning motion: a sine of this amplitude and period.
constexpr double kTuningRpm = 300.0;
constexpr double kTuningPeriod = 1.0; // s

constexpr double UnitsPerSecond(double rpm) {
    return rpm / 60.0 * kUnitsPerRev;
}
double SecondsBetween(Clock::time_point a, Clock::time_point b) {
    return Seconds(b - a).count();
}
Clock::time_point After(Clock::time_point t, double seconds) {
    return t + std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
}
// Position of the tuning motion `s` seconds into the run, relative to where it began.
double TuningOffset(double s) {
    // This is the integral of the sine speed that SpeedRpm reports, so the two must change
    // together. It is 0 after each whole period and peaks half a period in, at about 1.59
    // revolutions for 5 revolutions per second.
    const double w = 2 * std::numbers::pi / kTuningPeriod;
    return UnitsPerSecond(kTuningRpm) * (1 - std::cos(w * s)) / w;
}
} // namespace

void DriveMotion::AdvanceTo(Clock::time_point t) {
    // The first call only sets the clock, since there is no earlier time to move from.
    if (!m_now) {
        m_now = t;
        return;
    }
    // Events are taken in time order, so one long step can pass through both arrival and settling.
    // An event falling exactly on `t` is still handled.
    for (;;) {
        const auto event = NextEvent();
        if (event && *event <= t) {
            // An event that is already due is handled at the present time, which keeps the clock
            // from running backwards.
            if (*event > *m_now)
                Integrate(*event);
            HandleEvent();
            continue;
        }
        if (t > *m_now)
            Integrate(t);
        return;
    }
}

std::optional<Clock::time_point> DriveMotion::NextEvent() const {
    switch (m_activity) {
    case Activity::Jog:
        return m_jogUntil;
    case Activity::Positioning:
        if (m_arrived)
            return m_settleUntil;
        // Arrival is the remaining distance over the speed: 5 revolutions at 600 rpm take 0.5 s.
        // The speed is not zero here, because StartPositioning treats zero speed as already
        // arrived.
        return After(*m_now,
                     std::abs(static_cast<double>(m_target) - m_position) / UnitsPerSecond(std::abs(m_rpm)));
    case Activity::Homing: {
        // With no speed there is no travel time to compute, and only the end of the homing time
        // remains.
        if (m_rpm == 0.0)
            return m_homingEnd;
        const auto atZero = After(*m_now, std::abs(m_position) / UnitsPerSecond(std::abs(m_rpm)));
        return atZero < m_homingEnd ? atZero : m_homingEnd;
    }
    case Activity::Tuning:
        // Mode 2 has no end of its own and runs until it is stopped or replaced.
        if (m_tuningMode == 2)
            return std::nullopt;
        return m_tuningStart + kTuningTime;
    case Activity::Idle:
        break;
    }
    return std::nullopt;
}

void DriveMotion::Integrate(Clock::time_point to) {
    const double dt = SecondsBetween(*m_now, to);
    if (m_activity == Activity::Tuning) {
        // Computing from the start of the run, not adding to the last position, keeps the result
        // independent of how finely time is stepped.
        m_position = m_tuningOrigin + TuningOffset(SecondsBetween(m_tuningStart, to));
    } else if (m_activity != Activity::Idle && !(m_activity == Activity::Positioning && m_arrived)) {
        m_position += UnitsPerSecond(m_rpm) * dt;
    }
    m_now = to;
}

void DriveMotion::HandleEvent() {
    switch (m_activity) {
    case Activity::Jog:
        m_activity = Activity::Idle;
        m_rpm = 0;
        break;
    case Activity::Positioning:
        if (!m_arrived) {
            // Rounding the arrival time to clock ticks can leave a small remainder, so the exact
            // target is set.
            m_position = static_cast<double>(m_target);
            m_arrived = true;
            m_rpm = 0;
            m_settleUntil = *m_now + m_settle;
        } else {
            m_activity = Activity::Idle;
        }
        break;
    case Activity::Homing:
        // Homing ends at its fixed time even if the travel would take longer; the position then
        // jumps to 0. An earlier arrival only stops the motor.
        if (*m_now >= m_homingEnd) {
            m_position = 0;
            m_homed = true;
            m_activity = Activity::Idle;
        } else {
            m_position = 0; // at the origin: wait for the homing time to pass
        }
        m_rpm = 0;
        break;
    case Activity::Tuning:
        m_position = m_tuningOrigin + TuningOffset(SecondsBetween(m_tuningStart, *m_now));
        EndTuning(m_tuningMode == 1 ? 0x01 : 0x00);
        break;
    case Activity::Idle:
        break;
    }
}

void DriveMotion::SetServo(bool on) {
    // Tuning is ended before the activity is cleared, so that its end flags are recorded.
    if (!on) {
        if (m_activity == Activity::Tuning)
            EndTuning(0x80); // broken off
        m_activity = Activity::Idle;
        m_rpm = 0;
    }
    m_servoOn = on;
}

void DriveMotion::JogHeartbeat(double rpm) {
    m_activity = Activity::Jog;
    m_rpm = rpm;
    // Each heartbeat replaces the deadline, so the jog goes on as long as they arrive within 1300
    // ms of each other.
    m_jogUntil = *m_now + kJogTimeout;
}

void DriveMotion::StartPositioning(std::int64_t target, double rpm, Clock::duration settle) {
    m_activity = Activity::Positioning;
    m_target = target;
    // Only the size of `rpm` counts; the direction comes from the target. Going from 500 to 200 at
    // 60 rpm gives -60.
    m_rpm = std::abs(rpm) * (static_cast<double>(target) < m_position ? -1 : 1);
    m_settle = settle;
    // With nothing to travel or no speed, the move goes straight to settling where the motor
    // stands.
    m_arrived = static_cast<double>(target) == m_position || rpm == 0.0;
    if (m_arrived) {
        m_rpm = 0;
        m_settleUntil = *m_now + settle;
    }
}

void DriveMotion::StartHoming(double rpm) {
    m_activity = Activity::Homing;
    m_homed = false;
    // The sign drives the motor toward position 0, so a positive position gives a negative speed.
    m_rpm = m_position == 0.0 ? 0.0 : std::abs(rpm) * (m_position > 0 ? -1 : 1);
    m_homingEnd = *m_now + kHomingTime;
}

void DriveMotion::StartTuning(int mode) {
    m_activity = Activity::Tuning;
    m_tuningMode = mode;
    m_tuningStart = *m_now;
    m_tuningOrigin = m_position;
    m_tuningEndFlags = 0;
    m_tuningEnded = false;
    m_rpm = 0;
}

void DriveMotion::StopTuning() {
    // Stopping early sets 0x80 in mode 1 only; the other modes end with 0x00. SetServo uses 0x80
    // in every mode.
    if (m_activity == Activity::Tuning)
        EndTuning(m_tuningMode == 1 ? 0x80 : 0x00);
}

void DriveMotion::EndTuning(std::uint8_t endFlags) {
    // The tuning motion is a whole number of periods at its natural end; a
    // stop in between leaves the motor where it is.
    m_activity = Activity::Idle;
    m_tuningEndFlags = endFlags;
    m_tuningEnded = true;
}

void DriveMotion::Stop() {
    // Tuning is left running, because it has to end through EndTuning to leave its flags and
    // progress.
    if (m_activity == Activity::Jog || m_activity == Activity::Positioning ||
        m_activity == Activity::Homing) {
        m_activity = Activity::Idle;
        m_rpm = 0;
    }
}

void DriveMotion::PresetOrigin() {
    m_position = 0;
    m_homed = true;
}

double DriveMotion::SpeedRpm() const {
    // The stored speed stays 0 during tuning, so the speed is worked out from the time: 0.25 s
    // into the run it is 300 rpm.
    if (m_activity == Activity::Tuning && m_now) {
        const double s = SecondsBetween(m_tuningStart, *m_now);
        return kTuningRpm * std::sin(2 * std::numbers::pi / kTuningPeriod * s);
    }
    return m_activity == Activity::Idle ? 0.0 : m_rpm;
}

// One step past the top, 2147483648 becomes -2147483648.
std::int32_t DriveMotion::Position() const {
    // A 32-bit position counter wraps like the drive's.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::int64_t>(std::llround(m_position))));
}

int DriveMotion::ControlMode() const {
    switch (m_activity) {
    case Activity::Positioning:
        return 8;
    case Activity::Homing:
        return 9;
    case Activity::Tuning:
        return m_tuningMode <= 1 ? 8 : 0;
    default:
        return 0;
    }
}

double DriveMotion::TuningProgress() const {
    // A finished run keeps reporting 1.0 until StartTuning clears the mark.
    if (m_tuningEnded)
        return 1.0;
    if (m_activity != Activity::Tuning || !m_now)
        return 0.0;
    // Mode 2 can outlast the 5 s used as its scale, so its progress is held at 1.0; 2.5 s gives
    // 0.5.
    if (m_tuningMode == 2)
        return std::min(1.0, SecondsBetween(m_tuningStart, *m_now) / Seconds(kTuningTime).count());
    return SecondsBetween(m_tuningStart, *m_now) / Seconds(kTuningTime).count();
}

} // namespace sim
