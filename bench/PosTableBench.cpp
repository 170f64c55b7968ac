// The position table's drive transfers against the simulator paced at
// 115200 baud and at 1 Mbaud: reading the whole table, writing it all, and
// writing two changed points.
//
// Each case reports its transactions and wire bytes against the minimum the
// protocol allows for the same data, and its time against the wire time of
// what it exchanged (LinkWireTime.h; target: 1.3 × the wire time; at 115200
// baud also a whole read under 0.2 s). At 1 Mbaud the drive's 1 ms
// turnaround outweighs the line, so the ratio to the wire time and the
// turnaround together is reported beside it.
//
// The minimum, per docs/link-protocol.md: a point is one mailbox exchange
// (0x17) carrying the servo access's 7 argument bytes (and a written
// block's 24) and reading back only the command's reply (26 bytes: the
// status word and the block, or 2: the status word); P2-42 and P2-01 are one
// 0x03 read or 0x10 write each (they are 41 parameters apart, so one request
// over both would move more bytes than two).
#include "LinkWireTime.h"
#include "PacedDrive.h"
#include "PosTableBlock.h"
#include "PosTableData.h"
#include "PosTableTransfer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <tuple>

namespace {

constexpr int kBauds[] = {115200, 1000000};
constexpr double kTargetWireRatio = 1.3;
constexpr double kTargetReadMs = 200.0; // a whole read at 115200 baud
constexpr int kChangedPoints = 2;

// Modbus RTU frame sizes: 0x03 request 8, reply 5 + 2 per register; 0x10
// request 9 + 2 per register, reply 8; 0x17 request 13 + 2 per register
// written, reply 5 + 2 per register read. A mailbox request or reply is a
// 4-byte head and its bytes, two to a register.
constexpr int kParamRegisters = 2;
constexpr int kParamReadBytes = 8 + 5 + 2 * kParamRegisters;
constexpr int kParamWriteBytes = 9 + 2 * kParamRegisters + 8;
constexpr int kServoAccessArgs = 7;
constexpr int kPointReadReply = 26;
constexpr int kPointWriteReply = 2;
constexpr int kBlockBytes = static_cast<int>(std::tuple_size_v<PosTableBlock>);

constexpr int MailboxBytes(int argBytes, int replyBytes) {
    const auto registers = [](int bytes) { return (4 + bytes + 1) / 2; };
    return 13 + 2 * registers(argBytes) + 5 + 2 * registers(replyBytes);
}

struct Minimum {
    int transactions = 0;
    int bytes = 0;
};

constexpr Minimum ReadMinimum() {
    return {kPosTablePoints + 2,
            kPosTablePoints * MailboxBytes(kServoAccessArgs, kPointReadReply) + 2 * kParamReadBytes};
}

constexpr Minimum WriteMinimum(int points) {
    return {points + 2,
            points * MailboxBytes(kServoAccessArgs + kBlockBytes, kPointWriteReply) + 2 * kParamWriteBytes};
}

using benchdrive::kStation;

// The drive of the benchmark: the program's default kind.
struct PacedDrive : benchdrive::PacedDrive {
    explicit PacedDrive(int baud) : benchdrive::PacedDrive(baud, "QA100", QUILLMARK_BENCH_DATA "models/") {}
};

// A table unlike the drive's defaults in every point; `variant` changes
// every value, so successive writes store something new.
SPosTableData DistinctTable(int variant) {
    SPosTableData table = PosTableNewRecord();
    table.nDecimals = 3;
    table.bValue5Milli = 1;
    for (int n = 0; n < kPosTablePoints; ++n) {
        SPosTablePoint& p = table.Points[n];
        p.bEnabled = n % 2;
        p.byMode1 = static_cast<std::uint8_t>(n % 3);
        p.byMode2 = static_cast<std::uint8_t>((n + 1) % 3);
        p.byCode = static_cast<std::uint8_t>(n * 11 + variant);
        p.lPosition = (n % 2 ? -1 : 1) * (100000 * n + 7 + variant);
        p.lSpeed = 100 * n + 1 + variant;
        p.lValue5 = 1000 + n + variant;
        p.lValue6 = 20 * n + variant;
        p.lValue7 = 999999 - n - variant;
    }
    return table;
}

bool SamePoints(const SPosTableData& a, const SPosTableData& b) {
    for (int n = 0; n < kPosTablePoints; ++n)
        for (int column = 1; column <= 9; ++column)
            if (PosTableGetField(n, column, &a) != PosTableGetField(n, column, &b))
                return false;
    return a.nDecimals == b.nDecimals && a.bValue5Milli == b.bValue5Milli;
}

// Times `transfer` (which returns the transfer's result and is handed the
// iteration's number) once per iteration, `prepare` (untimed) before it, and
// reports the link's figures per transfer against `minimum`.
template <typename Prepare, typename Transfer>
void MeasureTransfer(benchmark::State& state, int baud, Minimum minimum, double targetMs, Prepare&& prepare,
                     Transfer&& transfer) {
    drivecall::ResetLinkCounters();
    double totalMs = 0;
    double fastestMs = 0;
    int iteration = 0;
    for (auto _ : state) {
        prepare(iteration);
        const auto start = std::chrono::steady_clock::now();
        const short result = transfer();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (result != 0) {
            state.SkipWithError(("the transfer failed with " + std::to_string(result)).c_str());
            return;
        }
        state.SetIterationTime(elapsed.count());
        totalMs += 1000.0 * elapsed.count();
        fastestMs = iteration == 0 ? 1000.0 * elapsed.count() : std::min(fastestMs, 1000.0 * elapsed.count());
        ++iteration;
    }
    const drivecall::LinkCounters counters = drivecall::GetLinkCounters();
    const double n = static_cast<double>(state.iterations());
    const double ms = totalMs / n;
    const double bytes = static_cast<double>(counters.bytesSent + counters.bytesReceived) / n;
    const double transactions = static_cast<double>(counters.transactions) / n;
    const auto [wireMs, turnaroundMs] = benchwire::WireTimeOf(bytes, transactions, baud);
    const double minimumWireMs = benchwire::WireTimeOf(minimum.bytes, minimum.transactions, baud).wireMs;
    const double ratio = ms / wireMs;
    state.counters["baud"] = baud;
    state.counters["transactions"] = transactions;
    state.counters["min_transactions"] = minimum.transactions;
    state.counters["wire_bytes"] = bytes;
    state.counters["min_wire_bytes"] = minimum.bytes;
    state.counters["transfer_ms"] = ms;
    state.counters["wire_ms"] = wireMs;
    state.counters["min_wire_ms"] = minimumWireMs;
    state.counters["x_wire"] = ratio;
    state.counters["drive_turnaround_ms"] = turnaroundMs;
    state.counters["x_wire_and_turnaround"] = ms / (wireMs + turnaroundMs);
    // The mean carries the machine's stalls (other processes, timer wake-ups);
    // the fastest transfer shows the link's own cost.
    state.counters["fastest_ms"] = fastestMs;
    state.counters["fastest_x_wire"] = fastestMs / wireMs;
    state.counters["fastest_x_wire_and_turnaround"] = fastestMs / (wireMs + turnaroundMs);
    state.counters["target_x_wire"] = kTargetWireRatio;
    if (targetMs > 0)
        state.counters["target_ms"] = targetMs;
    std::string label = transactions == minimum.transactions && bytes == minimum.bytes
                            ? "minimal on the wire"
                            : "MORE than the minimum on the wire";
    label += ratio <= kTargetWireRatio ? ", wire ratio within target" : ", wire ratio OVER target";
    if (targetMs > 0)
        label += ms < targetMs ? ", time within target" : ", time OVER target";
    state.SetLabel(label);
}

// Argument: the baud rate's index in kBauds. The drive holds a table unlike
// its defaults; every read must bring it back.
void BM_PosTableRead(benchmark::State& state) {
    const int baud = kBauds[state.range(0)];
    PacedDrive drive(baud);
    SPosTableData written = DistinctTable(0);
    if (!drive.ready || PosTableWriteDrive(kStation, true, &written) != 0) {
        state.SkipWithError("the simulated drive could not be set up");
        return;
    }
    SPosTableData table = PosTableNewRecord();
    MeasureTransfer(
        state, baud, ReadMinimum(), baud == kBauds[0] ? kTargetReadMs : 0.0,
        [&](int) { table = PosTableNewRecord(); }, [&] { return PosTableReadDrive(kStation, &table); });
    if (!SamePoints(table, written))
        state.SkipWithError("the read did not bring back the drive's table");
}
BENCHMARK(BM_PosTableRead)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("baud_index")
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// Argument 0: the baud rate's index in kBauds; 1: 1 writes every point, 0
// the two changed ones. Every iteration writes new values; the drive holds
// the last of them afterwards.
void BM_PosTableWrite(benchmark::State& state) {
    const int baud = kBauds[state.range(0)];
    const bool all = state.range(1) != 0;
    PacedDrive drive(baud);
    SPosTableData table = DistinctTable(0);
    if (!drive.ready || PosTableWriteDrive(kStation, true, &table) != 0) {
        state.SkipWithError("the simulated drive could not be set up");
        return;
    }
    // Points 3 and 11: one from each run of point codes.
    constexpr int kChanged[kChangedPoints] = {3, 11};
    const auto prepare = [&](int iteration) {
        const SPosTableData next = DistinctTable(1 + iteration % 2);
        for (int n : kChanged) {
            table.Points[n] = next.Points[n];
            table.Points[n].bModified = 1;
        }
    };
    MeasureTransfer(state, baud, WriteMinimum(all ? kPosTablePoints : kChangedPoints), 0.0, prepare,
                    [&] { return PosTableWriteDrive(kStation, all, &table); });
    SPosTableData back = PosTableNewRecord();
    if (PosTableReadDrive(kStation, &back) != 0 || !SamePoints(back, table))
        state.SkipWithError("the drive does not hold the written table");
}
BENCHMARK(BM_PosTableWrite)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"baud_index", "all"})
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
