/*
 * Reads and writes a script drive's M bits, D registers and global variables, either as complete
 * operations or inside a session the caller holds open. The complete ones hand their work as a
 * callback to WithScriptDrive, which checks the drive kind, opens the station and checks the
 * script mode before running it. SendInitVarRows, ReadVarImageInSession and ReadGlobalVar skip
 * those checks and need the station open. The first failing request ends an operation, and writes
 * already made are not undone.
 */
#include "ScriptVarOps.h"

#include "ScriptDriveChecks.h"
#include "ScriptResults.h"
#include "ScriptStation.h"
#include "ScriptVarRules.h"

#include <bit>

namespace scriptdrive {
namespace {

// Of the codes 0 to 3 a row may carry, these two need their own treatment: 0 goes to an M bit and
// 3 sends the float's bits. The other two send the integer value to a D register.
constexpr int kTypeM = 0;
constexpr int kTypeFloat = 3;

// The checks every variable operation makes, then `body` with the station
// open; the station is closed before the result is returned.
template <class Body> short WithScriptDrive(std::uint8_t station, const ScriptModeGate& gate, Body&& body) {
    int kind = 0;
    if (ReadScriptDriveKind(station, kind) != 0)
        return kScriptKindUnreadable;
    if (kind != 1)
        return kScriptNotScriptKind;
    const CScriptStation open(station);
    if (!open.IsOpen())
        return kScriptStationNotOpen;
    // A caller's gate replaces the ReadScriptMode request. Without one, a failed request returns
    // its own code, so it stays distinct from a mode that was read and found off.
    if (gate) {
        if (!gate(station))
            return kScriptModeOff;
    } else {
        bool on = false;
        if (const short read = ReadScriptMode(station, on); read != 0)
            return read;
        if (!on)
            return kScriptModeOff;
    }
    return body();
}

} // namespace

// SendInitVarRows narrows the address to a byte and relies on this range test: 300 would otherwise
// become 44 and write another variable.
bool InitVarRowTakesPart(const SScriptInitVarRow& row) {
    return row.slot != -1 && IsScriptAddressType(row.typeCode) && row.address >= 0 &&
           row.address < kScriptVarAddressCount;
}

// Equals the number of `advance` calls SendInitVarRows makes for the same table when no row fails,
// because both use InitVarRowTakesPart.
int CountUsedInitVarRows(const SScriptInitVarTable& table) {
    int used = 0;
    for (const SScriptInitVarRow& row : table.rows)
        used += InitVarRowTakesPart(row) ? 1 : 0;
    return used;
}

short SendInitVarRows(std::uint8_t station, const SScriptInitVarTable& table,
                      const std::function<void()>& advance) {
    for (const SScriptInitVarRow& row : table.rows) {
        if (!InitVarRowTakesPart(row))
            continue;
        const auto address = static_cast<std::uint8_t>(row.address);
        short result;
        if (row.typeCode == kTypeM) {
            result = WriteScriptMBit(station, address, row.value != 0);
        } else {
            // The row is packed: copy the float out before taking its bits.
            const float floatValue = row.floatValue;
            // Type 3 sends the bit pattern, not a rounded number: 1.0 goes out as 0x3F800000.
            const std::int32_t value =
                row.typeCode == kTypeFloat ? std::bit_cast<std::int32_t>(floatValue) : row.value;
            result = WriteScriptDRegisters(station, address, 1, &value);
        }
        if (result != 0)
            return result;
        if (advance)
            advance();
    }
    return kScriptOk;
}

short ReadVarImageInSession(std::uint8_t station, bool readM, bool readD,
                            const std::array<int, kScriptDRegisters>& list, SScriptVarImage& image,
                            int* registersRead, const std::atomic<bool>* stop) {
    if (registersRead)
        *registersRead = 0;
    if (readM)
        if (const short result = ReadScriptMBits(station, image.mWords); result != 0)
            return result;
    if (readD)
        for (const int number : list) {
            // Numbers beyond the register range are skipped as well as -1, because the number
            // indexes dRegisters and is cast to a byte.
            if (number < 0 || number >= kScriptDRegisters)
                continue;
            // A cancel keeps the registers read so far, both in `image` and in the count.
            if (stop && *stop)
                return kScriptCancelled;
            if (const short result = ReadScriptDRegister(station, static_cast<std::uint8_t>(number),
                                                         image.dRegisters[static_cast<std::size_t>(number)]);
                result != 0)
                return result;
            if (registersRead)
                ++*registersRead;
        }
    return kScriptOk;
}

short ReadGlobalVar(std::uint8_t station, std::string_view name, std::uint8_t floatFlag,
                    std::int32_t& value) {
    bool callFailed = false;
    const short result = ReadScriptGlobal(station, name, floatFlag != 0, value, &callFailed);
    return callFailed ? kScriptGlobalReadFailed : result;
}

short ReadVarImage(std::uint8_t station, bool readM, bool readD,
                   const std::array<int, kScriptDRegisters>& list, SScriptVarImage& image,
                   const ScriptModeGate& gate) {
    return WithScriptDrive(station, gate, [&]() -> short {
        // Filled apart and handed over only whole, so a failed read applies nothing.
        SScriptVarImage read = image;
        // The copy starts from the caller's image, so registers missing from `list` keep their
        // earlier values after the hand-over.
        const short result = ReadVarImageInSession(station, readM, readD, list, read);
        if (result == kScriptOk)
            image = read;
        return result;
    });
}

short WriteVar(std::uint8_t station, bool isD, std::uint8_t number, std::int32_t value,
               const ScriptModeGate& gate) {
    return WithScriptDrive(station, gate, [&] {
        return isD ? WriteScriptDRegisters(station, number, 1, &value)
                   : WriteScriptMBit(station, number, value != 0);
    });
}

short WriteInitialVars(std::uint8_t station, const SScriptInitVarTable& table, const ScriptModeGate& gate) {
    return WithScriptDrive(station, gate, [&] { return SendInitVarRows(station, table); });
}

short WriteGlobalVar(std::uint8_t station, std::string_view name, std::uint8_t floatFlag, std::int32_t value,
                     const ScriptModeGate& gate) {
    // A name the protocol cannot carry is refused before anything is asked of the drive.
    if (name.empty() || name.size() > kScriptMaxNameLength)
        return kScriptBadNameLength;
    return WithScriptDrive(station, gate,
                           [&] { return WriteScriptGlobal(station, name, floatFlag != 0, value); });
}

} // namespace scriptdrive
