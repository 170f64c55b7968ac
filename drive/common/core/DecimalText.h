// Exact conversion between a decimal text and an integer scaled by
// 10^decimals: "1.15" at 2 decimals is 115, never 114 as a binary fraction
// times 100 would give. Digits beyond the scale are cut (toward zero).
// C locale: the point is the only decimal separator.
#pragma once

#include <QString>

struct ScaledDecimal {
    long long value = 0;   // the number × 10^decimals, digits beyond cut toward zero
    bool cut = false;      // nonzero digits were cut, so the number lies beyond `value` (away from zero)
    bool negative = false; // the text had a minus sign ("-0.005" is 0, cut, negative)
};

// Reads the leading number of `text` as an edit's number reader does: blanks,
// an optional sign, digits with at most one point; whatever follows is
// ignored, and a text without digits reads 0. `decimals` is 0..9. Values
// beyond ±10^18 stop growing at that bound.
ScaledDecimal ParseScaledDecimal(const QString& text, int decimals);

// Holds the exact number within [minimum, maximum] (scaled): a number beyond
// a bound, by any cut digit too, becomes the bound and *clamped is set.
long long ClampScaledDecimal(const ScaledDecimal& number, long long minimum, long long maximum,
                             bool* clamped = nullptr);

// The text of a scaled value with exactly `decimals` places ("%.nf" of
// value ÷ 10^decimals, without a binary detour): 20000, 2 → "200.00".
QString ScaledDecimalText(long long value, int decimals);
