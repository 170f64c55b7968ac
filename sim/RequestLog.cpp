/*
 * Decodes raw request frames into log entries, renders an entry as one line of text and keeps the
 * entries in a bounded queue. DescribeRequest takes the register fields from offsets that depend
 * on the function code and hands the data of the two multi-register writes to DescribeWrite, which
 * decodes a mailbox request or a run of parameter values. What was not decoded keeps its default,
 * and FormatLoggedRequest prints a section only where such a default was replaced. Add assigns the
 * sequence number by which SetReplied later finds the entry, so it must come first.
 */
#include "RequestLog.h"

#include <algorithm>
#include <cstdio>

namespace sim {
namespace {

constexpr int kReadHolding = 0x03;
constexpr int kWriteMultiple = 0x10;
constexpr int kWriteAndRead = 0x17;
constexpr int kMailboxRequest = 0x8000;
constexpr int kParameters = 0x4000;
constexpr int kParametersEnd = 0x4500;
constexpr int kRowRegisters = 198;
constexpr int kTrialRun = 0x01;
constexpr int kServoAccess = 0x02;

// Big-endian: the bytes 0x40 0x02 give 0x4002. If either byte lies past the end the result is 0,
// so a short frame can be described without reading outside it.
int U16At(const Frame& frame, std::size_t at) {
    return at + 1 < frame.size() ? frame[at] << 8 | frame[at + 1] : 0;
}

void DescribeWrite(LoggedRequest& entry, const Frame& frame, std::size_t dataAt, int count) {
    // `count` comes from the frame itself. Once this test has passed, the unchecked indexing in
    // `byte` below stays inside the frame.
    if (dataAt + 2 * static_cast<std::size_t>(count) > frame.size())
        return;
    const int start = entry.startRegister;
    if (start == kMailboxRequest && count >= 2) {
        // Bytes: command, sequence number, argument length (BE), arguments.
        const auto byte = [&](std::size_t i) { return frame[dataAt + i]; };
        // `count >= 2` means at least four bytes, so `bytes - 4` below cannot wrap around.
        const std::size_t bytes = 2 * static_cast<std::size_t>(count);
        entry.command = byte(0);
        entry.sequenceNumber = byte(1);
        // The stated length is cut to what this write carries: with 4 registers (8 bytes) and a
        // stated length of 10, only 4 argument bytes are used.
        const std::size_t argumentLength = std::min<std::size_t>(byte(2) << 8 | byte(3), bytes - 4);
        const auto arg = [&](std::size_t i) { return i < argumentLength ? byte(4 + i) : 0; };
        if (entry.command == kTrialRun && argumentLength >= 6) {
            entry.trialCode = arg(0) << 8 | arg(1);
            // The shifts are done unsigned because a top byte of 0x80 or more would overflow a
            // signed int. The arguments 00 05 FF FF FF FE give code 5 and value -2.
            entry.trialValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(arg(2)) << 24 |
                                                         static_cast<std::uint32_t>(arg(3)) << 16 |
                                                         static_cast<std::uint32_t>(arg(4)) << 8 | arg(5));
        } else if (entry.command == kServoAccess && argumentLength >= 5) {
            entry.access = arg(0);
            entry.area = arg(1);
            entry.subArea = arg(2);
            entry.index = arg(3);
            entry.item = arg(4);
            // The last two fixed arguments, reply length and data length, are optional; without
            // them replyLength stays -1 and servoData empty.
            if (argumentLength >= 7) {
                entry.replyLength = arg(5);
                // With 9 argument bytes and a stated data length of 5, only the 2 bytes present
                // are kept.
                const std::size_t dataLength = std::min<std::size_t>(arg(6), argumentLength - 7);
                for (std::size_t i = 0; i < dataLength; ++i)
                    entry.servoData.push_back(arg(7 + i));
            }
        }
        return;
    }
    // Meaningful only for a start inside the parameter area, which the next condition checks
    // before it looks at the offset.
    const int offset = (start - kParameters) % 256;
    if (start >= kParameters && start + count <= kParametersEnd && offset < kRowRegisters &&
        offset % 2 == 0) {
        // The row is not the group: start 0x4100 is row 1, offset 0, so index 99, which is P1.99;
        // start 0x4102 is index 100, which is P2.1.
        const int index = 99 * ((start - kParameters) / 256) + offset / 2;
        entry.paramGroup = (index - 1) / 99 + 1;
        entry.paramNumber = (index - 1) % 99 + 1;
        // Each value is two registers, high word first. An odd register left at the end is
        // ignored.
        for (int i = 0; i + 1 < count; i += 2)
            entry.paramValues.push_back(static_cast<std::int32_t>(
                static_cast<std::uint32_t>(U16At(frame, dataAt + 2 * static_cast<std::size_t>(i))) << 16 |
                static_cast<std::uint32_t>(U16At(frame, dataAt + 2 * static_cast<std::size_t>(i) + 2))));
    }
}

} // namespace

LoggedRequest DescribeRequest(const Frame& frame) {
    LoggedRequest entry;
    if (frame.size() < 2)
        return entry;
    // From here on station and function are known; for a function without a case below,
    // startRegister stays -1.
    entry.station = frame[0];
    entry.function = frame[1];
    switch (entry.function) {
    case kReadHolding:
        entry.startRegister = U16At(frame, 2);
        entry.registerCount = U16At(frame, 4);
        break;
    case kWriteMultiple:
        entry.startRegister = U16At(frame, 2);
        entry.registerCount = U16At(frame, 4);
        // The data starts at byte 7, after the byte count at byte 6. The extent is taken from the
        // register count, not from that byte.
        DescribeWrite(entry, frame, 7, entry.registerCount);
        break;
    case kWriteAndRead:
        // Bytes 2 to 5 hold the read half of the request and are not logged; the write half starts
        // at byte 6 and its data at byte 11.
        entry.startRegister = U16At(frame, 6);
        entry.registerCount = U16At(frame, 8);
        DescribeWrite(entry, frame, 11, entry.registerCount);
        break;
    default:
        break;
    }
    return entry;
}

std::string FormatLoggedRequest(const LoggedRequest& entry, LineClock::time_point origin) {
    const auto ms = [&](LineClock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - origin).count();
    };
    // Both times with the same three decimals; "-" when no reply was sent.
    char replied[32] = "-";
    if (entry.replied)
        std::snprintf(replied, sizeof replied, "%.3f", ms(*entry.replied));
    char text[160];
    // The max keeps an unset start of -1 from printing as 0xFFFFFFFF; such an entry shows register
    // 0x0000.
    std::snprintf(text, sizeof text, "%llu %.3f %s station %d function 0x%02X register 0x%04X count %d",
                  static_cast<unsigned long long>(entry.sequence), ms(entry.arrival), replied, entry.station,
                  entry.function, static_cast<unsigned>(std::max(entry.startRegister, 0)),
                  entry.registerCount);
    std::string line = text;
    if (entry.command >= 0) {
        std::snprintf(text, sizeof text, " command 0x%02X seq %d", entry.command, entry.sequenceNumber);
        line += text;
    }
    if (entry.trialCode >= 0)
        line += " trial " + std::to_string(entry.trialCode) + " value " + std::to_string(entry.trialValue);
    if (entry.access >= 0) {
        std::snprintf(text, sizeof text, " access 0x%02X area 0x%02X sub %d index %d item 0x%02X",
                      entry.access, entry.area, entry.subArea, entry.index, entry.item);
        line += text;
        // A request in the short five-argument form has no reply length to show.
        if (entry.replyLength >= 0)
            line += " reply " + std::to_string(entry.replyLength);
        if (!entry.servoData.empty()) {
            line += " data";
            for (const std::uint8_t byte : entry.servoData) {
                std::snprintf(text, sizeof text, " %02X", byte);
                line += text;
            }
        }
    }
    if (entry.paramGroup > 0) {
        line +=
            " write P" + std::to_string(entry.paramGroup) + "." + std::to_string(entry.paramNumber) + " =";
        for (const std::int32_t value : entry.paramValues)
            line += " " + std::to_string(value);
    }
    return line;
}

std::uint64_t RequestLog::Add(LoggedRequest entry) {
    // Overwrites whatever sequence number the caller left in the entry.
    entry.sequence = m_next++;
    // The oldest entry goes before the new one is added, so the queue does not grow past
    // kCapacity.
    if (m_entries.size() == kCapacity)
        m_entries.pop_front();
    m_entries.push_back(std::move(entry));
    // `entry` has been moved from, so the number is read back from the queue.
    return m_entries.back().sequence;
}

void RequestLog::SetReplied(std::uint64_t sequence, LineClock::time_point when) {
    // Entries are in sequence order with no gaps.
    if (m_entries.empty() || sequence < m_entries.front().sequence || sequence > m_entries.back().sequence)
        return;
    // With 100 at the front, sequence 103 is at position 3. The test above has already turned away
    // numbers that were dropped, cleared or not yet given out.
    m_entries[static_cast<std::size_t>(sequence - m_entries.front().sequence)].replied = when;
}

std::vector<LoggedRequest> RequestLog::Since(std::uint64_t after) const {
    // The result holds copies, so it stays usable when the log later drops or clears entries.
    std::vector<LoggedRequest> entries;
    for (const LoggedRequest& entry : m_entries)
        if (entry.sequence > after)
            entries.push_back(entry);
    return entries;
}

} // namespace sim
