// The three variable tables a script document keeps and its ".SSC" file
// stores byte for byte: the monitor table, the global-name table that goes
// with it, and the initial-variable table. Packed, little-endian records of
// fixed size; texts are zero-terminated code page 936 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kScriptMonitorEntries = 50;
inline constexpr int kScriptInitVarRows = 200;
inline constexpr int kScriptMonitorCommentSize = 100;
inline constexpr int kScriptVarNameSize = 50;
inline constexpr int kScriptInitVarCommentSize = 50;

#pragma pack(push, 1)

struct SScriptMonitorEntry {
    int32_t slot;     // own index while holding a valid variable, else -1
    int32_t typeCode; // 0..6, -1 for none
    int32_t address;  // 0..127 for codes 0..3, 0 for globals, -1 for none
    char comment[kScriptMonitorCommentSize];
};

struct SScriptMonitorTable {
    int32_t count; // never used or updated; kept as read
    SScriptMonitorEntry entries[kScriptMonitorEntries];
};

// Index i belongs to monitor entry i.
struct SScriptVarNameTable {
    char names[kScriptMonitorEntries][kScriptVarNameSize];
    int32_t values[kScriptMonitorEntries];  // last read value (a float's bits for code 6)
    int32_t results[kScriptMonitorEntries]; // 0 when the last read was good
};

struct SScriptInitVarRow {
    int32_t slot;     // own index while holding a valid variable, else -1
    int32_t typeCode; // 0..3, -1 for none
    int32_t address;  // 0..127, -1 for none
    int32_t value;    // codes 0..2
    float floatValue; // code 3
    char comment[kScriptInitVarCommentSize];
};

struct SScriptInitVarTable {
    int32_t count; // never used or updated; kept as read
    SScriptInitVarRow rows[kScriptInitVarRows];
};

#pragma pack(pop)

static_assert(sizeof(SScriptMonitorEntry) == 112);
static_assert(offsetof(SScriptMonitorEntry, comment) == 12);
static_assert(sizeof(SScriptMonitorTable) == 5604);
static_assert(offsetof(SScriptMonitorTable, entries) == 4);
static_assert(sizeof(SScriptVarNameTable) == 2900);
static_assert(offsetof(SScriptVarNameTable, values) == 2500);
static_assert(offsetof(SScriptVarNameTable, results) == 2700);
static_assert(sizeof(SScriptInitVarRow) == 70);
static_assert(offsetof(SScriptInitVarRow, floatValue) == 16);
static_assert(offsetof(SScriptInitVarRow, comment) == 20);
static_assert(sizeof(SScriptInitVarTable) == 14004);
static_assert(offsetof(SScriptInitVarTable, rows) == 4);
static_assert(sizeof(float) == 4);

// The values of a new document and of an emptied entry or row.
SScriptMonitorEntry MakeEmptyMonitorEntry();
SScriptInitVarRow MakeEmptyInitVarRow();
SScriptMonitorTable MakeEmptyMonitorTable();
SScriptVarNameTable MakeEmptyVarNameTable();
SScriptInitVarTable MakeEmptyInitVarTable();
