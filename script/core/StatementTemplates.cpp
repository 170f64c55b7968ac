/*
 * Builds the text a statement command inserts at the caret and counts the blanks that give its
 * indent. The indent is a plain number handed in by the caller, so the templates never look at the
 * editor's text themselves.
 */
#include "StatementTemplates.h"

namespace {

constexpr int kMaxIndentCounted = 1000;

// Joins template lines with CR LF and the caret line's indent after each
// line end; the first line continues the caret line and takes none.
QString joinLines(std::initializer_list<const char*> lines, int indent) {
    // The last line gets this ending too, so text after the caret moves to a new line at the same
    // indent. With indent 4, the blank body line starts with 8 blanks: 4 from the indent and 4 of
    // its own.
    const QString lineEnd = QStringLiteral("\r\n") + QString(indent, u' ');
    QString text;
    for (const char* line : lines)
        text += QString::fromLatin1(line) + lineEnd;
    return text;
}

// One body serves both text types, so the two overloads cannot drift apart.
template <typename Text> int countLeadingBlanks(const Text& line) {
    int count = 0;
    while (count < line.size() && count < kMaxIndentCounted && line[count] == ' ')
        ++count;
    return count;
}

} // namespace

QString StatementTemplateText(int commandId, int indent) {
    switch (commandId) {
    case kTemplateFor:
        return joinLines({"for var=exp1,exp2,exp3 do", "    ", "end"}, indent);
    case kTemplateFunction:
        return joinLines({"function name(  )", "    ", "end"}, indent);
    case kTemplateIf:
        return joinLines({"if(  ) then", "    ", "end"}, indent);
    case kTemplateIfElse:
        return joinLines({"if(  ) then", "    ", "else", "    ", "end"}, indent);
    case kTemplateIfElseifElse:
        return joinLines({"if(  ) then", "    ", "elseif() then", "    ", "else", "    ", "end"}, indent);
    case kTemplateRepeat:
        return joinLines({"repeat", "    ", "until(  )"}, indent);
    case kTemplateWhile:
        return joinLines({"while(  )", "do", "    ", "end"}, indent);
    // The comment inserts do not use the indent.
    case kInsertLineComment:
        return QStringLiteral("--");
    case kInsertBlockComment:
        return QStringLiteral("--[[\r\n\r\n--]]");
    default:
        return {};
    }
}

int LeadingBlankCount(const QString& line) {
    return countLeadingBlanks(line);
}

int LeadingBlankCount(const QByteArray& line) {
    return countLeadingBlanks(line);
}
