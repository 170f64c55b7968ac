// The variable operations the variable dialogs call. Each checks the drive
// (kind unreadable: -1; kind not 1: -2), opens the station (-14), passes the
// script-mode gate (false: -3, after the close) and closes the station again.
#pragma once

#include "ScriptProtocol.h"
#include "ScriptTables.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

namespace scriptdrive {

// The M bits and D registers as last read from the drive.
struct SScriptVarImage {
    std::array<std::uint32_t, kScriptMWords> mWords{}; // Mn is bit n % 32 of word n / 32
    std::array<std::int32_t, kScriptDRegisters> dRegisters{};
};

// The page's script-mode check, run with the station open.
using ScriptModeGate = std::function<bool(std::uint8_t station)>;

// A row takes part in reads, writes, the download and the value display
// only while its slot is set and its code (0-3) and address (0-127) are ones
// the drive knows; a damaged file may hold anything else.
bool InitVarRowTakesPart(const SScriptInitVarRow& row);
// The rows of the initial-variable table that take part.
int CountUsedInitVarRows(const SScriptInitVarTable& table);

// With the station open: every row that takes part, in row order, M bits with
// sub-command 52, D registers with 51 (a type 3 row as its float's bits).
// `advance` (may be empty) is called once per row written.
short SendInitVarRows(std::uint8_t station, const SScriptInitVarTable& table,
                      const std::function<void()>& advance = {});

// M words (readM) and the D registers of `list` (-1 entries skipped). The
// first failure is the result, and `image` is then left as it was.
short ReadVarImage(std::uint8_t station, bool readM, bool readD,
                   const std::array<int, kScriptDRegisters>& list, SScriptVarImage& image,
                   const ScriptModeGate& gate);
// With the poll's station open and no checks: the M words (readM), then the
// D registers of `list` in list order (-1 entries skipped), each straight
// into `image`, stopping at the first failure; a failed M read leaves the M
// words and reads no register. `registersRead` (may be null) counts the list
// entries read; a set `stop` (may be null) ends the reads with kScriptCancelled
// before the next request.
short ReadVarImageInSession(std::uint8_t station, bool readM, bool readD,
                            const std::array<int, kScriptDRegisters>& list, SScriptVarImage& image,
                            int* registersRead = nullptr, const std::atomic<bool>* stop = nullptr);
// With the poll's station open: global `name` by sub-command 53; -1 for a
// name of 0 or more than 30 bytes (nothing sent), -2 when the exchange
// fails, else the reply's status code; `value` only on 0.
short ReadGlobalVar(std::uint8_t station, std::string_view name, std::uint8_t floatFlag, std::int32_t& value);
// One D register (count 1) or one M bit (value non-zero = 1).
short WriteVar(std::uint8_t station, bool isD, std::uint8_t number, std::int32_t value,
               const ScriptModeGate& gate);
short WriteInitialVars(std::uint8_t station, const SScriptInitVarTable& table, const ScriptModeGate& gate);
short WriteGlobalVar(std::uint8_t station, std::string_view name, std::uint8_t floatFlag, std::int32_t value,
                     const ScriptModeGate& gate);

} // namespace scriptdrive
