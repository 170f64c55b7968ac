/*
 * Reads and prints the numbers of edit boxes in decimal or hexadecimal. Both converters pass
 * through the same 32 bits, so -1 becomes 0xFFFFFFFF and that text becomes -1 again.
 */
#include "EcatObjectBox.h"

#include "ConfigFiles.h"

#include <cctype>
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
    // 99 is above both bases used, so any other character, the closing NUL included, ends the
    // digit loop.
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
        // Clamping at every digit keeps the 64-bit value from wrapping, however long the text is.
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu;
        }
    }
    // Overflow is settled before the sign: "-4294967296" gives 0xFFFFFFFF, not 0.
    if (overflow)
        return 0xFFFFFFFFu;
    const auto result = static_cast<std::uint32_t>(value);
    return negative ? 0u - result : result;
}

} // namespace

std::uint32_t ParseEcatBox(const std::string& text) {
    // The prefix counts only at the very start; "0x1F" gives 31.
    if (HasHexPrefix(text))
        return ParseUnsigned32(text.c_str() + 2, 16);
    return ParseUnsigned32(text.c_str(), 10);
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
    // The digits are read as hexadecimal with or without the prefix: "10" and "0x10" both give 16.
    const char* rest = text.c_str() + (HasHexPrefix(text) ? 2 : 0);
    return EcatValueText(static_cast<std::int32_t>(ParseUnsigned32(rest, 16)), false);
}
