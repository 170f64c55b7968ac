/*
 * Converts between decimal text and scaled integers using integer arithmetic alone. Parsing yields
 * a truncated value plus flags for cut digits and sign; clamping uses those flags to judge the
 * exact number against its bounds, and ScaledDecimalText writes a scaled value back as text.
 */
#include "DecimalText.h"

#include <algorithm>

namespace {

// Magnitudes saturate at 10^18, which fits a signed 64-bit integer, so negating the result cannot
// overflow.
constexpr long long kLimit = 1'000'000'000'000'000'000LL;

long long PowerOfTen(int n) {
    long long p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

ScaledDecimal ParseScaledDecimal(const QString& text, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    long long magnitude = 0;
    bool cut = false;
    bool point = false;
    int fractionDigits = 0;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == u'.' && !point) {
            point = true;
            continue;
        }
        if (ch < u'0' || ch > u'9')
            break;
        const int digit = ch.unicode() - u'0';
        if (point && fractionDigits >= decimals) {
            // Digits past the scale only matter if nonzero: at 2 decimals "1.150" is 115 uncut,
            // "1.159" is 115 with cut set.
            cut = cut || digit != 0;
            continue;
        }
        if (point)
            ++fractionDigits;
        // Tested before multiplying: below 10^17 the next step gives at most 10^18 - 1.
        magnitude = magnitude >= kLimit / 10 ? kLimit : magnitude * 10 + digit;
    }
    // Fills up the places the text left out: "1.5" at 3 decimals arrives as 15 with one fraction
    // digit and becomes 15 * 100 = 1500.
    magnitude = magnitude >= kLimit / PowerOfTen(decimals - fractionDigits)
                    ? kLimit
                    : magnitude * PowerOfTen(decimals - fractionDigits);
    return {negative ? -magnitude : magnitude, cut, negative};
}

long long ClampScaledDecimal(const ScaledDecimal& number, long long minimum, long long maximum,
                             bool* clamped) {
    // The exact number lies beyond `value` away from zero when digits were cut.
    const bool aboveMax =
        number.value > maximum || (number.value == maximum && number.cut && !number.negative);
    // With minimum 0, "-0.005" at 2 decimals has value 0 but is cut and negative, so it counts as
    // below and is reported as clamped.
    const bool belowMin =
        number.value < minimum || (number.value == minimum && number.cut && number.negative);
    if (clamped)
        *clamped = aboveMax || belowMin;
    return aboveMax ? maximum : belowMin ? minimum : number.value;
}

QString ScaledDecimalText(long long value, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    const long long scale = PowerOfTen(decimals);
    // Negating as unsigned also works for the smallest long long, whose positive counterpart does
    // not fit the signed type.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    QString text = QString::number(magnitude / static_cast<unsigned long long>(scale));
    // The remainder needs its leading zeros: 20005 at 2 decimals splits into 200 and 5, giving
    // "200.05".
    if (decimals > 0)
        text += u'.' + QString::number(magnitude % static_cast<unsigned long long>(scale))
                           .rightJustified(decimals, u'0');
    return value < 0 ? u'-' + text : text;
}
