// The drive's alarm: the current alarm code and the history of the last 20
// alarms, newest first, each with the drive's values at the moment it came.
#pragma once

#include "DriveTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

namespace sim {

// What the drive records with an alarm, in the units of the history record.
struct AlarmSnapshot {
    std::uint16_t hours = 0;    // operating hours
    std::uint16_t timeWord = 0; // bit 15: hours (1) or seconds (0); bits 0..14 the time since power-on
    std::array<std::int16_t, 7> values{}; // speeds (4096 per 1000 rpm), torques (8192 per 300 %), bus voltage
    std::uint16_t inputs = 0;
    std::int32_t position = 0;
    std::uint16_t status = 0; // bits 0..1 drive state, bits 8..11 control mode
};

class DriveAlarms {
public:
    static constexpr int kHistorySize = 20;
    static constexpr int kRecordSize = 32;

    int Current() const { return m_current; }
    // Raises `code` (1..255) and records it in the history.
    void Raise(int code, const AlarmSnapshot& snapshot);
    // Clears the current alarm; the causes the simulator knows are gone once raised.
    void Reset() { m_current = 0; }
    void ClearHistory() { m_history.clear(); }
    int HistoryCount() const { return static_cast<int>(m_history.size()); }
    // History record `record` (1..20) becomes `bytes` as they stand; a
    // shorter history gets zero records up to it.
    void PutRecord(int record, const std::array<std::uint8_t, kRecordSize>& bytes);

    // Records `first` .. `first + count - 1` (1 = newest) in the 32-byte layout;
    // records beyond the history are zero.
    Bytes HistoryRecords(int first, int count) const;

private:
    struct Record {
        int code = 0;
        AlarmSnapshot snapshot;
        std::optional<std::array<std::uint8_t, kRecordSize>> verbatim; // put by a test, sent as it stands
    };
    int m_current = 0;
    std::deque<Record> m_history; // newest first
};

} // namespace sim
