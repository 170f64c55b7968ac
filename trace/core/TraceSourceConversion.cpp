/*
 * Converts between physical values, percent and raw drive values from the range, sign and scale in
 * a source record. The two physical conversions settle the end values first and interpolate only
 * what is left, while PercentToDriveValue finds its record by list position and scales in
 * integers. Results computed in double become int through truncateToInt, because a plain cast of
 * an out-of-range value is undefined.
 */
#include "TraceSourceConversion.h"

#include "LanguagePack.h"
#include "TraceSourceLookup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kFirstUnitString = 13999;
constexpr int kUnitCount = 22;

// Truncation toward zero that stays defined for any double: NaN gives 0,
// values beyond int are held to its ends.
int truncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<int>(
        std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

int PhysicalToPercent(const STraceSource& source, double value, int atMin, int atMax,
                      std::optional<double> top) {
    const double minValue = source.MinValue;
    if (value == minValue)
        return atMin;
    if (value == static_cast<double>(source.MaxValue))
        return atMax;
    const double t = top.value_or(source.MaxValue);
    if (source.Sign != 0) {
        if (value == t)
            return 100;
        // The signed range is 200 steps wide, and its span is cut to a whole number first, so a
        // span below 1 gives step 0. For -50..50 the step is 0.5, and the value 25 gives 75 / 0.5
        // + 0.5 = 150.5, cut to 150, less 100 = 50.
        const double step = truncateToInt(t - minValue) / 200.0;
        if (step == 0.0)
            return 0;
        const int r = truncateToInt((std::abs(value) - minValue) / step + 0.5) - 100;
        return value >= 0 ? r : -r;
    }
    // The span is not truncated here, so a narrow unsigned range such as 0..0.5 still has a usable
    // step of 0.005.
    const double step = (t - minValue) / 100.0;
    if (step == 0.0)
        return 0;
    return truncateToInt(value / step + 0.5);
}

double PercentToPhysical(const STraceSource& source, int percent, int reference1, int reference2,
                         std::optional<double> top) {
    const double minValue = source.MinValue;
    const double t = top.value_or(source.MaxValue);
    // Matched ends return the bounds themselves, which the truncation further down could miss: on
    // an unsigned 0..2.5 range, 100 percent with reference2 100 gives 2.5, where the last line
    // would give 2.
    if ((reference1 == 0 && percent == 0) || (reference1 == -100 && percent == -100))
        return minValue;
    if (reference2 == 100 && percent == 100)
        return t;
    if (source.Sign != 0) {
        if (percent == -100 || (top && *top == minValue))
            return minValue;
        if (percent == 100)
            return source.MaxValue;
        // Shifts -100..100 onto 0..200 steps above the bottom: for -50..50, 50 percent gives 0.5 *
        // 150 - 50 = 25.
        return truncateToInt(t - minValue) / 200.0 * (percent + 100) + minValue;
    }
    if (t - minValue == 0.0)
        return minValue;
    return truncateToInt((t - minValue) / 100.0 * percent);
}

SDriveLevel PercentToDriveValue(const STraceSourceTable& table, int position, int percent) {
    SDriveLevel level;
    const STraceSource* listed = ListedSource(table, position);
    // The listed record supplies only its code; the first loaded record with that code supplies
    // scale and unit, so an earlier duplicate wins.
    const STraceSource* source = listed ? SourceByCode(table, listed->SrcIndex, kListedSources) : nullptr;
    if (source) {
        // The 64-bit product cannot overflow, and the division drops the fraction: 16384 at 33
        // percent gives 5406.
        const std::int64_t raw = std::int64_t{source->MaxCommData} * percent / 100;
        level.value = source->Sign != 0 ? static_cast<std::int16_t>(raw)
                                        : static_cast<int>(std::clamp<std::int64_t>(raw, INT_MIN, INT_MAX));
        level.unitText = SourceUnitText(*source);
    } else {
        level.value = static_cast<int>(std::int64_t{position} * percent / 100);
    }
    level.valueText = QString::asprintf("%.0f", static_cast<double>(level.value));
    return level;
}

QString SourceUnitText(const STraceSource& source) {
    if (source.UnitNo < 1 || source.UnitNo > kUnitCount)
        return {};
    return platform::loadedResString(static_cast<unsigned>(kFirstUnitString + source.UnitNo));
}

int SourceDecimals(const STraceSource& source) {
    // The -1 stored for a missing DataFormat key becomes 0 decimals.
    return std::clamp<int>(source.DataFormat, 0, 15);
}

QString SourceValueText(const STraceSource& source, double value) {
    return QString::asprintf("%.*f", SourceDecimals(source), value);
}
