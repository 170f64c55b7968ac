/*
 * Fits text into fixed-size fields and reads decimal numbers, giving a shortened text or 0.0
 * instead of an error.
 */
#include "TraceText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

void CopyTextField(char* field, std::size_t size, const std::string& text) {
    if (size == 0)
        return;
    std::size_t length = std::min(text.size(), size - 1);
    // Back up over the continuation bytes of a character the cut would split.
    if (length < text.size()) {
        // text[length] is the first byte left out. For size 4 and "ab" plus a two-byte character,
        // length goes from 3 to 2 and only "ab" is copied.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, text.data(), length);
    // Zeroes the whole remainder, so no bytes of a longer old text survive.
    std::memset(field + length, 0, size - length);
}

double ParseLeadingDouble(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    // from_chars takes no leading plus, so the sign is handled here; a second sign then fails the
    // digit test.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Only decimal notation: from_chars would also take "inf" and "nan".
    if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
        return 0.0;
    double value = 0.0;
    // A number too large for a double, such as 1e999, also gives 0.0.
    if (std::from_chars(p, end, value, std::chars_format::general).ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}
