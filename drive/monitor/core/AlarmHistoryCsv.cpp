/*
 * Formats the alarm history as CSV text and saves finished bytes to disk, as two separate steps,
 * so the text can be produced without touching a file.
 */
#include "AlarmHistoryCsv.h"

#include "AtomicSave.h"

#include <QStringList>

std::string AlarmHistoryCsvBytes(const QString& header,
                                 const std::array<SAlarmHistoryRec, kAlarmHistoryRecords>& records,
                                 int modelCode) {
    // The header brings its own line end.
    QString text = header;
    // Numbering starts at 1 while the array starts at 0: records[0] becomes the line beginning
    // "1,".
    for (int n = 1; n <= kAlarmHistoryRecords; ++n) {
        const auto fields = AlarmRecordFields(records[static_cast<std::size_t>(n - 1)], modelCode);
        QStringList line{QString::number(n)};
        line.append(QStringList(fields.begin(), fields.end()));
        text += line.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return text.toUtf8().toStdString();
}

AlarmCsvSaveResult SaveAlarmHistoryCsv(const std::string& path, std::string_view bytes) {
    platform::SaveFailure failure = platform::SaveFailure::kNone;
    if (platform::SaveAtomically(path, bytes, nullptr, nullptr, &failure))
        return AlarmCsvSaveResult::kSaved;
    // A file that could not be opened is reported separately; every other failure becomes
    // kNotSaved.
    return failure == platform::SaveFailure::kNotOpened ? AlarmCsvSaveResult::kNotOpened
                                                        : AlarmCsvSaveResult::kNotSaved;
}
