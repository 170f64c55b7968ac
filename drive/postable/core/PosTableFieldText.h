// The texts of the position table's fields as the editor shows them, the
// conversion of a typed text back to a field's raw value, and the values a
// reset gives. Columns are those of PosTableData.h (1..9).
#pragma once

#include "PosTableData.h"

#include <QString>

#include <optional>
#include <vector>

// The text of a field as the grid and the panel show it.
QString PosTableFieldText(const SPosTableData& table, int point, int column);
// The text of raw value `raw` of column 3..8 under the table's settings.
QString PosTableValueText(const SPosTableData& table, int column, int raw);

struct PosTableTypedValue {
    int raw = 0;  // the value to store
    QString text; // the value as its box shows it afterwards
};
// A typed text for column 3..8: a decimal number (the code: hexadecimal
// digits, "0x" in front or not), held within the field's bounds and converted
// exactly (digits beyond the scale cut toward zero). A text that is no such
// number ("", "1x5", "0x1G"), or another column, gives nothing.
std::optional<PosTableTypedValue> PosTableParseTyped(const SPosTableData& table, int column,
                                                     const QString& text);

// One step of a reset: store `value` directly, or apply `text` as if typed.
struct PosTableResetStep {
    int column = 0;
    int value = 0;
    const char* text = nullptr;
};
// The step that resets column 1..9; nothing for another column.
std::optional<PosTableResetStep> PosTableCellReset(int column);
// The steps that reset a whole point, in their order.
std::vector<PosTableResetStep> PosTablePointReset();
