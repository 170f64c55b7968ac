// Code page 936 (GBK) text, the byte form drive scripts keep on disk and on
// the wire. Conversions are strict both ways: a byte sequence that is not
// GBK, or a character GBK has no code for, stops the conversion and says
// where, so nothing is ever replaced silently. Only texts shown for reading
// (what a drive printed) take the lenient decode.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Where a strict conversion stopped: the byte index of the first bad byte
// sequence for a decode, the UTF-16 index of the first character without a
// code for an encode; -1 when nothing failed.
struct SCp936Failure {
    qsizetype index = -1;
};

// Strict decode of GBK bytes. On failure `text` is left as it was.
bool DecodeCp936(const QByteArray& bytes, QString& text, SCp936Failure* where = nullptr);

// Strict encode into GBK bytes. On failure `bytes` is left as it was.
bool EncodeCp936(const QString& text, QByteArray& bytes, SCp936Failure* where = nullptr);

// Decode for display: bad byte sequences become U+FFFD, never a failure.
QString DecodeCp936Lenient(const QByteArray& bytes);

} // namespace platform
