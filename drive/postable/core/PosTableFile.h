// The position table's text file (".PDC", docs/pdc-format.md).
#pragma once

#include "PosTableData.h"

// Mode 0: a new table of model kind `kind` (path not used; the decimals are
// kept). Mode 1: the table of the ".PDC" file at `path`; the file's values
// are brought into their ranges, and a file whose decimals are outside 0..5
// gives kParaFileDamaged. Any failure leaves the table as it was. Codes:
// getParaFileInfo's (-5 not a position-table name, kParaFileWrongMagic for
// a wrong header), -3 when the file cannot be opened.
short PosTableLoad(const char* path, int kind, int mode, SPosTableData* table);

// Writes the table to a ".PDC" file atomically: a failed save leaves the old
// file as it was. -7 empty path; -5 a path of 4 characters or fewer, or not a
// position-table name; -24 the file cannot be created; -2 a write failed.
short PosTableSave(const char* path, const SPosTableData* table);
