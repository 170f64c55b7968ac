// The text of one monitor value by its data type, shared by the trial-run
// window and the multi-drive monitor. GUI-free; numbers are always printed
// in the C locale, whatever the program's locale.
#pragma once

#include <QString>

// Data types:
// - 0..11: value × numerator ÷ denominator in floating point, printed with
//   the type's format (MonitorScale below);
// - 20: the model name of model number `value` (getModelName, "%s%s%s%s" in
//   the order a, d, b, c); empty when the library does not know the number;
// - 21: the library's alarm text (getAlarmName) of alarm code `value`, in
//   the drive family of `modelCode` (DriveFamilyOfModel);
// - 22: string 15000 + value (drive state); 23: string 15003 + value;
// - any other type: the raw value, "%d".
QString FormatMonitorValue(int dataType, int value, int modelCode);

// The scaling of data types 0..11: value × numerator ÷ denominator, printed
// with `decimals` places. False for any other type.
struct MonitorScale {
    int numerator = 1;
    int denominator = 1;
    int decimals = 0;
};
bool MonitorScaleOfType(int dataType, MonitorScale* scale);

// "%.nf" of `number` as the C locale prints it, whatever the program's locale.
QString FixedDecimalText(double number, int decimals);
