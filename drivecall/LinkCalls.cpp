// The calls of Link.h: settings, the port, busy marks, parameters, the
// station check, the identity and the wire counters.
#include "Link.h"

#include "ByteOrder.h"
#include "CommandCodes.h"
#include "CommandRunner.h"
#include "LinkContext.h"
#include "Mailbox.h"
#include "RegisterMap.h"
#include "Station.h"

#include <algorithm>
#include <vector>

namespace drivecall {
namespace {

// Parameters per request: 125 registers may be read, 123 written.
constexpr int kMaxReadRun = 62;
// A parameter takes two registers, so 61 of them fill 122 of the 123 that may be written, and 62
// fill 124 of the 125 that may be read.
constexpr int kMaxWriteRun = 61;
constexpr int kLastNumber = 99;

// Consecutive parameter numbers that lie in consecutive registers: 1..98 of
// a group do, number 99 lies apart (just before number 1 of the next group).
struct Run {
    int first;
    int count;
};
// Cuts a range into requests of at most maxRun parameters and gives number 99 a run of its own.
// Numbers 1..99 with maxRun 62 become 1..62, 63..98 and 99. For a range that is only number 99 the
// loop adds nothing and the single run remains.
std::vector<Run> RegisterRuns(int first, int count, int maxRun) {
    std::vector<Run> runs;
    const int last = first + count - 1;
    const int lastInRow = std::min(last, kLastNumber - 1);
    for (int number = first; number <= lastInRow; number += maxRun)
        runs.push_back({number, std::min(maxRun, lastInRow - number + 1)});
    if (last == kLastNumber)
        runs.push_back({kLastNumber, 1});
    return runs;
}

// RegisterRuns checks nothing itself, so callers test the range here first. Number 99 with count 1
// passes; count 2 would reach 100 and fails.
bool ValidParameterRange(int group, int first, int count) {
    return group >= 1 && group <= 4 && first >= 1 && count >= 1 && first + count - 1 <= kLastNumber;
}

// The status word that stands for a Modbus exception when the drive gives no detail.
u16 ExceptionStatus(int exception) {
    // The low part is the positive form of the drive's negative code: exception 2 gives 0x802C,
    // which stands for -44.
    switch (exception) {
    case 1:
        return 0x8000 + 46; // unknown command
    case 2:
        return 0x8000 + 44; // no such parameter
    case 3:
        return 0x8000 + 43; // value outside the range
    default:
        return 0x8000 + 45; // not possible now
    }
}

// Holds the port's queue for a scope without going through PortTurn, which would open the port.
// The destructor gives the turn back, and copying is deleted because a copy would release the same
// turn twice.
class QueueHold {
public:
    // Only a station's waiting requests are ever failed, so a turn for no
    // station always comes.
    QueueHold() { static_cast<void>(LinkContext::Get().Queue().Acquire(PortQueue::kNoStation)); }
    ~QueueHold() { LinkContext::Get().Queue().Release(); }
    QueueHold(const QueueHold&) = delete;
    QueueHold& operator=(const QueueHold&) = delete;
};

} // namespace

void SetLinkSettings(const LinkSettings& settings) {
    if (LinkContext::Get().SetSettings(settings))
        ClosePort();
}

LinkSettings GetLinkSettings() {
    return LinkContext::Get().Settings();
}

void SetBuiltInPortProvider(std::function<std::string()> provider) {
    LinkContext::Get().SetProvider(std::move(provider));
}

// Taking a turn is what opens the port, so its result is the answer; the turn ends on return.
short OpenPort() {
    PortTurn turn(PortQueue::kNoStation);
    return turn.Result();
}

// Waits for the turn first, so the port is not closed in the middle of another thread's exchange.
void ClosePort() {
    QueueHold hold;
    LinkContext::Get().ClosePortForTurn();
}

short OpenStation(int station, int* handle) {
    // Shared by all threads, hence atomic. The first serial used is 1, so station 3 opened first
    // gets 1 << 9 | 3 = 515, and Onc_Net_Close finds station 3 again by masking with 0x1FF.
    static std::atomic<int> serial{0};
    if (handle)
        *handle = 0;
    const int normalized = NormalizeStation(station);
    if (normalized < 0 || !handle)
        return kDcInvalid;
    // An open port needs no turn: a poller must not wait behind another
    // thread's time-out just to open its station.
    if (!LinkContext::Get().PortOpen()) {
        const short result = OpenPort();
        if (result != kDcOk)
            return result;
    }
    // The handle carries the station in its low 9 bits and a serial above.
    const int next = (serial.fetch_add(1) & 0x3FFFFF) + 1;
    *handle = next << 9 | normalized;
    return kDcOk;
}

// An invalid station counts as not busy; the caller gets 0 and no error.
int StationBusyCount(int station) {
    const int normalized = NormalizeStation(station);
    return normalized < 0 ? 0 : LinkContext::Get().Busy(normalized).load();
}

namespace {
// One tag per thread, so a poll worker's tag does not touch the calls of other threads.
thread_local const void* t_exchangeOwner = nullptr;
} // namespace

void SetThreadExchangeOwner(const void* owner) {
    t_exchangeOwner = owner;
}

const void* ThreadExchangeOwner() {
    return t_exchangeOwner;
}

int StationBusyCountExcept(int station, const void* owner) {
    const int normalized = NormalizeStation(station);
    return normalized < 0 ? 0 : LinkContext::Get().BusyExcept(normalized, owner);
}

void BeginStationWork(int station) {
    const int normalized = NormalizeStation(station);
    if (normalized > 0)
        LinkContext::Get().ChangeBusy(normalized, t_exchangeOwner, 1);
}

// Passes the tag the thread has now, not the one it had at the start: work should end under the
// same tag it began with, or begin and end do not match up.
void EndStationWork(int station) {
    const int normalized = NormalizeStation(station);
    if (normalized < 0)
        return;
    LinkContext::Get().EndWork(normalized, t_exchangeOwner);
}

// Reads run by run into `values`. When a later run fails, the values of the earlier runs have
// already been stored, so a caller must not take the array as complete unless the result is kDcOk.
short ReadParams(int station, int group, int firstNumber, int count, std::int32_t* values, u16* status) {
    if (status)
        *status = 0;
    const int normalized = NormalizeStation(station);
    if (normalized < 0 || normalized == kBroadcastStation || !values ||
        !ValidParameterRange(group, firstNumber, count))
        return kDcInvalid;
    // Spans all the runs, so the station still counts as busy between two turns.
    BusyMark busy(normalized);
    std::int32_t* out = values;
    for (const Run& run : RegisterRuns(firstNumber, count, kMaxReadRun)) {
        std::vector<u16> registers(static_cast<std::size_t>(2 * run.count));
        // Each run takes its own turn, which lets other requests in between. A range of more than
        // one run is therefore not a snapshot of a single moment.
        PortTurn turn(normalized);
        if (turn.Result() != kDcOk)
            return turn.Result();
        const Transfer transfer = WithRepetition(turn.Answered(), [&] {
            return turn.Port().ReadRegisters(StationAddress(normalized), ParameterRegister(group, run.first),
                                             2 * run.count, registers.data());
        });
        turn.Report(transfer.result);
        // Only an exception sets the status word. After a time-out or a lost port it stays 0, so
        // the result has to be looked at first.
        if (transfer.result == kDcException && status)
            *status = ExceptionStatus(transfer.exception);
        if (transfer.result != kDcOk)
            return transfer.result;
        for (int i = 0; i < run.count; ++i)
            *out++ = static_cast<std::int32_t>(JoinWords(registers[2 * i], registers[2 * i + 1]));
    }
    return kDcOk;
}

// Unlike ReadParams this accepts the broadcast station. The runs are separate writes and nothing
// is rolled back: if the second run fails, the parameters of the first stay written, and the
// result does not say how far it got.
short WriteParams(int station, int group, int firstNumber, int count, const std::int32_t* values,
                  u16* status) {
    if (status)
        *status = 0;
    const int normalized = NormalizeStation(station);
    if (normalized < 0 || !values || !ValidParameterRange(group, firstNumber, count))
        return kDcInvalid;
    BusyMark busy(normalized);
    const std::int32_t* in = values;
    for (const Run& run : RegisterRuns(firstNumber, count, kMaxWriteRun)) {
        std::vector<u16> registers;
        for (int i = 0; i < run.count; ++i, ++in) {
            // High word first, the pair ReadParams joins again: -2 goes out as 0xFFFF, 0xFFFE.
            registers.push_back(HighWord(static_cast<std::uint32_t>(*in)));
            registers.push_back(LowWord(static_cast<std::uint32_t>(*in)));
        }
        PortTurn turn(normalized);
        if (turn.Result() != kDcOk)
            return turn.Result();
        const int address = StationAddress(normalized);
        const Transfer transfer = WithRepetition(turn.Answered(), [&] {
            return turn.Port().WriteRegisters(address, ParameterRegister(group, run.first), 2 * run.count,
                                              registers.data());
        });
        turn.Report(transfer.result);
        if (transfer.result == kDcException) {
            u16 why = ExceptionStatus(transfer.exception);
            // The detail is read within the same turn, so no other thread's request can come
            // between the refusal and its reason. Other exceptions keep the status word mapped
            // from their number.
            if (transfer.exception == 3 || transfer.exception == 4) {
                // The drive says why in its refusal detail.
                u16 detail[2] = {};
                const Transfer read = WithRepetition(turn.Answered(), [&] {
                    return turn.Port().ReadRegisters(address, kRefusalDetail, 2, detail);
                });
                // Taken only when the read succeeded and the second word has bit 15 set. Otherwise
                // exception 3 still reports 0x8000 + 43. The outcome of this read never replaces
                // the result of the write.
                if (read.result == kDcOk && IsRefusal(detail[1]))
                    why = detail[1];
            }
            if (status)
                *status = why;
        }
        if (transfer.result != kDcOk)
            return transfer.result;
    }
    return kDcOk;
}

short CheckStation(int station, u8* state) {
    // st, state byte, 0 (4 bytes): RunCommand takes no less.
    std::vector<u8> reply;
    // Passing true for readsData makes RunCommand turn the broadcast station away with kDcInvalid.
    const short result = RunCommand(station, kStationCheck, {}, 4, true, reply);
    if (result != kDcOk)
        return result;
    // Must come before reply[2] is read: a refusal may consist of the two status bytes alone. The
    // same holds for the fields in ReadIdentity.
    if (IsRefusal(ReplyStatus(reply)))
        return kDcRefused;
    // With a null `state` the call still tells whether the station answers.
    if (state)
        *state = reply[2];
    return kDcOk;
}

short ReadIdentity(int station, DriveIdentity& identity) {
    // st, kind, type, model code s32 LE, ROM (4 characters), name (16,
    // NUL-padded): 28 bytes, and RunCommand takes no less.
    std::vector<u8> reply;
    const short result = RunCommand(station, kIdentity, {}, 28, true, reply);
    if (result != kDcOk)
        return result;
    if (IsRefusal(ReplyStatus(reply)))
        return kDcRefused;
    // From here on nothing can fail, so `identity` is filled completely or, on an earlier return,
    // left as it was.
    const u8* bytes = reply.data();
    identity.kind = bytes[2];
    identity.type = bytes[3];
    identity.modelCode = GetI32LE(reply, 4);
    const auto text = [&](int from, int length) {
        // The length is given explicitly because a full field has no NUL to stop at. "AB" followed
        // by two NULs is cut to "AB"; four characters without a NUL are all kept, since find then
        // returns npos.
        std::string value(reinterpret_cast<const char*>(bytes + from), static_cast<std::size_t>(length));
        return value.substr(0, value.find('\0'));
    };
    identity.rom = text(8, 4);
    identity.name = text(12, 16);
    return kDcOk;
}

// The three counters are loaded one after another, so during an exchange they may not belong to
// the same moment.
LinkCounters GetLinkCounters() {
    const WireCounters& counters = LinkContext::Get().Counters();
    return {counters.transactions.load(), counters.bytesSent.load(), counters.bytesReceived.load()};
}

// An exchange in flight can add to a counter between these stores; for an exact measurement, reset
// while the line is idle.
void ResetLinkCounters() {
    WireCounters& counters = LinkContext::Get().Counters();
    counters.transactions = 0;
    counters.bytesSent = 0;
    counters.bytesReceived = 0;
}

} // namespace drivecall
