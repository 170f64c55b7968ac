// The statement templates the script page inserts, and the indent rule they
// and the editor's automatic indentation share.
#pragma once

#include <QString>

// Command ids of the templates and the comment inserts.
inline constexpr int kTemplateFor = 3074;
inline constexpr int kTemplateFunction = 33015;
inline constexpr int kTemplateIf = 3072;
inline constexpr int kTemplateIfElse = 32992;
inline constexpr int kTemplateIfElseifElse = 33000;
inline constexpr int kTemplateRepeat = 3075;
inline constexpr int kTemplateWhile = 3073;
inline constexpr int kInsertLineComment = 32998;
inline constexpr int kInsertBlockComment = 32997;

// The text for a command with `indent` blanks after each line end; empty for
// an id that is not a template.
QString StatementTemplateText(int commandId, int indent);

// Leading blanks of a line: a tab or any other character ends the count,
// which stops at 1000.
int LeadingBlankCount(const QString& line);
int LeadingBlankCount(const QByteArray& line);
