// The motor of the simulated drive: servo on/off and the motions that the
// trial commands start (jog, positioning, homing, easy tuning), integrated
// over simulated time so that the position the monitors read follows the
// speed.
#pragma once

#include "DriveTypes.h"

#include <cstdint>
#include <optional>

namespace sim {

// Position units per motor revolution (electronic gear 1:1).
inline constexpr double kUnitsPerRev = 10000.0;

class DriveMotion {
public:
    enum class Activity { Idle, Jog, Positioning, Homing, Tuning };

    // Moves the state forward to `t`, carrying out the events on the way
    // (a jog that times out, a positioning that arrives, a homing that ends).
    void AdvanceTo(Clock::time_point t);

    bool ServoOn() const { return m_servoOn; }
    // Servo off stops every motion at once.
    void SetServo(bool on);

    // Jog: each heartbeat (re)starts motion at `rpm` until no heartbeat came for the jog time-out.
    void JogHeartbeat(double rpm);
    // Runs to `target` at `rpm` (magnitude), then settles for `settle` with the positioning mode.
    void StartPositioning(std::int64_t target, double rpm, Clock::duration settle);
    // Homing: moves towards the origin at `rpm` and ends at position 0 after the homing time.
    void StartHoming(double rpm);
    // Easy tuning in mode 0, 1 or 2.
    void StartTuning(int mode);
    void StopTuning();
    // Stops jog, positioning and homing (not tuning: it has its own stop).
    void Stop();
    // Takes the present position as the origin.
    void PresetOrigin();

    Activity CurrentActivity() const { return m_activity; }
    double SpeedRpm() const;
    double PositionUnits() const { return m_position; }
    std::int32_t Position() const;
    std::int64_t Target() const { return m_target; }
    bool Homed() const { return m_homed; }
    // Control mode: 8 while positioning and in easy-tuning modes 0/1, 9 while homing, else 0.
    int ControlMode() const;

    // Easy tuning as the status block reports it.
    int TuningMode() const { return m_tuningMode; }
    bool TuningRunning() const { return m_activity == Activity::Tuning; }
    std::uint8_t TuningEndFlags() const { return m_tuningEndFlags; }
    double TuningProgress() const; // 0..1 over the run of modes 0/1, 1 once ended

private:
    std::optional<Clock::time_point> NextEvent() const;
    void Integrate(Clock::time_point to);
    void HandleEvent();
    void EndTuning(std::uint8_t endFlags);

    std::optional<Clock::time_point> m_now;
    bool m_servoOn = false;
    Activity m_activity = Activity::Idle;
    double m_position = 0; // units
    double m_rpm = 0;      // commanded speed of jog, positioning and homing (signed)
    bool m_homed = false;

    Clock::time_point m_jogUntil{};
    std::int64_t m_target = 0;
    bool m_arrived = false;
    Clock::time_point m_settleUntil{};
    Clock::duration m_settle{};
    Clock::time_point m_homingEnd{};

    int m_tuningMode = 0;
    Clock::time_point m_tuningStart{};
    double m_tuningOrigin = 0;
    std::uint8_t m_tuningEndFlags = 0;
    bool m_tuningEnded = false;
};

} // namespace sim
