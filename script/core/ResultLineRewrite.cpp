/*
 * Replaces everything up to and including the chunk prefix of a Lua error with "Line " and derives
 * a 0-based line from the number that follows. Text without the prefix comes back unchanged with
 * line -1.
 */
#include "ResultLineRewrite.h"

namespace {

// The chunk name the compiler gives the script, as Lua quotes it in errors.
const QString kChunkPrefix = QStringLiteral("[string \"SrvLua\"]:");

} // namespace

SRewrittenLine RewriteResultLine(const QString& text, int lineCountOfScript) {
    const qsizetype at = text.indexOf(kChunkPrefix);
    if (at < 0)
        return {text, -1};
    const QString rest = text.mid(at + kChunkPrefix.size());
    qsizetype digits = 0;
    // Ten digits at most fit a long long; the test below 128 is needed because isDigit also
    // accepts digits of other scripts.
    while (digits < rest.size() && digits < 10 && rest[digits].isDigit() && rest[digits].unicode() < 128)
        ++digits;
    SRewrittenLine result{QStringLiteral("Line ") + rest, -1};
    bool ok = false;
    const long long number = rest.left(digits).toLongLong(&ok);
    // In a script of 20 lines "12: msg" gives 11; 0 or 21 leaves -1, though the text is still
    // rewritten.
    if (ok && number >= 1 && number <= lineCountOfScript)
        result.line = static_cast<int>(number - 1);
    return result;
}
