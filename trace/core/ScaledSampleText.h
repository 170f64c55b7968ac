// A sample's physical value as text: raw x Scale (+ ScaleOffset) with the
// slot's decimals, in the C locale, never through float arithmetic.
//
// Scale and ScaleOffset are float32 fields; they are taken at their shortest
// decimal form (what std::to_chars prints for them), so a scale of 0.7 is
// 0.7 and raw 10 gives 7, not 6.99999988. The product of that decimal and the
// raw sample is computed exactly; only values far beyond any drive's range
// fall back to double.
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
    bool Exact(std::int32_t raw, std::int64_t& scaled) const;
    void AppendDouble(std::string& out, std::int32_t raw) const;

    int m_decimals;
    bool m_exact; // scale (and offset, where added) have a decimal form
    Decimal m_scale;
    Decimal m_offset;
    double m_scaleValue; // the shortest forms as doubles, for the fallback
    double m_offsetValue;
};

// The same for a single value.
void AppendScaledSample(std::string& out, std::int32_t raw, float scale, float offset, int decimals);
