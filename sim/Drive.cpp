/*
 * Keeps one simulated drive's state moving with simulated time and answers parameter accesses and
 * mailbox commands from it. Calls that take a time first run DriveState::AdvanceTo, which steps
 * motion and damping, takes the trace samples due on the way, runs the script and ends a restart
 * whose time has come. The call then acts on that state; Execute also logs the command and checks
 * the refusals set by tests before it dispatches. Calls without a time act on the state as last
 * advanced, so a caller who needs the present state must advance the drive first.
 */
#include "Drive.h"

#include "DriveProtocol.h"
#include "DriveState.h"

#include <algorithm>
#include <atomic>

namespace sim {
namespace {
// How long the drive does not answer after a software reset.
constexpr auto kRestartTime = std::chrono::milliseconds(300);
constexpr std::int32_t kResetCommand = 9999;
constexpr int kIndexDamping = 77;        // P1.77
// Flat index 99 * (group - 1) + number, as WriteParams computes it: P3.98 gives 296, and P1.77 is
// simply 77.
constexpr int kIndexReset = 99 * 2 + 98; // P3.98
// Samples generated at most for one step of simulated time; older ones are
// left out (a stream then reports them lost).
constexpr std::int64_t kMaxCatchUpSamples = 2000;

// One order for the commands of every drive, so that a test can tell which
// station got a command first.
std::uint64_t NextCommandOrder() {
    // Atomic because all drives in the process share this counter, while an owner serialises the
    // calls of its own drive. The first command gets 1.
    static std::atomic<std::uint64_t> order{0};
    return ++order;
}
} // namespace

// ---- Time ---------------------------------------------------------------

void DriveState::AdvanceTo(Clock::time_point t) {
    // The first call sets the time base: there is no earlier time to step from, so no samples are
    // taken and the script does not run.
    if (!now) {
        now = t;
        poweredOn = t;
        motion.AdvanceTo(t);
        damping.AdvanceTo(t);
        return;
    }
    // Several calls with the same time are harmless: the first does the work and the rest return
    // here, so no sample is taken twice.
    if (t <= *now)
        return; // simulated time never runs back
    if (const auto next = trace.NextSampleAt(); next && *next <= t) {
        // Counts the samples from the next one up to and including t. With the next at 10 ms, t at
        // 25 ms and a period of 5 ms, 15 / 5 + 1 = 4 (10, 15, 20, 25). If 2500 were due, the
        // oldest 500 would be skipped.
        const std::int64_t due = (t - *next) / trace.Period() + 1;
        if (due > kMaxCatchUpSamples)
            trace.SkipSamples(due - kMaxCatchUpSamples);
    }
    // Each sample sees the drive as it is at its own time.
    for (auto next = trace.NextSampleAt(); next && *next <= t; next = trace.NextSampleAt()) {
        // A sample time can lie before the drive's time, as Execute hands trace.Start the caller's
        // time even when AdvanceTo ignored it as old. The max keeps the parts from being stepped
        // backwards.
        AdvanceParts(std::max(*next, *now));
        trace.TakeSample(Signals());
    }
    // Covers the rest of the way after the last sample, or the whole step when none was due. The
    // script follows, so this step's samples do not see what it changes.
    AdvanceParts(t);
    script.AdvanceTo(t, params.Value(4, 2, 10));
    if (restartAt && t >= *restartAt)
        FinishRestart();
}

// Steps motion and damping to t and makes t the drive's time. Callers must pass times that do not
// decrease.
void DriveState::AdvanceParts(Clock::time_point t) {
    motion.AdvanceTo(t);
    // The point counts as executing just as long as motion is positioning; any other activity
    // means it ended or was broken off.
    if (executingPoint != 0 && motion.CurrentActivity() != DriveMotion::Activity::Positioning)
        executingPoint = 0;
    // Set stores the value without AfterParamWrite, so switching off here does not abort the
    // learning that has just finished.
    if (damping.AdvanceTo(t))
        params.Set(1, kIndexDamping, 0); // learning done: the switch goes back to off
    now = t;
}

// Reads 0 before the first AdvanceTo. FinishRestart leaves poweredOn alone, so a software reset
// does not start the count again.
double DriveState::SecondsOn() const {
    return now && poweredOn ? std::chrono::duration<double>(*now - *poweredOn).count() : 0.0;
}

void DriveState::FinishRestart() {
    // The drive is back: servo off, motion stopped, alarms cleared,
    // parameters as they were (the reset command itself reads 0 again).
    restartAt.reset();
    // Stored directly, since WriteParams would apply the write gate. Servo and motion were already
    // stopped when the reset was written.
    params.Set(3, 98, 0);
    alarms.Reset();
}

// ---- Actions ------------------------------------------------------------

void DriveState::ServoOff() {
    // The armed jog, the prepared tuning and the running point go with the servo, so none of them
    // carries over to the next servo on.
    motion.SetServo(false);
    jogArmed = false;
    tuningPrepared = false;
    executingPoint = 0;
}

void DriveState::RaiseAlarm(int code) {
    // The snapshot comes before ServoOff so that the alarm record shows the drive as it was when
    // the alarm struck, not already stopped.
    alarms.Raise(code, Snapshot());
    ServoOff();
}

// Carries out the side effects of a stored parameter. Needs a drive that has been advanced at
// least once, because *now is read without a check.
void DriveState::AfterParamWrite(int index, std::int32_t value) {
    // Any other value written to P3.98 is just stored. The reset stops all activity at once, but
    // alarms stay until FinishRestart. Written at 1000 ms, it ends with the first advance to 1300
    // ms or later.
    if (index == kIndexReset && value == kResetCommand) {
        ServoOff();
        trialMode = false;
        pcEnable = false;
        trace.Stop();
        script.Reset();
        terminals.ResetScriptOutputs();
        damping.Abort();
        params.Set(1, kIndexDamping, 0);
        restartAt = *now + kRestartTime;
    } else if (index == kIndexDamping) {
        // Zero aborts the learning; any other value starts it unless it is running, so writing 1
        // twice does not begin it anew.
        if (value == 0)
            damping.Abort();
        else if (!damping.Running())
            damping.Start(*now);
    }
}

int DriveState::WriteParams(int group, int firstNumber, const std::vector<std::int32_t>& values,
                            std::uint16_t& refusalStatus, int& refusedIndex) {
    // The gate is read before the write, so a block that changes P2.74 itself is still judged by
    // the old value.
    DriveParams::WriteGate gate;
    gate.protectedByParam = params.Value(2, 74) != 0;
    gate.editPermitOff = terminals.EditPermitOff(params);
    const int result = params.Write(group, firstNumber, values, gate, refusalStatus, refusedIndex);
    if (result != kAccessOk)
        return result;
    // Side effects start once the whole block is stored, and follow in parameter order. For a
    // write of two values from P3.97, start is 295 and the second value reaches AfterParamWrite as
    // 296, the reset.
    const int start = 99 * (group - 1) + firstNumber;
    for (std::size_t k = 0; k < values.size(); ++k)
        AfterParamWrite(start + static_cast<int>(k), values[k]);
    return kAccessOk;
}

// ---- Drive --------------------------------------------------------------

Drive::Drive(int station, std::shared_ptr<const cindral::ModelDef> model)
    : m_station(station), m_model(std::move(model)), m_state(std::make_unique<DriveState>(*m_model)) {}

// Defined here because unique_ptr needs the complete DriveState to delete it, and the header just
// declares that type.
Drive::~Drive() = default;

// Advancing first lets this very question end a restart that is due. ReadParams, WriteParams and
// Execute do not test restartAt themselves, so the caller must ask here before passing a request
// on.
bool Drive::Answers(Clock::time_point now) {
    m_state->AdvanceTo(now);
    return !m_state->restartAt;
}

int Drive::ReadParams(Clock::time_point now, int group, int firstNumber, int count,
                      std::vector<std::int32_t>& out) {
    m_state->AdvanceTo(now);
    return m_state->params.Read(group, firstNumber, count, out);
}

int Drive::WriteParams(Clock::time_point now, int group, int firstNumber,
                       const std::vector<std::int32_t>& values, std::uint16_t& refusalStatus,
                       int& refusedIndex) {
    m_state->AdvanceTo(now);
    return m_state->WriteParams(group, firstNumber, values, refusalStatus, refusedIndex);
}

bool Drive::HasParam(int group, int number) const {
    return m_state->params.Has(group, number);
}

Bytes Drive::Execute(Clock::time_point now, std::uint8_t command, const Bytes& args) {
    DriveState& s = *m_state;
    s.AdvanceTo(now);
    // Logged before anything is decided, so refused and unknown commands appear in the log too.
    // One entry is added per call, so dropping one keeps the capacity.
    s.commandLog.push_back({NextCommandOrder(), command, args});
    if (s.commandLog.size() > kCommandLogCapacity)
        s.commandLog.pop_front();
    if (const auto refused = s.refusedCommands.find(command); refused != s.refusedCommands.end())
        return StatusReply(refused->second);
    switch (command) {
    case drivecall::kTrialRun:
        return s.TrialRun(args);
    case drivecall::kServoAccess:
        return s.ServoAccess(args);
    case drivecall::kCurrentAlarm:
        return s.CurrentAlarmReply();
    case drivecall::kAlarmHistory:
        return s.AlarmHistoryReply(args);
    case drivecall::kAllMonitor:
        return s.AllMonitorReply();
    case drivecall::kPositioningStatus:
        return s.PositioningStatusReply();
    case drivecall::kMonitorData:
        return s.MonitorDataReply(args);
    case drivecall::kCommandSequenceMode:
        return s.CommandSequenceReply();
    case drivecall::kDampingStatus:
        return s.damping.Reply();
    case drivecall::kEthercatMonitor:
        if (m_model->Family() != 1)
            return StatusReply(kStatusUnknownCommand);
        return s.ethercat.Request(args, s.EthercatLive());
    case drivecall::kProtocolChange:
        // A write to P2.97 alone leaves the protocol in use unchanged; this command is what takes
        // it over.
        s.protocol = s.params.Value(2, 97, 1);
        return StatusReply(kStatusOk);
    case drivecall::kStationCheck: {
        // st, state byte (bit 0 alarm active, bit 7 servo on), 0.
        Bytes reply = StatusReply(kStatusOk, 4);
        // Servo on without an alarm gives 0x80; an alarm, which turns the servo off, gives 0x01.
        reply[2] =
            static_cast<std::uint8_t>((s.alarms.Current() != 0 ? 0x01 : 0) | (s.motion.ServoOn() ? 0x80 : 0));
        return reply;
    }
    case drivecall::kIdentity: {
        // st, kind, type, model code s32 LE, ROM (4), name (16, NUL-padded).
        Bytes reply = StatusReply(kStatusOk, 28);
        reply[2] = static_cast<std::uint8_t>(s.Kind());
        reply[3] = static_cast<std::uint8_t>(m_model->type);
        // The code is read from P3.99, so one set through SetIdentity shows here as well as in a
        // parameter read.
        PutS32LE(reply, 4, s.params.Value(3, 99, m_model->code));
        for (std::size_t i = 0; i < 4 && i < m_model->rom.size(); ++i)
            reply[8 + i] = static_cast<std::uint8_t>(m_model->rom[i]);
        // At most 15 characters, bytes 12 to 26, so that byte 27 stays free as the closing NUL.
        for (std::size_t i = 0; i < 15 && i < m_model->name.size(); ++i)
            reply[12 + i] = static_cast<std::uint8_t>(m_model->name[i]);
        return reply;
    }
    case drivecall::kTraceType:
        return StatusReply(args.size() == 1 ? s.trace.SetType(args[0]) : kStatusOutOfRange);
    case drivecall::kTraceStart:
        return StatusReply(s.trace.Start(now));
    case drivecall::kTraceStop:
        return StatusReply(s.trace.Stop());
    case drivecall::kTraceParameters:
        return StatusReply(s.trace.SetRecord(args));
    case drivecall::kTraceRealTime:
        // The argument is the number of the block the reader wants (BE).
        if (args.size() != 2)
            return StatusReply(kStatusOutOfRange);
        return s.trace.RealTimeBlock(s.alarms.Current() != 0, GetU16BE(args, 0));
    case drivecall::kTraceCapture:
        if (args.size() != 3)
            return StatusReply(kStatusOutOfRange, 6);
        return s.trace.CaptureBlock(args[0], GetU16BE(args, 1));
    default:
        return StatusReply(kStatusUnknownCommand);
    }
}

// ---- Hooks and inspection -------------------------------------------------

void Drive::RaiseAlarm(Clock::time_point now, int code) {
    // Codes are forced into 1..63, so 100 is raised as 63 and -5 as 1. SetCurrentAlarm passes its
    // code on unchanged. Clearing with 0 does not turn the servo back on.
    m_state->AdvanceTo(now);
    if (code == 0)
        m_state->alarms.Reset();
    else
        m_state->RaiseAlarm(std::clamp(code, 1, 63));
}

void Drive::SetCurrentAlarm(Clock::time_point now, int code) {
    m_state->AdvanceTo(now);
    if (code == 0)
        m_state->alarms.Reset();
    else
        m_state->RaiseAlarm(code);
}

// Refusals are kept per pair of area and access. With {2, -1} and {2, 3} set, status 0 for access
// 3 removes just the second, while status 0 for access -1 removes both.
void Drive::RefuseServoArea(int area, int access, std::uint16_t status) {
    if (status == 0 && access == -1)
        // Ending the refusal of any access ends those of single accesses too,
        // so no refusal outlives a test that meant to end them all.
        std::erase_if(m_state->refusedServoAreas,
                      [area](const auto& refusal) { return refusal.first.first == area; });
    else if (status == 0)
        m_state->refusedServoAreas.erase({area, access});
    else
        m_state->refusedServoAreas[{area, access}] = status;
}
bool Drive::ForceParam(int group, int number, std::int32_t value) {
    if (!m_state->params.Has(group, number))
        return false;
    // Bypasses the write gate and AfterParamWrite: forcing P3.98 to 9999 shows the value but
    // starts no restart.
    m_state->params.Set(group, number, value);
    return true;
}
void Drive::SetPointMode1(int point, int mode1) {
    m_state->table.SetMode1(point, mode1);
}
void Drive::ShowPointExecuting(int point) {
    // Kept apart from executingPoint, which ServoOff and AdvanceParts clear, so the shown point
    // outlasts both.
    m_state->shownExecutingPoint = point;
}
void Drive::PutAlarmRecord(int record, const std::array<std::uint8_t, 32>& bytes) {
    m_state->alarms.PutRecord(record, bytes);
}
void Drive::SetDampingStatus(std::optional<std::array<int, 3>> stepValueMeasured) {
    if (stepValueMeasured)
        m_state->damping.PinStatus((*stepValueMeasured)[0], (*stepValueMeasured)[1], (*stepValueMeasured)[2]);
    else
        m_state->damping.ReleaseStatus();
}
void Drive::SetEthercatStatus(int state, int cycle, int statusValue) {
    // The casts keep the low 8 bits of the state and the low 16 of the others; a state of 256
    // becomes 0.
    m_state->ethercat.SetStatus(static_cast<std::uint8_t>(state), static_cast<std::uint16_t>(cycle),
                                static_cast<std::uint16_t>(statusValue));
}
void Drive::SetEthercatAssignments(const std::vector<std::uint16_t>& receive,
                                   const std::vector<std::uint16_t>& transmit) {
    m_state->ethercat.SetAssignments(receive, transmit);
}
void Drive::SetEthercatMapping(std::uint16_t index, const std::vector<std::uint32_t>& entries) {
    m_state->ethercat.SetMapping(index, entries);
}

void Drive::SetInputs(std::uint32_t levels) {
    m_state->terminals.SetInputs(levels);
}

void Drive::ForceTrigger(Clock::time_point now) {
    m_state->AdvanceTo(now);
    m_state->trace.ForceTrigger();
}

void Drive::RaiseScriptError(Clock::time_point now, int line) {
    m_state->AdvanceTo(now);
    m_state->script.RaiseError(line);
}

void Drive::EnqueuePrint(const std::string& text) {
    m_state->script.EnqueuePrint(text);
}
void Drive::LockUpload(bool locked) {
    m_state->script.LockUpload(locked);
}
void Drive::RefuseClear(bool refuse) {
    m_state->script.RefuseClear(refuse);
}
void Drive::RefuseScriptSub(int sub, std::uint16_t status) {
    m_state->script.RefuseSub(static_cast<std::uint8_t>(sub), status);
}
void Drive::DamageScriptCrc() {
    m_state->script.DamageStoredCrc();
}
void Drive::SetIdentity(int kind, std::int32_t code) {
    m_state->kind = kind;
    m_state->params.Set(3, 99, code);
}
void Drive::SetLacking(int group, int number, bool lacking) {
    m_state->params.SetLacking(group, number, lacking);
}

void Drive::LoseSamples(Clock::time_point now, std::int64_t count) {
    // Samples already due are taken first, so the loss starts with those after now.
    m_state->AdvanceTo(now);
    m_state->trace.LoseSamples(count);
}

TraceCounters Drive::GetTraceCounters(Clock::time_point now) {
    m_state->AdvanceTo(now);
    return m_state->trace.GetCounters();
}

std::vector<LoggedCommand> Drive::CommandLog() const {
    return {m_state->commandLog.begin(), m_state->commandLog.end()};
}

void Drive::RefuseTrialCode(int code, std::uint16_t status) {
    if (status == 0)
        m_state->refusedTrialCodes.erase(code);
    else
        m_state->refusedTrialCodes[code] = status;
}
// Execute looks up the command as one byte, so a refusal for a number outside 0..255 never takes
// effect.
void Drive::RefuseCommand(int command, std::uint16_t status) {
    if (status == 0)
        m_state->refusedCommands.erase(command);
    else
        m_state->refusedCommands[command] = status;
}
void Drive::PinMonitorSlot(int slot, std::optional<std::int32_t> value) {
    // A slot outside the range is ignored without a report.
    if (slot >= 0 && slot < static_cast<int>(m_state->pinnedSlots.size()))
        m_state->pinnedSlots[static_cast<std::size_t>(slot)] = value;
}
void Drive::SetTuningStatus(const Bytes& bytes) {
    m_state->tuningStatus = bytes;
    // Longer input is cut to 34 bytes. Empty input must stay empty, as that is what gives the
    // drive's own reply back.
    if (!bytes.empty())
        m_state->tuningStatus.resize(34, 0);
}

// This and the getters below do not advance the drive; they report the state as of the last call
// that did.
bool Drive::ServoOn() const {
    return m_state->motion.ServoOn();
}
std::int32_t Drive::Position() const {
    return m_state->motion.Position();
}
int Drive::CurrentAlarm() const {
    return m_state->alarms.Current();
}
int Drive::ProtocolInUse() const {
    return m_state->protocol;
}
bool Drive::Restarting() const {
    return m_state->restartAt.has_value();
}

} // namespace sim
