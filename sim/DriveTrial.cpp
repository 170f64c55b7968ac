// The trial commands (Onc_Trial_Run): arguments code u16 BE and value s32 BE,
// reply status word and two zero bytes.
#include "DriveProtocol.h"
#include "DriveState.h"

#include <cmath>

namespace sim {
namespace {

// Values of the first argument word that TrialRun dispatches on. A code that is neither listed
// here nor in refusedTrialCodes ends in kStatusUnknownCommand.
enum TrialCode : int {
    kTrialMode = 0,
    kServo = 1,
    kStopMotion = 7,
    kJogArm = 9,
    kHomingStart = 19,
    kPositioningStart = 21,
    kAlarmReset = 23,
    kPresetOrigin = 24,
    kInitParams = 25,
    kStoreTable = 34,
    kClearHistory = 35,
    kOtherCommand = 36,
    kHomingCommand = 50,
    kEasyTuning = 51,
    kPcEnable = 54,
    kPointSelect = 56,
    kJogHeartbeat = 64,
};

// Homing speed when Has(1, 26) is false.
constexpr double kDefaultHomingRpm = 500.0;

} // namespace

// Checks run in a fixed order: argument length, forced refusals, the value's range, then the
// drive's state. A bad value is therefore reported as out of range even where the state would
// refuse it too, and a refused command has changed nothing.
Bytes DriveState::TrialRun(const Bytes& args) {
    if (args.size() != 6)
        return StatusReply(kStatusOutOfRange, 4);
    const int code = GetU16BE(args, 0);
    // The halves are joined unsigned, so the shift cannot run into a sign bit, and then read as
    // signed: FFFF FFFE gives -2.
    const auto value =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(GetU16BE(args, 2)) << 16 | GetU16BE(args, 4));
    const auto reply = [](std::uint16_t status) { return StatusReply(status, 4); };
    // Looked up before the switch, so an entry overrides even a valid command, which then has no
    // effect.
    if (const auto refused = refusedTrialCodes.find(code); refused != refusedTrialCodes.end())
        return reply(refused->second);
    const bool servo = motion.ServoOn();
    using Activity = DriveMotion::Activity;
    const Activity activity = motion.CurrentActivity();

    switch (code) {
    case kTrialMode: // 0 enters trial mode, 1 leaves it
        if (value != 0 && value != 1)
            return reply(kStatusOutOfRange);
        // Switching the servo on needs both trialMode and pcEnable, so a command that withdraws
        // either one turns a running servo off first.
        if (value == 1 && servo)
            ServoOff();
        trialMode = value == 0;
        return reply(kStatusOk);
    case kPcEnable:
        if (value != 0 && value != 1)
            return reply(kStatusOutOfRange);
        if (value == 0 && servo)
            ServoOff();
        pcEnable = value == 1;
        return reply(kStatusOk);
    case kServo:
        // Off is accepted in every state; only switching on has conditions.
        if (value == 0) {
            ServoOff();
            return reply(kStatusOk);
        }
        if (value != 1)
            return reply(kStatusOutOfRange);
        if (alarms.Current() != 0 || !trialMode || !pcEnable)
            return reply(kStatusWrongState);
        motion.SetServo(true);
        return reply(kStatusOk);
    case kJogArm:
        if (value != 1)
            return reply(kStatusOutOfRange);
        if (!servo)
            return reply(kStatusWrongState);
        // Heartbeats are refused until this is set.
        jogArmed = true;
        return reply(kStatusOk);
    case kJogHeartbeat: {
        if (value != 0 && value != 1)
            return reply(kStatusOutOfRange);
        // Jog is admitted beside Idle because the heartbeat repeats while the jog it started is
        // running.
        if (!servo || !jogArmed || (activity != Activity::Idle && activity != Activity::Jog))
            return reply(kStatusWrongState);
        // The parameter counts hundredths: 3000 gives 30.0 for value 0 and -30.0 for value 1.
        const double rpm = params.Value(1, 41) / 100.0;
        motion.JogHeartbeat(value == 1 ? -rpm : rpm);
        return reply(kStatusOk);
    }
    case kPositioningStart: {
        // Point 0 means that the code names no point, which is also why executingPoint uses 0 for
        // none.
        const int point = DrivePositionTable::PointOfCode(value);
        if (point == 0)
            return reply(kStatusOutOfRange);
        // A start during a positioning is accepted, so one point can follow another without a
        // stop; a jog, homing or tuning must end first.
        if (!servo || (activity != Activity::Idle && activity != Activity::Positioning))
            return reply(kStatusWrongState);
        const DrivePositionTable::Point& p = table.At(point);
        const std::int64_t here = std::llround(motion.PositionUnits());
        // An incremental point counts from where the motor is now, not from the target of a run in
        // progress: at 1000 on the way to 5000, an increment of 200 gives 1200.
        const std::int64_t target = p.incremental ? here + p.position : p.position;
        // Two parameters add up to one settling time: 100 and 100 give 200 ms.
        const auto settle = std::chrono::milliseconds(params.Value(1, 47, 100) + params.Value(1, 48, 100));
        motion.StartPositioning(target, p.speed / 100.0, settle);
        selectedPoint = point;
        executingPoint = point;
        return reply(kStatusOk);
    }
    case kPointSelect: {
        const int point = DrivePositionTable::PointOfCode(value);
        if (point == 0)
            return reply(kStatusOutOfRange);
        // Selecting moves nothing and so needs no servo; executingPoint keeps its value.
        selectedPoint = point;
        return reply(kStatusOk);
    }
    case kStopMotion:
        if (value != 1)
            return reply(kStatusOutOfRange);
        motion.Stop();
        // The selection outlives the stop; only the executing point is cleared.
        executingPoint = 0;
        return reply(kStatusOk);
    case kHomingStart:
        if (value != 1)
            return reply(kStatusOutOfRange);
        // Homing may take over from a jog, but not from a positioning or a tuning run.
        if (!servo || (activity != Activity::Idle && activity != Activity::Jog))
            return reply(kStatusWrongState);
        motion.StartHoming(params.Has(1, 26) ? params.Value(1, 26) : kDefaultHomingRpm);
        return reply(kStatusOk);
    case kPresetOrigin:
        if (value != 1)
            return reply(kStatusOutOfRange);
        // The origin may be set with the servo off, but not during a motion.
        if (activity != Activity::Idle)
            return reply(kStatusWrongState);
        motion.PresetOrigin();
        return reply(kStatusOk);
    case kEasyTuning:
        // Tuning goes in steps: 1 prepares, 2 to 4 start a run, 0 stops it and withdraws the
        // preparation. Starting leaves tuningPrepared set here.
        switch (value) {
        case 0:
            motion.StopTuning();
            tuningPrepared = false;
            return reply(kStatusOk);
        case 1:
            if (!servo || activity == Activity::Tuning)
                return reply(kStatusWrongState);
            tuningPrepared = true;
            return reply(kStatusOk);
        case 2:
        case 3:
        case 4:
            if (!servo || !tuningPrepared || activity != Activity::Idle)
                return reply(kStatusWrongState);
            // Values 2, 3 and 4 become tuning arguments 0, 1 and 2.
            motion.StartTuning(value - 2);
            return reply(kStatusOk);
        default:
            return reply(kStatusOutOfRange);
        }
    case kAlarmReset:
        if (value != 1)
            return reply(kStatusOutOfRange);
        alarms.Reset(); // the causes the simulator raises are gone once raised
        return reply(kStatusOk);
    case kClearHistory:
        if (value != 1)
            return reply(kStatusOutOfRange);
        alarms.ClearHistory();
        return reply(kStatusOk);
    case kInitParams:
        if (value != 1)
            return reply(kStatusOutOfRange);
        // The parameters are reset only with the servo off.
        if (servo)
            return reply(kStatusWrongState);
        params.ResetToDefaults();
        damping.Abort();
        // Success has its own status here, so a caller that compares with kStatusOk alone would
        // take it for a failure.
        return reply(kStatusInitialised);
    // These commands only have their value checked: 1 is acknowledged in any state and changes
    // nothing.
    case kHomingCommand:
    case kOtherCommand:
    case kStoreTable: // the table is kept in the drive's memory already
        return reply(value == 1 ? kStatusOk : kStatusOutOfRange);
    default:
        return reply(kStatusUnknownCommand);
    }
}

} // namespace sim
