/*
 * Serves simulated drives on a pseudo-terminal: one thread polls it, cuts the bytes into frames,
 * lets the addressed station carry out each request and writes the reply when a real line would
 * have carried it. Other threads steer the drives, the line faults and the log under m_mutex. The
 * serving thread holds the same lock while it carries out a request, so a change falls between two
 * requests, but lets it go to wait and write. Start builds the stations anew, while Stop leaves
 * them and the log readable.
 */
#include "DriveSimulator.h"

#include "DriveModel.h"
#include "DrivePositionTable.h"
#include "ProgramFolder.h"
#include "RequestHandler.h"

#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace sim {
namespace {

// The model of a station given without one: the program's default drive.
constexpr std::int32_t kDefaultModelCode = 49;
// Below this, quiet on the line ends a frame. A pseudo-terminal can split a
// client's frame however its scheduling goes, so this is far above 3.5
// character times; frames of the link's functions end by their length anyway.
constexpr auto kFrameSilence = std::chrono::milliseconds(20);
// A timed sleep wakes up to the timer slack (50 us) and a wake-up late: the
// start and the end of a paced reply are waited out on the clock for this
// long before them.
constexpr auto kSpinAhead = std::chrono::microseconds(100);
// How far the serving thread's nice value drops below the process's.
constexpr int kNiceRaise = 10;

// Splits off the whole seconds, as ppoll takes less than a second in the nanosecond field: 1.5 s
// becomes 1 and 500000000. The duration must not be negative; WaitUntil returns before it would
// pass one.
timespec ToTimespec(std::chrono::nanoseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

// A drive answers in its own time, whatever else the PC is doing. Where the
// process may, the serving thread takes a lower nice value, so that on a busy
// machine it runs as soon as a request wakes it. Not the real-time policy:
// against the trace library's real-time acquisition thread, with no baud
// rate to pace the line, the two would answer each other without pause and
// leave the machine's ordinary threads, the GUI thread among them, no core.
void AnswerAsADriveDoes() {
    (void)pthread_setname_np(pthread_self(), kServingThreadName);
    // Given a thread's id, Linux reads and sets the nice value of that thread alone, so the rest
    // of the process keeps its own.
    const auto tid = static_cast<id_t>(gettid());
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells it from a failure.
    // From a nice value of 0 the thread goes to -10; if that is not permitted, it simply stays
    // where it was.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (current == -1 && errno != 0)
        return;
    (void)setpriority(PRIO_PROCESS, tid, std::max(current - kNiceRaise, -20));
}

} // namespace

// The pacer reads the baud rate from m_options, since the argument has been moved from by then.
// This relies on m_options being declared before m_pacer.
DriveSimulator::DriveSimulator(SimulatorOptions options)
    : m_options(std::move(options)), m_pacer(m_options.baud) {}

DriveSimulator::~DriveSimulator() {
    // The thread works on this object, and destroying a std::thread that is still joinable would
    // end the program.
    Stop();
}

// Runs with m_mutex held by Start and does not lock it itself. The new stations are gathered in a
// local map and put in place only when all are good, so a failed load leaves the former ones as
// they were.
bool DriveSimulator::LoadStations(std::string& error) {
    std::string folder = m_options.modelFolder;
    if (folder.empty()) {
        // Beside the program in the build tree; installed, with the data.
        folder = platform::executableFolder() + "models/";
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            folder = platform::executableFolder() + "../share/quillmark/models/";
    }
    cindral::ModelCatalog catalog;
    std::vector<std::string> problems;
    // Files that could not be read are reported only when no model loaded at all; with at least
    // one model, loading goes on without a word about the rest.
    if (catalog.Load(folder, &problems) == 0) {
        error = "no drive model could be read from " + folder;
        for (const auto& problem : problems)
            error += "\n" + problem;
        return false;
    }
    // A given name must match exactly. An empty one takes the default code or, if the folder has
    // no such model, the first of the catalogue, which is known not to be empty here.
    const auto findModel = [&](const std::string& name) -> std::shared_ptr<const cindral::ModelDef> {
        for (const auto& model : catalog.Models())
            if (name.empty() ? model->code == kDefaultModelCode : model->name == name)
                return model;
        return name.empty() ? catalog.Models().front() : nullptr;
    };
    std::map<int, Station> stations;
    for (const StationSpec& spec : m_options.stations) {
        // Address 0 is the broadcast in Process, so stations start at 1. A station named twice is
        // refused as well, since it would replace the first.
        if (spec.station < 1 || spec.station > 255 || stations.count(spec.station)) {
            error = "station " + std::to_string(spec.station) + " cannot be served (1..255, each once)";
            return false;
        }
        auto model = findModel(spec.model);
        if (!model) {
            error = "there is no drive model \"" + spec.model + "\" in " + folder;
            return false;
        }
        Station& station = stations[spec.station];
        // The drive comes first because the registers are built on it.
        station.drive = std::make_unique<Drive>(spec.station, std::move(model));
        station.registers = std::make_unique<StationRegisters>(*station.drive);
    }
    if (stations.empty()) {
        error = "no station to serve";
        return false;
    }
    m_stations = std::move(stations);
    return true;
}

// Stopping first makes a second Start a restart. Stations, terminal and wake-up pipe must all be
// ready before the thread starts, because Serve uses them without checking.
bool DriveSimulator::Start(std::string* error) {
    Stop();
    std::string why;
    const auto fail = [&] {
        if (error)
            *error = why;
        m_pty.Close();
        return false;
    };
    {
        std::lock_guard lock(m_mutex);
        if (!LoadStations(why))
            return fail();
    }
    if (!m_pty.Open(&why))
        return fail();
    // The serving thread may sleep in poll with no time limit; a byte in this pipe is how Stop
    // gets it out.
    if (pipe(m_wake) != 0) {
        why = "cannot create the simulator's wake-up pipe";
        return fail();
    }
    // Cleared before the thread exists: after an earlier Stop it is still set, and Serve would
    // return at once.
    m_stop = false;
    {
        std::lock_guard lock(m_mutex);
        m_started = LineClock::now();
    }
    m_thread = std::thread([this] {
        AnswerAsADriveDoes();
        Serve();
    });
    return true;
}

// Can be called at any stage: without a thread it only closes what is open, which is how Start and
// the destructor use it.
void DriveSimulator::Stop() {
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock so that a thread about to wait for a held reply cannot test the
            // flag, miss the change and then sleep through the notification.
            m_stop = true;
        }
        m_released.notify_all();
        // Nobody reads this byte, so the pipe stays readable and each later poll of the thread
        // returns at once too.
        const char byte = 0;
        [[maybe_unused]] const auto written = write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    // Closed only after the join, since the thread polls these descriptors until it ends. The -1
    // keeps the next Stop from closing a number that may belong to another file by then.
    for (int& fd : m_wake) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    m_pty.Close();
}

bool DriveSimulator::Running() const {
    return m_thread.joinable() && !m_stop;
}

std::string DriveSimulator::PortPath() const {
    return m_pty.Path();
}

std::vector<int> DriveSimulator::Stations() const {
    std::lock_guard lock(m_mutex);
    // The map is ordered, so the stations come in rising order.
    std::vector<int> stations;
    for (const auto& entry : m_stations)
        stations.push_back(entry.first);
    return stations;
}

bool DriveSimulator::SetOffline(int station, bool offline) {
    std::lock_guard lock(m_mutex);
    const auto it = m_stations.find(station);
    if (it == m_stations.end())
        return false;
    // Setting the state by hand ends a countdown begun by SilenceAfter, which would otherwise take
    // the station offline later.
    it->second.silenceAfter = -1;
    m_faults.SetOffline(station, offline);
    return true;
}

void DriveSimulator::SetExtraDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    // Negative delays count as none. Process adds the delay to the time at which the pacer would
    // start the reply.
    m_faults.SetDelay(std::max(delay, std::chrono::milliseconds(0)));
}

void DriveSimulator::DropReplies(int count) {
    std::lock_guard lock(m_mutex);
    m_faults.Drop(std::max(count, 0));
}

void DriveSimulator::PauseMidReplies(int count, std::chrono::milliseconds pause) {
    std::lock_guard lock(m_mutex);
    m_midReplyPauses = std::max(count, 0);
    m_midReplyPause = pause;
}

void DriveSimulator::CorruptReplies(int count) {
    std::lock_guard lock(m_mutex);
    m_faults.Corrupt(std::max(count, 0));
}

void DriveSimulator::GarbleReplies(int count) {
    std::lock_guard lock(m_mutex);
    m_faults.Garble(std::max(count, 0));
}

void DriveSimulator::ShortenReplies(int count) {
    std::lock_guard lock(m_mutex);
    m_faults.ShortReplies(std::max(count, 0));
}

void DriveSimulator::OutOfStepReplies(int count) {
    std::lock_guard lock(m_mutex);
    m_faults.OutOfStep(std::max(count, 0));
}

void DriveSimulator::WrongEchoes(int count) {
    std::lock_guard lock(m_mutex);
    m_faults.WrongEchoes(std::max(count, 0));
}

void DriveSimulator::SetRandomFaults(double drop, double corrupt, std::uint32_t seed) {
    std::lock_guard lock(m_mutex);
    // Both shares are held within 0 and 1, so 1.5 acts as 1.
    m_faults.SetRandomFaults(std::clamp(drop, 0.0, 1.0), std::clamp(corrupt, 0.0, 1.0), seed);
}

bool DriveSimulator::RefuseTrialCode(int station, int code, std::uint16_t status) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.RefuseTrialCode(code, status); });
}
bool DriveSimulator::RefuseCommand(int station, int command, std::uint16_t status) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.RefuseCommand(command, status); });
}
bool DriveSimulator::PinMonitorSlot(int station, int slot, std::int32_t value) {
    // Ranges are checked before the station is looked up, here and in the methods below, so false
    // can mean either a bad argument or a station not served.
    if (slot < 0 || slot > 31)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.PinMonitorSlot(slot, value); });
}
bool DriveSimulator::UnpinMonitorSlot(int station, int slot) {
    if (slot < 0 || slot > 31)
        return false;
    // An empty value in place of a number takes the pin away.
    return WithDrive(station,
                     [&](Drive& drive, Clock::time_point) { drive.PinMonitorSlot(slot, std::nullopt); });
}
bool DriveSimulator::SetTuningStatus(int station, const std::vector<std::uint8_t>& bytes) {
    // 34 bytes is the length of the status the drive builds itself. A shorter one is accepted.
    if (bytes.size() > 34)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.SetTuningStatus(bytes); });
}
bool DriveSimulator::RefuseServoArea(int station, int area, std::uint16_t status, int access) {
    // An access of -1 is let through because ServoAccess looks it up as a refusal for any access.
    if (area < 0 || area > 255 || access < -1 || access > 255)
        return false;
    return WithDrive(station,
                     [&](Drive& drive, Clock::time_point) { drive.RefuseServoArea(area, access, status); });
}
bool DriveSimulator::ForceParam(int station, int group, int number, std::int32_t value) {
    // Filled in by the action, so it stays false when the station is not served. The result is
    // true only if the station is served and its drive took the parameter.
    bool known = false;
    const bool served = WithDrive(
        station, [&](Drive& drive, Clock::time_point) { known = drive.ForceParam(group, number, value); });
    return served && known;
}
bool DriveSimulator::SetPointMode1(int station, int point, int mode1) {
    if (point < 1 || point > DrivePositionTable::kPoints || mode1 < 0 || mode1 > 3)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.SetPointMode1(point, mode1); });
}
bool DriveSimulator::ShowPointExecuting(int station, int point) {
    if (point < 0 || point > DrivePositionTable::kPoints)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.ShowPointExecuting(point); });
}
bool DriveSimulator::PutAlarmRecord(int station, int record, const std::array<std::uint8_t, 32>& bytes) {
    if (record < 1 || record > 20)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.PutAlarmRecord(record, bytes); });
}
bool DriveSimulator::SetCurrentAlarm(int station, int code) {
    if (code < 0 || code > 255)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point now) { drive.SetCurrentAlarm(now, code); });
}
bool DriveSimulator::SetDampingStatus(int station, int step, int stepValue, int measured) {
    if (step < 0 || step > 255 || stepValue < 0 || stepValue > 255 || measured < 0 || measured > 0xFFFF)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point) {
        drive.SetDampingStatus(std::array<int, 3>{step, stepValue, measured});
    });
}
bool DriveSimulator::ReleaseDampingStatus(int station) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.SetDampingStatus(std::nullopt); });
}
bool DriveSimulator::SetEthercatStatus(int station, int state, int cycle, int statusValue) {
    if (state < 0 || state > 255 || cycle < 0 || cycle > 0xFFFF || statusValue < 0 || statusValue > 0xFFFF)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point) {
        drive.SetEthercatStatus(state, cycle, statusValue);
    });
}
bool DriveSimulator::SetEthercatAssignments(int station, const std::vector<std::uint16_t>& receive,
                                            const std::vector<std::uint16_t>& transmit) {
    if (receive.size() > 4 || transmit.size() > 4)
        return false;
    return WithDrive(
        station, [&](Drive& drive, Clock::time_point) { drive.SetEthercatAssignments(receive, transmit); });
}
bool DriveSimulator::SetEthercatMapping(int station, std::uint16_t index,
                                        const std::vector<std::uint32_t>& entries) {
    if (entries.size() > 20)
        return false;
    return WithDrive(station,
                     [&](Drive& drive, Clock::time_point) { drive.SetEthercatMapping(index, entries); });
}
// Lets this many more requests be heard before the station goes offline: 0 silences it from the
// next request on. Process does the counting, on requests addressed to the station and not on
// broadcasts.
bool DriveSimulator::SilenceAfter(int station, int requests) {
    std::lock_guard lock(m_mutex);
    const auto it = m_stations.find(station);
    if (it == m_stations.end() || requests < 0)
        return false;
    it->second.silenceAfter = requests;
    return true;
}

// The serving thread calls the function with m_mutex held, so it must not call back into methods
// that lock. The first request it accepts uses it up; an empty function holds nothing.
void DriveSimulator::HoldReplyTo(std::function<bool(const LoggedRequest&)> which) {
    std::lock_guard lock(m_mutex);
    m_holdWhich = std::move(which);
}

// True once the thread waits with the reply in hand. The request has been carried out by then, so
// the drive already shows its effect.
bool DriveSimulator::HoldingReply() const {
    std::lock_guard lock(m_mutex);
    return m_holding;
}

// Also drops a condition that no request has met yet, so nothing is held afterwards.
void DriveSimulator::ReleaseHeldReply() {
    {
        std::lock_guard lock(m_mutex);
        m_holdWhich = nullptr;
        m_holding = false;
    }
    m_released.notify_all();
}

// Runs the action between two requests, as the serving thread needs the same lock to carry one
// out. The action must not call a method that takes m_mutex again. False means that the station is
// not served and the action did not run.
bool DriveSimulator::WithDrive(int station, const std::function<void(Drive&, Clock::time_point)>& action) {
    std::lock_guard lock(m_mutex);
    const auto it = m_stations.find(station);
    if (it == m_stations.end())
        return false;
    action(*it->second.drive, Clock::now());
    return true;
}

bool DriveSimulator::RaiseAlarm(int station, int code) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point now) { drive.RaiseAlarm(now, code); });
}
bool DriveSimulator::SetInputs(int station, std::uint32_t levels) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.SetInputs(levels); });
}
bool DriveSimulator::ForceTrigger(int station) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point now) { drive.ForceTrigger(now); });
}
bool DriveSimulator::RaiseScriptError(int station, int line) {
    return WithDrive(station,
                     [&](Drive& drive, Clock::time_point now) { drive.RaiseScriptError(now, line); });
}
bool DriveSimulator::EnqueuePrint(int station, const std::string& text) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.EnqueuePrint(text); });
}
bool DriveSimulator::LockUpload(int station, bool locked) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.LockUpload(locked); });
}
bool DriveSimulator::RefuseClear(int station, bool refuse) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.RefuseClear(refuse); });
}
bool DriveSimulator::RefuseScriptSub(int station, int sub, std::uint16_t status) {
    if (sub < 0 || sub > 0xFF)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.RefuseScriptSub(sub, status); });
}
bool DriveSimulator::DamageScriptCrc(int station) {
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.DamageScriptCrc(); });
}
bool DriveSimulator::SetIdentity(int station, int kind, int code) {
    if (kind < 0 || kind > 0xFF || code < 0 || code > 99999)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point) { drive.SetIdentity(kind, code); });
}
bool DriveSimulator::LackParam(int station, int group, int number, bool lacking) {
    if (group < 1 || group > 4 || number < 1 || number > 99)
        return false;
    return WithDrive(station,
                     [&](Drive& drive, Clock::time_point) { drive.SetLacking(group, number, lacking); });
}

bool DriveSimulator::LoseSamples(int station, int count) {
    if (count < 0)
        return false;
    return WithDrive(station, [&](Drive& drive, Clock::time_point now) { drive.LoseSamples(now, count); });
}

bool DriveSimulator::TraceCountersOf(int station, TraceCounters& counters) {
    // For a station not served the caller's counters keep their values.
    return WithDrive(station,
                     [&](Drive& drive, Clock::time_point now) { counters = drive.GetTraceCounters(now); });
}

std::vector<LoggedCommand> DriveSimulator::CommandLogOf(int station) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_stations.find(station);
    // A copy, so the caller can go through it while the drive goes on logging.
    return it == m_stations.end() ? std::vector<LoggedCommand>{} : it->second.drive->CommandLog();
}

// Takes no lock itself, since CommandLogOf does and hands back a copy. Order 7, code 0x10 and
// arguments 1 and 255 give the line "7 0x10 01 FF".
std::string DriveSimulator::CommandLogText(int station) const {
    std::string text;
    char field[16];
    for (const LoggedCommand& entry : CommandLogOf(station)) {
        std::snprintf(field, sizeof field, "%llu 0x%02X", static_cast<unsigned long long>(entry.order),
                      static_cast<unsigned>(entry.code));
        text += field;
        for (const std::uint8_t byte : entry.args) {
            std::snprintf(field, sizeof field, " %02X", static_cast<unsigned>(byte));
            text += field;
        }
        text += "\n";
    }
    return text;
}

SimulatorCounters DriveSimulator::Counters() const {
    std::lock_guard lock(m_mutex);
    // The stations' numbers are added to a copy, so asking twice does not count them twice.
    SimulatorCounters counters = m_counters;
    counters.faults = m_faults.Faults();
    counters.faultsOnRepeats = m_faults.FaultsOnRepeats();
    for (const auto& entry : m_stations) {
        counters.commandsCarriedOut += entry.second.registers->CommandsCarriedOut();
        counters.repeatsAnswered += entry.second.registers->RepeatsAnswered();
    }
    return counters;
}

// Counts what was addressed to the station, heard or not; broadcasts are left out. A station not
// served gives 0.
std::uint64_t DriveSimulator::RequestsFor(int station) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_stations.find(station);
    return it == m_stations.end() ? 0 : it->second.requests;
}

std::vector<LoggedRequest> DriveSimulator::RequestLogSince(std::uint64_t after) const {
    std::lock_guard lock(m_mutex);
    return m_log.Since(after);
}

// Read before an exchange, this is the mark to give RequestLogSince afterwards.
std::uint64_t DriveSimulator::LastRequest() const {
    std::lock_guard lock(m_mutex);
    return m_log.LastSequence();
}

void DriveSimulator::ClearRequestLog() {
    std::lock_guard lock(m_mutex);
    m_log.Clear();
}

std::string DriveSimulator::RequestLogText() const {
    std::lock_guard lock(m_mutex);
    std::string text;
    for (const LoggedRequest& entry : m_log.Since(0))
        text += FormatLoggedRequest(entry, m_started) + "\n";
    return text;
}

// Silence ends a frame after 3.5 character times but no sooner than 20 ms: characters of 1 ms give
// 3.5 ms, so 20 ms holds, while characters of 10 ms give 35 ms.
void DriveSimulator::Serve() {
    RequestFramer framer(std::chrono::duration_cast<std::chrono::microseconds>(
        std::max<std::chrono::nanoseconds>(kFrameSilence, 7 * m_pacer.CharacterTime() / 2)));
    std::uint8_t buffer[512];
    while (!m_stop) {
        int timeoutMs = -1;
        if (const auto deadline = framer.IdleDeadline()) {
            // Rounded up, or the last part of a millisecond would become a timeout of 0 and the
            // loop would spin through it. A deadline already past is held at 0, because a negative
            // timeout means waiting without end.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - LineClock::now());
            timeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd items[2] = {{m_pty.Fd(), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // After an interruption by a signal the round goes on with no events set; other errors end
        // the serving.
        if (poll(items, 2, timeoutMs) < 0 && errno != EINTR)
            break;
        if (m_stop)
            break;
        if (items[0].revents & POLLIN) {
            const long n = m_pty.Read(buffer, sizeof buffer);
            if (n > 0)
                framer.Feed(buffer, static_cast<std::size_t>(n), LineClock::now());
        }
        // Called each round, not only after a timeout, so that silence is judged by the clock
        // whatever woke the poll.
        framer.Idle(LineClock::now());
        // One read can bring several frames. They are served in order, each reply being sent or
        // given up before the next frame is taken.
        while (auto frame = framer.Next())
            Process(*frame);
        std::lock_guard lock(m_mutex);
        // The framer belongs to this thread, so its total is copied under the lock for Counters()
        // to read.
        m_counters.framesDropped = framer.Dropped();
    }
}

// Works in three steps: carry out the request and settle the reply's fate under the lock, wait if
// the reply is to be held, then time and send it without the lock. The drive thus acts at once,
// however late its reply leaves, and other threads can get in during the waits.
void DriveSimulator::Process(const ReceivedFrame& frame) {
    const int address = frame.bytes[0];
    std::optional<Frame> reply;
    LineFaults::Fate fate = LineFaults::Fate::Send;
    std::chrono::milliseconds delay{0};
    std::uint64_t logged = 0;
    bool hold = false;
    {
        std::lock_guard lock(m_mutex);
        ++m_counters.requests;
        LoggedRequest entry = DescribeRequest(frame.bytes);
        entry.arrival = frame.firstByte;
        if (m_holdWhich && m_holdWhich(entry)) {
            // Cleared right away so that only one request is held.
            m_holdWhich = nullptr;
            hold = true;
        }
        // Logged before it is served, so requests that get no answer appear too. The number lets
        // Send mark this entry as replied later.
        logged = m_log.Add(std::move(entry));
        const Clock::time_point now = Clock::now();
        // An offline drive hears nothing; a restarting one neither.
        const auto hears = [&](int station, Station& target) {
            return !m_faults.IsOffline(station) && target.drive->Answers(now);
        };
        // On a broadcast each drive that hears it acts, but the results are dropped and no reply
        // goes out.
        if (address == 0) {
            for (auto& [station, target] : m_stations)
                if (hears(station, target))
                    ServeRequest(*target.registers, now, frame.bytes, true);
        } else if (const auto it = m_stations.find(address); it != m_stations.end()) {
            ++it->second.requests;
            int& left = it->second.silenceAfter;
            // Tested before it is lowered. From 2, two requests are heard with the count falling
            // to 1 and 0; the third finds 0, takes the station offline and leaves -1, which means
            // no countdown.
            if (left == 0)
                m_faults.SetOffline(address, true);
            if (left >= 0)
                --left;
            if (hears(address, it->second))
                reply = ServeRequest(*it->second.registers, now, frame.bytes, false);
        }
        if (reply) {
            // The fate is chosen from the request and the intact reply, and only then is the reply
            // altered to suit it.
            fate = m_faults.NextReply(frame.bytes, *reply);
            m_faults.Spoil(fate, *reply);
            delay = m_faults.Delay();
        }
    }
    if (hold) {
        std::unique_lock lock(m_mutex);
        m_holding = true;
        // Waiting gives up the mutex, without which ReleaseHeldReply could not get in. Stop ends
        // the wait as well, or its join would never return.
        m_released.wait(lock, [this] { return !m_holding || m_stop; });
    }
    // Reckoned from the first byte and the length, so the time spent serving counts towards the
    // drive's answering time and is not added to it.
    const LineClock::time_point requestEnd = m_pacer.RequestEnd(frame.firstByte, frame.bytes.size());
    if (!reply || fate == LineFaults::Fate::Drop) {
        // The pacer is told of the frame's end even when nothing is sent.
        m_pacer.FrameEnded(requestEnd);
        return;
    }
    const LineClock::time_point start = m_pacer.ReplyStart(requestEnd) + delay;
    // A drive that is still busy when the master speaks again keeps quiet.
    if (!WaitPrecisely(start, true)) {
        // The request has been carried out all the same; to the master this looks like a lost
        // reply.
        m_pacer.FrameEnded(LineClock::now());
        return;
    }
    Send(*reply, start, logged);
}

// True when the time has come; false on a stop or, if asked to yield, when the master has begun to
// send. The request's bytes are left unread for Serve.
bool DriveSimulator::WaitUntil(LineClock::time_point when, bool yieldToRequest) {
    while (!m_stop) {
        const auto left = when - LineClock::now();
        if (left <= std::chrono::nanoseconds(0))
            return true;
        pollfd items[2] = {{m_wake[0], POLLIN, 0},
                           {m_pty.Fd(), static_cast<short>(yieldToRequest ? POLLIN : 0), 0}};
        // ppoll takes nanoseconds; the whole milliseconds of poll would be too coarse to place
        // single characters.
        const timespec timeout = ToTimespec(left);
        // A wake-up through the pipe is not looked at here: the loop goes round and finds m_stop
        // set.
        if (ppoll(items, 2, &timeout, nullptr) > 0 && (items[1].revents & POLLIN))
            return false;
    }
    return false;
}

// Sleeps until 100 us before the time and watches the clock for the rest. Each turn still looks
// for a stop and a request, with a poll that does not wait, and yields the core to other threads.
bool DriveSimulator::WaitPrecisely(LineClock::time_point when, bool yieldToRequest) {
    if (!WaitUntil(when - kSpinAhead, yieldToRequest))
        return false;
    while (LineClock::now() < when) {
        pollfd request{m_pty.Fd(), POLLIN, 0};
        if (m_stop || (yieldToRequest && poll(&request, 1, 0) > 0))
            return false;
        std::this_thread::yield();
    }
    return true;
}

// The reply must have at least one byte, since the paced branch reckons from its last character.
void DriveSimulator::Send(const Frame& reply, LineClock::time_point start, std::uint64_t logged) {
    const auto noteSent = [&](LineClock::time_point end) {
        std::lock_guard lock(m_mutex);
        m_log.SetReplied(logged, end);
    };
    std::chrono::milliseconds pause{0};
    {
        // Counted before it leaves: the client may look as soon as it has it.
        std::lock_guard lock(m_mutex);
        ++m_counters.replies;
        if (m_midReplyPauses > 0) {
            // Counted per reply that is sent; one dropped in Process does not come this far.
            --m_midReplyPauses;
            pause = m_midReplyPause;
        }
    }
    // The log has the reply's time before the reply leaves, for the same
    // reason: a master that has the reply finds it logged as replied.
    if (!m_pacer.Paced()) {
        std::size_t first = 0;
        if (pause > std::chrono::milliseconds(0)) {
            // The break falls after the first half, rounded down: 4 of 9 bytes go before the pause
            // and 5 after it.
            first = reply.size() / 2;
            m_pty.Write(reply.data(), first);
            // New bytes from the master do not cut the pause short; only a stop does, and the rest
            // of the reply then stays unsent and not logged as replied.
            if (!WaitUntil(LineClock::now() + pause, false))
                return;
        }
        const auto end = LineClock::now();
        noteSent(end);
        m_pty.Write(reply.data() + first, reply.size() - first);
        m_pacer.FrameEnded(end);
    } else {
        // Each character leaves when the line has carried it, the last one
        // on time: the exchange ends with it.
        const LineClock::time_point last = m_pacer.CharacterDone(start, reply.size() - 1);
        std::size_t sent = 0;
        while (sent < reply.size()) {
            const LineClock::time_point next = m_pacer.CharacterDone(start, sent);
            // Sleeps until the next character is due, and a late wake-up only makes a piece
            // larger. Once that character lies within 100 us of the last, the wait goes precisely
            // to the end and the rest leaves in one write.
            if (!(last - next <= kSpinAhead ? WaitPrecisely(last, false) : WaitUntil(next, false)))
                return;
            std::size_t due = sent;
            const auto now = LineClock::now();
            // Gathers all characters due by now, so three that passed during a late wake-up go
            // together. At least one is due after a completed wait, so each round moves on.
            while (due < reply.size() && m_pacer.CharacterDone(start, due) <= now)
                ++due;
            // Only the piece with the last character marks the reply as sent, and it does so
            // before the write.
            if (due == reply.size())
                noteSent(now);
            m_pty.Write(reply.data() + sent, due - sent);
            sent = due;
        }
        // The reckoned end is used, not the clock, so that lateness in writing does not carry over
        // into the next exchange.
        m_pacer.FrameEnded(m_pacer.CharacterDone(start, reply.size() - 1));
    }
}

} // namespace sim
