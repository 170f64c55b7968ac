// The library's own alarm texts: a short description of each drive alarm
// code, by drive family (1 the network drives, whose model codes end in
// 70..79; 2 those ending in 80..89; 0 every other drive; DriveFamilyOfModel
// in drive/ picks it from the model code). They say what the drive detected and where to look first; the
// program's monitor pages add their own short alarm names beside them.
//
// Each text reads "ALnn " and a description. Codes 0..63 of every family
// have a text: a code that a family does not use reads "ALnn Reserved
// (not used by this drive family)". Any other code, and a family outside
// 0..2, read "Unknown alarm code n" (the family is then ignored), so the
// caller's buffer never keeps old contents.
#pragma once

namespace cindral {
// Size of the text buffer getAlarmName writes, the terminating NUL included.
// Every text fits it; none is cut.
inline constexpr int kAlarmNameBytes = 96;
} // namespace cindral

// Writes the alarm text of `code` in drive family `family` into `text`
// (cindral::kAlarmNameBytes bytes). Returns 0 for a code 0..63 of family
// 0..2, kInvalidRequest (−13) with the "Unknown alarm code" text for any
// other code or family, and kInvalidRequest without writing when `text` is
// null.
short getAlarmName(int family, int code, char* text);
