// The multi-drive monitor's GUI-free pieces: the item section and the
// values and texts of a column.
#include "MultiMonitorItems.h"
#include "MultiMonitorRefresh.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MultiMonitorCoreTest, ItemValuesComeFromTheirPlaceInTheAllMonitorBlock) {
    MultiMonitorReading reading;
    // Every byte holds its own offset, so a value taken from the wrong place or with the wrong
    // width differs from the expected one.
    for (int i = 0; i < 131; ++i)
        reading.all[i] = static_cast<std::uint8_t>(i);
    reading.alarm[0] = 42;
    reading.modelNumber = 120005;
    // Four bytes starting at the offset, lowest first: at(3) joins 3, 4, 5, 6 into 0x06050403.
    auto at = [&](int offset) {
        std::int32_t v;
        std::memcpy(&v, reading.all + offset, 4); // little-endian host
        return v;
    };
    struct Case {
        int item;
        int value;
    };
    // Items 4 and 5 are single bytes, while items from 6 step by four bytes: item 18 lies at 3 +
    // 12 * 4 = 51. Items 25 and 31 share offset 103.
    const Case cases[] = {{2, 120005},  {3, 42},      {4, 0},        {5, 1},       {6, at(3)},   {18, at(51)},
                          {23, at(71)}, {24, at(99)}, {25, at(103)}, {26, at(83)}, {31, at(103)}};
    for (const Case& c : cases)
        EXPECT_EQ(MonitorItemValue(c.item, reading), c.value) << c.item;
}

TEST(MultiMonitorCoreTest, NumOfItemIsHeldToTheGrid) {
    testsupport::TempProgramFolder folder{false};
    folder.WriteFile("BrenloSRV.ini", "[INIFILE]\nIniFile0_ENG=t.ini\nIniFile0=t.ini\n");
    CMultiMonitorItemSection section;
    // Counts below 0 become 0 and counts above 32 become 32.
    const std::pair<const char*, int> cases[] = {{"-3", 0}, {"0", 0}, {"5", 5}, {"32", 32}, {"40", 32}};
    for (const auto& [text, count] : cases) {
        // The same section object is asked again after each rewrite, so a count remembered from
        // the earlier file would fail here.
        folder.WriteFile("t.ini", std::string("[MultiMonitorItem]\nNumOfItem=") + text + "\n");
        EXPECT_EQ(section.GetNumOfItem(), count) << text;
        EXPECT_EQ(static_cast<int>(section.Items().size()), count) << text;
    }
    folder.WriteFile("t.ini", "[MultiMonitorItem]\nItem0=" + std::string(50, 'x') + "\n");
    MultiMonitorItemEntry item;
    ASSERT_TRUE(section.GetItem(0, &item));
    EXPECT_EQ(item.name.size(), kMultiMonitorNameChars);
}

TEST(MultiMonitorCoreTest, FailureDisplayKeepsOnlyItemsWithModeBit0) {
    std::vector<MultiMonitorItemEntry> items(8);
    // Modes 5 at items 3 and 6 have bit 0 set; 4 and 6 do not.
    const std::uint16_t modes[] = {6, 6, 4, 5, 4, 4, 5, 4};
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].mode = modes[i];
        // Item 5 gets no cell, so later items move up one: item 6 is cell 5 and item 7 is cell 6.
        items[i].shown = i != 5;
        items[i].dataType = 99;
    }
    stConnectedSet record{};
    record.inUse = 1;
    record.station = 256;
    std::strcpy(record.name, "Axis");
    // A null reading stands for a drive that could not be read.
    const MultiMonitorColumn failed = BuildMonitorColumn(record, items, nullptr);
    ASSERT_FALSE(failed.keep);
    ASSERT_EQ(failed.cells.size(), 7u);
    EXPECT_EQ(failed.cells[0], QString("Axis"));
    EXPECT_EQ(failed.cells[1], QString("BRD"));
    EXPECT_EQ(failed.cells[2], QString(""));
    // No value means the grid's old text stays, unlike an empty string, which clears it.
    EXPECT_EQ(failed.cells[3], std::nullopt);
    EXPECT_EQ(failed.cells[5], std::nullopt); // item 6
    EXPECT_EQ(failed.cells[6], QString(""));

    // An entry not in use empties all its cells, even those with mode bit 0.
    record.inUse = 0;
    for (const auto& cell : BuildMonitorColumn(record, items, nullptr).cells)
        EXPECT_EQ(cell, QString(""));
}

} // namespace
