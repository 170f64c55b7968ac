// The alarm-history export (docs/alarm-history-csv.md): the header text as it
// stands, then one line per record, in UTF-8 with every line ending in CR LF,
// saved so that a failed save leaves the old file as it was. GUI-free.
#pragma once

#include "AlarmHistoryRecord.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>

// The file's bytes: `header` (the export's string 10819, which ends in its
// own line end) unchanged, then for records 1..20 "<n>," and the record's
// fifteen fields joined by ",", each line ended by CR LF. The names are those
// of the family of `modelCode`.
std::string AlarmHistoryCsvBytes(const QString& header,
                                 const std::array<SAlarmHistoryRec, kAlarmHistoryRecords>& records,
                                 int modelCode);

enum class AlarmCsvSaveResult { kSaved, kNotOpened, kNotSaved };

// Writes `bytes` to `path` atomically: kNotOpened when the file cannot be
// opened for writing, kNotSaved when a write, the flush, the close or the
// replacing failed; the old file is untouched in both.
AlarmCsvSaveResult SaveAlarmHistoryCsv(const std::string& path, std::string_view bytes);
