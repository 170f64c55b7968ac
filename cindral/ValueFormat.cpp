/*
 * Converts between raw drive values and display values by the scale and decimals of the format's
 * table row. The pointers choose the direction: valueOut wins when both it and rawOut are given.
 * Step and information word are filled first, so they are set even when the value itself is then
 * refused.
 */
#include "ValueFormat.h"

#include "ResultCodes.h"
#include "TextUtil.h"
#include "ValueFormats.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cindral {
namespace {

// The display value in C-locale notation with the format's decimals.
void FormatValue(double value, int decimals, char* text) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, decimals);
    // Fixed notation too long for the 63 usable characters gives an empty text.
    if (ec != std::errc()) {
        CopyToBuffer("", text, kValueTextBytes);
        return;
    }
    *end = '\0';
    // "-0.00" reads as a sign the raw value does not have.
    std::string shown(buffer);
    if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos)
        shown.erase(0, 1);
    CopyToBuffer(shown, text, kValueTextBytes);
}

} // namespace
} // namespace cindral

short convertParaValue(unsigned short format, int rawIn, double* valueOut, double valueIn, int* rawOut,
                       int* info, double* step, char* text, int /*reserved1*/, int mode, int /*reserved2*/) {
    using namespace cindral;
    const ValueFormat* f = FindValueFormat(format);
    if (!f)
        return kUnknownValueFormat;
    // Two decimals, for example, give 0x200.
    if (info)
        *info = (f->decimals & 0x0F) << 8;
    if (step)
        *step = f->scale;
    if (mode == -1)
        return kOk;

    if (valueOut) {
        *valueOut = rawIn * f->scale;
        if (text)
            FormatValue(*valueOut, f->decimals, text);
        return kOk;
    }
    if (rawOut) {
        // NaN has to be caught here: both range comparisons below are false for it, and converting
        // it to int is undefined.
        if (!std::isfinite(valueIn))
            return kValueNotConvertible;
        // 12.34 in format 4 becomes raw 1234; halves round away from zero.
        const double raw = std::round(valueIn * (1.0 / f->scale)); // 1/0.01 is exactly 100
        if (raw < std::numeric_limits<std::int32_t>::min() || raw > std::numeric_limits<std::int32_t>::max())
            return kValueNotConvertible;
        *rawOut = static_cast<int>(raw);
        // The text shows the raw value just stored, not the input: 1.26 in format 3 becomes raw 13
        // and reads "1.3".
        if (text)
            FormatValue(*rawOut * f->scale, f->decimals, text);
    }
    return kOk;
}

// A failure is negative (-54), so it can't be mistaken for a count of decimals.
short getDecimals(unsigned short format) {
    const cindral::ValueFormat* f = cindral::FindValueFormat(format);
    return f ? static_cast<short>(f->decimals) : static_cast<short>(cindral::kUnknownValueFormat);
}
