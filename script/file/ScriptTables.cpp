#include "ScriptTables.h"

SScriptMonitorEntry MakeEmptyMonitorEntry() {
    SScriptMonitorEntry entry{};
    entry.slot = -1;
    entry.typeCode = -1;
    entry.address = -1;
    return entry;
}

SScriptInitVarRow MakeEmptyInitVarRow() {
    SScriptInitVarRow row{};
    row.slot = -1;
    row.typeCode = -1;
    row.address = -1;
    return row;
}

SScriptMonitorTable MakeEmptyMonitorTable() {
    SScriptMonitorTable table{};
    for (SScriptMonitorEntry& entry : table.entries)
        entry = MakeEmptyMonitorEntry();
    return table;
}

SScriptVarNameTable MakeEmptyVarNameTable() {
    SScriptVarNameTable table{};
    for (int32_t& result : table.results)
        result = -1;
    return table;
}

SScriptInitVarTable MakeEmptyInitVarTable() {
    SScriptInitVarTable table{};
    for (SScriptInitVarRow& row : table.rows)
        row = MakeEmptyInitVarRow();
    return table;
}
