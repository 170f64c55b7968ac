/*
 * Sorts a parameter list into runs and moves each run with one link call, falling back to one call
 * per parameter when the drive answers the block with an exception. Reading and writing share one
 * scheme: check the run, mark every status kNotAttempted, try the block, then walk it singly if
 * needed. A refusal lands in the parameter's status word, not in the return value, so kDcOk means
 * that every status is filled in, not that every one is 0. Any other link failure ends the work at
 * once and leaves the remaining marks standing.
 */
#include "ParamBlocks.h"

#include "Link.h"

#include <algorithm>

namespace drivecall {
namespace {

constexpr int kLastNumber = 99;
// The refusals for writing disabled as a whole (P2.74, an edit-permit input).
constexpr u16 kWritingDisabled = 0x8000 + 72;
constexpr u16 kWritingNotPermitted = 0x8000 + 75;

// A run that ends at 99 passes only with count 1, because the registers jump there: P1.98 starts
// at 0x40C4 but P1.99 at 0x4100. So first 97 with count 2 is valid, and with count 3 it is not.
bool ValidRun(const ParamRun& run, int maxPerRun) {
    return run.group >= 1 && run.group <= 4 && run.first >= 1 && run.count >= 1 && run.count <= maxPerRun &&
           run.first + run.count - 1 <= kLastNumber &&
           (run.count == 1 || run.first + run.count - 1 < kLastNumber);
}

// An empty function means the caller never asks to stop.
bool Stopped(const StopRequested& stop) {
    return stop && stop();
}

} // namespace

std::vector<ParamRun> PlanParamRuns(std::vector<ParamAddress> params, int maxPerRun) {
    std::vector<ParamRun> runs;
    if (maxPerRun < 1)
        return runs;
    params.erase(std::remove_if(params.begin(), params.end(),
                                [](const ParamAddress& p) {
                                    return p.group < 1 || p.group > 4 || p.number < 1 ||
                                           p.number > kLastNumber;
                                }),
                 params.end());
    std::sort(params.begin(), params.end(), [](const ParamAddress& a, const ParamAddress& b) {
        return a.group != b.group ? a.group < b.group : a.number < b.number;
    });
    // Needs the sorted order, since unique drops only neighbouring equals. A duplicate left in
    // would not extend the run and would open a second one for the same parameter.
    params.erase(std::unique(params.begin(), params.end()), params.end());
    for (const ParamAddress& p : params) {
        ParamRun* last = runs.empty() ? nullptr : &runs.back();
        // With maxPerRun 62, P1.96 to P1.99 give {1, 96, 3} and {1, 99, 1}; with maxPerRun 2 they
        // give {1, 96, 2}, {1, 98, 1} and {1, 99, 1}.
        const bool extends = last && last->group == p.group && last->first + last->count == p.number &&
                             p.number != kLastNumber && last->count < maxPerRun;
        if (extends)
            ++last->count;
        else
            runs.push_back({p.group, p.number, 1});
    }
    return runs;
}

short ReadParamRun(int station, const ParamRun& run, std::int32_t* values, u16* statuses,
                   const StopRequested& stop) {
    if (!values || !statuses || !ValidRun(run, kMaxReadBlock))
        return kDcInvalid;
    std::fill(statuses, statuses + run.count, kNotAttempted);
    if (Stopped(stop))
        return kDcStopped;
    u16 status = 0;
    short result = ReadParams(station, run.group, run.first, run.count, values, &status);
    if (result == kDcOk) {
        std::fill(statuses, statuses + run.count, u16{0});
        return kDcOk;
    }
    // Only an exception leads to single requests; after any other failure all statuses stay
    // kNotAttempted.
    if (result != kDcException)
        return result;
    if (run.count == 1) {
        statuses[0] = status;
        return kDcOk;
    }
    // One parameter of the run is missing on the drive: find which.
    for (int i = 0; i < run.count; ++i) {
        if (Stopped(stop))
            return kDcStopped;
        result = ReadParams(station, run.group, run.first + i, 1, values + i, &status);
        if (result == kDcOk)
            statuses[i] = 0;
        else if (result == kDcException)
            statuses[i] = status;
        else
            return result;
    }
    return kDcOk;
}

short WriteParamRun(int station, const ParamRun& run, const std::int32_t* values, u16* statuses, int* written,
                    const StopRequested& stop) {
    // Cleared before the checks, so the count is valid even when kDcInvalid is returned.
    if (written)
        *written = 0;
    if (!values || !statuses || !ValidRun(run, kMaxWriteBlock))
        return kDcInvalid;
    std::fill(statuses, statuses + run.count, kNotAttempted);
    if (Stopped(stop))
        return kDcStopped;
    u16 status = 0;
    short result = WriteParams(station, run.group, run.first, run.count, values, &status);
    if (result == kDcOk) {
        std::fill(statuses, statuses + run.count, u16{0});
        if (written)
            *written = run.count;
        return kDcOk;
    }
    if (result != kDcException)
        return result;
    // A drive that has writing disabled refuses every parameter for the same
    // reason: asking each one again would only cost time.
    if (run.count == 1 || status == kWritingDisabled || status == kWritingNotPermitted) {
        std::fill(statuses, statuses + run.count, status);
        return kDcOk;
    }
    // The drive stored none of the run: write each parameter alone, so that
    // every acceptable value reaches the drive and each refusal has its reason.
    for (int i = 0; i < run.count; ++i) {
        if (Stopped(stop))
            return kDcStopped;
        result = WriteParams(station, run.group, run.first + i, 1, values + i, &status);
        if (result == kDcOk) {
            statuses[i] = 0;
            if (written)
                ++*written;
        } else if (result == kDcException) {
            statuses[i] = status;
        } else {
            // The count and the statuses so far are kept: if the third of five parameters gets no
            // reply, written is 2, two statuses are 0 and three stay kNotAttempted.
            return result;
        }
    }
    return kDcOk;
}

} // namespace drivecall
