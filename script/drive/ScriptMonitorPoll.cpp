/*
 * Builds one value for each usable watched entry in stages. The first loop drops entries with a
 * bad address and collects the distinct D registers, the second reads the globals one by one, then
 * M bits and registers are fetched into one shared image, and the last loop spreads that image
 * over the entries.
 */
#include "ScriptMonitorPoll.h"

#include "ScriptResults.h"
#include "ScriptVarOps.h"
#include "ScriptVarRules.h"

#include <algorithm>
#include <string_view>

using namespace scriptdrive;

std::vector<SMonitorValue> ReadMonitorValues(std::uint8_t station, const std::vector<SMonitorWatch>& watches,
                                             const std::atomic<bool>& stop) {
    std::vector<SMonitorValue> values;
    values.reserve(watches.size());
    bool readM = false;
    std::array<int, kScriptDRegisters> list;
    // -1 equals no valid address. At most 128 distinct addresses pass the range check below, so
    // the list cannot overflow.
    list.fill(-1);
    int registers = 0;
    for (const SMonitorWatch& watch : watches) {
        if (IsScriptAddressType(watch.code) && (watch.address < 0 || watch.address >= kScriptDRegisters))
            continue;
        values.push_back({watch.row, watch.code, watch.address, watch.name, 0, -1});
        if (watch.code == kScriptVarM) {
            readM = true;
        } else if (IsScriptAddressType(watch.code)) {
            // Each register once, however many entries show it.
            if (std::find(list.begin(), list.begin() + registers, watch.address) == list.begin() + registers)
                list[static_cast<std::size_t>(registers++)] = watch.address;
        }
    }

    for (SMonitorValue& value : values) {
        if (!IsScriptGlobalType(value.code))
            continue;
        // Returning here leaves the M and D entries at -1 too, since their read comes later.
        if (stop)
            return values;
        // Only a damaged file holds a name no edit can give: it is not sent,
        // and the entry gets the result of a name the drive cannot take.
        if (!IsValidScriptVarName(QString::fromLatin1(value.name))) {
            value.result = kScriptBadNameLength;
            continue;
        }
        value.result = ReadGlobalVar(
            station, std::string_view(value.name.constData(), static_cast<std::size_t>(value.name.size())),
            value.code == kScriptVarGF ? 1 : 0, value.raw);
    }
    if (stop || (!readM && registers == 0))
        return values;

    SScriptVarImage image;
    short mResult = kScriptOk;
    if (readM)
        mResult = ReadVarImageInSession(station, true, false, list, image);
    // A failed M read costs only the M bits: the registers are read all the same.
    int registersRead = 0;
    // This start value stands when a stop comes before the register read.
    short dResult = kScriptCancelled;
    if (registers > 0 && !stop)
        dResult = ReadVarImageInSession(station, false, true, list, image, &registersRead, &stop);
    for (SMonitorValue& value : values) {
        if (value.code == kScriptVarM) {
            // M37 is bit 5 of word 1: 37 / 32 = 1, 37 % 32 = 5.
            value.result = mResult;
            if (mResult == kScriptOk)
                value.raw =
                    (image.mWords[static_cast<std::size_t>(value.address / 32)] >> (value.address % 32)) & 1u;
        } else if (IsScriptAddressType(value.code)) {
            // The position in the list tells whether the register was reached. With the list 5, 9,
            // 20 and two registers read, 5 and 9 get values and 20 gets the failure code.
            const auto at = std::find(list.begin(), list.begin() + registers, value.address) - list.begin();
            const bool read = at < registersRead;
            value.result = read ? kScriptOk : (dResult != kScriptOk ? dResult : kScriptCancelled);
            if (read)
                value.raw = image.dRegisters[static_cast<std::size_t>(value.address)];
        }
    }
    return values;
}
