// The script page's output pane: time-stamped lines of what the page did,
// and the text a drive printed as it comes. It keeps at least its last 10,000
// lines, so a script that prints without end cannot use up memory.
#pragma once

#include <QString>

class QPlainTextEdit;

class CScriptPageOutput {
public:
    static constexpr int kKeptLines = 10000;

    explicit CScriptPageOutput(QPlainTextEdit& pane);

    // A line: the local date and time, two blanks, the text, CR LF; the pane
    // scrolls to its end.
    void AppendLine(const QString& text);
    // Text as it comes, without time stamp or line end.
    void AppendRaw(const QString& text);
    void Clear();

private:
    QPlainTextEdit& m_pane;
};
