// The edits of the easy-tuning parameter dialog: which parameter each one
// holds, its scale, range, the text an empty edit counts as, and the text and
// value it shows when the drive could not be read. GUI-free, so the entry
// rule (exact decimal conversion, clamp, write-back) is checked by tables.
#pragma once

#include <QString>

#include <array>

struct TuningParameterField {
    int controlId;
    int valueIndex;    // index among the six values P1.20..P1.23, P1.37, P1.38
    int decimals;      // the scale is 10^decimals
    long long minimum; // raw range, scaled
    long long maximum;
    const char* emptyText;
    int defaultValue; // shown, and held, when the read failed
};

// The five edits; P1.23 is the combo's selection (value index 3).
inline constexpr std::array<TuningParameterField, 5> kTuningParameterEdits = {{
    {2974, 0, 2, 1, 20000, "0.01", 200},
    {11025, 1, 2, 1000, 300000, "10.00", 50000},
    {11026, 2, 3, 0, 5000, "0.000", 1500},
    {11027, 4, 1, 0, 999999, "0.0", 1000},
    {11028, 5, 1, 0, 999999, "0.0", 1000},
}};
inline constexpr int kTuningParameterComboId = 11030;
inline constexpr int kTuningParameterComboIndex = 3;
inline constexpr int kTuningParameterCount = 6;

// What typing `text` into the edit gives: the raw value, and the text to
// write back when the number lay outside the range (empty when it did not).
struct TuningFieldEntry {
    int value = 0;
    QString rewrite;
};
TuningFieldEntry EnterTuningField(const TuningParameterField& field, const QString& text);

// The text an edit shows for a raw value, in the field's format.
QString TuningFieldText(const TuningParameterField& field, int value);

// The value the combo's selection gives: a selection above 2, or none (-1),
// gives 0 (and item 0 is selected).
int TuningComboValue(int selection);

// The six values a dialog holds after a failed read: those its default texts
// stand for (200, 50000, 1500, 0, 1000, 1000).
std::array<int, kTuningParameterCount> TuningParameterDefaults();
