// Conversions between a parameter's code text and its displayed name.
//
// A code text is a group digit followed by the number; the digit encodes the
// group and the half of the number range: group g (1..4) with a number up to
// 50 is digit 2g-1, a number of 51 or more digit 2g. So code "301" is P2.01
// and "115" is P1.15.
#pragma once

#include <string>

// Displayed name of a code text (at most 20 characters are looked at):
// the group text ("P1." .. "P4.") followed by the code from its second character.
std::string MakeFunctionCodeName(const std::string& code);

// Code text of a displayed name "P<g>.<nn>": the group digit, then the two
// number characters. A group outside 1..4 gives the digit "0".
std::string ParamNameToCode(const std::string& name);

// i when 0 <= i <= max, else 0.
int ClampIndex(int i, int max);
