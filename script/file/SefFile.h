// The ".SEF" script export file: the download sequence of a script stored as
// 64-byte records instead of being sent to a drive (docs/sef-format.md gives
// the layout byte by byte). Building the records is a pure function of the
// exported bytes and the two flags; writing replaces the file atomically, so
// a failed export never leaves a cut file or destroys an older one.
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr int kSefRecordSize = 64;
// Bytes per data record.
inline constexpr int kSefDataPerRecord = 28;
inline constexpr int kSefFlashBlockSize = 4096;

// The records of one export of `data` (the compiled image, or the source text
// without its terminating zero: the zero padding of the last data record
// carries it). The end record's flags hold `endFlag` in bit 0 and `bytecode`
// in bit 1.
QByteArray BuildSefRecords(const QByteArray& data, bool endFlag, bool bytecode);

// The name the save dialog proposes for a document titled `title`: without a
// trailing ".SSC" or ".ssc", and without the title's modified marker.
QString SefDefaultName(const QString& title);

// Writes `records` to `path` atomically; false when any step failed, and an
// existing file is then untouched.
bool WriteSefFile(const QString& path, const QByteArray& records);
