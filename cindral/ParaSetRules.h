// Rules between the parameters of a set that the drive leaves to the
// engineer's tool: a speed may not exceed the motor's maximum speed, and the
// electronic gear ratio must stay within 1/1000 .. 1000. A rule applies to a
// set that holds all of its parameters. Internal to ParaSet.h's calls.
#pragma once

#include "ParaSetRecord.h"

namespace cindral {

// 0, −41 (limited by another parameter) or −42 (a ratio out of bounds) for
// entry `entry` holding `value`.
short RestrictionOf(const SPrdPara_Data* set, int entry, double value);

// True when the parameter of code text `code` limits other parameters.
bool LimitsOthers(const char* code);

// Brings the parameters limited by entry `entry` within its value; returns
// how many changed.
int ApplyLimitsOf(SPrdPara_Data* set, int entry);

} // namespace cindral
