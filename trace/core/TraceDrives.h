// The drives of a trace: checking that each slot's connection entry names a
// drive whose type is known, opening every distinct drive of the
// configuration for a real-time capture, and closing them again. The trace
// view calls these and shows each message it is handed; nothing here touches
// a window.
//
// A slot's entry outside 1..32 names no connection: it never indexes
// ConnectionUsed or the drive-type table, and it is never opened.
#pragma once

#include "InvSelect.h"
#include "TraceConfig.h"
#include "Wavetap.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

inline constexpr unsigned kMsgTraceEntryNotPrepared = 14199; // "The drive of connection entry %d ..."

// A message for the view to show: `id` is the language-pack string the text
// was made from (already formatted), 0 for a text of the trace library.
struct STraceDriveMessage {
    unsigned id = 0;
    QString text;
};
using TraceDriveMessage = std::function<void(const STraceDriveMessage&)>;

// The drive type (servo-type index) of each connection entry, index entry - 1.
using TraceDriveTypes = std::array<std::int16_t, kTraceConnectionEntries>;

// The trace library's calls that open and close drives and release the
// locks; the real ones unless a test puts its own in between.
struct STraceDriveCalls {
    std::function<std::int16_t(int station, int* net)> netOpen = TrgNetOpen;
    std::function<int(int net)> netClose = TrgNetClose;
    std::function<int()> traceUnlock = TrgTraceUnlock;
    std::function<int(int port)> portUnlock = TrgComPortUnLock;
};

// Check drives: for every configured slot (`all`), or slot 1 only, asks the
// drive for its type when the slot's entry is not resolved yet (its
// ConnectionUsed is 0) and stores the answer in `driveTypes`, then writes the
// entry's text into the slot's ChannelAux.
// Returns 0; or -1 with `failingSlot` (0..7) at the first slot whose entry
// names no station (outside 1..32, not in use) or whose drive could not tell
// its type, after 14199 with the entry.
int CheckTraceDrives(STraceConfig& config, TraceDriveTypes& driveTypes, int& failingSlot, bool all,
                     const TraceDriveMessage& message);

// Open drives: Drive[i] := the station of slot i's entry for every
// configured slot (0 for none, and for the slots beyond), and each distinct
// station other than 0 is opened once, in slot order. Every slot of a station
// gets its handle in Net[i]; a slot without a station gets 0. Returns 1.
// When an open fails, the drives opened before it are closed, the trace lock
// and the port `port` are released, the library's text of the code is handed
// over, and 0 is returned.
int OpenTraceDrives(int port, STrgCommand& block, const STraceConfig& config,
                    const TraceDriveMessage& message, const STraceDriveCalls& calls = {});

// Close drives: closes each distinct handle of Net once and clears Net, then
// releases the trace lock and the port `port`; releasing a lock that was not
// taken (the real-time road takes none) is harmless. Closing twice closes
// nothing the second time.
void CloseTraceDrives(int port, STrgCommand& block, const STraceDriveCalls& calls = {});

// Drive type of entry: asks the drive of `entry` for its type. A negative
// answer (a code) is also handed over as 14199 with the entry.
std::int16_t TraceDriveTypeOfEntry(CInvSelect& select, int entry, const TraceDriveMessage& message);
