// Splitting a line of text into parts.
#pragma once

#include <QChar>
#include <QStringList>

// The parts of `text`, at most `max`: delimiters between parts are skipped; a
// part that starts with " or ' runs to the matching quote (or the end) and
// loses its quotes; any other part runs to the next delimiter, except the
// last allowed part, which keeps the rest of the text.
QStringList SplitTokens(const QString& text, int max, QChar delimiter);
