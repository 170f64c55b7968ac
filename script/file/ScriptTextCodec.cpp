#include "ScriptTextCodec.h"

#include "Cp936Codec.h"

bool EncodeScriptText(const QString& text, QByteArray& bytes, SScriptTextPosition* where) {
    platform::SCp936Failure failure;
    if (platform::EncodeCp936(text, bytes, &failure))
        return true;
    if (where) {
        const QStringView before = QStringView(text).left(failure.index);
        const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
        where->line = static_cast<int>(before.count(u'\n')) + 1;
        where->column = static_cast<int>(failure.index - lineStart) + 1;
    }
    return false;
}

bool DecodeScriptText(const QByteArray& bytes, QString& text) {
    QString decoded;
    QByteArray again;
    if (!platform::DecodeCp936(bytes, decoded) || !platform::EncodeCp936(decoded, again) || again != bytes)
        return false;
    text = decoded;
    return true;
}
