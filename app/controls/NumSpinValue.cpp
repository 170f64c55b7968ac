/*
 * Converts between values, integer positions and texts without keeping any state. RangeCount
 * supplies the count that PositionOf scales by, so both must be given the same bounds. FormatValue
 * and ParseLeadingNumber are the two directions of the text.
 */
#include "NumSpinValue.h"

#include <charconv>
#include <cmath>
#include <string>

namespace numspin {

std::optional<int> RangeCount(double minimum, double maximum, double step) {
    if (step == 0.0)
        return std::nullopt;
    // 0..10 in steps of 3 gives 3. 0..100 in steps of 0.001 would give 100000 and is held at
    // 32767, so one position then spans more than one step.
    const double count = std::fabs((maximum - minimum) / step);
    // Compared as a double first: a huge range must not overflow the cast.
    return count >= 0x7FFF ? 0x7FFF : static_cast<int>(count);
}

std::optional<int> PositionOf(double value, double minimum, double maximum, int rangeCount) {
    if (maximum == minimum)
        return std::nullopt;
    if (value < minimum)
        return 0;
    if (value > maximum)
        return rangeCount;
    // The cast truncates, so the added 0.5 does the rounding: 1.3 in 0..5 with a count of 10 is
    // 2.6, then 3.1, and gives 3.
    return static_cast<int>((value - minimum) / (maximum - minimum) * rangeCount + 0.5);
}

QString TrimZeros(const QString& number) {
    // The exponent is split off first so that its own zeros survive: "1.500e+10" becomes
    // "1.5e+10".
    const qsizetype exponentAt = number.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    QString mantissa = exponentAt < 0 ? number : number.first(exponentAt);
    const QString exponent = exponentAt < 0 ? QString() : number.sliced(exponentAt);
    if (!mantissa.contains(QLatin1Char('.')))
        return number;
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    return mantissa + exponent;
}

QString FormatValue(double value, int decimals, bool trimZeros) {
    // QString::asprintf formats in the C locale whatever the user's locale.
    const QString general = QString::asprintf("%g", value);
    QString text = general;
    if (decimals >= 0) {
        // In fixed form 0.00001 with 3 decimals would be "0.000"; "%g" writes it with an exponent,
        // so it becomes "1.000e-05" and is not lost.
        const bool exponent = general.contains(QLatin1Char('e'), Qt::CaseInsensitive);
        text = exponent ? QString::asprintf("%.*e", decimals, value)
                        : QString::asprintf("%.*f", decimals, value);
    }
    return trimZeros ? TrimZeros(text) : text;
}

double ParseLeadingNumber(const QString& text) {
    const std::string bytes = text.trimmed().toStdString();
    const char* begin = bytes.c_str();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    // Stopping before the end of the text is no error here, but a number outside the range of a
    // double is, and gives 0.
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace numspin
