// The program's own short alarm names, one table per drive family, beside
// the library's longer alarm text (getAlarmName). GUI-free.
#pragma once

#include <QString>

inline constexpr int kAlarmNameCodes = 64; // the tables and the library name codes 0..63

// Entry `code` (0..63) of the family's table (0 standard, 1 EtherCAT, 2
// CANopen) in English or Chinese; a code or family outside the tables reads
// "Undefined" / "未定义".
QString BuiltInAlarmName(int family, int code, bool chinese);

struct AlarmNames {
    QString builtIn; // from the table, in the program's language
    QString library; // getAlarmName's text
};

// The names of alarm `code` for a drive of `modelCode` (its family by
// DriveFamilyOfModel), in the program's language. Codes above 63 have no
// name in either place: "Undefined" / "未定义" and "--".
AlarmNames LookupAlarmNames(int modelCode, int code);
