// The drive simulator: a pseudo-terminal that serves any number of simulated
// drives on one line, with a thread of its own that answers the requests as
// the drives would (docs/link-protocol.md, section 8). Every method is
// thread-safe: tests and the console drive the hooks while the line runs.
#pragma once

#include "Drive.h"
#include "LineFaults.h"
#include "LinePacer.h"
#include "PtyPort.h"
#include "RequestLog.h"
#include "StationList.h"
#include "StationRegisters.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// The name of the thread that answers the line, as /proc and the debugger
// show it.
inline constexpr const char* kServingThreadName = "drivesim-line";

struct SimulatorOptions {
    std::vector<StationSpec> stations{StationSpec{}};
    int baud = 0;            // pace the line at this baud rate; 0 answers at once
    std::string modelFolder; // empty: models/ beside the program
};

struct SimulatorCounters {
    std::uint64_t requests = 0; // frames received whole
    std::uint64_t replies = 0;  // frames sent
    std::uint64_t commandsCarriedOut = 0;
    std::uint64_t repeatsAnswered = 0; // mailbox requests answered with the kept reply
    std::uint64_t framesDropped = 0;   // broken or cut-short frames
    std::uint64_t faults = 0;          // replies lost or spoiled by the faults below
    // Faults on the reply to a request that repeats the one before it,
    // whose reply met a fault too: requests that failed on both tries.
    std::uint64_t faultsOnRepeats = 0;
};

class DriveSimulator {
public:
    explicit DriveSimulator(SimulatorOptions options = {});
    ~DriveSimulator();
    DriveSimulator(const DriveSimulator&) = delete;
    DriveSimulator& operator=(const DriveSimulator&) = delete;

    // Loads the models, opens the pseudo-terminal and starts serving; false
    // with the reason in `error` when it cannot.
    bool Start(std::string* error = nullptr);
    // Stops serving and closes the pseudo-terminal: to a client the port is gone.
    void Stop();
    bool Running() const;
    std::string PortPath() const;
    std::vector<int> Stations() const;

    // Faults of the line (false for a station that is not served).
    bool SetOffline(int station, bool offline);
    void SetExtraDelay(std::chrono::milliseconds delay);
    void DropReplies(int count);
    void CorruptReplies(int count);
    void GarbleReplies(int count);
    // Well-formed replies that do not answer the request: the next `count`
    // mailbox replies one byte short (the length M one less), or naming
    // another exchange (the command and sequence number of the station's
    // previous mailbox reply, else another sequence number); the next
    // `count` write echoes (0x10) naming the start address two registers on.
    // Each waits for a reply it fits; the drive has carried the request out.
    void ShortenReplies(int count);
    // The next `count` replies stop half-way for `pause`, as a busy
    // machine's kernel may hand a frame over in two parts.
    void PauseMidReplies(int count, std::chrono::milliseconds pause);
    void OutOfStepReplies(int count);
    void WrongEchoes(int count);
    // Lost and corrupted replies at random, each reply by itself: lost with
    // probability `drop`, else sent with a wrong check sum with probability
    // `corrupt`; reproducible from `seed`. Rates of 0 end them.
    void SetRandomFaults(double drop, double corrupt, std::uint32_t seed = 1);

    // The drives' test hooks (false for a station that is not served).
    bool RaiseAlarm(int station, int code);
    bool SetInputs(int station, std::uint32_t levels);
    bool ForceTrigger(int station);
    bool RaiseScriptError(int station, int line);
    bool EnqueuePrint(int station, const std::string& text);
    bool LockUpload(int station, bool locked);
    bool RefuseClear(int station, bool refuse);
    // Station `station` answers script sub-command `sub` (0..255) with status
    // word `status`, zero-filled to the reply length asked for, and carries
    // nothing out; status 0 ends the refusal.
    bool RefuseScriptSub(int station, int sub, std::uint16_t status);
    // The CRC station `station` keeps for its stored script no longer
    // matches the script, so an upload fails its check.
    bool DamageScriptCrc(int station);
    // Station `station` reports drive kind `kind` (0..255) and model code
    // `code` (P3.99, 0..99999) from now on, whatever its model file says.
    bool SetIdentity(int station, int kind, int code);
    // Station `station` lacks parameter P<group>.<number>: its registers
    // answer exception 0x02 to reads and writes while the station answers
    // everything else (false also for a group outside 1..4 or a number
    // outside 1..99).
    bool LackParam(int station, int group, int number, bool lacking);
    // Station `station` refuses trial command `code` (a mailbox command
    // `command`) with status word `status` and carries nothing out; status 0
    // ends the refusal.
    // Refusing a trace command (0x10..0x15) is how a test makes a drive
    // refuse its trace parameters, type, start, stop or reads.
    bool RefuseTrialCode(int station, int code, std::uint16_t status);
    bool RefuseCommand(int station, int command, std::uint16_t status);
    // Monitor slot `slot` (0..31) of station `station` reads `value` wherever
    // the drive reports it, until unpinned (false also for a slot outside 0..31).
    bool PinMonitorSlot(int station, int slot, std::int32_t value);
    bool UnpinMonitorSlot(int station, int slot);
    // The easy-tuning status reply of station `station` becomes `bytes`, laid
    // out as the reply (status word at 0..1, then the 32 bytes of
    // docs/link-protocol.md 5.5), zero-filled to 34 bytes; empty gives the
    // drive's own status back (false also for more than 34 bytes).
    bool SetTuningStatus(int station, const std::vector<std::uint8_t>& bytes);
    // Station `station` refuses the servo access (Onc_Servo_Acs) to area
    // `area` (0..255) with status word `status`, zero-filled to the reply
    // length asked for: only accesses with code `access` (0x50 read, 0x51
    // write, 0x52 terminal read; 0..255), or any access with -1, which a
    // refusal of the access itself overrides; status 0 ends the refusal of
    // `access`, and with -1 every refusal of the area.
    bool RefuseServoArea(int station, int area, std::uint16_t status, int access = -1);
    // P<group>.<number> of station `station` holds `value` as it stands,
    // outside the range a parameter write allows too, until the next write
    // (false also for a parameter the drive does not have).
    bool ForceParam(int station, int group, int number, std::int32_t value);
    // Position table point `point` (1..15) of station `station` reports
    // mode 1 = `mode1` (0..3; 3 is what no editor offers); the table is the
    // one trial positioning runs and the positioning status reports.
    bool SetPointMode1(int station, int point, int mode1);
    // Point `point` (1..15) reports the status bit (being executed) in its
    // block and in the positioning status, whatever runs; 0 ends it.
    bool ShowPointExecuting(int station, int point);
    // Alarm-history record `record` (1 = newest, 1..20) of station `station`
    // becomes `bytes` as they stand (the 32-byte layout of
    // docs/link-protocol.md 5.5); a history shorter than `record` is filled
    // with zero records up to it (false also for a record outside 1..20).
    bool PutAlarmRecord(int station, int record, const std::array<std::uint8_t, 32>& bytes);
    // The current alarm of station `station` becomes `code` (1..255, the
    // width of the reply's code byte), recorded in the history as
    // RaiseAlarm does; 0 clears it (false also for a code outside 0..255).
    bool SetCurrentAlarm(int station, int code);
    // The damping status reply of station `station` reports learning step
    // `step`, step value `stepValue` (bytes 3 and 4, 0..255) and measured
    // value `measured` (bytes 6..7, 0..65535) whether learning runs or not,
    // until ReleaseDampingStatus (false also for a value out of range).
    bool SetDampingStatus(int station, int step, int stepValue, int measured);
    bool ReleaseDampingStatus(int station);
    // The EtherCAT status block of station `station` (a family-1 drive):
    // state machine state (byte 2, 0..255), cycle value and status value
    // (u16 at 3 and 5); they stay until set again.
    bool SetEthercatStatus(int station, int state, int cycle, int statusValue);
    // The receive and transmit PDO assignments: up to 4 mapping object
    // indexes each, any index (false also for more than 4).
    bool SetEthercatAssignments(int station, const std::vector<std::uint16_t>& receive,
                                const std::vector<std::uint16_t>& transmit);
    // The entries of mapping object `index` (up to 20 u32 mapping entries;
    // false also for more than 20). The mapping reads (codes 1..8) report
    // the objects 0x1600..0x1603 and 0x1A00..0x1A03.
    bool SetEthercatMapping(int station, std::uint16_t index, const std::vector<std::uint32_t>& entries);
    // Station `station` answers `requests` more requests addressed to it and
    // then goes offline (SetOffline(station, false) brings it back).
    bool SilenceAfter(int station, int requests);
    // The reply to the next request that `which` picks out is held until
    // ReleaseHeldReply(): a transfer caught part-way, for a test to act on
    // while it cannot move on.
    void HoldReplyTo(std::function<bool(const LoggedRequest&)> which);
    bool HoldingReply() const;
    void ReleaseHeldReply();
    // The real-time stream of station `station` leaves out its next `count`
    // samples and flags the loss (0x10) on the block after them.
    bool LoseSamples(int station, int count);

    // The trace counters of station `station` (since its trace's last start):
    // samples taken, dropped and still queued, blocks sent and sent again.
    bool TraceCountersOf(int station, TraceCounters& counters);
    // The mailbox commands station `station` carried out (code and
    // arguments; a repeat answered from the kept reply is not among them),
    // the newest kCommandLogCapacity, oldest first; empty for a station not served.
    std::vector<LoggedCommand> CommandLogOf(int station) const;
    // The same as text, one command a line: order, code, argument bytes (hex).
    std::string CommandLogText(int station) const;

    // Runs `action` on a drive with the line held still.
    bool WithDrive(int station, const std::function<void(Drive&, Clock::time_point now)>& action);

    SimulatorCounters Counters() const;
    // Request frames addressed to one station (heard also while it is offline).
    std::uint64_t RequestsFor(int station) const;

    // The request log (RequestLog.h): the entries kept whose sequence number
    // is above `after`, oldest first; LastRequest() marks a point to read on
    // from. The log keeps the newest RequestLog::kCapacity requests.
    std::vector<LoggedRequest> RequestLogSince(std::uint64_t after = 0) const;
    std::uint64_t LastRequest() const;
    void ClearRequestLog();
    // The log as text, one request a line, times in ms since the start.
    std::string RequestLogText() const;

private:
    struct Station {
        std::unique_ptr<Drive> drive;
        std::unique_ptr<StationRegisters> registers;
        std::uint64_t requests = 0;
        int silenceAfter = -1; // requests left to answer before going offline, -1 none
    };

    bool LoadStations(std::string& error);
    void Serve();
    void Process(const ReceivedFrame& frame);
    // Waits until `when`; false when the simulator stops or, with
    // `yieldToRequest`, when the master starts another request first.
    bool WaitUntil(LineClock::time_point when, bool yieldToRequest);
    // WaitUntil to within a few microseconds of `when`.
    bool WaitPrecisely(LineClock::time_point when, bool yieldToRequest);
    // Sends a reply and notes its end in the log entry `logged`.
    void Send(const Frame& reply, LineClock::time_point start, std::uint64_t logged);

    SimulatorOptions m_options;
    mutable std::mutex m_mutex; // the stations, the faults, the counters
    std::map<int, Station> m_stations;
    LineFaults m_faults;
    SimulatorCounters m_counters;
    RequestLog m_log;
    LineClock::time_point m_started;

    PtyPort m_pty;
    LinePacer m_pacer;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::function<bool(const LoggedRequest&)> m_holdWhich; // the request whose reply to hold
    int m_midReplyPauses = 0;                              // replies left to send in two parts
    std::chrono::milliseconds m_midReplyPause{0};
    bool m_holding = false; // a reply waits for ReleaseHeldReply()
    std::condition_variable m_released;
    std::thread m_thread;
};

} // namespace sim
