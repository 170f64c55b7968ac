#include "ScriptPageOutput.h"

#include "OutputLine.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

CScriptPageOutput::CScriptPageOutput(QPlainTextEdit& pane) : m_pane(pane) {
    // The block after the last line end is empty: the cap keeps one more.
    m_pane.setMaximumBlockCount(kKeptLines + 1);
}

void CScriptPageOutput::AppendLine(const QString& text) {
    AppendRaw(FormatOutputLine(QDateTime::currentDateTime(), text));
}

void CScriptPageOutput::AppendRaw(const QString& text) {
    // The pane's lines end in a line feed; CR LF and a lone CR are line ends.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(m_pane.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines);
    m_pane.setTextCursor(cursor);
    m_pane.ensureCursorVisible();
}

void CScriptPageOutput::Clear() {
    m_pane.clear();
}
