// Whole parameter sets: reading and writing them against the simulator
// paced at 115200 baud and at 1 Mbaud, and loading, saving and comparing
// sets in memory.
//
// A drive holds at most 396 parameters (numbers 1..99 of four groups; the
// bench drive QX996 has all of them), so 1500 parameters are about four
// whole-set transfers. Besides Google Benchmark's table, each transfer case
// prints one line per 1500 parameters moved:
//   <case> wire_bytes=<n> min_wire_bytes=<n> transactions=<n> min_transactions=<n>
//          seconds=<t> baud_limit_seconds=<t> time_vs_limit=<ratio>
// where the minimum is what the protocol allows for the same parameters
// (one request per run of at most 62 parameters read or 61 written, number
// 99 apart, plus the model check), and the baud limit is the wire time of
// the bytes actually sent: wire bytes × 10 bits / baud.
//
// Each transfer case also prints its time against the line's floor: the
// frames, the 3.5-character silence before each and the drive's 1 ms
// turnaround (LinkWireTime.h), the least any master could take with these
// drives:
//   <case> time_vs_floor=<ratio> (target: at most 1.05 x floor at 1 Mbaud,
//          keep about 1.03 x at 115200) floor_seconds=<t> program_side_us=<t>
//          simulator_excess_us=<t> time_vs_floor_without_simulator_excess=<ratio>
// where the program side is per exchange, from a reply's last character sent
// to the next request's first heard (the line's silence in it), and the
// simulator's excess is per exchange too: what its side took beyond the
// frames and the turnaround it models (its wake-ups and the pseudo-terminal),
// a cost of the test rig that the last ratio takes out. Once, for scale:
//   pseudo_terminal_delivery_us=<t>
// the median time a byte written to one end of a pseudo-terminal takes to
// be read by a thread asleep at the other end (the kernel's delivery and the
// reader's wake-up); every program side holds two, the reply's and the
// request's.
//
// The file cases load, save and compare sets: a parameter file holds at most
// one drive's 396 parameters, the compare runs over all 1,500 entries.
//
// The noise cases run 1,000 whole-set transfers of each kind (read, write,
// verified write) at 1 Mbaud with 1 % of the replies lost and 1 % corrupted
// at random (a reproducible draw), and the shortest response time-out
// (200 ms). Each prints
//   noise_<kind> transfers=<n> failures=<n> (target 0) failed_on_both_tries=<n>
//          other_failures=<n> (target 0) false_successes=<n> (target 0) faults=<n> ms_per_transfer=<t>
// A failure is a transfer that did not end in success. The link repeats a
// request once, so a request whose reply is lost or corrupted on both tries
// fails its transfer: failed_on_both_tries counts the failures in which the
// simulator saw that happen (about 0.02² of the requests, so a few in 1,000
// transfers of ~13 requests); other_failures the rest, which one repetition
// should have absorbed. A false success is a transfer that reported success
// while the set (read) or the drive (write) does not hold the values: it is
// checked with a transfer on a quiet line afterwards. The silent-station case
// prints what a drive that stops answering costs per call:
//   silent_station first_call_ms=<t> call_ms=<t> timeout_ms=200 (target: call_ms = one time-out)
// The first call after the drive's last answer repeats its request once.
#include "CommSetting.h"
#include "ConnectedSetData.h"
#include "DriveSimulator.h"
#include "Link.h"
#include "LinkWireTime.h"
#include "ParaSet.h"
#include "ParaSetHandles.h"
#include "ParamBlocks.h"
#include "PrmDataSet.h"
#include "ProgramFolder.h"
#include "PtyPort.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kBitsPerCharacter = 10;
constexpr int kParametersPerReport = 1500;
constexpr int kStation = 1;
// Modbus RTU frame sizes (docs/link-protocol.md): a 0x03 request is 8 bytes
// and its reply 5 + 2 per register; a 0x10 request 9 + 2 per register and
// its reply 8.
constexpr int kReadRequestBytes = 8;
constexpr int kReadReplyBytes = 5;
constexpr int kWriteRequestBytes = 9;
constexpr int kWriteReplyBytes = 8;

std::unique_ptr<sim::DriveSimulator> g_simulator;
int g_baud = 0;

struct Transfer {
    double seconds = 0;
    std::uint64_t parameters = 0;
    drivecall::LinkCounters counters;
    std::uint64_t minWireBytes = 0;
    std::uint64_t minTransactions = 0;
    int baud = 0;
    // From the simulator's request log: the time from a reply's last
    // character sent to the next request's first heard (the program's side,
    // the line's 3.5-character silence in it), and from a request heard to
    // its reply's last character sent (the simulator's side: the frames on
    // the line, the drive's turnaround and its own pacing).
    double programSideSeconds = 0;
    double simulatorSideSeconds = 0;
    // The simulator's side as it models it: the frames and the turnaround.
    double simulatorModelSeconds = 0;
    std::uint64_t loggedExchanges = 0;
};

// The characters of a logged exchange's request and reply.
int ExchangeCharacters(const sim::LoggedRequest& request) {
    const int data = 2 * request.registerCount;
    if (request.function == 0x10)
        return kWriteRequestBytes + data + kWriteReplyBytes;
    return kReadRequestBytes + kReadReplyBytes + data;
}

// Adds the sides of the exchanges logged after `since` to `t`, and moves
// `since` on to the newest.
void AddSides(std::uint64_t& since, Transfer& t) {
    const std::vector<sim::LoggedRequest> log = g_simulator->RequestLogSince(since);
    if (!log.empty())
        since = log.back().sequence;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (!log[i].replied)
            continue;
        t.simulatorSideSeconds += std::chrono::duration<double>(*log[i].replied - log[i].arrival).count();
        t.simulatorModelSeconds +=
            static_cast<double>(ExchangeCharacters(log[i])) * kBitsPerCharacter / t.baud +
            benchwire::kDriveTurnaroundMs / 1000;
        ++t.loggedExchanges;
        if (i + 1 < log.size())
            t.programSideSeconds +=
                std::chrono::duration<double>(log[i + 1].arrival - *log[i].replied).count();
    }
}

// The sequence number of the newest request logged.
std::uint64_t NewestLogged() {
    const std::vector<sim::LoggedRequest> log = g_simulator->RequestLogSince(0);
    return log.empty() ? 0 : log.back().sequence;
}

std::map<std::string, Transfer>& Transfers() {
    static std::map<std::string, Transfer> transfers;
    return transfers;
}

std::string g_folder;

// The simulator paced at `baud`, entry 1 of the connection table on it.
bool UseSimulator(int baud) {
    if (g_simulator && g_baud == baud)
        return true;
    drivecall::ClosePort();
    g_simulator.reset();
    sim::SimulatorOptions options;
    options.stations = {{kStation, "QX996"}};
    options.baud = baud;
    options.modelFolder = g_folder + "models/";
    g_simulator = std::make_unique<sim::DriveSimulator>(options);
    std::string error;
    if (!g_simulator->Start(&error)) {
        std::fprintf(stderr, "quillmark_paramset_bench: %s\n", error.c_str());
        return false;
    }
    SCommSetting setting;
    setting.port = g_simulator->PortPath();
    setting.responseTimeoutMs = 1000;
    if (setCommSetting(&setting) != 0)
        return false;
    drivecall::LinkSettings link = drivecall::GetLinkSettings();
    link.baud = baud;
    drivecall::SetLinkSettings(link);
    CConnectedSetData table;
    stConnectedSet record{1, kStation, {0, 0}, 0, {}};
    std::strcpy(record.name, "Bench");
    if (table.setConntectionInf(1, &record, 0) != 0 || table.setConnectionNo(1) != 0 ||
        table.writeData() != 0)
        return false;
    g_baud = baud;
    return true;
}

// A set record with its option list, as the library takes it.
struct Set {
    std::unique_ptr<SPrdPara_Data> record = std::make_unique<SPrdPara_Data>();
    std::vector<SPrdOptionRecord> options = std::vector<SPrdOptionRecord>(cindral::kOptionRecords);
    Set() {
        options[0].id = -1;
        record->optionListHandle = cindral::RegisterParaBlock(options.data(), cindral::kOptionListBytes);
    }
    ~Set() { cindral::ReleaseParaBlock(record->optionListHandle); }
};

// The protocol's minimum for moving `params` in one direction.
void Minimum(const std::vector<drivecall::ParamAddress>& params, bool write, Transfer& t) {
    const int perRun = write ? drivecall::kMaxWriteBlock : drivecall::kMaxReadBlock;
    for (const drivecall::ParamRun& run : drivecall::PlanParamRuns(params, perRun)) {
        const int registers = 2 * run.count;
        t.minWireBytes += write ? kWriteRequestBytes + 2 * registers + kWriteReplyBytes
                                : kReadRequestBytes + kReadReplyBytes + 2 * registers;
        ++t.minTransactions;
    }
}

std::vector<drivecall::ParamAddress> Addresses(const SPrdPara_Data& set, bool writable) {
    std::vector<drivecall::ParamAddress> params;
    for (int i = 0; i < set.entriesInUse; ++i) {
        const SPrdPara_Entry& e = set.entries[i];
        const bool skipped = (e.libraryFlags & 1) || (e.group == 2 && e.number == 97);
        if (!writable || !skipped)
            params.push_back({e.group, e.number});
    }
    return params;
}

void ReadSet(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    if (!UseSimulator(baud)) {
        state.SkipWithError("no simulator");
        return;
    }
    Set set;
    Transfer t;
    t.baud = baud;
    drivecall::ResetLinkCounters();
    std::uint64_t since = NewestLogged();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const short code = loadParaSet(nullptr, "1", 0, 1, set.record.get());
        t.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != 0) {
            state.SkipWithError("the read failed");
            return;
        }
        state.PauseTiming();
        AddSides(since, t);
        state.ResumeTiming();
        t.parameters += static_cast<std::uint64_t>(set.record->entriesInUse);
        // The model check (P3.99) and the set's runs.
        Minimum({{3, 99}}, false, t);
        Minimum(Addresses(*set.record, false), false, t);
    }
    t.counters = drivecall::GetLinkCounters();
    state.SetItemsProcessed(static_cast<std::int64_t>(t.parameters));
    Transfers()["read_" + std::to_string(baud)] = t;
}

void WriteSet(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    if (!UseSimulator(baud)) {
        state.SkipWithError("no simulator");
        return;
    }
    Set set;
    if (loadParaSet(nullptr, "1", 0, 1, set.record.get()) != 0) {
        state.SkipWithError("the set could not be read first");
        return;
    }
    const std::vector<drivecall::ParamAddress> written = Addresses(*set.record, true);
    Transfer t;
    t.baud = baud;
    drivecall::ResetLinkCounters();
    std::uint64_t since = NewestLogged();
    for (auto _ : state) {
        set.record->resultCode = 0;
        const auto start = std::chrono::steady_clock::now();
        const short code = saveParaSet(nullptr, "1", 0, 1, set.record.get(), 1, 1, 0, 0);
        t.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != 0) {
            state.SkipWithError("the write failed");
            return;
        }
        state.PauseTiming();
        AddSides(since, t);
        state.ResumeTiming();
        t.parameters += static_cast<std::uint64_t>(set.record->writtenCount);
        Minimum(written, true, t);
    }
    t.counters = drivecall::GetLinkCounters();
    state.SetItemsProcessed(static_cast<std::int64_t>(t.parameters));
    Transfers()["write_" + std::to_string(baud)] = t;
}

// A default set of the bench drive, saved once, for the file cases.
std::string SavedSetPath() {
    static const std::string path = [] {
        const std::string file = g_folder + "bench.FPD";
        Set set;
        if (loadParaSet(nullptr, nullptr, 0, 1, set.record.get()) != 0 ||
            saveParaSet(file.c_str(), nullptr, 0, 1, set.record.get(), 1, 1, 1, 0) != 0)
            return std::string();
        return file;
    }();
    return path;
}

void LoadSet(benchmark::State& state) {
    const std::string path = SavedSetPath();
    Set set;
    for (auto _ : state)
        if (loadParaSet(path.c_str(), nullptr, 0, 1, set.record.get()) != 0) {
            state.SkipWithError("the load failed");
            return;
        }
    state.SetItemsProcessed(state.iterations() * set.record->entriesInUse);
}

void SaveSet(benchmark::State& state) {
    Set set;
    if (loadParaSet(SavedSetPath().c_str(), nullptr, 0, 1, set.record.get()) != 0) {
        state.SkipWithError("no set to save");
        return;
    }
    const std::string path = g_folder + "saved.FPD";
    for (auto _ : state)
        if (saveParaSet(path.c_str(), nullptr, 0, 1, set.record.get(), 1, 1, 1, 0) != 0) {
            state.SkipWithError("the save failed");
            return;
        }
    state.SetItemsProcessed(state.iterations() * set.record->entriesInUse);
}

// Two sets of 1,500 entries, every tenth value differing.
void CompareSets(benchmark::State& state) {
    auto a = std::make_unique<CPrmDataSet>(0);
    auto b = std::make_unique<CPrmDataSet>(0);
    for (int i = 1; i <= cindral::kMaxParaEntries; ++i) {
        for (CPrmDataSet* set : {a.get(), b.get()}) {
            SPrdPara_Entry* e = set->GetEntry(i);
            e->displayFormat = 1;
            e->valueFormat = 1;
            e->flags = 1;
            e->value = i;
            std::snprintf(e->code, sizeof e->code, "%d%02d", 1 + (i - 1) / 99 % 8, 1 + (i - 1) % 99);
        }
        if (i % 10 == 0)
            b->GetEntry(i)->value = i + 1;
    }
    int differing = 0;
    for (auto _ : state) {
        differing = 0;
        QString line1, line2;
        for (int i = 1; i <= cindral::kMaxParaEntries; ++i)
            differing += CPrmDataSet::CompareEntries(*a->GetEntry(i), *b->GetEntry(i), &line1, &line2) ==
                         CPrmDataSet::kDifferent;
        benchmark::DoNotOptimize(differing);
    }
    if (differing != cindral::kMaxParaEntries / 10)
        state.SkipWithError("the compare found the wrong entries");
    state.SetItemsProcessed(state.iterations() * cindral::kMaxParaEntries);
}

// ---- Under noise -------------------------------------------------------

constexpr int kNoisyTransfers = 1000;
constexpr double kLossRate = 0.01;
constexpr double kCorruptionRate = 0.01;
constexpr int kNoiseTimeoutMs = 200;
constexpr int kNoiseBaud = 1000000;
constexpr std::uint32_t kNoiseSeed = 20260101;

struct NoiseOutcome {
    int transfers = 0;
    int failures = 0;
    int failedOnBothTries = 0;
    int falseSuccesses = 0;
    std::uint64_t faults = 0;
    double seconds = 0;
};
std::map<std::string, NoiseOutcome>& NoiseOutcomes() {
    static std::map<std::string, NoiseOutcome> outcomes;
    return outcomes;
}
struct SilentCost {
    double firstCallMs = 0;
    double callMs = 0;
};
SilentCost g_silent;

void UseTimeout(int milliseconds) {
    drivecall::LinkSettings link = drivecall::GetLinkSettings();
    link.timeoutMs = milliseconds;
    drivecall::SetLinkSettings(link);
}

// Whether `set` holds the values of `truth` in every entry a whole-set
// write sends (those the drive does not own, P2.97 left out).
bool SameSentValues(const SPrdPara_Data& set, const SPrdPara_Data& truth) {
    for (const drivecall::ParamAddress& p : Addresses(truth, true))
        for (int i = 0; i < truth.entriesInUse; ++i) {
            const SPrdPara_Entry& t = truth.entries[i];
            if (t.group != p.group || t.number != p.number)
                continue;
            const double expected = t.value;
            const double actual = set.entries[i].value;
            if (actual != expected)
                return false;
        }
    return true;
}

bool QuietRead(SPrdPara_Data* set) {
    return loadParaSet(nullptr, "1", 0, 1, set) == 0;
}
bool QuietWrite(SPrdPara_Data* set) {
    return saveParaSet(nullptr, "1", 0, 1, set, 1, 1, 0, 0) == 0;
}

// Two sets the drive accepts whose values differ in every wide-ranged
// entry, so a transfer that leaves the old values behind shows.
bool MakeTruths(Set& a, Set& b) {
    if (!QuietRead(a.record.get()) || !QuietRead(b.record.get()))
        return false;
    // P1.77 starts the drive's damping learning, and the drive turns it off
    // itself when learning ends: it stays off, so the drive keeps what was sent.
    for (Set* set : {&a, &b})
        for (int i = 1; i <= set->record->entriesInUse; ++i)
            if (set->record->entries[i - 1].group == 1 && set->record->entries[i - 1].number == 77 &&
                setParaValue(set->record.get(), i, 0) != 0)
                return false;
    for (int i = 1; i <= b.record->entriesInUse; ++i) {
        const SPrdPara_Entry& e = b.record->entries[i - 1];
        const double value = e.value;
        const double maximum = e.maximum;
        const double minimum = e.minimum;
        const bool damping = e.group == 1 && e.number == 77;
        // An entry that another parameter limits may refuse the step and keep
        // its value; the sets still differ in the rest, as the check below says.
        if (!damping && maximum - minimum >= 1000 && value + 1 <= maximum)
            static_cast<void>(setParaValue(b.record.get(), i, value + 1));
    }
    return !SameSentValues(*a.record, *b.record);
}

void NoisyTransfers(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0)); // 0 read, 1 write, 2 verified write
    if (!UseSimulator(kNoiseBaud)) {
        state.SkipWithError("no simulator");
        return;
    }
    UseTimeout(kNoiseTimeoutMs);
    Set truths[2];
    Set result;
    if (!MakeTruths(truths[0], truths[1])) {
        state.SkipWithError("the sets to transfer could not be made");
        return;
    }
    NoiseOutcome outcome;
    for (auto _ : state) {
        const int n = outcome.transfers++;
        Set& truth = truths[n % 2];
        // A read must find what a quiet write left on the drive.
        if (kind == 0 && !QuietWrite(truth.record.get())) {
            state.SkipWithError("a write on the quiet line failed");
            return;
        }
        const sim::SimulatorCounters before = g_simulator->Counters();
        g_simulator->SetRandomFaults(kLossRate, kCorruptionRate, kNoiseSeed + static_cast<std::uint32_t>(n));
        const auto start = std::chrono::steady_clock::now();
        short code = 0;
        if (kind == 0) {
            code = loadParaSet(nullptr, "1", 0, 1, result.record.get());
        } else {
            code = saveParaSet(nullptr, "1", 0, 1, truth.record.get(), 1, 1, kind == 2 ? 1 : 0, 0);
            // Every parameter sent must have been taken (and read back alike).
            for (int i = 0; code == 0 && i < truth.record->entriesInUse; ++i)
                if (truth.record->entries[i].writeStatus != 0)
                    code = static_cast<short>(truth.record->entries[i].writeStatus);
        }
        outcome.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_simulator->SetRandomFaults(0, 0);
        const sim::SimulatorCounters after = g_simulator->Counters();
        outcome.faults += after.faults - before.faults;
        if (code != 0) {
            ++outcome.failures;
            if (after.faultsOnRepeats > before.faultsOnRepeats)
                ++outcome.failedOnBothTries;
            continue;
        }
        // Success: the values must be where the transfer says they are.
        if (kind != 0 && !QuietRead(result.record.get())) {
            state.SkipWithError("a read on the quiet line failed");
            return;
        }
        if (!SameSentValues(*result.record, *truth.record))
            ++outcome.falseSuccesses;
    }
    UseTimeout(1000);
    state.counters["failures"] = outcome.failures;
    state.counters["false_successes"] = outcome.falseSuccesses;
    static const char* const kKinds[] = {"read", "write", "verified_write"};
    NoiseOutcomes()[std::string("noise_") + kKinds[kind]] = outcome;
}

// A drive that stops answering: the first call after its last answer
// repeats its request once, every later call costs one time-out.
void SilentStation(benchmark::State& state) {
    if (!UseSimulator(kNoiseBaud)) {
        state.SkipWithError("no simulator");
        return;
    }
    UseTimeout(kNoiseTimeoutMs);
    Set set;
    if (!QuietRead(set.record.get())) {
        state.SkipWithError("the drive did not answer first");
        return;
    }
    g_simulator->SetOffline(kStation, true);
    const auto timed = [&] {
        const auto start = std::chrono::steady_clock::now();
        const short code = loadParaSet(nullptr, "1", 0, 1, set.record.get());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return code == 0 ? -1.0 : ms;
    };
    g_silent.firstCallMs = timed();
    double total = 0;
    int calls = 0;
    for (auto _ : state) {
        const double ms = timed();
        if (ms < 0) {
            state.SkipWithError("a silent drive's set was read");
            break;
        }
        total += ms;
        ++calls;
    }
    g_simulator->SetOffline(kStation, false);
    UseTimeout(1000);
    g_silent.callMs = calls ? total / calls : 0;
}

BENCHMARK(NoisyTransfers)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(kNoisyTransfers)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SilentStation)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSet)->Arg(115200)->Arg(1000000)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteSet)->Arg(115200)->Arg(1000000)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompareSets)->Unit(benchmark::kMicrosecond);

// The median of `pings` one-byte round trips through a pseudo-terminal,
// halved, each begun with both ends asleep, as between the frames of an
// exchange; 0 when the pseudo-terminal cannot be had.
double PseudoTerminalDeliveryUs() {
    constexpr int kPings = 300;
    sim::PtyPort pty;
    if (!pty.Open(nullptr))
        return 0;
    const int client = open(pty.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (client < 0)
        return 0;
    std::thread echo([client] {
        std::uint8_t byte = 0;
        for (int i = 0; i < kPings; ++i) {
            pollfd item{client, POLLIN, 0};
            if (poll(&item, 1, 1000) <= 0 || read(client, &byte, 1) != 1 || write(client, &byte, 1) != 1)
                return;
        }
    });
    std::vector<double> roundTrips;
    for (int i = 0; i < kPings; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::uint8_t byte = 0x55;
        const auto start = std::chrono::steady_clock::now();
        pty.Write(&byte, 1);
        pollfd item{pty.Fd(), POLLIN, 0};
        std::uint8_t back = 0;
        if (poll(&item, 1, 1000) <= 0 || pty.Read(&back, 1) != 1)
            break;
        roundTrips.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    echo.join();
    close(client);
    if (roundTrips.empty())
        return 0;
    std::nth_element(roundTrips.begin(), roundTrips.begin() + roundTrips.size() / 2, roundTrips.end());
    return roundTrips[roundTrips.size() / 2] / 2;
}

void Report() {
    for (const auto& [name, t] : Transfers()) {
        if (t.parameters == 0)
            continue;
        const double scale = static_cast<double>(kParametersPerReport) / static_cast<double>(t.parameters);
        const double wire = static_cast<double>(t.counters.bytesSent + t.counters.bytesReceived) * scale;
        const double limit = wire * kBitsPerCharacter / t.baud;
        const double seconds = t.seconds * scale;
        std::printf("%s wire_bytes=%.0f min_wire_bytes=%.0f transactions=%.1f min_transactions=%.1f "
                    "seconds=%.3f baud_limit_seconds=%.3f time_vs_limit=%.2f\n",
                    name.c_str(), wire, static_cast<double>(t.minWireBytes) * scale,
                    static_cast<double>(t.counters.transactions) * scale,
                    static_cast<double>(t.minTransactions) * scale, seconds, limit, seconds / limit);
        if (t.loggedExchanges > 0) {
            const double perExchange = 1e6 / static_cast<double>(t.loggedExchanges);
            const double silenceUs = 1e6 * 3.5 * kBitsPerCharacter / t.baud;
            std::printf(
                "%s per exchange: program side %.0f us (the line's silence %.0f us of it), simulator side "
                "%.0f us (frames, turnaround and its pacing)\n",
                name.c_str(), t.programSideSeconds * perExchange, silenceUs,
                t.simulatorSideSeconds * perExchange);
            const auto [wireMs, turnaroundMs] =
                benchwire::WireTimeOf(wire, static_cast<double>(t.counters.transactions) * scale, t.baud);
            const double floor = (wireMs + turnaroundMs) / 1000;
            const double excessUs = (t.simulatorSideSeconds - t.simulatorModelSeconds) * perExchange;
            const double excessSeconds =
                excessUs / 1e6 * static_cast<double>(t.counters.transactions) * scale;
            std::printf("%s time_vs_floor=%.3f (target: %s) floor_seconds=%.3f program_side_us=%.0f "
                        "simulator_excess_us=%.0f time_vs_floor_without_simulator_excess=%.3f\n",
                        name.c_str(), seconds / floor,
                        t.baud >= 1000000 ? "at most 1.05 x floor" : "keep about 1.03 x floor", floor,
                        t.programSideSeconds * perExchange, excessUs, (seconds - excessSeconds) / floor);
        }
    }
    if (!Transfers().empty())
        std::printf("pseudo_terminal_delivery_us=%.0f\n", PseudoTerminalDeliveryUs());
    for (const auto& [name, o] : NoiseOutcomes())
        std::printf(
            "%s transfers=%d failures=%d (target 0) failed_on_both_tries=%d other_failures=%d (target 0) "
            "false_successes=%d (target 0) faults=%llu ms_per_transfer=%.1f\n",
            name.c_str(), o.transfers, o.failures, o.failedOnBothTries, o.failures - o.failedOnBothTries,
            o.falseSuccesses, static_cast<unsigned long long>(o.faults),
            1000 * o.seconds / std::max(o.transfers, 1));
    if (g_silent.callMs > 0)
        std::printf(
            "silent_station first_call_ms=%.0f call_ms=%.0f timeout_ms=%d (target: call_ms = one time-out)\n",
            g_silent.firstCallMs, g_silent.callMs, kNoiseTimeoutMs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv); // the set texts come from the language pack
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    g_folder = folder.path().toStdString() + "/";
    std::filesystem::create_directories(g_folder + "models");
    std::filesystem::copy_file(QUILLMARK_BENCH_MODELS "QX996.model", g_folder + "models/QX996.model");
    platform::setProgramFolder(g_folder);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Report();
    drivecall::ClosePort();
    g_simulator.reset();
    return 0;
}
