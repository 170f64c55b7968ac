/*
 * Ties the slots of a trace configuration to drives by looking up the station of each slot's
 * connection entry in a table read anew for each check and each open. The check fetches missing
 * drive types and fills in the slots' texts; opening turns stations into handles in the command
 * block, and closing gives them back. The block's Net array is the only record kept here of what
 * is open, so the block that was opened is the one to pass to CloseTraceDrives. The locks are
 * released here but not taken.
 */
#include "TraceDrives.h"

#include "CheckedFormat.h"
#include "ErrorTexts.h"
#include "LanguagePack.h"
#include "TraceText.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// Slots the record configures, held to the eight there are.
static_assert(std::size(STrgCommand{}.Net) == kTraceSlots && std::size(STrgCommand{}.Drive) == kTraceSlots);

// Counts of 4 and 8 make 12 and are held to 8, so no loop runs past the slot arrays; a negative
// sum gives 0 and no slot is visited.
int ConfiguredSlots(const STraceConfig& config) {
    return std::clamp(config.AnalogCount + config.DigitalCount, 0, kTraceSlots);
}

void Report(const TraceDriveMessage& message, unsigned id, const QString& text) {
    if (message)
        message(STraceDriveMessage{id, text});
}

void ReportEntryNotPrepared(const TraceDriveMessage& message, int entry) {
    Report(message, kMsgTraceEntryNotPrepared,
           platform::checkedFormat(platform::loadedResString(kMsgTraceEntryNotPrepared),
                                   {platform::FormatArg::integer(entry)}));
}

void ReportLibraryCode(const TraceDriveMessage& message, int code) {
    char text[400] = {};
    getTraceErrorText(code, static_cast<int>(sizeof text), text);
    Report(message, 0, QString::fromUtf8(text));
}

// Closes each distinct handle of `nets` once (0 is no handle) and clears them.
void CloseHandles(std::int32_t (&nets)[kTraceSlots], const STraceDriveCalls& calls) {
    for (int i = 0; i < kTraceSlots; ++i) {
        const std::int32_t net = nets[i];
        // The search looks only at the slots before i and returns nets + i when none holds the
        // same handle. With 5, 7, 5, 0 it closes 5 and 7, then skips the second 5, which is found
        // at index 0.
        if (net != 0 && std::find(nets, nets + i, net) == nets + i)
            // Only the first close reaches the link: the library keeps one
            // open flag for every connection, so a 0 from the rest is no failure.
            static_cast<void>(calls.netClose(net));
    }
    std::fill(std::begin(nets), std::end(nets), 0);
}

void ReleaseLocks(int port, const STraceDriveCalls& calls) {
    static_cast<void>(calls.traceUnlock());
    static_cast<void>(calls.portUnlock(port));
}

} // namespace

int CheckTraceDrives(STraceConfig& config, TraceDriveTypes& driveTypes, int& failingSlot, bool all,
                     const TraceDriveMessage& message) {
    CConnectedSetData table;
    static_cast<void>(table.readData());
    // Without `all`, slot 1 is checked even when both counts are 0.
    const int slotCount = all ? ConfiguredSlots(config) : 1;
    for (int i = 0; i < slotCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const int entry = config.ConnectionNo[slot];
        const int station = StationOfConnectionEntry(table, entry);
        // A failure ends the check at once; slots before this one keep the types and texts already
        // written.
        if (station == 0) {
            ReportEntryNotPrepared(message, entry);
            failingSlot = i;
            return -1;
        }
        const auto index = static_cast<std::size_t>(entry - 1); // a station means an entry 1..32
        // The flag is only read here, so two slots that share an unresolved entry each ask the
        // drive.
        if (config.ConnectionUsed[index] == 0) {
            const std::int16_t type = table.getInvInf(station);
            if (type < 0) {
                ReportEntryNotPrepared(message, entry);
                failingSlot = i;
                return -1;
            }
            driveTypes[index] = type;
        }
        std::string text;
        ConnectionEntryTextOf(table, entry, text);
        CopyTextField(config.ChannelAux[slot].data(), config.ChannelAux[slot].size(), text);
    }
    return 0;
}

int OpenTraceDrives(int port, STrgCommand& block, const STraceConfig& config,
                    const TraceDriveMessage& message, const STraceDriveCalls& calls) {
    CConnectedSetData table;
    static_cast<void>(table.readData());
    const int slotCount = ConfiguredSlots(config);
    std::fill(std::begin(block.Drive), std::end(block.Drive), 0);
    // Net must be empty before the first open, because a failed open closes every handle found in
    // it, and one left from earlier would be closed too.
    std::fill(std::begin(block.Net), std::end(block.Net), 0);
    for (int i = 0; i < slotCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const int entry = config.ConnectionNo[slot];
        const int station = StationOfConnectionEntry(table, entry);
        block.Drive[slot] = station;
        if (station == 0)
            continue; // no drive: recorded, never opened
        // When no earlier slot has this station, std::find stops at Drive + i, so `first` equals
        // `slot` and the drive is opened. With stations 3, 5, 3 the third slot gets first = 0 and
        // shares Net[0].
        const auto first =
            static_cast<std::size_t>(std::find(block.Drive, block.Drive + i, station) - block.Drive);
        if (first < slot) {
            block.Net[slot] = block.Net[first];
            continue;
        }
        // The handle goes into a local and reaches Net only after success, so the clean-up cannot
        // close a value left by the failed call.
        int net = 0;
        const std::int16_t result = calls.netOpen(station, &net);
        if (result != 0) {
            // Net holds exactly the handles of this open.
            CloseHandles(block.Net, calls);
            ReleaseLocks(port, calls);
            ReportLibraryCode(message, result);
            return 0;
        }
        block.Net[slot] = net;
    }
    return 1;
}

void CloseTraceDrives(int port, STrgCommand& block, const STraceDriveCalls& calls) {
    CloseHandles(block.Net, calls);
    ReleaseLocks(port, calls);
}

std::int16_t TraceDriveTypeOfEntry(CInvSelect& select, int entry, const TraceDriveMessage& message) {
    const std::int16_t type = select.ConnectionTable().getInvInf(select.StationOfEntry(entry));
    // The negative code is still returned after the message, so a caller has to test the sign
    // before using the result as an index.
    if (type < 0)
        ReportEntryNotPrepared(message, entry);
    return type;
}
