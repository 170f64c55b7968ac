#include "ScaledSampleText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using Decimal = SampleScale::Decimal;

// A float printed in scientific notation, split into digits and exponent
// (trailing zeros dropped); false when it has more digits than an int64 holds.
bool ParseScientific(const char* p, const char* end, Decimal& out) {
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char* e = std::find(p, end, 'e');
    int exponent = 0;
    if (e != end)
        std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    std::string digits(p, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    // The exponent belongs to the first digit.
    exponent -= static_cast<int>(digits.size()) - 1;
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.size() > 18)
        return false;
    std::int64_t mantissa = 0;
    for (const char digit : digits)
        mantissa = mantissa * 10 + (digit - '0');
    out = {negative ? -mantissa : mantissa, exponent};
    return true;
}

// The float's shortest decimal form: 0.7F is 0.7.
bool ShortestDecimal(float value, Decimal& out) {
    if (!std::isfinite(value))
        return false;
    std::array<char, 32> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    return ParseScientific(text.data(), written.ptr, out);
}

// The float's own binary value written out in decimal, when that is short
// enough to compute with: 1000/4096 is 0.244140625 exactly.
bool BinaryDecimal(float value, Decimal& out) {
    if (!std::isfinite(value))
        return false;
    // A float's exact expansion has at most 112 significant digits.
    std::array<char, 160> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific, 112);
    return written.ec == std::errc() && ParseScientific(text.data(), written.ptr, out);
}

// Digits of a mantissa without its trailing zeros.
int SignificantDigits(std::int64_t mantissa) {
    if (mantissa == 0)
        return 0;
    while (mantissa % 10 == 0)
        mantissa /= 10;
    int digits = 0;
    for (; mantissa != 0; mantissa /= 10)
        ++digits;
    return digits;
}

// The float's shortest decimal form as a double: 0.7F is 0.7.
double ShortestAsDouble(float value) {
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double result = value;
    std::from_chars(text.data(), written.ptr, result);
    return result;
}

bool TimesPowerOfTen(std::int64_t value, int power, std::int64_t& out) {
    for (int i = 0; i < power; ++i)
        if (__builtin_mul_overflow(value, std::int64_t{10}, &value))
            return false;
    out = value;
    return true;
}

// value x 10^decimals as an integer: rounded half away from zero, or
// truncated toward zero.
bool ScaledInteger(const Decimal& value, int decimals, bool round, std::int64_t& out) {
    const int shift = value.exponent + decimals;
    if (shift >= 0)
        return TimesPowerOfTen(value.mantissa, shift, out);
    // Digit by digit; the last digit dropped decides the rounding. Once the
    // quotient is 0 every further digit dropped is 0 too.
    std::int64_t quotient = value.mantissa;
    int lastDropped = 0;
    for (int i = 0; i < -shift; ++i) {
        if (quotient == 0) {
            lastDropped = 0;
            break;
        }
        lastDropped = static_cast<int>(std::abs(quotient % 10));
        quotient /= 10;
    }
    if (round && lastDropped >= 5)
        quotient += value.mantissa < 0 ? -1 : 1;
    out = quotient;
    return true;
}

void AppendInteger(std::string& out, std::uint64_t magnitude) {
    std::array<char, 24> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), magnitude);
    out.append(text.data(), written.ptr);
}

} // namespace

int ValueFormatDecimals(std::uint16_t valueFormat) {
    return std::min(valueFormat & 0x7FFF, kMaxValueDecimals);
}

SampleScale::SampleScale(float scale, float offset, int decimals)
    : m_decimals(std::clamp(decimals, 0, kMaxValueDecimals)), m_exact(false),
      m_scaleValue(ShortestAsDouble(scale)), m_offsetValue(ShortestAsDouble(offset)) {
    m_exact = ShortestDecimal(scale, m_scale) && (m_decimals == 0 || ShortestDecimal(offset, m_offset));
    m_binary = m_exact && BinaryDecimal(scale, m_scaleBinary);
}

bool SampleScale::Product(std::int32_t raw, const Decimal& scale, Decimal& value) const {
    if (__builtin_mul_overflow(scale.mantissa, std::int64_t{raw}, &value.mantissa))
        return false;
    value.exponent = scale.exponent;
    if (m_decimals > 0 && m_offset.mantissa != 0) {
        // Both at the smaller exponent, then added.
        const int common = std::min(value.exponent, m_offset.exponent);
        std::int64_t product = 0;
        std::int64_t offset = 0;
        if (!TimesPowerOfTen(value.mantissa, value.exponent - common, product) ||
            !TimesPowerOfTen(m_offset.mantissa, m_offset.exponent - common, offset) ||
            __builtin_add_overflow(product, offset, &value.mantissa))
            return false;
        value.exponent = common;
    }
    return true;
}

bool SampleScale::Exact(std::int32_t raw, std::int64_t& scaled) const {
    // A float scale stands either for a decimal (0.7, shown by its shortest
    // form) or for a ratio that binary holds exactly (1000/4096): of the two
    // products, the one with fewer digits is the value meant.
    Decimal value;
    const bool decimal = m_exact && Product(raw, m_scale, value);
    Decimal binary;
    if (m_binary && Product(raw, m_scaleBinary, binary) &&
        (!decimal || SignificantDigits(binary.mantissa) <= SignificantDigits(value.mantissa)))
        value = binary;
    else if (!decimal)
        return false;
    return ScaledInteger(value, m_decimals, m_decimals > 0, scaled);
}

// For values no exact form holds: in double, from the shortest forms, with
// the double's own digits, still in the C locale.
void SampleScale::AppendDouble(std::string& out, std::int32_t raw) const {
    double value = static_cast<double>(raw) * m_scaleValue;
    if (m_decimals > 0)
        value += m_offsetValue;
    else
        value = std::trunc(value);
    if (value == 0.0)
        value = 0.0; // no "-0"
    std::array<char, 400> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, m_decimals);
    out.append(text.data(), written.ec == std::errc() ? written.ptr : text.data());
}

void SampleScale::Append(std::string& out, std::int32_t raw) const {
    std::int64_t scaled = 0;
    if (!Exact(raw, scaled)) {
        AppendDouble(out, raw);
        return;
    }
    const bool negative = scaled < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::uint64_t unit = 1;
    for (int i = 0; i < m_decimals; ++i)
        unit *= 10;
    if (negative)
        out += '-';
    AppendInteger(out, magnitude / unit);
    if (m_decimals == 0)
        return;
    std::array<char, kMaxValueDecimals> fraction{};
    std::uint64_t rest = magnitude % unit;
    for (int i = m_decimals - 1; i >= 0; --i, rest /= 10)
        fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
    out += '.';
    out.append(fraction.data(), static_cast<std::size_t>(m_decimals));
}

void AppendScaledSample(std::string& out, std::int32_t raw, float scale, float offset, int decimals) {
    SampleScale(scale, offset, decimals).Append(out, raw);
}
