/*
 * Runs the multi-step script operations: download, upload, erase, password change and clearing of
 * variables. Transfers are split in two. The Prepare functions read the transfer status and may
 * prompt for the password; the Run functions then move the data without prompting, report through
 * the progress object and poll it for a cancel request. RunScriptUpload depends on the status
 * PrepareScriptUpload filled in. A step that fails normally ends its sequence with that step's
 * code, while clearing falls back to writing zeros.
 */
#include "ScriptTransfer.h"

#include "Crc16.h"
#include "LanguagePack.h"
#include "ScriptCompileLimits.h"
#include "ScriptResults.h"
#include "ScriptTextCodec.h"
#include "ScriptVarOps.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace scriptdrive {
namespace {

// In the digits of ScriptClearCode: tens 1 for all D registers, units 1 for all M words.
constexpr int kClearAll = 11;
// Clearing counts as a fixed 10 steps; ScriptDownloadTotal and RunScriptDownload must both use
// this number for the count to end at the total.
constexpr int kClearProgress = 10;
// ScriptDownloadTotal's factor 4 is one share for sending plus one for each of these passes, so
// the two change together.
constexpr int kFlashPasses = 3;
// Each frame is followed by a pause, so the drive keeps pace with a long transfer.
constexpr auto kFramePause = std::chrono::milliseconds(1);
// Compiled bytecode starts with ESC "Lua": never text to put in the editor.
constexpr char kBytecodeSignature[] = "\x1bLua";

// Sub-command 24, then the password when the drive asks for it.
short ReadStatusAndPassword(std::uint8_t station, const PasswordPrompt& prompt,
                            SScriptTransferStatus& status) {
    if (const short result = ReadScriptTransferStatus(station, status); result != 0)
        return result;
    // Without the flag no prompt appears and the sequence goes on at once.
    if (status.accessFlags & kAccessPassword)
        return SendScriptPassword(station, prompt);
    return kScriptOk;
}

// Zeroes D registers [from, to) four at a time with sub-command 51.
short ZeroDRegisters(std::uint8_t station, int from, int to) {
    const std::int32_t zeros[4] = {};
    // Each write covers four registers, so the length of the range must be a multiple of four or
    // the last write would run past `to`. The ranges in use, 0 to 128, 0 to 100 and 100 to 128,
    // all are.
    for (int r = from; r < to; r += 4)
        if (const short result = WriteScriptDRegisters(station, static_cast<std::uint8_t>(r), 4, zeros);
            result != 0)
            return result;
    return kScriptOk;
}

// Zeroes M words [from, to) one at a time with sub-command 49.
short ZeroMWords(std::uint8_t station, int from, int to) {
    const std::uint32_t zero = 0;
    for (int w = from; w < to; ++w)
        if (const short result = WriteScriptMWords(station, static_cast<std::uint8_t>(w), 1, &zero);
            result != 0)
            return result;
    return kScriptOk;
}

// Clearing before a download: code 11, or every D register and M word
// written with zeros when the drive refuses the code.
short ClearAllForDownload(std::uint8_t station) {
    // Any non-zero result leads to the fallback, a failed exchange included; if the link is down,
    // the first write below then returns the error.
    if (ClearScriptVars(station, kClearAll) == 0)
        return kScriptOk;
    if (const short result = ZeroDRegisters(station, 0, kScriptDRegisters); result != 0)
        return result;
    const std::uint32_t zeros[kScriptMWords] = {};
    return WriteScriptMWords(station, 0, kScriptMWords, zeros);
}

short SendFrames(std::uint8_t station, const QByteArray& bytes, IScriptTransferProgress& progress) {
    const int n = static_cast<int>(bytes.size());
    // With n = 70 the frames start at 0, 32 and 64 and carry 32, 32 and 6 bytes. The offset fits
    // its 16 bits because RunScriptDownload has already checked the size.
    for (int offset = 0;; offset += kScriptFrameBytes) {
        // The last frame carries what is left, the source's terminating zero
        // included; when n is a multiple of 32 it is a frame of zeros at n.
        const bool last = n < offset + kScriptFrameBytes;
        const int count = last ? n - offset : kScriptFrameBytes;
        u8 frame[kScriptFrameBytes] = {};
        std::memcpy(frame, bytes.constData() + offset, static_cast<std::size_t>(count));
        if (const short result = WriteScriptFrame(station, static_cast<std::uint16_t>(offset), frame);
            result != 0)
            return result;
        progress.Advance(count);
        std::this_thread::sleep_for(kFramePause);
        // Asked after the last frame as well, so a cancel at that point still returns before the
        // end-of-download request.
        if (progress.CancelRequested())
            return kScriptCancelled;
        if (last)
            return kScriptOk;
    }
}

// `before` is what clearing and the initial variables counted, so that the
// last pass ends the count at the total.
short FlashPasses(std::uint8_t station, int n, int before, IScriptTransferProgress& progress) {
    for (int pass = 1; pass <= kFlashPasses; ++pass) {
        if (progress.CancelRequested())
            return kScriptCancelled;
        // With n = 5000 a pass writes the blocks at 0 and 4096. With n = 8192 it also writes one
        // at 8192, which matches the extra frame SendFrames sends for an exact multiple.
        for (int k = 0;; ++k) {
            if (const short result =
                    FlashScriptBlock(station, static_cast<std::uint16_t>(kScriptFlashBlock * k));
                result != 0)
                return result;
            if (n < kScriptFlashBlock * (k + 1)) {
                // Sets the count outright, since whole blocks seldom add up to n. Sending has
                // counted n, so the passes end at 2n, 3n and 4n above `before`.
                progress.SetDone(before + (pass + 1) * n);
                break;
            }
            progress.Advance(kScriptFlashBlock);
            if (progress.CancelRequested())
                return kScriptCancelled;
        }
        // Closes each complete pass; a cancel or a failed block returns without it.
        if (const short result = EndScriptFlashPass(station); result != 0)
            return result;
    }
    return kScriptOk;
}

} // namespace

QString ScriptTransferText(EScriptTransferText text, bool chinese) {
    switch (text) {
    case EScriptTransferText::kClearing:
        return chinese ? QStringLiteral(u"清零变量中...") : QStringLiteral(u"Vars clearing...");
    case EScriptTransferText::kInitVars:
        return chinese ? QStringLiteral(u"初始变量写入中...") : QStringLiteral(u"Ini vars writing...");
    case EScriptTransferText::kWriting:
        return chinese ? QStringLiteral(u"脚本文件写入中...") : QStringLiteral(u"Script writing...");
    case EScriptTransferText::kUploading:
        return chinese ? QStringLiteral(u"脚本上载中...") : QStringLiteral(u"Script uploading...");
    }
    return {};
}

short PrepareScriptDownload(std::uint8_t station, const PasswordPrompt& prompt) {
    SScriptTransferStatus status;
    if (const short result = ReadStatusAndPassword(station, prompt, status); result != 0)
        return result;
    // The stop is sent only after the password step has passed, so a cancelled prompt leaves a
    // running script alone.
    return SendScriptCommand(station, kSubStop);
}

short PrepareScriptUpload(std::uint8_t station, const PasswordPrompt& prompt, SScriptTransferStatus& status) {
    SScriptTransferStatus read;
    if (const short result = ReadScriptTransferStatus(station, read); result != 0)
        return result;
    // Filled as soon as the read succeeds, so the caller has the status even when the password or
    // the lock then ends the upload.
    status = read;
    short result = kScriptOk;
    if (read.accessFlags & kAccessPassword)
        result = SendScriptPassword(station, prompt);
    // The lock outranks the password result. With both flags set the user is still prompted, and
    // even a wrong or cancelled password gives kScriptUploadLocked.
    return (read.accessFlags & kAccessUploadLocked) ? kScriptUploadLocked : result;
}

int ScriptDownloadTotal(const SScriptDownloadData& data) {
    const int n = static_cast<int>(data.bytes.size());
    // 1000 bytes with clearing, three used rows and flashing give 10 + 3 + 4000 = 4013.
    return (data.clear ? kClearProgress : 0) + (data.initVars ? CountUsedInitVarRows(data.initVarTable) : 0) +
           (data.flash ? 4 * n : n);
}

short RunScriptDownload(const SScriptDownloadData& data, IScriptTransferProgress& progress) {
    const bool chinese = platform::isChineseLanguage();
    const int n = static_cast<int>(data.bytes.size());
    progress.SetTotal(ScriptDownloadTotal(data));
    progress.SetDone(0);
    // Checked before anything is sent: the length and the frame offsets are 16-bit fields, and a
    // larger size would wrap.
    if (static_cast<std::uint32_t>(n) >= kScriptSizeLimit)
        return kScriptTooLarge;
    if (!data.station)
        return kScriptStationNotOpen;
    const std::uint8_t station = data.station->Station();

    if (data.clear) {
        progress.SetStatus(ScriptTransferText(EScriptTransferText::kClearing, chinese));
        const short result = ClearAllForDownload(station);
        // Counted before the result is looked at, so the bar moves on even if clearing failed.
        progress.Advance(kClearProgress);
        if (result != 0)
            return result;
    }
    if (data.initVars) {
        progress.SetStatus(ScriptTransferText(EScriptTransferText::kInitVars, chinese));
        if (const short result = SendInitVarRows(station, data.initVarTable, [&] { progress.Advance(1); });
            result != 0)
            return result;
    }
    progress.SetStatus(ScriptTransferText(EScriptTransferText::kWriting, chinese));
    // A cancel seen here stops before the first frame, but variables already cleared or written
    // stay that way.
    if (progress.CancelRequested())
        return kScriptCancelled;
    if (const short result = SendFrames(station, data.bytes, progress); result != 0)
        return result;

    // Taken over the n bytes alone, without the zeros that pad the last frame, and sent along with
    // the same n.
    const std::uint16_t crc = drivecall::Crc16Modbus(
        reinterpret_cast<const std::uint8_t*>(data.bytes.constData()), data.bytes.size());
    const u8 flags = static_cast<u8>((data.endFlag ? kEndFlag : 0) | (data.bytecode ? kEndBytecode : 0));
    if (const short result = EndScriptDownload(station, static_cast<std::uint16_t>(n), crc, flags);
        result != 0)
        return result;
    // The total less 4n leaves what came before the frames: in the example of 4013 steps, 13.
    return data.flash ? FlashPasses(station, n, ScriptDownloadTotal(data) - 4 * n, progress) : kScriptOk;
}

short RunScriptUpload(std::shared_ptr<const CScriptStation> open, const SScriptTransferStatus& status,
                      IScriptTransferProgress& progress, QByteArray& text) {
    const int length = status.storedLength;
    progress.SetTotal(length + 2);
    progress.SetDone(0);
    // Decided from the status alone, before the station is needed.
    if (!(status.storedFlags & kStoredSource))
        return kScriptNotUploadable;
    if (!open)
        return kScriptStationNotOpen;
    const std::uint8_t station = open->Station();
    progress.SetStatus(ScriptTransferText(EScriptTransferText::kUploading, platform::isChineseLanguage()));
    if (progress.CancelRequested())
        return kScriptCancelled;

    QByteArray bytes(length, '\0');
    // The same stepping as in SendFrames: a stored length of 70 takes three reads, and one of 64
    // also takes three, the last adding no bytes.
    for (int offset = 0;; offset += kScriptFrameBytes) {
        u8 frame[kScriptFrameBytes] = {};
        if (const short result = ReadScriptFrame(station, static_cast<std::uint16_t>(offset), frame);
            result != 0)
            return result;
        if (length < offset + kScriptFrameBytes) {
            // The last frame: only the bytes up to the stored length count.
            std::memcpy(bytes.data() + offset, frame, static_cast<std::size_t>(length - offset));
            if (progress.CancelRequested())
                return kScriptCancelled;
            break;
        }
        std::memcpy(bytes.data() + offset, frame, kScriptFrameBytes);
        progress.Advance(kScriptFrameBytes);
        std::this_thread::sleep_for(kFramePause);
        if (progress.CancelRequested())
            return kScriptCancelled;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // Must come before the text is cut at its zero, because the stored checksum covers the full
    // stored length.
    if (drivecall::Crc16Modbus(data, static_cast<std::size_t>(length)) != status.storedChecksum)
        return kScriptChecksumMismatch;
    // The content is tested as well as the stored flag, so bytecode marked as source is still
    // refused.
    if (bytes.startsWith(kBytecodeSignature))
        return kScriptNotUploadable;
    const qsizetype end = bytes.indexOf('\0');
    // Assigned only here, after every check, so a failed or cancelled upload leaves the caller's
    // text untouched.
    text = end < 0 ? bytes : bytes.left(end);
    return kScriptOk;
}

short EraseScriptSequence(std::uint8_t station, const PasswordPrompt& prompt) {
    SScriptTransferStatus status;
    if (const short result = ReadStatusAndPassword(station, prompt, status); result != 0)
        return result;
    // The erase command is sent only if the stop went through.
    if (const short result = SendScriptCommand(station, kSubStop); result != 0)
        return result;
    return SendScriptCommand(station, kSubErase);
}

short ChangeScriptPassword(std::uint8_t station, const PasswordPrompt& prompt,
                           const PasswordPrompt& newPassword) {
    SScriptTransferStatus status;
    if (const short result = ReadStatusAndPassword(station, prompt, status); result != 0)
        return result;
    // The current password is dealt with first, so the user is asked for a new one only after it
    // passed. A missing callback counts as a cancelled dialog.
    const std::optional<QString> entered = newPassword ? newPassword() : std::nullopt;
    if (!entered)
        return kScriptPasswordCancelled;
    QByteArray bytes;
    // The limit applies to the encoded bytes, not to the characters typed.
    if (!EncodeScriptText(*entered, bytes) || bytes.size() > kScriptPasswordBytes)
        return kScriptNewPasswordRefused;
    // Every failure becomes the one code, so a broken exchange cannot be told from a refusal here.
    return SetScriptPassword(station, std::string_view(bytes.constData(), bytes.size())) == 0
               ? kScriptOk
               : kScriptNewPasswordRefused;
}

// Packs both choices into one number, D in the tens and M in the units: 0 nothing, 1 all, 2 the
// low range, 3 the high range. Low D with all M gives 21; ticking both low and high D counts as
// all and gives 10.
int ScriptClearCode(const SScriptClearChoice& c) {
    const auto range = [](bool all, bool low, bool high) {
        return all || (low && high) ? 1 : high ? 3 : low ? 2 : 0;
    };
    return 10 * range(c.allD, c.lowD, c.highD) + range(c.allM, c.lowM, c.highM);
}

short ClearScriptVariables(std::uint8_t station, const PasswordPrompt& prompt,
                           const SScriptClearChoice& choice) {
    SScriptTransferStatus status;
    if (const short result = ReadStatusAndPassword(station, prompt, status); result != 0)
        return result;
    const int code = ScriptClearCode(choice);
    // With nothing chosen the code is 0: no request is sent, both blocks below are skipped and the
    // result is kScriptOk.
    if (code != 0 && ClearScriptVars(station, static_cast<u8>(code)) == 0)
        return kScriptOk;
    // The drive refused the code: the same ranges, written with zeros.
    const int d = code / 10, m = code % 10;
    // The low D range is 0 to 99 and the high one 100 to 127, written in 25 and 7 requests.
    if (d != 0)
        if (const short result = ZeroDRegisters(station, d == 3 ? 100 : 0, d == 2 ? 100 : kScriptDRegisters);
            result != 0)
            return result;
    // The low M range is words 0 to 2, bits M0 to M95; the high one is word 3, M96 to M127.
    if (m != 0)
        return ZeroMWords(station, m == 3 ? 3 : 0, m == 2 ? 3 : kScriptMWords);
    return kScriptOk;
}

} // namespace scriptdrive
