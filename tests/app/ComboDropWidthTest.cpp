// The drop-down width of a combo box: its widest item plus a margin.
#include "ComboDropWidth.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

TEST(ComboDropWidth, TheListIsTheWidestItemPlusTheMargin) {
    QComboBox combo;
    FitComboDropWidth(&combo, 40);
    EXPECT_EQ(combo.view()->minimumWidth(), 40) << "an empty box";
    combo.addItems({"Speed", "Position deviation in pulses", ""});
    const int widest = QFontMetrics(combo.font()).horizontalAdvance("Position deviation in pulses");
    FitComboDropWidth(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(), widest + 20);
    FitComboDropWidth(&combo, 40);
    EXPECT_EQ(combo.view()->minimumWidth(), widest + 40);
}
