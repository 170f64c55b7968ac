// The texts of the drive status page, by control id, from the holder's
// data: the twenty scaled monitor items, the state and mode texts and the
// further all-monitor values, the positioning status and the current alarm.
// GUI-free; numbers in the C locale.
#pragma once

#include "DTMonitorData.h"

#include <QString>

#include <vector>

inline constexpr int kDTMonitorItems = 20;
inline constexpr int kDTFirstItemControl = 2885; // item i is control 2885 + i

// The text of monitor item i (0..19) of the all-monitor block.
QString DTMonitorItemText(int item, const CDTMonitorData::Data& data);

struct DTFieldText {
    int control = 0;
    QString text;
};
// Every field the page shows after a successful read, in control order
// within each group: the items, the further all-monitor fields, the
// positioning status, the alarm.
std::vector<DTFieldText> DTMonitorFieldTexts(const CDTMonitorData::Data& data);

// The library's text of alarm `code` for the model code's family for codes
// 0..63; "--" for any other code.
QString DTAlarmText(int code, int modelCode);
