// Compile and run errors name the script as [string "SrvLua"]:<line>:; the
// output pane shows them as "Line <line>:" and the editor selects the line.
#pragma once

#include <QString>

struct SRewrittenLine {
    QString text;
    int line = -1; // 0-based editor line to select, -1 for none
};

// `lineCountOfScript` is the number of lines of the script text; a line
// number beyond it selects nothing.
SRewrittenLine RewriteResultLine(const QString& text, int lineCountOfScript);
