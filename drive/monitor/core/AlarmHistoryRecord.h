// One alarm-history record as the drive returns it (32 bytes, little-endian,
// record 1 the newest) and the texts the alarm page, its grid and the CSV
// export show for it. GUI-free.
#pragma once

#include "Drivecall.h"

#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kAlarmHistoryRecordBytes = 32;
inline constexpr int kAlarmHistoryRecords = 20;
// Recorded values 1..8 of a record.
inline constexpr int kAlarmRecordedValues = 8;

struct SAlarmHistoryRec {
    u16 alarmCode = 0;
    u16 hours = 0;
    u16 unused4 = 0;
    u16 time = 0; // bit 15: the value counts hours, else seconds
    std::array<std::int16_t, 7> values{};
    u16 value8 = 0;
    u16 countHigh = 0;
    u16 countLow = 0;
    u16 status = 0; // bits 0..1 drive state, bits 8..11 control mode
    u16 unused30 = 0;

    static SAlarmHistoryRec FromBytes(const u8* bytes);
    bool operator==(const SAlarmHistoryRec&) const = default;
};

// Recorded value n (1..8) as shown: values 1..3 (v × 4000 / 8192 + 1) / 2,
// 4..6 (v × 300 / 4096 + 1) / 2, 7 (v × 550 / 512 + 1) / 2, each step in
// 32-bit integers truncating toward zero; value 8 unscaled.
int AlarmRecordedValue(const SAlarmHistoryRec& record, int n);
// The 32-bit count, high × 65536 + low, as a signed number.
std::int32_t AlarmRecordCount(const SAlarmHistoryRec& record);

// "%d" of the hour count and " h" (Chinese "小时", no blank).
QString AlarmHourText(const SAlarmHistoryRec& record);
// "%d" of bits 0..14 of the time and " h" or " s" by bit 15 (Chinese "小时"
// or "秒").
QString AlarmTimeText(const SAlarmHistoryRec& record);
// Strings 15000 + bits 0..1 and 15003 + bits 8..11 of the status.
QString AlarmStateText(const SAlarmHistoryRec& record);
QString AlarmModeText(const SAlarmHistoryRec& record);

// The fifteen texts of a record in the export's column order: built-in
// name, library text, hours, time, the two status texts, recorded values
// 1..8, the count. The names are those of the family of `modelCode`.
inline constexpr int kAlarmRecordFields = 15;
enum AlarmRecordField {
    kFieldBuiltInName,
    kFieldLibraryText,
    kFieldHours,
    kFieldTime,
    kFieldState,
    kFieldMode,
    kFieldValue1, // .. kFieldValue1 + 7 for value 8
    kFieldCount = kFieldValue1 + kAlarmRecordedValues,
};
std::array<QString, kAlarmRecordFields> AlarmRecordFields(const SAlarmHistoryRec& record, int modelCode);
