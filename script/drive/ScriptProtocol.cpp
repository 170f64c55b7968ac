/*
 * Packs each script request into a fixed buffer, sends it through ScriptRequest and unpacks the
 * reply. A reply opens with a two-byte status word, so its data start at offset 2. Writes go
 * through WriteOnly, which expects nothing but that status. No state is kept between calls: the
 * order of stop, frames, end of download and flash is up to the caller.
 */
#include "ScriptProtocol.h"

#include "ByteOrder.h"
#include "Cindral.h"
#include "ScriptResults.h"

#include <algorithm>
#include <cstring>

namespace scriptdrive {
namespace {

using drivecall::GetI32LE;
using drivecall::GetU16BE;
using drivecall::GetU32LE;
using drivecall::PutU16BE;
using drivecall::PutU32LE;

constexpr u8 kStatusOnly = 2;
// Sub-commands 53 and 54 build their request in a zeroed 50-byte buffer.
constexpr std::size_t kGlobalRequestBytes = 50;
// 2 header bytes and 63 registers of 4 bytes make 254; a 64th would give 258, more than a byte can
// hold.
constexpr int kMaxDRegistersPerWrite = 63;

short WriteOnly(u8 station, u8 sub, const u8* data, u8 dataLength) {
    u8 reply[kStatusOnly] = {};
    return ScriptRequest(station, true, sub, data, dataLength, reply, kStatusOnly);
}

// A zero-terminated text field of a reply into `text` of `size` bytes.
void CopyText(char* text, std::size_t size, const u8* from, std::size_t available) {
    // One byte is kept for the terminator, so a field as large as `text` loses its last byte: of
    // the error record's 200 bytes, 199 are copied.
    const std::size_t length = std::min(size - 1, available);
    std::memcpy(text, from, length);
    text[length] = '\0';
}

// Shared by setting and presenting a password, which differ in the sub-command and in the code for
// one that is too long. That code is returned before anything is sent; a shorter password is
// padded with zeros to the full 8 bytes.
short SendPassword(u8 station, u8 sub, std::string_view password) {
    if (password.size() > kScriptPasswordBytes)
        return sub == kSubSetPassword ? kScriptNewPasswordRefused : kScriptPasswordRefused;
    u8 data[kScriptPasswordBytes] = {};
    std::memcpy(data, password.data(), password.size());
    return WriteOnly(station, sub, data, kScriptPasswordBytes);
}

bool ValidNameLength(std::string_view name) {
    return !name.empty() && name.size() <= kScriptMaxNameLength;
}

} // namespace

short ScriptRequest(u8 station, bool write, u8 sub, const u8* data, u8 dataLength, u8* reply, u8 replyLength,
                    bool judgeStatus) {
    // Data and reply lengths travel as single bytes, which limits a request to 255 bytes of data.
    // Without data a null pointer is passed, whatever `data` holds.
    const short result = Onc_Servo_Acs(station, write ? kScriptWrite : kScriptRead, kScriptArea, 0, 0, sub,
                                       dataLength, dataLength ? data : nullptr, replyLength, reply);
    // A failed call comes first: the reply is judged only once the exchange itself succeeded.
    if (result != 0)
        return result;
    return judgeStatus ? checkReply(reply) : static_cast<short>(kScriptOk);
}

short SendScriptCommand(u8 station, u8 sub) {
    return WriteOnly(station, sub, nullptr, 0);
}

short ReadScriptStatus(u8 station, SScriptStatus& status) {
    // Status word and six data bytes, of which those at offsets 3, 6 and 7 are not used.
    u8 reply[8] = {};
    const short result = ScriptRequest(station, false, kSubStatus, nullptr, 0, reply, sizeof reply);
    if (result == kScriptOk) {
        status.runState = reply[2];
        status.stateCode = reply[4];
        status.printFlag = reply[5];
    }
    return result;
}

short ReadScriptErrorRecord(u8 station, SScriptErrorRecord& record) {
    // 2 status bytes, two 4-byte values and 200 bytes of text make 210.
    u8 reply[210] = {};
    const short result = ScriptRequest(station, false, kSubErrorRecord, nullptr, 0, reply, sizeof reply);
    if (result == kScriptOk) {
        record.value1 = GetI32LE(reply, 2);
        record.value2 = GetI32LE(reply, 6);
        CopyText(record.text, sizeof record.text, reply + 10, 200);
    }
    return result;
}

short ReadScriptPrintRecord(u8 station, SScriptPrintRecord& record) {
    // 2 status bytes, marker, more flag, two bytes passed over and 100 bytes of text make 106.
    u8 reply[106] = {};
    const short result = ScriptRequest(station, false, kSubPrinted, nullptr, 0, reply, sizeof reply);
    if (result == kScriptOk) {
        record.marker = reply[2];
        record.more = reply[3];
        CopyText(record.text, sizeof record.text, reply + 6, 100);
    }
    return result;
}

short WriteScriptFrame(u8 station, std::uint16_t offset, const u8 (&data)[kScriptFrameBytes]) {
    // The offset precedes the data, so a frame request is 34 bytes long. Callers always hand over
    // a full frame and pad a short one themselves.
    u8 request[2 + kScriptFrameBytes] = {};
    PutU16BE(request, 0, offset);
    std::memcpy(request + 2, data, kScriptFrameBytes);
    return WriteOnly(station, kSubDownloadFrame, request, sizeof request);
}

short ReadScriptFrame(u8 station, std::uint16_t offset, u8 (&data)[kScriptFrameBytes]) {
    u8 request[2] = {};
    PutU16BE(request, 0, offset);
    // The frame is received behind the status word and copied out only on success, so a failed
    // read leaves the caller's array as it was.
    u8 reply[2 + kScriptFrameBytes] = {};
    const short result =
        ScriptRequest(station, false, kSubUploadFrame, request, sizeof request, reply, sizeof reply);
    if (result == kScriptOk)
        std::memcpy(data, reply + 2, kScriptFrameBytes);
    return result;
}

// `length` and `crc` describe the script as a whole, so this belongs after its last frame.
short EndScriptDownload(u8 station, std::uint16_t length, std::uint16_t crc, u8 flags) {
    u8 request[5] = {};
    PutU16BE(request, 0, length);
    PutU16BE(request, 2, crc);
    request[4] = flags;
    return WriteOnly(station, kSubEndDownload, request, sizeof request);
}

short ReadScriptTransferStatus(u8 station, SScriptTransferStatus& status) {
    u8 reply[8] = {};
    const short result = ScriptRequest(station, false, kSubTransferStatus, nullptr, 0, reply, sizeof reply);
    if (result == kScriptOk) {
        status.accessFlags = reply[2];
        status.storedFlags = reply[3];
        status.storedLength = GetU16BE(reply, 4);
        status.storedChecksum = GetU16BE(reply, 6);
    }
    return result;
}

short FlashScriptBlock(u8 station, std::uint16_t blockOffset) {
    // Offset, then the block size of 4096, sent as 0x10 0x00. The size is the same for a last
    // block that is only partly filled.
    u8 request[4] = {};
    PutU16BE(request, 0, blockOffset);
    PutU16BE(request, 2, kScriptFlashBlock);
    return WriteOnly(station, kSubFlash, request, sizeof request);
}

short EndScriptFlashPass(u8 station) {
    // Same layout as a block request, with 0xFFFF in place of the offset. No block can have that
    // offset, as block offsets are multiples of 4096.
    const u8 request[4] = {0xFF, 0xFF, 0x10, 0x00};
    return WriteOnly(station, kSubFlash, request, sizeof request);
}

short SetScriptPassword(u8 station, std::string_view password) {
    return SendPassword(station, kSubSetPassword, password);
}

short PresentScriptPassword(u8 station, std::string_view password) {
    return SendPassword(station, kSubPresentPassword, password);
}

short ClearScriptVars(u8 station, u8 code) {
    return WriteOnly(station, kSubClear, &code, 1);
}

short ReadScriptScanCycle(u8 station, std::int32_t& value) {
    u8 reply[6] = {};
    const short result = ScriptRequest(station, false, kSubScanCycle, nullptr, 0, reply, sizeof reply);
    if (result == kScriptOk)
        value = GetI32LE(reply, 2);
    return result;
}

short ReadScriptMBits(u8 station, std::array<std::uint32_t, kScriptMWords>& words) {
    u8 reply[2 + 4 * kScriptMWords] = {};
    // The status word is left unjudged here, so the words are filled whenever the call returns 0.
    const short result = ScriptRequest(station, false, kSubReadM, nullptr, 0, reply, sizeof reply, false);
    if (result == kScriptOk)
        for (int w = 0; w < kScriptMWords; ++w)
            words[static_cast<std::size_t>(w)] = GetU32LE(reply, static_cast<std::size_t>(2 + 4 * w));
    return result;
}

short WriteScriptMWords(u8 station, u8 firstWord, u8 count, const std::uint32_t* words) {
    // Checked before the buffer is filled, which has room for four words only.
    if (count > kScriptMWords)
        return kDcInvalid;
    u8 request[2 + 4 * kScriptMWords] = {firstWord, count};
    for (int k = 0; k < count; ++k)
        PutU32LE(request, static_cast<std::size_t>(2 + 4 * k), words[k]);
    // Only the used part is sent: one word makes 6 bytes, all four make 18.
    return WriteOnly(station, kSubWriteMWords, request, static_cast<u8>(2 + 4 * count));
}

short ReadScriptDRegister(u8 station, u8 number, std::int32_t& value) {
    // The second byte is the count, fixed at 1, so the reply has room for one 4-byte value after
    // the status.
    const u8 request[2] = {number, 1};
    u8 reply[6] = {};
    const short result =
        ScriptRequest(station, false, kSubReadD, request, sizeof request, reply, sizeof reply, false);
    if (result == kScriptOk)
        value = GetI32LE(reply, 2);
    return result;
}

short WriteScriptDRegisters(u8 station, u8 first, u8 count, const std::int32_t* values) {
    // The request's length must fit its one length byte.
    if (count > kMaxDRegistersPerWrite)
        return kDcInvalid;
    u8 request[2 + 4 * kMaxDRegistersPerWrite] = {first, count};
    // The cast keeps the bit pattern, so negative values and float bits pass unchanged.
    for (int k = 0; k < count; ++k)
        PutU32LE(request, static_cast<std::size_t>(2 + 4 * k), static_cast<std::uint32_t>(values[k]));
    return WriteOnly(station, kSubWriteD, request, static_cast<u8>(2 + 4 * count));
}

short WriteScriptMBit(u8 station, u8 bit, bool value) {
    const u8 request[2] = {bit, static_cast<u8>(value ? 1 : 0)};
    return WriteOnly(station, kSubWriteMBit, request, sizeof request);
}

short ReadScriptGlobal(u8 station, std::string_view name, bool isFloat, std::int32_t& value,
                       bool* callFailed) {
    // Cleared first, so a bad name, which is never sent, does not count as a failed exchange.
    if (callFailed)
        *callFailed = false;
    if (!ValidNameLength(name))
        return kScriptBadNameLength;
    u8 request[kGlobalRequestBytes] = {};
    request[0] = static_cast<u8>(name.size());
    request[1] = isFloat ? 1 : 0;
    std::memcpy(request + 2, name.data(), name.size());
    u8 reply[6] = {};
    // Status judging is switched off to keep the two kinds of failure apart: a non-zero result
    // here is the exchange's own, a refusal shows up only in checkReply below. The length sent
    // covers the name alone, not the whole buffer: a name of 5 bytes makes 7.
    const short call = ScriptRequest(station, false, kSubReadGlobal, request,
                                     static_cast<u8>(2 + name.size()), reply, sizeof reply, false);
    if (call != kScriptOk && callFailed)
        *callFailed = true;
    const short result = call != kScriptOk ? call : checkReply(reply);
    if (result == kScriptOk)
        value = GetI32LE(reply, 2);
    return result;
}

short WriteScriptGlobal(u8 station, std::string_view name, bool isFloat, std::int32_t value) {
    if (!ValidNameLength(name))
        return kScriptBadNameLength;
    u8 request[kGlobalRequestBytes] = {};
    // Unlike the read request, the value comes first, which moves the name length to offset 4, the
    // float flag to 5 and the name to 6. The longest name gives 36 bytes, well within the buffer.
    PutU32LE(request, 0, static_cast<std::uint32_t>(value));
    request[4] = static_cast<u8>(name.size());
    request[5] = isFloat ? 1 : 0;
    std::memcpy(request + 6, name.data(), name.size());
    return WriteOnly(station, kSubWriteGlobal, request, static_cast<u8>(6 + name.size()));
}

} // namespace scriptdrive
