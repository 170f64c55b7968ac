#include "ScaledSampleText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// value = mantissa x 10^exponent
struct Decimal {
    std::int64_t mantissa = 0;
    int exponent = 0;
};

// The float's shortest decimal form, split into digits and exponent.
bool ShortestDecimal(float value, Decimal& out) {
    if (!std::isfinite(value))
        return false;
    std::array<char, 32> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    const char* p = text.data();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::int64_t mantissa = 0;
    int digits = 0;
    for (; p != written.ptr && *p != 'e'; ++p)
        if (*p != '.') {
            mantissa = mantissa * 10 + (*p - '0');
            ++digits;
        }
    int exponent = 0;
    if (p != written.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), written.ptr, exponent);
    out = {negative ? -mantissa : mantissa, exponent - (digits - 1)};
    return true;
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

bool ExactValue(std::int32_t raw, float scale, float offset, bool addOffset, Decimal& value) {
    Decimal s;
    if (!ShortestDecimal(scale, s))
        return false;
    if (__builtin_mul_overflow(s.mantissa, std::int64_t{raw}, &value.mantissa))
        return false;
    value.exponent = s.exponent;
    if (!addOffset || offset == 0.0F)
        return true;
    Decimal o;
    if (!ShortestDecimal(offset, o))
        return false;
    // Both at the smaller exponent, then added.
    const int common = std::min(value.exponent, o.exponent);
    std::int64_t a = 0;
    std::int64_t b = 0;
    if (!TimesPowerOfTen(value.mantissa, value.exponent - common, a) ||
        !TimesPowerOfTen(o.mantissa, o.exponent - common, b) || __builtin_add_overflow(a, b, &value.mantissa))
        return false;
    value.exponent = common;
    return true;
}

void AppendInteger(std::string& out, std::uint64_t magnitude) {
    std::array<char, 24> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), magnitude);
    out.append(text.data(), written.ptr);
}

// The float's shortest decimal form as a double: 0.7F is 0.7.
double ShortestAsDouble(float value) {
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double result = value;
    std::from_chars(text.data(), written.ptr, result);
    return result;
}

// For values no exact form holds: in double, from the shortest forms, with
// the double's own digits, still in the C locale.
void AppendDouble(std::string& out, std::int32_t raw, float scale, float offset, int decimals) {
    double value = static_cast<double>(raw) * ShortestAsDouble(scale);
    if (decimals > 0)
        value += ShortestAsDouble(offset);
    else
        value = std::trunc(value);
    if (value == 0.0)
        value = 0.0; // no "-0"
    std::array<char, 400> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    out.append(text.data(), written.ec == std::errc() ? written.ptr : text.data());
}

} // namespace

int ValueFormatDecimals(std::uint16_t valueFormat) {
    return std::min(valueFormat & 0x7FFF, kMaxValueDecimals);
}

void AppendScaledSample(std::string& out, std::int32_t raw, float scale, float offset, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxValueDecimals);
    Decimal value;
    std::int64_t scaled = 0;
    if (!ExactValue(raw, scale, offset, decimals > 0, value) ||
        !ScaledInteger(value, decimals, decimals > 0, scaled)) {
        AppendDouble(out, raw, scale, offset, decimals);
        return;
    }
    const bool negative = scaled < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    if (negative && magnitude != 0)
        out += '-';
    AppendInteger(out, magnitude / unit);
    if (decimals == 0)
        return;
    std::array<char, kMaxValueDecimals> fraction{};
    std::uint64_t rest = magnitude % unit;
    for (int i = decimals - 1; i >= 0; --i, rest /= 10)
        fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
    out += '.';
    out.append(fraction.data(), static_cast<std::size_t>(decimals));
}
