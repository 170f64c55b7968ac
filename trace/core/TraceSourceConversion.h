// Conversions between a source's physical values, percent of its range and
// the raw values the drive compares, and the texts of a source's values.
// A range that truncates to zero never divides: it gives 0 percent, and a
// percent gives the bottom of the range.
#pragma once

#include "TraceSources.h"

#include <QString>

#include <optional>

// Physical value to percent of the range MinValue .. top (MaxValue unless
// `top` is given). A value equal to MinValue or MaxValue gives `atMin` or
// `atMax`. Signed sources map the range onto -100..100, unsigned onto 0..100;
// results are rounded half up.
int PhysicalToPercent(const STraceSource& source, double value, int atMin, int atMax,
                      std::optional<double> top = std::nullopt);

// Percent to physical value. `reference1` and `reference2` are the percents
// that stand for the ends: the bottom when the percent equals `reference1`
// and that is 0 or -100, the top when both are 100.
double PercentToPhysical(const STraceSource& source, int percent, int reference1, int reference2,
                         std::optional<double> top = std::nullopt);

// A trigger level in percent as the drive's raw value: MaxCommData x percent
// / 100 in integer arithmetic, a signed 16-bit value for a signed source.
// `position` is the channel's source position; with no such listed source
// the position itself stands for the full scale.
struct SDriveLevel {
    int value = 0;
    QString unitText;
    QString valueText; // "%.0f" of the value
};
SDriveLevel PercentToDriveValue(const STraceSourceTable& table, int position, int percent);

// String 13999 + UnitNo of the language pack; empty for no unit.
QString SourceUnitText(const STraceSource& source);
// The value with DataFormat decimals, in the C locale.
QString SourceValueText(const STraceSource& source, double value);
// The decimals that DataFormat gives, held to 0..15.
int SourceDecimals(const STraceSource& source);
