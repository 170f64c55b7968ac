// The arithmetic of the numeric spin control: how many integer positions a
// range has, which position a value takes, and how a value is written into
// the buddy field. Texts are made and read with '.' as the decimal point;
// the control swaps in its own decimal-point character both ways.
#pragma once

#include <QString>

#include <optional>

namespace numspin {

// The largest position of a range: |(maximum - minimum) / step| truncated,
// at most 0x7FFF; none for a zero step.
std::optional<int> RangeCount(double minimum, double maximum, double step);

// The position of `value`: 0 below the minimum, the range count above the
// maximum, else the proportional position rounded half up; none when the
// bounds are equal.
std::optional<int> PositionOf(double value, double minimum, double maximum, int rangeCount);

// `value` as "%g" (decimals -1), else with that many decimals in fixed-point
// form or, when the "%g" text holds an exponent, in exponent form. With
// `trimZeros`, trailing zeros of the fraction and then a bare point go (of
// the mantissa only, for the exponent form); a text without a point keeps
// its zeros, so 100 stays 100.
QString FormatValue(double value, int decimals, bool trimZeros);

// Trailing zeros of a fraction and then a bare point removed, in the
// mantissa of an exponent form; a text without a point is returned as it is.
QString TrimZeros(const QString& number);

// The leading number of a text as the C library reads it ("2.5 mm" is 2.5,
// "abc" is 0), with '.' as the point; blanks before it are skipped.
double ParseLeadingNumber(const QString& text);

} // namespace numspin
