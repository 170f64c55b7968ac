// Moving many parameters of one drive in as few requests as the protocol
// allows: the parameters are planned into runs of consecutive numbers of one
// group that lie in consecutive registers (docs/link-protocol.md, section
// 4.2), and each run moves in one request. A refused block write stores
// nothing on the drive, so the run is then written parameter by parameter to
// learn which of them the drive refuses and why.
#pragma once

#include "Drivecall.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace drivecall {

// Parameters per request: 62 × 2 registers may be read (of 125), 61 × 2
// written (of 123).
inline constexpr int kMaxReadBlock = 62;
inline constexpr int kMaxWriteBlock = 61;

// Returned when the caller's stop request ended the work between two requests.
inline constexpr short kDcStopped = 8;
// The status of a parameter that no request reached (the work ended first).
inline constexpr u16 kNotAttempted = 0xFFFF;

struct ParamAddress {
    int group = 0;
    int number = 0;
    bool operator==(const ParamAddress&) const = default;
};

// A run of consecutive numbers of one group, one request's worth.
struct ParamRun {
    int group = 0;
    int first = 0;
    int count = 0;
};

// The runs that cover `params` (in any order, duplicates allowed; numbers
// outside 1..99 or groups outside 1..4 are left out), in register order, each
// at most `maxPerRun` long. Number 99 lies apart from 98, so it starts a run
// of its own.
std::vector<ParamRun> PlanParamRuns(std::vector<ParamAddress> params, int maxPerRun);

// Checked between two requests of one call: returning true stops the call
// with kDcStopped.
using StopRequested = std::function<bool()>;

// Reads one run (at most kMaxReadBlock) in one request. When the drive has no
// such parameter in the run (exception 0x02) the run is read parameter by
// parameter: `statuses` (run.count words) gets 0 for each parameter read and
// the drive's status word for each it refused. Returns kDcOk when the drive
// answered for every parameter (refusals included), else the link's result
// (or kDcStopped); parameters not reached keep kNotAttempted.
[[nodiscard]] short ReadParamRun(int station, const ParamRun& run, std::int32_t* values, u16* statuses,
                                 const StopRequested& stop = {});

// Writes one run (at most kMaxWriteBlock) in one request. When the drive
// refuses it, the run is written parameter by parameter: `statuses` gets 0
// for each parameter written and the drive's reason (0x8000 + n, from its
// refusal detail) for each refused. `written` (may be null) counts the
// parameters that reached the drive. Returns kDcOk when the drive answered
// for every parameter, else the link's result (or kDcStopped); parameters
// not reached keep kNotAttempted.
[[nodiscard]] short WriteParamRun(int station, const ParamRun& run, const std::int32_t* values, u16* statuses,
                                  int* written, const StopRequested& stop = {});

} // namespace drivecall
