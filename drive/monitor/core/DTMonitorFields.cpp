/*
 * Converts the raw status blocks into the page's texts, each paired with its control id. The
 * twenty monitor items are driven by a table of offset, scale and format; the other fields are
 * decoded one by one from fixed byte positions. DTMonitorFieldTexts runs all of it and touches
 * neither drive nor controls.
 */
#include "DTMonitorFields.h"

#include "AlarmTexts.h"
#include "ByteOrder.h"
#include "DriveFamily.h"
#include "LanguagePack.h"
#include "MonitorValueFormat.h"
#include "ParaSet.h"

namespace {

struct Scale {
    int multiplier;
    int divisor;
};
constexpr Scale kScales[] = {{1000, 4096}, {300, 8192}, {10, 256},  {550, 1024},
                             {19, 512},    {267, 2048}, {100, 4096}};
constexpr int kUnscaled = -1;

// How an item is shown: "%d" of the (truncated) value, or "%.nf" of the value
// divided by `divisor`.
struct Item {
    int offset;
    int scale; // index into kScales, or kUnscaled
    int decimals;
    int divisor;
};
// The position in this table, not the offset, decides the control: entry 12 reads byte 75 and goes
// to control 2897. Reordering entries would move values to other controls.
constexpr Item kItems[kDTMonitorItems] = {
    {3, 0, 0, 1},          {7, 0, 0, 1},           {11, 1, 2, 1},         {15, 1, 2, 1},
    {19, 1, 2, 1},         {23, 1, 2, 1},          {27, kUnscaled, 0, 1}, {31, kUnscaled, 0, 1},
    {35, kUnscaled, 0, 1}, {39, kUnscaled, 1, 10}, {43, kUnscaled, 0, 1}, {47, kUnscaled, 0, 1},
    {75, 6, 0, 1},         {55, 2, 1, 10},         {59, 3, 0, 1},         {63, 3, 0, 1},
    {67, 4, 2, 100},       {71, 5, 2, 100},        {99, kUnscaled, 0, 1}, {103, kUnscaled, 0, 1},
};

QString IntegerText(long long value) {
    return QString::number(value);
}

// "%d" of a double: the value truncated toward zero.
QString TruncatedText(double value) {
    return IntegerText(static_cast<long long>(value));
}

QString StringPlus(int base, int offset) {
    return platform::resString(static_cast<unsigned>(base + offset));
}

} // namespace

QString DTMonitorItemText(int item, const CDTMonitorData::Data& data) {
    const Item& it = kItems[item];
    const std::int32_t raw = drivecall::GetI32LE(data.allMonitor, static_cast<std::size_t>(it.offset));
    double value = raw;
    if (it.scale != kUnscaled && raw != 0)
        value = static_cast<double>(raw) * kScales[it.scale].multiplier / kScales[it.scale].divisor;
    if (it.decimals == 0)
        return TruncatedText(value);
    return FixedDecimalText(value / it.divisor, it.decimals);
}

QString DTAlarmText(int code, int modelCode) {
    // The code comes from a reply byte and can reach 255, so 64 and above are answered here
    // without asking the library.
    if (code < 0 || code > 63)
        return QStringLiteral("--");
    char text[cindral::kAlarmNameBytes] = {};
    (void)getAlarmName(DriveFamilyOfModel(modelCode), code, text);
    return QString::fromUtf8(text);
}

std::vector<DTFieldText> DTMonitorFieldTexts(const CDTMonitorData::Data& data) {
    std::vector<DTFieldText> fields;
    for (int i = 0; i < kDTMonitorItems; ++i)
        fields.push_back({kDTFirstItemControl + i, DTMonitorItemText(i, data)});

    const std::uint8_t* all = data.allMonitor.data();
    fields.push_back({2928, StringPlus(15000, all[0])});
    fields.push_back({11026, StringPlus(15003, all[1])});
    fields.push_back({2915, IntegerText(drivecall::GetI32LE(data.allMonitor, 107))});
    fields.push_back({2916, FixedDecimalText(drivecall::GetI32LE(data.allMonitor, 111) / 10.0, 1)});
    // Quarter units cut toward zero: 7 gives 1.75 and shows 1.
    fields.push_back({2917, TruncatedText(drivecall::GetI32LE(data.allMonitor, 87) * 0.25)});
    fields.push_back({2918, IntegerText(drivecall::GetI32LE(data.allMonitor, 123))});

    const std::uint8_t* pos = data.positioning.data();
    const std::uint8_t flags = pos[1];
    fields.push_back({2905, IntegerText(decodeBcd(pos, 1))});
    fields.push_back({2906, StringPlus(15070, flags & 1)});
    // Bits 1..2 pick one of strings 15016..15019.
    fields.push_back({2907, StringPlus(15016, (flags >> 1) & 3)});
    // Bit 5 counts only while bit 4 is set: flags 0x10 give string 15023, 0x30 give 15024, and
    // with bit 4 clear it is 15022.
    fields.push_back(
        {2914, (flags & 0x10) == 0 ? StringPlus(15022, 0) : StringPlus(15023, (flags >> 5) & 1)});
    fields.push_back({2913, QStringLiteral("0x%1").arg(pos[16], 0, 16)});
    const long long position = decodeBcd(pos + 3, 5);
    // The digits carry no sign; bit 0 of byte 2 makes the position negative.
    fields.push_back({2908, IntegerText((pos[2] & 1) != 0 ? -position : position)});
    fields.push_back({2909, FixedDecimalText(decodeBcd(pos + 9, 3) / 100.0, 2)});
    const long long value5 = decodeBcd(pos + 13, 3);
    // The upper half of byte 12 sets the decimals: digits 123456 show as 123.456 when it is 3,
    // otherwise as 1234.56.
    fields.push_back({2912, (pos[12] >> 4) == 3 ? FixedDecimalText(value5 / 1000.0, 3)
                                                : FixedDecimalText(value5 / 100.0, 2)});
    fields.push_back({2910, FixedDecimalText(decodeBcd(pos + 18, 3) / 10.0, 1)});
    fields.push_back({2911, FixedDecimalText(decodeBcd(pos + 22, 3) / 10.0, 1)});

    fields.push_back({11027, DTAlarmText(data.alarm[0], data.modelCode)});
    return fields;
}
