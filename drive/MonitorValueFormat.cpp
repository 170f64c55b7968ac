/*
 * Turns a raw monitor value into display text according to its data type. Types 0..11 have a row
 * in a scale table and print as fixed-point decimals, types 20..23 are looked up as a model name,
 * an alarm name or a string resource, and the rest print as plain integers. The scale table is
 * asked first, so the switch sees only types without a scale.
 */
#include "MonitorValueFormat.h"

#include "AlarmTexts.h"
#include "DriveFamily.h"
#include "LanguagePack.h"
#include "ParaSet.h"

#include <iterator>

namespace {

// The string id is the base plus the value: type 22 with value 2 gives 15002, type 23 with value 0
// gives 15003.
constexpr int kStateStringBase = 15000;
constexpr int kType23StringBase = 15003;

// The printf family follows LC_NUMERIC, which a program may set; the digits
// are built here by hand, so the point is a point in every locale.
QString FixedText(double number, int decimals) {
    return QString::number(number, 'f', decimals);
}

} // namespace

bool MonitorScaleOfType(int dataType, MonitorScale* scale) {
    static constexpr MonitorScale kScales[] = {
        {1000, 4096, 0}, {300, 8192, 2}, {10, 2560, 1}, {550, 1024, 0}, {19, 51200, 2}, {267, 204800, 2},
        {100, 4096, 0},  {1, 4, 0},      {100, 256, 0}, {10, 1, 0},     {1, 1, 0},      {1, 10, 0},
    };
    if (dataType < 0 || dataType >= static_cast<int>(std::size(kScales)))
        return false;
    if (scale)
        *scale = kScales[dataType];
    return true;
}

QString FormatMonitorValue(int dataType, int value, int modelCode) {
    // Converting to double first keeps the product from overflowing int and keeps the fraction:
    // type 1 with value 4096 is 4096 * 300 / 8192, shown as "150.00".
    if (MonitorScale scale; MonitorScaleOfType(dataType, &scale))
        return FixedText(static_cast<double>(value) * scale.numerator / scale.denominator, scale.decimals);
    switch (dataType) {
    case 20: {
        char a[260] = {}, b[260] = {}, c[260] = {}, d[260] = {};
        if (getModelName(value, a, b, c, d) != 0)
            return {};
        // The pieces are joined in the order a, d, b, c, which is not the order of the arguments.
        return QString::fromUtf8(a) + QString::fromUtf8(d) + QString::fromUtf8(b) + QString::fromUtf8(c);
    }
    case 21: {
        char text[cindral::kAlarmNameBytes] = {};
        (void)getAlarmName(DriveFamilyOfModel(modelCode), value, text);
        return QString::fromUtf8(text);
    }
    case 22:
        return platform::resString(static_cast<unsigned>(kStateStringBase + value));
    case 23:
        return platform::resString(static_cast<unsigned>(kType23StringBase + value));
    default:
        return QString::number(value);
    }
}
