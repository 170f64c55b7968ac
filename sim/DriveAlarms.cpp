/*
 * Keeps the current alarm code and a newest-first list of past alarms, and turns that list into
 * fixed 32-byte records. New alarms enter at the front with a snapshot that is encoded only when
 * records are read, while raw records put in place by number are copied out unchanged.
 */
#include "DriveAlarms.h"

#include "DriveProtocol.h"

#include <algorithm>

namespace sim {

void DriveAlarms::Raise(int code, const AlarmSnapshot& snapshot) {
    if (code <= 0)
        return;
    m_current = code;
    m_history.push_front(Record{code, snapshot, std::nullopt});
    if (m_history.size() > kHistorySize)
        m_history.pop_back();
}

// Record numbers start at 1, so record 3 lands at index 2. The current alarm is not touched.
void DriveAlarms::PutRecord(int record, const std::array<std::uint8_t, kRecordSize>& bytes) {
    if (record < 1 || record > kHistorySize)
        return;
    const auto index = static_cast<std::size_t>(record - 1);
    if (m_history.size() <= index)
        m_history.resize(index + 1, Record{0, {}, std::array<std::uint8_t, kRecordSize>{}});
    // The code comes from the first two bytes, low byte first: 0x34, 0x12 gives 0x1234.
    m_history[index] = Record{bytes[0] | bytes[1] << 8, {}, bytes};
}

Bytes DriveAlarms::HistoryRecords(int first, int count) const {
    // The zero fill covers skipped records and unused fields; `count` must not be negative.
    Bytes out(static_cast<std::size_t>(count) * kRecordSize, 0);
    for (int k = 0; k < count; ++k) {
        const int index = first - 1 + k;
        if (index < 0 || index >= static_cast<int>(m_history.size()))
            continue;
        const Record& r = m_history[static_cast<std::size_t>(index)];
        const std::size_t at = static_cast<std::size_t>(k) * kRecordSize;
        if (r.verbatim) {
            std::copy(r.verbatim->begin(), r.verbatim->end(), out.begin() + static_cast<std::ptrdiff_t>(at));
            continue;
        }
        // 0 code, 2 hours, 4 unused, 6 time word, 8..20 seven s16 values,
        // 22 inputs, 24/26 position high/low half, 28 status, 30 unused.
        PutU16LE(out, at + 0, static_cast<std::uint16_t>(r.code));
        PutU16LE(out, at + 2, r.snapshot.hours);
        PutU16LE(out, at + 6, r.snapshot.timeWord);
        for (std::size_t v = 0; v < r.snapshot.values.size(); ++v)
            PutU16LE(out, at + 8 + 2 * v, static_cast<std::uint16_t>(r.snapshot.values[v]));
        PutU16LE(out, at + 22, r.snapshot.inputs);
        // Going through unsigned keeps the bit pattern: -2 gives high half 0xFFFF and low half
        // 0xFFFE.
        const auto position = static_cast<std::uint32_t>(r.snapshot.position);
        PutU16LE(out, at + 24, static_cast<std::uint16_t>(position >> 16));
        PutU16LE(out, at + 26, static_cast<std::uint16_t>(position));
        PutU16LE(out, at + 28, r.snapshot.status);
    }
    return out;
}

} // namespace sim
