// The script file ".SSC" (docs/ssc-format.md): reading it into a script record
// and writing a record to it. A read fills the record only when the whole
// file was accepted; a write replaces the file only when it was written whole.
#pragma once

#include "ScriptRecord.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

inline constexpr char kSscMagic[4] = {'C', 'F', 'S', ' '};
inline constexpr int32_t kSscVersion = 0x00010000;
inline constexpr int kSscHeaderSize = 41;
// Bytes of a current file besides its text: header, two zero bytes, tables.
inline constexpr int kSscFixedSize = 22551;
// Files beyond this are refused before they are read: a script is text for a
// drive's small script memory, far below it.
inline constexpr qint64 kSscMaxFileSize = 1024 * 1024;

enum class ESscLoadError {
    None,
    TooLarge,       // over kSscMaxFileSize (29064)
    Short,          // shorter than the header (29062)
    BadMagic,       // 29062
    LengthMismatch, // length field differs from the file's length (29063)
    Damaged,        // text length or table layout does not fit (29064)
    NotGbk,         // text is not strict code page 936 (29064)
    Unreadable      // the file cannot be opened or read (29061)
};

// Parses a file image; `out` is replaced only on success.
ESscLoadError ParseSscImage(const QByteArray& image, SScriptRecord& out);
// Reads and parses a file; `out` is replaced only on success.
ESscLoadError LoadSscFile(const QString& path, SScriptRecord& out);
// The current layout's image of a record (text length + 22,551 bytes).
QByteArray BuildSscImage(const SScriptRecord& record);
// Writes the image atomically; on failure the old file is untouched and `why`
// (may be null) says what failed.
bool SaveSscFile(const QString& path, const SScriptRecord& record, QString* why = nullptr);
// The message string id for a load failure (0 for None).
int SscLoadMessageId(ESscLoadError error);
