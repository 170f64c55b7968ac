// One poll of the online script page, on the poll worker: the script's
// status, its error record when it stopped on an error, the text it printed,
// the monitor's values and, when shown, the scan cycle. Every input is a
// value; the result goes back to the GUI thread whole.
#pragma once

#include "ScriptMonitorPoll.h"
#include "ScriptProtocol.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

struct SScriptPollInput {
    std::uint8_t station = 0;
    bool scanCycleShown = false;
    // The monitor watches: its snapshot is read after the status.
    bool monitorWatching = false;
    std::vector<SMonitorWatch> watches;
};

struct SScriptPollResult {
    // 0 for a good poll; -14 when the station did not open; else the code of
    // the request that failed.
    short result = 0;
    std::optional<scriptdrive::SScriptStatus> status;
    // The error record, only when it was read in this poll.
    std::optional<scriptdrive::SScriptErrorRecord> error;
    // The printed texts in order, code page 936 as the drive sent them.
    std::vector<QByteArray> printed;
    bool monitorRead = false;
    std::vector<SMonitorValue> monitor;
    std::optional<std::int32_t> scanCycle;
};

// The state code above which the script stopped on an error and its record
// is read.
inline constexpr int kScriptErrorStateCode = 10;

SScriptPollResult PollScriptDrive(const SScriptPollInput& input, const std::atomic<bool>& stop);
