// Turning what the link reports into the library's codes: the drive's status
// word (docs/link-protocol.md, section 6) and the results of the link's
// exchanges (section 7).
#pragma once

#include "ByteOrder.h"
#include "Drivecall.h"
#include "ResultCodes.h"

#include <cstdint>

namespace cindral {

// 0 when done, −n for the note 0x4000 + n and the refusal 0x8000 + n. A
// refusal that gives no reason is still a failure.
inline short CodeOfStatusWord(std::uint16_t status) {
    const int n = status & 0x3FFF;
    if (status & 0x8000)
        return n == 0 ? static_cast<short>(kDriveRefused) : static_cast<short>(-n);
    if (status & 0x4000)
        return static_cast<short>(-n);
    return status == 0 ? kOk : kDriveRefused;
}

inline bool IsRefusal(std::uint16_t status) {
    return (status & 0x8000) != 0;
}

// The status word into a caller's reply buffer, high byte first as in the
// drive's replies, so checkReply reads it back.
inline void PutStatusWord(void* reply, std::uint16_t status) {
    if (!reply)
        return;
    drivecall::PutU16BE(std::span(static_cast<std::uint8_t*>(reply), 2), 0, status);
}

// The code of a parameter or station exchange: a refusal's own reason when
// the drive gave one, else the code of the link's result.
inline short CodeOfLinkResult(short result, std::uint16_t status) {
    switch (result) {
    case kDcOk:
        return IsRefusal(status) ? CodeOfStatusWord(status) : static_cast<short>(kOk);
    case kDcCorrupted:
        return kCorruptedReply;
    case kDcNoReply:
        return kNoReply;
    case kDcRefused:
    case kDcException:
        return IsRefusal(status) ? CodeOfStatusWord(status) : static_cast<short>(kDriveRefused);
    case kDcPortGone:
        return kPortUnavailable;
    case kDcNoCapture:
        return kNoData;
    case kDcInvalid:
        return kInvalidRequest;
    case kDcShortReply:
        return kShortReply;
    default:
        return kCorruptedReply;
    }
}

} // namespace cindral
