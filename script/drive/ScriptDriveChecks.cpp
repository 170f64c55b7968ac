/*
 * Wraps the drive requests made before script work into steps that return 0 or a failure code.
 * Replies are checked as well as the transfers, since a drive can answer and still refuse. Apart
 * from the model code read, which opens the station itself, and the drive kind, the steps expect
 * the caller to hold the station open.
 */
#include "ScriptDriveChecks.h"

#include "Cindral.h"
#include "ScriptProtocol.h"
#include "ScriptResults.h"
#include "ScriptStation.h"
#include "ScriptTextCodec.h"

namespace scriptdrive {
namespace {

// Script-mode flag in byte 4 of the command-sequence-mode reply.
constexpr int kModeFlagsByte = 4;
// Above this model code the script mode lives in P4-29, else in P4-03.
constexpr int kLastP403Model = 13;

// The output is written only after both checks pass, so callers keep their old value on failure.
short ReadParam(std::uint8_t station, int group, int number, int& value) {
    std::uint8_t reply[2] = {};
    int read = 0;
    if (const short result = readPara(station, group, number, 1, nullptr, reply, &read); result != 0)
        return result;
    // A refused read carries no value.
    if (const short status = checkReply(reply); status != 0)
        return status;
    value = read;
    return 0;
}

} // namespace

short ReadScriptDriveKind(std::uint8_t station, int& kind) {
    int read = 0;
    if (getDriveKind(station, &read) != 0)
        return kScriptKindUnreadable;
    kind = read;
    return kScriptOk;
}

short ReadScriptModelCode(std::uint8_t station, int& modelCode) {
    const CScriptStation open(station);
    if (!open.IsOpen())
        return open.OpenResult();
    return ReadParam(station, 3, 99, modelCode);
}

short ReadScriptMode(std::uint8_t station, bool& on) {
    std::uint8_t reply[8] = {};
    if (const short result = Onc_CommandSeqMode_Rd(station, reply); result != 0)
        return result;
    // A refused read carries no mode bits, only zeros.
    if (const short status = checkReply(reply); status != 0)
        return status;
    on = (reply[kModeFlagsByte] & 0x01) != 0;
    return kScriptOk;
}

short SwitchScriptModeOn(std::uint8_t station) {
    int modelCode = 0;
    // Read directly because the station is already open here; ReadScriptModelCode would open it a
    // second time.
    if (const short result = ReadParam(station, 3, 99, modelCode); result != 0)
        return result;
    // Model code 13 still uses P4-03; 14 is the first to use P4-29.
    const int number = modelCode > kLastP403Model ? 29 : 3;
    int value = 0;
    if (const short result = ReadParam(station, 4, number, value); result != 0)
        return result;
    // Setting the bit in the value just read keeps the parameter's other bits: 0x10 is written
    // back as 0x11.
    value |= 0x01;
    std::uint8_t reply[2] = {};
    if (const short result = writePara(station, 4, number, 1, nullptr, reply, &value); result != 0)
        return result;
    return checkReply(reply);
}

short SendScriptPassword(std::uint8_t station, const PasswordPrompt& prompt) {
    // A missing prompt counts as Cancel, since calling an empty std::function would throw.
    const std::optional<QString> entered = prompt ? prompt() : std::nullopt;
    if (!entered)
        return kScriptPasswordCancelled;
    QByteArray bytes;
    // The limit counts encoded bytes, not characters: a Chinese character takes two, so four of
    // them fill it.
    if (!EncodeScriptText(*entered, bytes) || bytes.isEmpty() || bytes.size() > kScriptPasswordBytes)
        return kScriptPasswordRefused;
    return PresentScriptPassword(station, std::string_view(bytes.constData(), bytes.size())) == 0
               ? kScriptOk
               : kScriptPasswordRefused;
}

} // namespace scriptdrive
