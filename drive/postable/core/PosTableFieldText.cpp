/*
 * Converts between the raw integers of a position table and the texts a user sees and types. The
 * table's own settings decide the decimal places, so the same raw value can read differently in
 * two tables. Typed input is checked for shape, converted, clamped and then formatted again from
 * the result. The reset steps lead to the same values as PosTableDefaultPoint, so the two must be
 * changed together.
 */
#include "PosTableFieldText.h"

#include "DecimalText.h"
#include "LanguagePack.h"
#include "NumberText.h"

#include <algorithm>

namespace {

// Lies below the 32-bit limit of 2147483647, so a clamped position fits the int it is cast to.
constexpr long long kPositionBound = 2000000000;
constexpr int kMaxCode = 0xFF;

// The scale (decimal places) of the raw value of column 3..7.
int ScaleOf(const SPosTableData& table, int column) {
    // Raw 1234 in column 3 stands for 12.34 when the table has 2 decimals.
    switch (column) {
    case 3:
        return table.nDecimals;
    case 4:
        return 2;
    case 5:
        return table.bValue5Milli ? 3 : 2;
    default:
        return 1;
    }
}

QString CodeText(int code) {
    // Pads a single digit to two: 10 gives 0x0a and 255 gives 0xff.
    return QString::asprintf(code < 16 ? "0x0%x" : "0x%x", static_cast<unsigned>(code));
}

// A mode shows its text; a value without one (a drive may report mode 1 = 3)
// shows its number, so it never borrows the next column's text.
QString ModeText(unsigned firstId, int mode) {
    return mode >= 0 && mode <= 2 ? platform::resString(firstId + static_cast<unsigned>(mode))
                                  : QString::number(mode);
}

} // namespace

QString PosTableValueText(const SPosTableData& table, int column, int raw) {
    if (column == 8)
        return CodeText(raw & 0xFF);
    return ScaledDecimalText(raw, ScaleOf(table, column));
}

QString PosTableFieldText(const SPosTableData& table, int point, int column) {
    const int value = PosTableGetField(point, column, &table);
    switch (column) {
    case 1:
        return platform::resString(value ? 15071u : 15070u);
    case 2:
        return ModeText(15016, value);
    case 9:
        return ModeText(15019, value);
    default:
        return PosTableValueText(table, column, value);
    }
}

std::optional<PosTableTypedValue> PosTableParseTyped(const SPosTableData& table, int column,
                                                     const QString& text) {
    // Columns 1, 2 and 9 hold a switch or a mode, not a typed number.
    if (column < 3 || column > 8)
        return std::nullopt;
    PosTableTypedValue typed;
    if (column == 8) {
        const std::optional<double> code = ReadTypedNumber(text, {.hexadecimal = true});
        if (!code)
            return std::nullopt;
        // The limit is applied while the number is still a double, because a long hexadecimal text
        // could exceed int and make the cast undefined. "1FF" is held at 255.
        typed.raw = static_cast<int>(std::min(*code, double{kMaxCode}));
    } else {
        // The number is converted exactly below; here only its shape counts.
        if (!ReadTypedNumber(text, {.decimals = NumberField::kAnyDecimals}))
            return std::nullopt;
        // These bounds are raw values, already scaled. Columns 6 and 7 keep the defaults, so a
        // negative entry there becomes 0.
        long long minimum = 0;
        long long maximum = kPosTableMaxValue67;
        if (column == 3) {
            minimum = -kPositionBound;
            maximum = kPositionBound;
        } else if (column == 4) {
            minimum = kPosTableMinSpeed;
            maximum = kPosTableMaxSpeed;
        } else if (column == 5) {
            maximum = kPosTableMaxValue5;
        }
        // With 2 decimals, "12.349" in column 3 becomes 1234. In column 4, "7000" scales to 700000
        // and is held at 600000.
        const ScaledDecimal number = ParseScaledDecimal(text, ScaleOf(table, column));
        typed.raw = static_cast<int>(ClampScaledDecimal(number, minimum, maximum));
    }
    // Built from the clamped value, so the box shows what is stored and not what was typed.
    typed.text = PosTableValueText(table, column, typed.raw);
    return typed;
}

std::optional<PosTableResetStep> PosTableCellReset(int column) {
    switch (column) {
    case 1:
        return PosTableResetStep{1, 1, nullptr};
    case 2:
        return PosTableResetStep{2, 0, nullptr};
    case 4:
        return PosTableResetStep{4, 0, "0.01"};
    // At the speed's fixed scale of 2 this text gives raw 1, the minimum.
    case 3:
    case 5:
    case 6:
    case 7:
        // Zero reads as raw 0 under any scale, so the step does not depend on the table's
        // settings.
        return PosTableResetStep{column, 0, "0.0"};
    case 8:
        return PosTableResetStep{8, 0, "0xff"};
    case 9:
        return PosTableResetStep{9, 0, nullptr};
    default:
        return std::nullopt;
    }
}

std::vector<PosTableResetStep> PosTablePointReset() {
    std::vector<PosTableResetStep> steps;
    for (int column = 1; column <= 9; ++column)
        steps.push_back(*PosTableCellReset(column));
    return steps;
}
