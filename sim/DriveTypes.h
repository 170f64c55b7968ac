// The words every part of a simulated drive speaks: simulated time, reply
// bytes, the outcomes of a parameter access and what a test reads of the
// trace and the command log. The parts see these, not the Drive that holds
// them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Modbus exception codes a parameter access can end with (0 = done).
enum ParamAccessResult : int {
    kAccessOk = 0,
    kAccessNoSuchParam = 2,
    kAccessBadValue = 3,
    kAccessRefused = 4
};

// The trace's test wave that gives each sample's number since the trace
// started, as a 16-bit word.
inline constexpr int kTraceCounterSource = 35;

// What the drive's trace did since its last start, for tests.
struct TraceCounters {
    std::uint64_t taken = 0;   // sample times passed, lost ones included
    std::uint64_t dropped = 0; // stream samples lost: ring overflow, catch-up, LoseSamples
    std::uint64_t queued = 0;  // stream samples waiting to be sent
    std::uint64_t blocksSent = 0;
    std::uint64_t blocksResent = 0; // the kept block sent again
};

// A mailbox command the drive carried out (a repeat answered from the kept
// reply is not carried out again). `order` counts the commands of every
// drive in the process, so the entries of two drives can be compared.
struct LoggedCommand {
    std::uint64_t order = 0;
    std::uint8_t code = 0;
    Bytes args;
};
inline constexpr std::size_t kCommandLogCapacity = 4096;

} // namespace sim
