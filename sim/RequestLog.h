// The simulator's record of the requests it heard (docs/link-protocol.md,
// 8.1): what each asked for and when it came and was answered. Tests read
// command sequences and the pauses between exchanges from it. It keeps the
// newest kCapacity entries, so a simulator that runs for days stays small.
#pragma once

#include "RtuFrame.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct LoggedRequest {
    std::uint64_t sequence = 0;    // 1 for the first request heard since the start, counting on
    LineClock::time_point arrival; // the request's first byte was heard
    std::optional<LineClock::time_point> replied; // the reply's last byte was sent; none without reply
    int station = 0;                              // 0 for a broadcast
    int function = 0;                             // Modbus function code
    int startRegister = -1;                       // the write's start (0x10, 0x17), else the read's (0x03)
    int registerCount = 0;
    // A request handed to the mailbox (a write that starts at 0x8000).
    int command = -1;       // mailbox command code, -1 for none
    int sequenceNumber = 0; // the request's sequence number byte
    // Trial command (0x01).
    int trialCode = -1;
    std::int32_t trialValue = 0;
    // Servo access (0x02); -1 when not one. With it, the reply length asked
    // for and the request's data bytes as they came.
    int access = -1, area = -1, subArea = -1, index = -1, item = -1;
    int replyLength = -1;
    std::vector<std::uint8_t> servoData;
    // Parameter write: group and number of the first parameter written
    // (0 when not a parameter write) and the values written.
    int paramGroup = 0, paramNumber = 0;
    std::vector<std::int32_t> paramValues;
};

// Reads the fields above out of a request frame (arrival, replied and
// sequence are left to the caller).
LoggedRequest DescribeRequest(const Frame& frame);

// One line of text for an entry, times in milliseconds from `origin`.
std::string FormatLoggedRequest(const LoggedRequest& entry, LineClock::time_point origin);

class RequestLog {
public:
    static constexpr std::size_t kCapacity = 4096;

    // Adds an entry with the next sequence number and returns that number.
    std::uint64_t Add(LoggedRequest entry);
    void SetReplied(std::uint64_t sequence, LineClock::time_point when);
    // The entries kept whose sequence number is above `after`, oldest first.
    std::vector<LoggedRequest> Since(std::uint64_t after) const;
    // The sequence number of the newest entry (0 before the first request);
    // clearing keeps counting on.
    std::uint64_t LastSequence() const { return m_next - 1; }
    void Clear() { m_entries.clear(); }

private:
    std::deque<LoggedRequest> m_entries;
    std::uint64_t m_next = 1;
};

} // namespace sim
