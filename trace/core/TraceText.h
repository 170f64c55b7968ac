// Texts and numbers of the trace configuration: a text into a fixed-size
// field, and a decimal number out of a text whatever the process locale.
#pragma once

#include <cstddef>
#include <string>

// Copies `text` into a field of `size` bytes: at most size - 1 bytes, cut
// before a UTF-8 character that would not fit whole, then a NUL.
void CopyTextField(char* field, std::size_t size, const std::string& text);

template <std::size_t N> void CopyTextField(char (&field)[N], const std::string& text) {
    CopyTextField(field, N, text);
}

// The number at the start of a text as the C library's atof reads it in the
// C locale (leading blanks, sign, digits, a point, an exponent); 0.0 when the
// text starts otherwise. Never infinite or NaN.
double ParseLeadingDouble(const std::string& text);
