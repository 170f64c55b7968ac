// The script operations' own result codes. Every operation returns 0 or a
// negative 16-bit code; besides these, the codes of checkReply and of the
// drive commands pass through unchanged.
#pragma once

namespace scriptdrive {

inline constexpr short kScriptOk = 0;
// -1: the drive kind could not be read; a variable name of length 0 or more
// than 30; an upload whose checksum does not match.
inline constexpr short kScriptKindUnreadable = -1;
inline constexpr short kScriptBadNameLength = -1;
inline constexpr short kScriptChecksumMismatch = -1;
// -2: the drive kind is not 1 (variable operations); an empty script text; an
// upload of data that are not source text; a failed read of a global.
inline constexpr short kScriptNotScriptKind = -2;
inline constexpr short kScriptEmptyText = -2;
inline constexpr short kScriptNotUploadable = -2;
inline constexpr short kScriptGlobalReadFailed = -2;
// -3: the script mode is off and was not switched on.
inline constexpr short kScriptModeOff = -3;
inline constexpr short kScriptStationNotOpen = -14;
inline constexpr short kScriptCancelled = -31;
inline constexpr short kScriptUploadLocked = -103;
// The drive refused the password, or the entered one is empty or longer than 8 bytes.
inline constexpr short kScriptPasswordRefused = -200;
// A new password longer than 8 bytes, or the drive refused it.
inline constexpr short kScriptNewPasswordRefused = -201;
// The user cancelled the password prompt or the new-password dialog.
inline constexpr short kScriptPasswordCancelled = -202;
// The data to download are 65,535 bytes or more.
inline constexpr short kScriptTooLarge = -222;

} // namespace scriptdrive
