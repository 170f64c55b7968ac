// The script text crosses between the editor (Unicode) and the document
// (code page 936 bytes) only here, strictly both ways.
#pragma once

#include <QByteArray>
#include <QString>

// Where the first character without a code page 936 code lies, counted from 1
// (the column counts UTF-16 units from the start of the line).
struct SScriptTextPosition {
    int line = 0;
    int column = 0;
};

// Encodes the editor's text; on failure `bytes` is left as it was and
// `where` (may be null) names the character.
bool EncodeScriptText(const QString& text, QByteArray& bytes, SScriptTextPosition* where = nullptr);

// Decodes the document's text for the editor. Fails, leaving `text` as it
// was, when the bytes are not code page 936 or would not encode back to
// themselves, so an untouched script always saves unchanged.
bool DecodeScriptText(const QByteArray& bytes, QString& text);
