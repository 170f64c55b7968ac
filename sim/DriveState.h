// The inside of a simulated drive, shared by the files that implement Drive:
// the parts (parameters, motion, alarms, terminals, damping learning,
// EtherCAT, position table, trace, script) and the state that ties them
// together (trial mode, the point being run, the software reset).
#pragma once

#include "DriveAlarms.h"
#include "DriveDamping.h"
#include "DriveEthercat.h"
#include "DriveMotion.h"
#include "DriveParams.h"
#include "DrivePositionTable.h"
#include "DriveScript.h"
#include "DriveTerminals.h"
#include "DriveTrace.h"
#include "DriveTypes.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <utility>

namespace sim {

struct DriveState {
    explicit DriveState(const cindral::ModelDef& m)
        : model(m), params(m), terminals(m.io16), trace(m.captureSamples) {
        script.SetHost(MakeScriptHost());
    }

    const cindral::ModelDef& model;
    DriveParams params;
    DriveMotion motion;
    DriveAlarms alarms;
    DriveTerminals terminals;
    DriveDamping damping;
    DriveEthercat ethercat;
    DrivePositionTable table;
    DriveTrace trace;
    DriveScript script;

    std::optional<Clock::time_point> poweredOn; // the first time the drive saw
    std::optional<Clock::time_point> now;       // simulated time the state has reached
    std::optional<Clock::time_point> restartAt; // while set, the drive restarts after a reset

    bool trialMode = false;
    bool pcEnable = false;
    bool jogArmed = false;
    bool tuningPrepared = false;
    int selectedPoint = 1;   // last point selected or run
    int executingPoint = 0;  // point being run, 0 none
    int protocol = 1;        // protocol in use (P2.97 at the last protocol change)
    std::optional<int> kind; // the kind a test gave the drive, else the model's

    // Test hooks: refusals by trial code and by mailbox command (status
    // words), pinned monitor slots, a tuning status reply given as it stands.
    std::map<int, std::uint16_t> refusedTrialCodes;
    std::map<int, std::uint16_t> refusedCommands;
    std::map<std::pair<int, int>, std::uint16_t> refusedServoAreas; // (area, access or -1 for any)
    int shownExecutingPoint = 0; // point reporting the status bit whatever runs, 0 none
    std::array<std::optional<std::int32_t>, 32> pinnedSlots{};
    Bytes tuningStatus;
    std::deque<LoggedCommand> commandLog; // the newest kCommandLogCapacity commands carried out

    // Time.
    void AdvanceTo(Clock::time_point t);
    void AdvanceParts(Clock::time_point t);
    void FinishRestart();
    double SecondsOn() const;

    // Derived state.
    int DriveStateCode() const; // 0 servo off, 1 servo on, 2 alarm
    std::array<std::int32_t, 32> MonitorSlots() const;
    TraceSignals Signals() const;
    DriveTerminals::Signals OutputSignals() const;
    AlarmSnapshot Snapshot() const;
    bool ScriptMode() const;
    int Kind() const { return kind.value_or(model.kind); }
    // Whether point `point`'s block carries the status bit (being executed).
    bool PointExecuting(int point) const { return point == executingPoint || point == shownExecutingPoint; }
    DriveEthercat::Live EthercatLive() const;

    // Actions that touch several parts.
    void RaiseAlarm(int code);
    void ServoOff();
    void AfterParamWrite(int index, std::int32_t value);
    // A parameter write as the link makes it (Drive::WriteParams), the
    // write gate and its consequences included.
    int WriteParams(int group, int firstNumber, const std::vector<std::int32_t>& values,
                    std::uint16_t& refusalStatus, int& refusedIndex);
    std::unique_ptr<ScriptHost> MakeScriptHost();

    // Replies to the mailbox commands.
    Bytes TrialRun(const Bytes& args);
    Bytes ServoAccess(const Bytes& args);
    Bytes CurrentAlarmReply() const;
    Bytes AlarmHistoryReply(const Bytes& args) const;
    Bytes AllMonitorReply() const;
    Bytes PositioningStatusReply() const;
    Bytes MonitorDataReply(const Bytes& args) const;
    Bytes CommandSequenceReply() const;
    Bytes TuningStatusReply() const;
};

} // namespace sim
