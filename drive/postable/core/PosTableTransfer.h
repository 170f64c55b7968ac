// The position table's drive transfers: blocking, on the caller's thread
// (a progress dialog's worker). Each advances the table's progress counters
// and returns -31 when it finds the stop request (PosTableRequestStop) before
// a request. Every request's reply is checked, refusals included: the first
// failure is the transfer's result, in the library's codes (a drive that does
// not answer gives kNoReply, whichever request it left unanswered).
#pragma once

#include "PosTableData.h"

// Reads the 15 points, then P2-42 (value-5 resolution) and P2-01 (decimals).
// Nothing is taken until everything has arrived, so a failed or stopped read
// leaves the table as it was. -14 when the station does not open;
// kCorruptedReply when a block holds a digit above 9 or P2-01 is outside 0..5.
short PosTableReadDrive(int station, SPosTableData* table);

// Writes the modified points (or all of them), then P2-42 and P2-01, which
// are written even when no point is. Each point sent has its modified mark
// cleared, also when a later request fails. -14 when the station does not
// open; kInvalidRequest, before anything is sent, when a point's value does
// not fit its block.
short PosTableWriteDrive(int station, bool writeAll, SPosTableData* table);
