#include "OutputLine.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// The locale's own time format with hours on the 24-hour clock: AM/PM and
// time-zone fields go, "h" becomes "H".
QString twentyFourHourFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression amPmOrZone(QStringLiteral("\\s*(AP|ap|A|a|t+)\\s*"));
    format.replace(amPmOrZone, QStringLiteral(" "));
    format.replace(u'h', u'H');
    return format.trimmed();
}

} // namespace

QString FormatOutputLine(const QDateTime& when, const QString& text, const QLocale& locale) {
    const QString stamp = locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                          locale.toString(when.time(), twentyFourHourFormat(locale));
    return stamp + QStringLiteral("  ") + text + QStringLiteral("\r\n");
}

QString FormatOutputLine(const QDateTime& when, const QString& text) {
    return FormatOutputLine(when, text, QLocale::system());
}
