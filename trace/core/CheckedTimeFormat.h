// Formatting a time with a pack text as its format. The text is data: only
// the conversions below are taken, so a text with any other one (or a lone
// '%') cannot make the formatting misbehave; it comes back as it stands with
// the time appended after a blank, as "YYYY-MM-DD HH:MM:SS".
#pragma once

#include <QString>

#include <ctime>

// Accepted: %Y %y %m %d %H %I %M %S %p %j and %% for a percent sign. The
// result is cut to `maxChars` characters.
QString CheckedTimeFormat(const QString& format, const std::tm& time, int maxChars = 127);
