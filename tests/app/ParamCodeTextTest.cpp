/*
 * Pins down the conversions between three-digit codes and displayed names, the clamping of an
 * index and the width of a combo box's list.
 */
#include "ParamCodeText.h"
#include "ComboDropWidth.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

// Two hundreds share a group: 1xx and 2xx give P1, 3xx and 4xx give P2. 901 and an empty code fall
// back to P1.
TEST(ParamCodeText, CodeTextToDisplayedName) {
    const std::pair<const char*, const char*> cases[] = {
        {"301", "P2.01"}, {"115", "P1.15"}, {"251", "P1.51"}, {"460", "P2.60"}, {"599", "P3.99"},
        {"650", "P3.50"}, {"701", "P4.01"}, {"897", "P4.97"}, {"901", "P1.01"}, {"", "P1."},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(MakeFunctionCodeName(code), name) << code;
}

TEST(ParamCodeText, DisplayedNameToCodeText) {
    const std::pair<const char*, const char*> cases[] = {
        {"P2.60", "460"}, {"P2.50", "350"}, {"P1.15", "115"}, {"P1.51", "251"},
        {"P3.99", "699"}, {"P4.01", "701"}, {"P5.01", "001"}, {"P0.10", "010"},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(ParamNameToCode(name), code) << name;
}

// The limit is inclusive, and an index outside the range becomes 0, not the nearest bound.
TEST(ParamCodeText, ClampIndex) {
    EXPECT_EQ(ClampIndex(3, 5), 3);
    EXPECT_EQ(ClampIndex(5, 5), 5);
    EXPECT_EQ(ClampIndex(6, 5), 0);
    EXPECT_EQ(ClampIndex(-1, 5), 0);
}

TEST(FitComboDropWidth, WidestItemPlusTwentyPixels) {
    QComboBox combo;
    FitComboDropWidth(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(), 20);
    combo.addItems({"COM1", "USB serial adaptor (ttyUSB0)", "Simulator"});
    FitComboDropWidth(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(),
              QFontMetrics(combo.font()).horizontalAdvance("USB serial adaptor (ttyUSB0)") + 20);
}
