// A sample's physical value as text: raw x Scale (+ ScaleOffset) with the
// slot's decimals, in the C locale, never through float arithmetic.
//
// Scale is a float32 field standing for a decimal (0.7) or for a ratio that
// binary holds exactly (1000/4096). The product is computed exactly in
// decimal both from the scale's shortest form (0.7, not 0.69999999) and from
// its binary value written out (0.244140625), and the product with fewer
// significant digits is taken: raw 10 gives 7, not 6.99999988, and raw 4096
// gives 1000, not 999.99998. Only values far beyond any drive's range fall
// back to double.
#pragma once

#include <cstdint>
#include <string>

// Decimals a value is shown with at most; a ValueFormat asking for more is
// held to this.
inline constexpr int kMaxValueDecimals = 9;

// The decimals of a ValueFormat word (bits 0-14; bit 15 marks a signed
// source), held to kMaxValueDecimals.
int ValueFormatDecimals(std::uint16_t valueFormat);

// One slot's scale, taken apart once for all its samples.
class SampleScale {
public:
    SampleScale(float scale, float offset, int decimals);

    // Appends the value of `raw` to `out`. With decimals > 0 it is raw x
    // scale + offset, rounded half away from zero to that many decimals;
    // with 0 it is raw x scale truncated toward zero, without the offset.
    // Zero is written without a sign. Allocates nothing beyond out's growth.
    void Append(std::string& out, std::int32_t raw) const;

    // value = mantissa x 10^exponent
    struct Decimal {
        std::int64_t mantissa = 0;
        int exponent = 0;
    };

private:
    bool Product(std::int32_t raw, const Decimal& scale, Decimal& value) const;
    bool Exact(std::int32_t raw, std::int64_t& scaled) const;
    void AppendDouble(std::string& out, std::int32_t raw) const;

    int m_decimals;
    bool m_exact;  // scale (and offset, where added) have a decimal form
    bool m_binary; // the scale's binary value fits a Decimal
    Decimal m_scale;
    Decimal m_scaleBinary;
    Decimal m_offset;
    double m_scaleValue; // the shortest forms as doubles, for the fallback
    double m_offsetValue;
};

// The same for a single value.
void AppendScaledSample(std::string& out, std::int32_t raw, float scale, float offset, int decimals);
