// One simulated drive: its parameters, its state (servo, motion, alarms,
// terminals, damping learning, EtherCAT, position table, trace, script), and
// its answers to the mailbox commands of docs/link-protocol.md.
//
// The drive lives on simulated time: every call passes the present time, and
// the drive moves its state forward to it first. A Drive is not thread-safe;
// its owner serialises the calls.
#pragma once

#include "DriveModel.h"
#include "DriveTypes.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct DriveState;

class Drive {
public:
    Drive(int station, std::shared_ptr<const cindral::ModelDef> model);
    ~Drive();
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    int Station() const { return m_station; }
    const cindral::ModelDef& Model() const { return *m_model; }

    // False while the drive restarts after a software reset (P3.98 := 9999).
    bool Answers(Clock::time_point now);

    // Parameters by group and number, raw values. A write checks every value
    // first and stores none when one is refused; `refusalStatus` then holds
    // the status word of the refusal (0x8000 + n) and `refusedIndex` the
    // position in `values` of the refused parameter.
    int ReadParams(Clock::time_point now, int group, int firstNumber, int count,
                   std::vector<std::int32_t>& out);
    int WriteParams(Clock::time_point now, int group, int firstNumber,
                    const std::vector<std::int32_t>& values, std::uint16_t& refusalStatus, int& refusedIndex);
    bool HasParam(int group, int number) const;

    // Carries out mailbox command `command` with its argument bytes and
    // returns the reply bytes (status word first where the protocol says so).
    Bytes Execute(Clock::time_point now, std::uint8_t command, const Bytes& args);

    // Test hooks.
    void RaiseAlarm(Clock::time_point now, int code); // 0 clears
    void SetInputs(std::uint32_t levels);
    void ForceTrigger(Clock::time_point now);
    void RaiseScriptError(Clock::time_point now, int line);
    void EnqueuePrint(const std::string& text);
    void LockUpload(bool locked);
    void RefuseClear(bool refuse);
    // Script sub-command `sub` is answered with `status` and not carried
    // out; status 0 ends the refusal.
    void RefuseScriptSub(int sub, std::uint16_t status);
    // The stored script's CRC no longer matches it (an upload fails its check).
    void DamageScriptCrc();
    // The drive reports kind `kind` and model code `code` (P3.99) from now on.
    void SetIdentity(int kind, std::int32_t code);
    // The drive lacks P<group>.<number> on the link (DriveParams::SetLacking).
    void SetLacking(int group, int number, bool lacking);
    // Refusals chosen by a test: the trial command `code`, or the mailbox
    // command `command`, is answered with `status` and not carried out;
    // status 0 ends the refusal.
    void RefuseTrialCode(int code, std::uint16_t status);
    void RefuseCommand(int command, std::uint16_t status);
    // The real-time stream leaves out its next `count` samples and flags the loss.
    void LoseSamples(Clock::time_point now, std::int64_t count);
    // Monitor slot `slot` (0..31) reads `value` until unpinned (nullopt).
    void PinMonitorSlot(int slot, std::optional<std::int32_t> value);
    // The easy-tuning status reply as given (status word first, zero-filled
    // to 34 bytes); empty gives the drive's own back.
    void SetTuningStatus(const Bytes& bytes);

    // The current alarm becomes `code` (any code the reply's byte holds),
    // recorded as RaiseAlarm does; 0 clears.
    void SetCurrentAlarm(Clock::time_point now, int code);
    // Servo access to area `area` with access code `access` (-1: any access)
    // is answered with `status` (0 ends it).
    void RefuseServoArea(int area, int access, std::uint16_t status);
    // P<group>.<number> holds `value` as it stands, outside its range too,
    // until the next write; false for a parameter the drive does not have.
    bool ForceParam(int group, int number, std::int32_t value);
    // Position table point `point` (1..15) reports mode 1 = `mode1` (0..3).
    void SetPointMode1(int point, int mode1);
    // Point `point` reports the status bit (being executed) whatever runs; 0 ends it.
    void ShowPointExecuting(int point);
    void PutAlarmRecord(int record, const std::array<std::uint8_t, 32>& bytes);
    // The damping status reply's step, step value and measured value, or the drive's own (nullopt).
    void SetDampingStatus(std::optional<std::array<int, 3>> stepValueMeasured);
    void SetEthercatStatus(int state, int cycle, int statusValue);
    void SetEthercatAssignments(const std::vector<std::uint16_t>& receive,
                                const std::vector<std::uint16_t>& transmit);
    void SetEthercatMapping(std::uint16_t index, const std::vector<std::uint32_t>& entries);

    // Inspection for tests.
    TraceCounters GetTraceCounters(Clock::time_point now);
    // The newest kCommandLogCapacity commands carried out, oldest first.
    std::vector<LoggedCommand> CommandLog() const;
    bool ServoOn() const;
    std::int32_t Position() const;
    int CurrentAlarm() const;
    int ProtocolInUse() const; // P2.97 as of the last protocol change command
    // True from a software reset until the first look at the drive after
    // its restart time (Answers advances the drive to that time).
    bool Restarting() const;

private:
    int m_station;
    std::shared_ptr<const cindral::ModelDef> m_model;
    std::unique_ptr<DriveState> m_state;
};

} // namespace sim
