/*
 * Expands a time format by hand, one character at a time, instead of giving the text to strftime.
 * CheckedTimeFormat copies plain characters and hands each letter after a percent sign to Convert,
 * whose refusal ends the loop and selects the fallback text.
 */
#include "CheckedTimeFormat.h"

namespace {
QString Digits(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The text of conversion `c`; false for one that is not taken.
bool Convert(QChar c, const std::tm& time, QString& out) {
    // Hours 0 and 12 both show as 12, and 15 shows as 3.
    const int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    // A character outside Latin-1 becomes 0 here and so ends in the default case.
    switch (c.toLatin1()) {
    case 'Y':
        out += QString::number(time.tm_year + 1900);
        return true;
    case 'y':
        // The second modulo keeps the result in 0..99 for a negative year too: -5 gives 95.
        out += Digits(((time.tm_year + 1900) % 100 + 100) % 100, 2);
        return true;
    case 'm':
        out += Digits(time.tm_mon + 1, 2);
        return true;
    case 'd':
        out += Digits(time.tm_mday, 2);
        return true;
    case 'H':
        out += Digits(time.tm_hour, 2);
        return true;
    case 'I':
        out += Digits(hour12, 2);
        return true;
    case 'M':
        out += Digits(time.tm_min, 2);
        return true;
    case 'S':
        out += Digits(time.tm_sec, 2);
        return true;
    case 'p':
        out += time.tm_hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        return true;
    case 'j':
        out += Digits(time.tm_yday + 1, 3);
        return true;
    case '%':
        out += QLatin1Char('%');
        return true;
    default:
        return false;
    }
}
} // namespace

QString CheckedTimeFormat(const QString& format, const std::tm& time, int maxChars) {
    QString out;
    bool matched = true;
    for (qsizetype i = 0; i < format.size() && matched; ++i) {
        if (format[i] != QLatin1Char('%'))
            out += format[i];
        else
            matched = i + 1 < format.size() && Convert(format[++i], time, out);
    }
    if (!matched) {
        // Drops whatever was converted before the refusal.
        out = format;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += Digits(time.tm_year + 1900, 4) + QLatin1Char('-') + Digits(time.tm_mon + 1, 2) +
               QLatin1Char('-') + Digits(time.tm_mday, 2) + QLatin1Char(' ') + Digits(time.tm_hour, 2) +
               QLatin1Char(':') + Digits(time.tm_min, 2) + QLatin1Char(':') + Digits(time.tm_sec, 2);
    }
    // Cuts the fallback as well, so a long format can lose part of the appended time.
    return out.left(maxChars);
}
