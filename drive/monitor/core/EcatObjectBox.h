// The EtherCAT page's object boxes (index, subindex, value): how their text
// is read, how a value is shown, and the conversions of the value box when
// the decimal/hexadecimal radios switch. GUI-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// "0x"/"0X" first: the rest in hexadecimal, else decimal; leading blanks and
// a sign are taken, the digits end at the first other character, and the
// number is held to 32 bits as the C library's 32-bit strtoul does. The
// caller keeps 16 bits of an index and 8 of a subindex.
std::uint32_t ParseEcatBox(const std::string& text);

// The box's number when the text is one as a whole (blanks around it
// allowed): "0x"/"0X" and hexadecimal digits up to `maximum`, or a decimal
// number with an optional sign from `minimum` to `maximum` (a negative one
// held to 32 bits); nullopt for any other text ("abc", "12x", "0x", "",
// one beyond the bounds). A write to the drive takes only such a text.
std::optional<std::uint32_t> ParseWholeEcatBox(const std::string& text, std::int64_t minimum,
                                               std::uint32_t maximum);

// "0x%X" or "%d" of an object's value.
std::string EcatValueText(std::int32_t value, bool hex);

// Radio 2632: the box read as a signed decimal number (0 when it is not
// one), shown "0x%X". Radio 2631: the box with a leading "0x" dropped, read
// in hexadecimal, shown "%d".
std::string EcatBoxToHex(const std::string& text);
std::string EcatBoxToDecimal(const std::string& text);
