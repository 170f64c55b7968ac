// The bus steps of the checks every script command makes before it talks to
// the script area: the drive's kind and model code, the script mode and
// switching it on, and presenting the password. The boxes around them are
// the page's.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace scriptdrive {

// What the password prompt gave: the entered text, or nothing on Cancel.
using PasswordPrompt = std::function<std::optional<QString>()>;

// getDriveKind of the station (no open station needed): 0 and the kind, or
// kScriptKindUnreadable.
short ReadScriptDriveKind(std::uint8_t station, int& kind);

// P3-99 over an open and close of its own: 0 and the model code, or the code
// of the failed open or read with `modelCode` left as it was. A failed read
// tells nothing of the model, so it must not decide whether the drive takes
// scripts.
short ReadScriptModelCode(std::uint8_t station, int& modelCode);

// With the station open: Onc_CommandSeqMode_Rd, and `on` := bit 0 of reply
// byte 4. 0, or the code of the failed or refused read with `on` left as it
// was: such a reply says nothing about the mode, so it must not lead to
// switching it on.
short ReadScriptMode(std::uint8_t station, bool& on);

// With the station open: sets bit 0 of P4-29 (model code above 13) or of
// P4-03 (otherwise), read, set and written with checkReply after the write.
// 0 when written, else the failing code.
short SwitchScriptModeOn(std::uint8_t station);

// With the station open: prompts, then presents a password of 1..8 code
// page 936 bytes with sub-command 27, zero-padded. Cancel gives
// kScriptPasswordCancelled before anything else is looked at; an empty,
// longer or unencodable text, or a refusal, gives kScriptPasswordRefused.
short SendScriptPassword(std::uint8_t station, const PasswordPrompt& prompt);

} // namespace scriptdrive
