/*
 * Converts between the texts of the tuning edits and raw scaled integers, with each field's table
 * row supplying the scale, limits and defaults.
 */
#include "TuningParameterFields.h"

#include "DecimalText.h"

TuningFieldEntry EnterTuningField(const TuningParameterField& field, const QString& text) {
    const QString number = text.isEmpty() ? QString::fromLatin1(field.emptyText) : text;
    bool clamped = false;
    // With two decimals and a maximum of 20000, "250.5" parses to 25050 and is clamped to 20000,
    // which also sets the rewrite text.
    const long long value = ClampScaledDecimal(ParseScaledDecimal(number, field.decimals), field.minimum,
                                               field.maximum, &clamped);
    TuningFieldEntry entry;
    entry.value = static_cast<int>(value);
    // A number within range leaves `rewrite` empty, so the user's own spelling stays in the edit.
    if (clamped)
        entry.rewrite = ScaledDecimalText(value, field.decimals);
    return entry;
}

QString TuningFieldText(const TuningParameterField& field, int value) {
    return ScaledDecimalText(value, field.decimals);
}

int TuningComboValue(int selection) {
    return selection < 0 || selection > 2 ? 0 : selection;
}

std::array<int, kTuningParameterCount> TuningParameterDefaults() {
    std::array<int, kTuningParameterCount> values{};
    // Placed by valueIndex, not by row, because the edits skip index 3, the combo's.
    for (const TuningParameterField& field : kTuningParameterEdits)
        values[field.valueIndex] = field.defaultValue;
    values[kTuningParameterComboIndex] = 0;
    return values;
}
