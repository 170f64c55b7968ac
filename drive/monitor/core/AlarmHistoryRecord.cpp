/*
 * Decodes one raw history record and turns it into display text. FromBytes splits the bytes into
 * numbers once; the text functions then work from that record alone, scaling values, adding units
 * or picking strings by status bits. AlarmRecordFields gathers all of them into one row and adds
 * the names looked up for the model code.
 */
#include "AlarmHistoryRecord.h"

#include "AlarmNames.h"
#include "ByteOrder.h"
#include "LanguagePack.h"

namespace {

constexpr int kStateStringBase = 15000;
constexpr int kModeStringBase = 15003;
constexpr u16 kTimeInHours = 0x8000;

// Multiply, divide, add 1, halve: each step truncates as the drive's own
// display does.
int Scaled(int value, int numerator, int denominator) {
    // The added 1 before halving rounds positive values to the nearest: 4096 with 4000 / 8192
    // gives 2000, 2001, then 1000. Negative ones differ, as -4096 gives -2000, -1999, then -999,
    // so a single rounded division would not match. A 16-bit value times 4000 still fits in 32
    // bits.
    return (value * numerator / denominator + 1) / 2;
}

} // namespace

SAlarmHistoryRec SAlarmHistoryRec::FromBytes(const u8* from) {
    using drivecall::GetU16LE;
    // The caller must supply 32 readable bytes, since a bare pointer carries no length.
    const std::span bytes(from, kAlarmHistoryRecordBytes);
    SAlarmHistoryRec record;
    record.alarmCode = GetU16LE(bytes, 0);
    record.hours = GetU16LE(bytes, 2);
    record.unused4 = GetU16LE(bytes, 4);
    record.time = GetU16LE(bytes, 6);
    for (std::size_t i = 0; i < record.values.size(); ++i)
        record.values[i] = drivecall::GetI16LE(bytes, 8 + 2 * i);
    record.value8 = GetU16LE(bytes, 22);
    record.countHigh = GetU16LE(bytes, 24);
    record.countLow = GetU16LE(bytes, 26);
    record.status = GetU16LE(bytes, 28);
    record.unused30 = GetU16LE(bytes, 30);
    return record;
}

int AlarmRecordedValue(const SAlarmHistoryRec& record, int n) {
    if (n >= 1 && n <= 3)
        return Scaled(record.values[static_cast<std::size_t>(n - 1)], 4000, 8192);
    if (n >= 4 && n <= 6)
        return Scaled(record.values[static_cast<std::size_t>(n - 1)], 300, 4096);
    if (n == 7)
        return Scaled(record.values[6], 550, 512);
    // Every n outside 1..7 ends here, not just 8.
    return record.value8;
}

std::int32_t AlarmRecordCount(const SAlarmHistoryRec& record) {
    return static_cast<std::int32_t>(drivecall::JoinWords(record.countHigh, record.countLow));
}

QString AlarmHourText(const SAlarmHistoryRec& record) {
    return QString::number(record.hours) + platform::langText(" h", "小时");
}

QString AlarmTimeText(const SAlarmHistoryRec& record) {
    const bool hours = (record.time & kTimeInHours) != 0;
    // A time of 0x8005 reads as 5 hours and 0x0005 as 5 seconds.
    return QString::number(record.time & ~kTimeInHours & 0xFFFF) +
           (hours ? platform::langText(" h", "小时") : platform::langText(" s", "秒"));
}

QString AlarmStateText(const SAlarmHistoryRec& record) {
    return platform::resString(static_cast<unsigned>(kStateStringBase + (record.status & 3)));
}

QString AlarmModeText(const SAlarmHistoryRec& record) {
    // The shift binds tighter than the mask: status 0x0302 gives string 15006 here and 15002 for
    // the state.
    return platform::resString(static_cast<unsigned>(kModeStringBase + (record.status >> 8 & 15)));
}

std::array<QString, kAlarmRecordFields> AlarmRecordFields(const SAlarmHistoryRec& record, int modelCode) {
    const AlarmNames names = LookupAlarmNames(modelCode, record.alarmCode);
    std::array<QString, kAlarmRecordFields> fields;
    fields[kFieldBuiltInName] = names.builtIn;
    fields[kFieldLibraryText] = names.library;
    fields[kFieldHours] = AlarmHourText(record);
    fields[kFieldTime] = AlarmTimeText(record);
    fields[kFieldState] = AlarmStateText(record);
    fields[kFieldMode] = AlarmModeText(record);
    for (int n = 1; n <= kAlarmRecordedValues; ++n)
        fields[static_cast<std::size_t>(kFieldValue1 + n - 1)] =
            QString::number(AlarmRecordedValue(record, n));
    fields[kFieldCount] = QString::number(AlarmRecordCount(record));
    return fields;
}
