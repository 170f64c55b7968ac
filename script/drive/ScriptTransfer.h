// The script's transfer sequences, GUI-free: download, upload, erase,
// password change and clearing of variables. Each runs with the station
// open and stops at its first failing request, whose code is its result.
// The download and upload workers run on a worker thread on their own copy
// of the data, reporting and noticing a cancel through IScriptTransferProgress.
#pragma once

#include "ScriptDriveChecks.h"
#include "ScriptProtocol.h"
#include "ScriptStation.h"
#include "ScriptTables.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace scriptdrive {

// What a transfer worker reports: counts towards a total, a status text, and
// whether the user asked to cancel. Called on the worker's thread.
struct IScriptTransferProgress {
    virtual ~IScriptTransferProgress() = default;
    virtual void SetTotal(int total) = 0;
    virtual void Advance(int amount) = 0;
    // Sets the count done (a flash pass ends at (pass + 1) x n).
    virtual void SetDone(int done) = 0;
    virtual void SetStatus(const QString& text) = 0;
    virtual bool CancelRequested() const = 0;
};

// The workers' status texts.
enum class EScriptTransferText { kClearing, kInitVars, kWriting, kUploading };
QString ScriptTransferText(EScriptTransferText text, bool chinese);

// Before a download, with the station open: transfer status, the password
// when access bit 6 is set, then the stop.
short PrepareScriptDownload(std::uint8_t station, const PasswordPrompt& prompt);

// Before an upload, with the station open: transfer status (kept in
// `status`), the password when access bit 6 is set; access bit 7 gives
// kScriptUploadLocked whatever else happened.
short PrepareScriptUpload(std::uint8_t station, const PasswordPrompt& prompt, SScriptTransferStatus& status);

// A download job's own copy of everything it sends. The worker keeps the open
// station alive for as long as it runs, even when its caller gave it up.
struct SScriptDownloadData {
    std::shared_ptr<const CScriptStation> station;
    QByteArray bytes; // the script image, or the source text without its terminating zero
    bool bytecode = true;
    bool endFlag = false;
    bool flash = true;
    bool clear = false;
    bool initVars = false;
    SScriptInitVarTable initVarTable{};
};

// Counts of the download's progress total: 10 for clearing, the used rows,
// and 4n with flash or n without.
int ScriptDownloadTotal(const SScriptDownloadData& data);

// The download worker: clearing (code 11, or the fallback blocks), initial
// variables, the 32-byte frames, the end frame with Crc16Modbus and the flags,
// and three flash passes. kScriptTooLarge from 65,535 bytes on; a cancel
// between frames or blocks gives kScriptCancelled.
short RunScriptDownload(const SScriptDownloadData& data, IScriptTransferProgress& progress);

// The upload worker: reads status.storedLength bytes in frames, checks their
// CRC against status.storedChecksum and gives the text up to the first zero
// byte in `text` (left as it was on failure). Stored-flags bit 1 clear, or
// data that begin with the bytecode signature, give kScriptNotUploadable.
short RunScriptUpload(std::shared_ptr<const CScriptStation> station, const SScriptTransferStatus& status,
                      IScriptTransferProgress& progress, QByteArray& text);

// Erase, with the station open: transfer status and password, stop, erase.
short EraseScriptSequence(std::uint8_t station, const PasswordPrompt& prompt);

// Password change, with the station open: transfer status and password, then
// the new password from `newPassword` (nothing: kScriptPasswordCancelled),
// sent zero-padded with sub-command 26; longer than 8 bytes or refused:
// kScriptNewPasswordRefused. An empty one goes as eight zero bytes.
short ChangeScriptPassword(std::uint8_t station, const PasswordPrompt& prompt,
                           const PasswordPrompt& newPassword);

// The ranges the clear dialog chose.
struct SScriptClearChoice {
    bool allD = false, lowD = false, highD = false;
    bool allM = false, lowM = false, highM = false;
};
// 10d + m: each 0 none, 1 all, 2 the low range, 3 the high range.
int ScriptClearCode(const SScriptClearChoice& choice);

// Clearing, with the station open: transfer status and password, then
// sub-command 29; when the drive refuses it or nothing was chosen, sub-commands
// 51 and 49 over exactly the chosen ranges.
short ClearScriptVariables(std::uint8_t station, const PasswordPrompt& prompt,
                           const SScriptClearChoice& choice);

} // namespace scriptdrive
