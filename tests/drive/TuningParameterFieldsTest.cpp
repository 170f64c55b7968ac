/*
 * Pins the conversion between the text of a tuning field and the whole number behind it, in both
 * directions, together with the default values and the combo's mapping. Fields are looked up in
 * kTuningParameterEdits by control id, so the cases exercise the real table entries and not copies
 * of their limits.
 */
#include "TuningParameterFields.h"

#include <gtest/gtest.h>

namespace {

const TuningParameterField& Field(int controlId) {
    for (const TuningParameterField& field : kTuningParameterEdits)
        if (field.controlId == controlId)
            return field;
    // ADD_FAILURE does not return, so the first entry is handed back to keep the reference valid
    // while the test is marked failed.
    ADD_FAILURE() << "no field " << controlId;
    return kTuningParameterEdits[0];
}

} // namespace

TEST(TuningParameterFieldsTest, EntryConvertsExactlyClampsAndRewrites) {
    struct Case {
        int controlId;
        const char* text;
        int value;
        const char* rewrite; // "" when the text stays
    };
    // Decimals beyond the field's format are cut, not rounded, and the text stays: 1.2345 gives
    // 1234. Only a clamped entry or one that is no number is rewritten; an empty one takes the
    // minimum and stays empty. 0.29 times 100 in a double falls just below 29, so plain truncation
    // would give 28.
    const Case cases[] = {
        {2974, "250", 20000, "200.00"},
        {2974, "0.005", 1, "0.01"},
        {2974, "1.15", 115, ""},
        {2974, "0.29", 29, ""},
        {2974, "", 1, ""},
        {2974, "abc", 1, "0.01"},
        {2974, "200.001", 20000, "200.00"},
        {2974, "-3", 1, "0.01"},
        {11025, "5", 1000, "10.00"},
        {11025, "3000.5", 300000, "3000.00"},
        {11025, "", 1000, ""},
        {11025, "1234.56", 123456, ""},
        {11026, "1.2345", 1234, ""},
        {11026, "-1", 0, "0.000"},
        {11026, "5.0001", 5000, "5.000"},
        {11026, "", 0, ""},
        {11027, "99999.95", 999999, "99999.9"},
        {11027, "12.34", 123, ""},
        {11028, "100000", 999999, "99999.9"},
        {11028, "", 0, ""},
    };
    for (const Case& c : cases) {
        const TuningFieldEntry entry = EnterTuningField(Field(c.controlId), QString::fromLatin1(c.text));
        EXPECT_EQ(entry.value, c.value) << c.controlId << " '" << c.text << "'";
        EXPECT_EQ(entry.rewrite, QString::fromLatin1(c.rewrite)) << c.controlId << " '" << c.text << "'";
    }
}

TEST(TuningParameterFieldsTest, ValuesShowInTheFieldFormat) {
    EXPECT_EQ(TuningFieldText(Field(2974), 115), "1.15");
    EXPECT_EQ(TuningFieldText(Field(11025), 50000), "500.00");
    EXPECT_EQ(TuningFieldText(Field(11026), 1500), "1.500");
    EXPECT_EQ(TuningFieldText(Field(11027), 999999), "99999.9");
    EXPECT_EQ(TuningFieldText(Field(11028), 5), "0.5");
}

TEST(TuningParameterFieldsTest, DefaultsAreTheValuesTheDefaultTextsStandFor) {
    // The fourth default, 0, has no text below.
    const std::array<int, kTuningParameterCount> expected = {200, 50000, 1500, 0, 1000, 1000};
    EXPECT_EQ(TuningParameterDefaults(), expected);
    const char* texts[] = {"2.00", "500.00", "1.500", "100.0", "100.0"};
    for (std::size_t i = 0; i < kTuningParameterEdits.size(); ++i)
        EXPECT_EQ(TuningFieldText(kTuningParameterEdits[i], kTuningParameterEdits[i].defaultValue), texts[i]);
}

TEST(TuningParameterFieldsTest, ComboSelectionOutsideItsItemsGivesZero) {
    // Qt reports -1 when nothing is selected.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}};
    for (const auto& [selection, value] : cases)
        EXPECT_EQ(TuningComboValue(selection), value) << selection;
}
