/*
 * Turns one raw monitor value into display text. Types found in the scale table are multiplied,
 * divided and printed with fixed decimals; types 20 to 23 are looked up as model, alarm or
 * resource-string text, and other types print the raw integer. No state is kept between calls.
 */
#include "MonitorValueFormat.h"

#include "AlarmTexts.h"
#include "DriveFamily.h"
#include "LanguagePack.h"
#include "ParaSet.h"

#include <charconv>
#include <iterator>

namespace {

constexpr int kStateStringBase = 15000;
constexpr int kType23StringBase = 15003;

} // namespace

// printf follows LC_NUMERIC; to_chars rounds the same way and knows no locale.
QString FixedDecimalText(double number, int decimals) {
    char text[64];
    // to_chars writes no terminating zero, so the text length has to come from the returned end
    // pointer.
    const auto end = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, decimals);
    return QString::fromLatin1(text, end.ptr - text);
}

bool MonitorScaleOfType(int dataType, MonitorScale* scale) {
    // The array position is the data type. Type 1 with value 4096 gives 4096 × 300 ÷ 8192 = 150,
    // printed as "150.00".
    static constexpr MonitorScale kScales[] = {
        {1000, 4096, 0}, {300, 8192, 2}, {10, 2560, 1}, {550, 1024, 0}, {19, 51200, 2}, {267, 204800, 2},
        {100, 4096, 0},  {1, 4, 0},      {100, 256, 0}, {10, 1, 0},     {1, 1, 0},      {1, 10, 0},
    };
    if (dataType < 0 || dataType >= static_cast<int>(std::size(kScales)))
        return false;
    // With a null `scale` the call just answers whether the type is scaled.
    if (scale)
        *scale = kScales[dataType];
    return true;
}

QString FormatMonitorValue(int dataType, int value, int modelCode) {
    // The value becomes a double before it is multiplied, so a large value times 1000 cannot
    // overflow int.
    if (MonitorScale scale; MonitorScaleOfType(dataType, &scale))
        return FixedDecimalText(static_cast<double>(value) * scale.numerator / scale.denominator,
                                scale.decimals);
    switch (dataType) {
    case 20: {
        char a[260] = {}, b[260] = {}, c[260] = {}, d[260] = {};
        if (getModelName(value, a, b, c, d) != 0)
            return {};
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
