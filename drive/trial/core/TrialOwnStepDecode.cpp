/*
 * Turns the drive's raw reply bytes into display texts and into the decision that a tuning run is
 * over. Nothing is remembered between calls: the caller holds the mode, the running flag and the
 * elapsed time, and passes them in at each poll or tick.
 */
#include "TrialOwnStepDecode.h"

#include "ByteOrder.h"
#include "ParaSet.h"

int PositioningPointCode(int point) {
    unsigned char code = 0;
    // A point the encoder refuses gives code 0, the same code that point 0 would give.
    if (encodeBcd(point, &code, 1) != 0)
        return 0;
    return code;
}

PositioningStatusTexts DecodePositioningStatus(const std::uint8_t reply[49]) {
    PositioningStatusTexts texts;
    texts.point = QString::number(decodeBcd(&reply[0], 1));
    texts.mode = (reply[1] & 0x01) ? QStringLiteral("INC") : QStringLiteral("ABS");
    // Five bytes carry up to ten digits, more than 32 bits can hold. The digits have no sign of
    // their own: 00 00 01 23 45 is 12345, and the flag in byte 2 makes it -12345.
    long long position = decodeBcd(&reply[3], 5);
    if (reply[2] & 0x01)
        position = -position;
    texts.position = QString::number(position);
    return texts;
}

std::array<QString, 2> OtherFunctionValueTexts(const std::int32_t extra[4]) {
    return {QString::asprintf("%.2f", extra[0] * 21353.0 / 57600000.0),
            QString::asprintf("%.2f", extra[1] * 106765.0 / 81920000.0)};
}

std::array<QString, 5> TuningValueTexts(const std::uint8_t status[34], std::int64_t elapsedMs) {
    const std::span bytes(status, 34);
    const int bytes6to7 = drivecall::GetU16BE(bytes, 6);
    const int bytes12to13 = drivecall::GetU16BE(bytes, 12);
    // Seconds are divided as integers before formatting because "%.0f" would round: 1999 ms shows
    // 1, not 2. For the scaled word, 4096 shows 600.
    return {QString::asprintf("%.0f", double(status[4])), QString::asprintf("%.0f", double(status[5])),
            QString::asprintf("%.0f", bytes6to7 / 64.0),
            QString::asprintf("%.0f", bytes12to13 * 600.0 / 4096.0),
            QString::asprintf("%.0f", double(elapsedMs / 1000))};
}

std::int64_t NextTuningElapsed(int mode, bool running, std::int64_t elapsedMs, std::int64_t sinceLastPollMs) {
    if (!running)
        return elapsedMs;
    return mode == 2 ? elapsedMs + sinceLastPollMs : 0;
}

TuningTickOutcome TuningTick(int mode, const std::uint8_t status[34]) {
    if (mode == 1) {
        struct EndFlag {
            std::uint8_t bit;
            unsigned messageId;
        };
        // Table order decides when several bits are set: 0x82 reports 65025, not 65027.
        constexpr EndFlag flags[] = {{0x01, 65024}, {0x02, 65025}, {0x04, 65026}, {0x80, 65027}};
        for (const EndFlag& flag : flags)
            if (status[2] & flag.bit)
                return {true, flag.messageId};
        return {};
    }
    // The sense is inverted here: a set bit keeps the run going, so a block of zeros counts as
    // ended.
    if (mode == 0)
        return {(status[3] & 0x40) == 0, 0};
    return {};
}
