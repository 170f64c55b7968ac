// The library's log: one line per call, with time stamp and level, appended
// to Cindral.log in the program's log folder (platform::logFolder, made when
// the first line is written). Callers on time-critical
// threads (trace acquisition) only queue the line; a writer thread of the
// library does the file work.
#pragma once

#include <string>

namespace cindral {

inline constexpr const char* kLogFileName = "Cindral.log";

// Waits until every line queued so far is in the file.
void FlushLog();

} // namespace cindral

// Appends "<date> <time>.<ms> [<level>] <text>" as one line (line breaks in
// the text become spaces). Returns 0, or kInvalidRequest for a null text.
short writeLog(const char* text, int level);
