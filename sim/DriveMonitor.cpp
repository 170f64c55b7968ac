// The drive's monitor values and the replies built from them: the 32 monitor
// slots (all-monitor block, monitor items, trace sources), drive state and
// control mode, current alarm and history, positioning status.
//
// Monitor slots (int32, all-monitor offset 3 + 4i):
//  0 motor speed, 1 speed command (4096 per 1000 rpm); 2 torque command,
//  3 torque, 4 peak torque, 5 effective torque (8192 per 300 %);
//  6 feedback position, 7 command position, 8 position deviation (units);
//  9 inertia ratio (0.1 %); 10 position within a revolution (units);
//  11 encoder single-turn count (17 bits); 12 input terminals;
//  13 heat-sink temperature (256 per °C); 14 DC bus voltage, 15 mains
//  voltage (1024 per 550 V); 16 load ratio (raw × 19 / 51200 = %); 17 output
//  power (raw × 267 / 204800 = kW); 18..22 analog and pulse inputs (unconnected,
//  0); 23 load inertia estimate; 24 resonance estimate; 25 operating hours;
//  26 power-on count; 27 internal temperature (0.1 °C); 30 alarms recorded.
#include "DriveProtocol.h"
#include "DriveState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {
namespace {

constexpr double kSpeedScale = 4096.0 / 1000.0; // raw per rpm
constexpr double kTorqueScale = 8192.0 / 300.0; // raw per %
constexpr double kVoltScale = 1024.0 / 550.0;   // raw per V
constexpr double kBusVolts = 311.0;
constexpr double kMainsVolts = 220.0;
constexpr double kRatedTorqueNm = 1.27;
constexpr int kFirstHours = 1234; // operating hours when the simulation starts
constexpr int kPowerOnCount = 57;

std::int32_t Round(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// Torque in % of rated: friction against the motion, a little holding torque at rest.
double TorquePercent(const DriveMotion& motion) {
    if (!motion.ServoOn())
        return 0.0;
    const double rpm = motion.SpeedRpm();
    if (std::abs(rpm) < 1e-9)
        return 1.0;
    return (rpm > 0 ? 1 : -1) * (3.0 + std::abs(rpm) * 0.005);
}

} // namespace

int DriveState::DriveStateCode() const {
    if (alarms.Current() != 0)
        return 2;
    return motion.ServoOn() ? 1 : 0;
}

bool DriveState::ScriptMode() const {
    // P4.29 on drives whose model code is above 13, P4.03 on the older ones.
    const int code = params.Value(3, 99, model.code);
    const int number = code > 13 ? 29 : 3;
    return params.Has(4, number) && (params.Value(4, number) & 1) != 0;
}

std::array<std::int32_t, 32> DriveState::MonitorSlots() const {
    std::array<std::int32_t, 32> m{};
    const double rpm = motion.SpeedRpm();
    const double torque = TorquePercent(motion);
    const double gain = std::max(1, params.Value(1, 10, 480)) / 10.0; // position loop gain, 1/s
    const double deviation = rpm / 60.0 * kUnitsPerRev / gain;
    const std::int32_t position = motion.Position();
    const double revolutions = motion.PositionUnits() / kUnitsPerRev;
    const double withinTurn = revolutions - std::floor(revolutions);

    m[0] = Round(rpm * kSpeedScale);
    m[1] = m[0];
    m[2] = Round(torque * kTorqueScale);
    m[3] = m[2];
    m[4] = Round(std::abs(torque) * 1.25 * kTorqueScale);
    m[5] = Round(std::abs(torque) * 0.7 * kTorqueScale);
    m[6] = position;
    m[7] = static_cast<std::int32_t>(static_cast<std::uint32_t>(position) +
                                     static_cast<std::uint32_t>(Round(deviation)));
    m[8] = Round(deviation);
    m[9] = params.Value(1, 3, 250) * 10;
    m[10] = Round(withinTurn * kUnitsPerRev);
    m[11] = Round(withinTurn * 131072.0) & 0x1FFFF;
    m[12] = static_cast<std::int32_t>(terminals.Inputs());
    m[13] = Round((35.0 + std::abs(torque) * 0.2) * 256.0);
    m[14] = Round(kBusVolts * kVoltScale);
    m[15] = Round(kMainsVolts * kVoltScale);
    m[16] = Round(std::abs(torque) * 51200.0 / 19.0);
    const double watts =
        std::abs(torque) / 100.0 * kRatedTorqueNm * std::abs(rpm) * 2 * std::numbers::pi / 60.0;
    m[17] = Round(watts / 1000.0 * 100.0 * 2048.0 / 267.0);
    m[23] = 5400 + params.Value(1, 3, 250);
    m[24] = 8192;
    m[25] = kFirstHours + static_cast<std::int32_t>(SecondsOn() / 3600.0);
    m[26] = kPowerOnCount;
    m[27] = Round(352.0 + std::abs(torque) * 0.5);
    m[30] = alarms.HistoryCount();
    for (std::size_t i = 0; i < m.size(); ++i)
        if (pinnedSlots[i])
            m[i] = *pinnedSlots[i];
    return m;
}

DriveTerminals::Signals DriveState::OutputSignals() const {
    DriveTerminals::Signals s;
    const double rpm = motion.SpeedRpm();
    const double gain = std::max(1, params.Value(1, 10, 480)) / 10.0;
    const double deviation = std::abs(rpm / 60.0 * kUnitsPerRev / gain);
    s.ready = alarms.Current() == 0 && !restartAt;
    s.servoOn = motion.ServoOn();
    s.alarm = alarms.Current() != 0;
    s.positioning = motion.CurrentActivity() == DriveMotion::Activity::Positioning;
    s.inPosition = s.servoOn && deviation <= params.Value(1, 50, 100) && !s.positioning;
    s.zeroSpeed = std::abs(rpm) <= params.Value(1, 51, 10);
    s.homingDone = motion.Homed();
    return s;
}

TraceSignals DriveState::Signals() const {
    TraceSignals t;
    t.monitor = MonitorSlots();
    t.seconds = SecondsOn();
    t.alarm = alarms.Current() != 0;
    // Status word 0: the drive's state bits; 1 inputs; 2 outputs; 3 test bits
    // (bit n toggles every 2^n × 100 ms).
    const DriveTerminals::Signals out = OutputSignals();
    using Activity = DriveMotion::Activity;
    const Activity activity = motion.CurrentActivity();
    t.statusWords[0] = static_cast<std::uint16_t>(
        (out.servoOn ? 1u : 0u) | (out.alarm ? 1u : 0u) << 1 | (out.inPosition ? 1u : 0u) << 2 |
        (out.zeroSpeed ? 1u : 0u) << 3 | (activity == Activity::Jog ? 1u : 0u) << 4 |
        (activity == Activity::Positioning ? 1u : 0u) << 5 | (activity == Activity::Homing ? 1u : 0u) << 6 |
        (activity == Activity::Tuning ? 1u : 0u) << 7 | (out.homingDone ? 1u : 0u) << 8 |
        (out.ready ? 1u : 0u) << 9);
    t.statusWords[1] = static_cast<std::uint16_t>(terminals.Inputs());
    t.statusWords[2] = static_cast<std::uint16_t>(terminals.Outputs(params, out));
    const auto ticks = static_cast<std::uint64_t>(t.seconds * 10.0);
    t.statusWords[3] = static_cast<std::uint16_t>(ticks);
    return t;
}

AlarmSnapshot DriveState::Snapshot() const {
    const auto m = MonitorSlots();
    AlarmSnapshot a;
    const double seconds = SecondsOn();
    a.hours = static_cast<std::uint16_t>(m[25]);
    a.timeWord = seconds < 32768.0
                     ? static_cast<std::uint16_t>(seconds)
                     : static_cast<std::uint16_t>(0x8000 | (static_cast<int>(seconds / 3600.0) & 0x7FFF));
    const auto s16 = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    a.values = {s16(m[1]), s16(m[0]), s16(m[1] - m[0]), s16(m[2]), s16(m[3]), s16(m[4]), s16(m[14])};
    a.inputs = static_cast<std::uint16_t>(terminals.Inputs());
    a.position = m[6];
    a.status = static_cast<std::uint16_t>((DriveStateCode() & 3) | (motion.ControlMode() & 0x0F) << 8);
    return a;
}

DriveEthercat::Live DriveState::EthercatLive() const {
    DriveEthercat::Live live;
    live.servoOn = motion.ServoOn();
    live.alarm = alarms.Current() != 0;
    live.homing = motion.CurrentActivity() == DriveMotion::Activity::Homing;
    live.position = motion.Position();
    live.velocity = Round(motion.SpeedRpm() / 60.0 * kUnitsPerRev);
    live.torque = static_cast<std::int16_t>(Round(TorquePercent(motion) * 10.0));
    live.modelCode = params.Value(3, 99, model.code);
    return live;
}

Bytes DriveState::CurrentAlarmReply() const {
    Bytes reply = StatusReply(kStatusOk, 2 + 8);
    reply[2] = static_cast<std::uint8_t>(alarms.Current());
    return reply;
}

Bytes DriveState::AlarmHistoryReply(const Bytes& args) const {
    if (args.size() != 2 || args[0] < 1 || args[1] < 1 || args[1] > 2 ||
        args[0] + args[1] - 1 > DriveAlarms::kHistorySize)
        return StatusReply(kStatusOutOfRange);
    Bytes reply = StatusReply(kStatusOk, 2);
    const Bytes records = alarms.HistoryRecords(args[0], args[1]);
    reply.insert(reply.end(), records.begin(), records.end());
    return reply;
}

Bytes DriveState::AllMonitorReply() const {
    // st, then the 131-byte block: 0 drive state, 1 control mode, 2 unused, int32 LE at 3 + 4i.
    Bytes reply = StatusReply(kStatusOk, 2 + 131);
    reply[2] = static_cast<std::uint8_t>(DriveStateCode());
    reply[3] = static_cast<std::uint8_t>(motion.ControlMode());
    const auto m = MonitorSlots();
    for (std::size_t i = 0; i < m.size(); ++i)
        PutS32LE(reply, 2 + 3 + 4 * i, m[i]);
    return reply;
}

Bytes DriveState::MonitorDataReply(const Bytes& args) const {
    if (args.size() != 4)
        return StatusReply(kStatusOutOfRange, 2 + 16);
    Bytes reply = StatusReply(kStatusOk, 2 + 16);
    const auto m = MonitorSlots();
    // Items beyond the slots (255 = not configured) read 0.
    for (std::size_t k = 0; k < 4; ++k)
        PutS32LE(reply, 2 + 4 * k, args[k] < m.size() ? m[args[k]] : 0);
    return reply;
}

Bytes DriveState::CommandSequenceReply() const {
    Bytes reply = StatusReply(kStatusOk, 8);
    reply[2] = static_cast<std::uint8_t>(DriveStateCode());
    reply[3] = static_cast<std::uint8_t>(motion.ControlMode());
    reply[4] = ScriptMode() ? 0x01 : 0x00;
    return reply;
}

Bytes DriveState::PositioningStatusReply() const {
    // st, then 49 bytes: 0 the current point (BCD), 1..24 that point's block
    // with the present position in place of the point's own.
    Bytes reply = StatusReply(kStatusOk, 2 + 49);
    const int point = executingPoint != 0 ? executingPoint : selectedPoint;
    reply[2] = DrivePositionTable::CodeOfPoint(point);
    DrivePositionTable::Point live = table.At(point);
    live.position = motion.Position();
    const Bytes block = DrivePositionTable::EncodeBlock(live, PointExecuting(point), params.Value(2, 1, 0),
                                                        params.Value(2, 42, 0) > 0);
    std::copy(block.begin(), block.end(), reply.begin() + 3);
    return reply;
}

} // namespace sim
