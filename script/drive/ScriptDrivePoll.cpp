/*
 * Runs one poll over a single opening of the station: status first, then what the status calls
 * for, then the optional monitor and scan cycle. The stop flag is looked at between requests, so a
 * stop lets the request under way finish. Parts read before a failure or stop remain in the
 * result.
 */
#include "ScriptDrivePoll.h"

#include "ScriptResults.h"
#include "ScriptStation.h"

using namespace scriptdrive;

SScriptPollResult PollScriptDrive(const SScriptPollInput& input, const std::atomic<bool>& stop) {
    SScriptPollResult poll;
    const CScriptStation open(input.station);
    if (!open.IsOpen()) {
        poll.result = kScriptStationNotOpen;
        return poll;
    }
    SScriptStatus status;
    short r = ReadScriptStatus(input.station, status);
    if (r != kScriptOk) {
        poll.result = r;
        return poll;
    }
    // Stored at once, so the status survives a later request's failure.
    poll.status = status;
    if (status.stateCode > kScriptErrorStateCode && !stop) {
        SScriptErrorRecord record;
        r = ReadScriptErrorRecord(input.station, record);
        if (r == kScriptOk)
            poll.error = record;
    }
    // Records follow one another while the previous one says more is waiting.
    bool printPending = status.printFlag != 0;
    bool printed = false;
    while (printPending && !stop) {
        // Cleared before the read, so only a fresh record asking for more keeps the loop going.
        printPending = false;
        printed = true;
        SScriptPrintRecord record;
        if (ReadScriptPrintRecord(input.station, record) != kScriptOk)
            break;
        // A record with another marker adds no text, yet its follow-on flag is still obeyed.
        if (record.marker == 100)
            poll.printed.emplace_back(record.text);
        printPending = record.more == 1;
    }
    if (printed)
        r = kScriptOk;
    if (stop) {
        poll.result = kScriptCancelled;
        return poll;
    }
    if (r != kScriptOk) {
        poll.result = r;
        return poll;
    }
    if (input.monitorWatching) {
        // The monitor's failures are its own: they do not fail the poll.
        poll.monitor = ReadMonitorValues(input.station, input.watches, stop);
        poll.monitorRead = true;
    }
    if (input.scanCycleShown && !stop) {
        std::int32_t value = 0;
        r = ReadScriptScanCycle(input.station, value);
        if (r == kScriptOk)
            poll.scanCycle = value;
    }
    // A failed scan cycle read gives the poll its code, while the values already gathered stay
    // filled.
    poll.result = stop ? kScriptCancelled : r;
    return poll;
}
