// The drive script protocol: one typed request per sub-command of the script
// area (0xC0) of Onc_Servo_Acs. Offsets, lengths, block offsets and CRCs go
// high byte first; 32-bit variable values low byte first, a float as its IEEE
// single bits. Each request returns the call's result when it is not 0, else
// checkReply's (48 and 50 excepted: their data count after the call alone).
// Reply data are taken only from requests that passed; a failed request
// leaves the receiving fields as they were. The station must be open
// (CScriptStation).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace scriptdrive {

using u8 = std::uint8_t;

inline constexpr u8 kScriptRead = 0x50;
inline constexpr u8 kScriptWrite = 0x51;
inline constexpr u8 kScriptArea = 0xC0;
inline constexpr int kScriptFrameBytes = 32;
inline constexpr int kScriptFlashBlock = 4096;
inline constexpr int kScriptPasswordBytes = 8;
inline constexpr int kScriptMaxNameLength = 30;
inline constexpr int kScriptDRegisters = 128;
inline constexpr int kScriptMWords = 4;

enum EScriptSub : u8 {
    kSubStart = 1,
    kSubRun2 = 2,
    kSubRun3 = 3,
    kSubStop = 4,
    kSubStatus = 5,
    kSubErrorRecord = 6,
    kSubPrinted = 7,
    kSubErase = 20,
    kSubDownloadFrame = 21,
    kSubUploadFrame = 22,
    kSubEndDownload = 23,
    kSubTransferStatus = 24,
    kSubFlash = 25,
    kSubSetPassword = 26,
    kSubPresentPassword = 27,
    kSubClear = 29,
    kSubScanCycle = 32,
    kSubReadM = 48,
    kSubWriteMWords = 49,
    kSubReadD = 50,
    kSubWriteD = 51,
    kSubWriteMBit = 52,
    kSubReadGlobal = 53,
    kSubWriteGlobal = 54,
};

// Stored-flags bit 1: the stored data are source text that may be uploaded.
inline constexpr u8 kStoredSource = 0x02;
// Access-flags bit 6: present the password first; bit 7: uploads refused.
inline constexpr u8 kAccessPassword = 0x40;
inline constexpr u8 kAccessUploadLocked = 0x80;
// End-of-download flags.
inline constexpr u8 kEndFlag = 0x01;
inline constexpr u8 kEndBytecode = 0x02;

struct SScriptStatus { // sub-command 5
    u8 runState = 0;   // 1 running
    u8 stateCode = 0;  // 2 running, 10 and above an error
    u8 printFlag = 0;  // not 0: printed text is waiting
};

struct SScriptErrorRecord { // sub-command 6
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    char text[200] = {}; // zero-terminated
};

struct SScriptPrintRecord { // sub-command 7
    u8 marker = 0;          // 100 when the record holds text
    u8 more = 0;            // 1 when more text is waiting
    char text[100] = {};    // zero-terminated
};

struct SScriptTransferStatus { // sub-command 24
    u8 accessFlags = 0;
    u8 storedFlags = 0;
    std::uint16_t storedLength = 0;
    std::uint16_t storedChecksum = 0;
};

// One request as the table gives it: write (0x51) or read (0x50), the data
// and the reply length with the status word. `judgeStatus` false takes the
// reply after a zero call result without checkReply.
short ScriptRequest(u8 station, bool write, u8 sub, const u8* data, u8 dataLength, u8* reply, u8 replyLength,
                    bool judgeStatus = true);

// 1, 2, 3, 4 and 20: the write without data.
short SendScriptCommand(u8 station, u8 sub);
short ReadScriptStatus(u8 station, SScriptStatus& status);
short ReadScriptErrorRecord(u8 station, SScriptErrorRecord& record);
short ReadScriptPrintRecord(u8 station, SScriptPrintRecord& record);
short WriteScriptFrame(u8 station, std::uint16_t offset, const u8 (&data)[kScriptFrameBytes]);
short ReadScriptFrame(u8 station, std::uint16_t offset, u8 (&data)[kScriptFrameBytes]);
short EndScriptDownload(u8 station, std::uint16_t length, std::uint16_t crc, u8 flags);
short ReadScriptTransferStatus(u8 station, SScriptTransferStatus& status);
short FlashScriptBlock(u8 station, std::uint16_t blockOffset);
short EndScriptFlashPass(u8 station);
// The password bytes, at most 8, zero-padded here.
short SetScriptPassword(u8 station, std::string_view password);
short PresentScriptPassword(u8 station, std::string_view password);
short ClearScriptVars(u8 station, u8 code);
short ReadScriptScanCycle(u8 station, std::int32_t& value);
// The 128 M bits as four words, bit Mn in bit n % 32 of word n / 32.
short ReadScriptMBits(u8 station, std::array<std::uint32_t, kScriptMWords>& words);
short WriteScriptMWords(u8 station, u8 firstWord, u8 count, const std::uint32_t* words);
short ReadScriptDRegister(u8 station, u8 number, std::int32_t& value);
short WriteScriptDRegisters(u8 station, u8 first, u8 count, const std::int32_t* values);
short WriteScriptMBit(u8 station, u8 bit, bool value);
// Names of 1..30 bytes; any other length is kScriptBadNameLength, nothing sent.
// `callFailed` (may be null) tells a failed exchange from a refusal.
short ReadScriptGlobal(u8 station, std::string_view name, bool isFloat, std::int32_t& value,
                       bool* callFailed = nullptr);
short WriteScriptGlobal(u8 station, std::string_view name, bool isFloat, std::int32_t value);

} // namespace scriptdrive
