/*
 * Builds the alarm history as comma-separated UTF-8 text and saves the finished bytes. The rows
 * are put together with bare line feeds, and one pass at the end turns these into CR LF, so
 * neither the header nor a field may bring its own CR LF: it would come out as CR CR LF.
 */
#include "AlarmHistoryCsv.h"

#include "AtomicSave.h"

#include <QStringList>

namespace {

// The export is a text-mode file: every line feed reaches the disk as CR LF.
std::string WithCrLf(const QByteArray& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) + 64);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

std::string AlarmHistoryCsvBytes(const QString& header,
                                 const std::array<SAlarmHistoryRec, kAlarmHistoryRecords>& records,
                                 int modelCode) {
    // The first row is appended straight after the header, so the header must end with its own
    // line feed.
    QString text = header;
    for (int n = 1; n <= kAlarmHistoryRecords; ++n) {
        // Row numbers count from 1, the array from 0: row 1 is records[0].
        const auto fields = AlarmRecordFields(records[static_cast<std::size_t>(n - 1)], modelCode);
        QStringList line{QString::number(n)};
        line.append(QStringList(fields.begin(), fields.end()));
        text += line.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return WithCrLf(text.toUtf8());
}

AlarmCsvSaveResult SaveAlarmHistoryCsv(const std::string& path, std::string_view bytes) {
    platform::SaveFailure failure = platform::SaveFailure::kNone;
    if (platform::SaveAtomically(path, bytes, nullptr, nullptr, &failure))
        return AlarmCsvSaveResult::kSaved;
    return failure == platform::SaveFailure::kNotOpened ? AlarmCsvSaveResult::kNotOpened
                                                        : AlarmCsvSaveResult::kNotSaved;
}
