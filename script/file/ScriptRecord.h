// The script a document holds: download options, the reserved value, the Lua
// text as code page 936 bytes and the three variable tables.
#pragma once

#include "ScriptTables.h"

#include <QByteArray>

#include <cstdint>

// Indexes of the option bytes, in file order (bit 7 down to bit 3).
enum EScriptOption {
    kOptionEndFlag = 0,  // bit 0 of the download's end flags
    kOptionFlash = 1,    // three flash passes after the download
    kOptionBytecode = 2, // send the compiled bytecode
    kOptionInitVar = 3,  // write the initial variables before the start
    kOptionClear = 4,    // clear the drive's variables first
    kScriptOptionCount = 5
};

struct SScriptRecord {
    uint8_t options[kScriptOptionCount] = {0, 1, 1, 0, 0};
    int32_t reserved = 0;
    QByteArray text; // code page 936; its size is the text length
    SScriptMonitorTable monitor = MakeEmptyMonitorTable();
    SScriptVarNameTable varNames = MakeEmptyVarNameTable();
    SScriptInitVarTable initVars = MakeEmptyInitVarTable();
};

// The text of a new script in the language chosen (15 lines, CR LF each).
QByteArray DefaultScriptText(bool chinese);

// A new document's record: options 0,1,1,0,0, reserved 0, the default text,
// empty tables.
SScriptRecord NewScriptRecord(bool chinese);
