/*
 * Converts between the text of an input box and 32-bit object values, with two readers of
 * different strictness. ParseEcatBox takes whatever number the text begins with and always returns
 * a value, while ParseWholeEcatBox rejects text that is not entirely a number within bounds. The
 * radio conversions format through EcatValueText, which shows the same 32 bits unsigned in
 * hexadecimal and signed in decimal.
 */
#include "EcatObjectBox.h"

#include "ConfigFiles.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

bool HasHexPrefix(const std::string& text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // 99 is above both bases in use, so the digit loop ends at any other character, including the
    // terminating zero.
    return 99;
}

// strtoul with a 32-bit unsigned long: overflow gives 0xFFFFFFFF, a minus
// sign negates modulo 2^32.
std::uint32_t ParseUnsigned32(const char* p, int base) {
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    std::uint64_t value = 0;
    bool overflow = false;
    for (; DigitValue(*p) < base; ++p) {
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(*p));
        // Holding the value at 32 bits keeps the next multiplication within 64 bits. The separate
        // flag tells overflow from an exact maximum: "-4294967295" gives 1, but "-4294967296"
        // gives 0xFFFFFFFF.
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu;
        }
    }
    if (overflow)
        return 0xFFFFFFFFu;
    const auto result = static_cast<std::uint32_t>(value);
    return negative ? 0u - result : result;
}

} // namespace

std::uint32_t ParseEcatBox(const std::string& text) {
    if (HasHexPrefix(text))
        return ParseUnsigned32(text.c_str() + 2, 16);
    return ParseUnsigned32(text.c_str(), 10);
}

std::optional<std::uint32_t> ParseWholeEcatBox(const std::string& text, std::int64_t minimum,
                                               std::uint32_t maximum) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    const std::string trimmed = text.substr(first, last - first);
    const bool hex = HasHexPrefix(trimmed);
    const char* begin = trimmed.c_str() + (hex ? 2 : 0);
    // from_chars does not accept a plus sign, so it is stepped over here. Reading *begin is valid
    // even for empty text, because c_str ends in a zero.
    const bool plus = !hex && *begin == '+';
    if (plus)
        ++begin;
    const char* end = trimmed.c_str() + trimmed.size();
    // from_chars takes a minus sign in decimal; a sign after "0x" or after a
    // plus is no number.
    if (begin == end || *begin == '+' || (plus && *begin == '-') ||
        (hex && !std::isxdigit(static_cast<unsigned char>(*begin))))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [rest, error] = std::from_chars(begin, end, value, hex ? 16 : 10);
    // The bounds are compared in 64 bits, before narrowing could wrap the value. A rest short of
    // the end rejects "12x".
    if (error != std::errc() || rest != end || value > static_cast<std::int64_t>(maximum) ||
        value < (hex ? 0 : minimum))
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::string EcatValueText(std::int32_t value, bool hex) {
    char text[16];
    if (hex)
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    else
        std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string EcatBoxToHex(const std::string& text) {
    return EcatValueText(ParseLeadingInt(text), true);
}

std::string EcatBoxToDecimal(const std::string& text) {
    // "10" gives 16 with or without the prefix, and "0xFFFFFFFF" gives -1 through the signed cast.
    const char* rest = text.c_str() + (HasHexPrefix(text) ? 2 : 0);
    return EcatValueText(static_cast<std::int32_t>(ParseUnsigned32(rest, 16)), false);
}
