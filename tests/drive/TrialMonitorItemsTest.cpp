// The trial window's monitor items as servo type 0's file gives them, and the
// texts its mode and state bytes choose.
#include "TrialMonitorItems.h"
#include "ConfigFiles.h"
#include "TestEnvironment.h"
#include "TrialStateTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test writes its own servo type files into a temporary program folder through Items and then
// calls the load and store functions, which take no path. Items therefore has to run before the
// first load.
struct TrialMonitorItemsTest : ::testing::Test {
    // Type0.ini is written from the given text and must carry its own section header. Type1.ini
    // holds an interval of 900 and another item name, so a load that took the wrong type's file
    // would show up as a wrong value.
    void Items(const std::string& section) {
        folder.WriteFile("BrenloSRV.ini", "[ServoType]\nNumOfServo=2\n[INIFILE]\nIniFile0_ENG=Type0.ini\n"
                                          "IniFile1_ENG=Type1.ini\n");
        folder.WriteFile("Type0.ini", section);
        // Another type's section is never read.
        folder.WriteFile("Type1.ini", "[TrialRunItem]\nMon_Interval=900\nMon_Item1_Name=Other\n");
    }
    testsupport::TempProgramFolder folder{false};
};

} // namespace

// The lower limit applies to whatever the key holds: 299 and -5 both come out as 300, while 300
// and 750 pass unchanged.
TEST_F(TrialMonitorItemsTest, ThePeriodIsAtLeast300AndDefaultsTo500) {
    const std::pair<std::string, int> cases[] = {{"", 500},
                                                 {"Mon_Interval=100\n", 300},
                                                 {"Mon_Interval=299\n", 300},
                                                 {"Mon_Interval=300\n", 300},
                                                 {"Mon_Interval=750\n", 750},
                                                 {"Mon_Interval=-5\n", 300}};
    for (const auto& [keys, period] : cases) {
        Items("[TrialRunItem]\n" + keys);
        EXPECT_EQ(LoadTrialMonitorItems().periodMs, period) << keys;
    }
}

TEST_F(TrialMonitorItemsTest, ItemsTakeTheirKeysOrTheirDefaults) {
    // Keys count items from 1 and the table counts from 0, so Mon_Item1 lands in items[0] and
    // Mon_Item20 in items[19], the last one checked.
    Items("[TrialRunItem]\nMon_Item1_Addr=14\nMon_Item1_Name=DC bus voltage\nMon_Item1_Format=3\n"
          "Mon_Item1_Unit=V\nMon_Item2_Name=No address\nMon_Item3_Addr=-1\nMon_Item3_Format=300\n"
          "Mon_Item20_Addr=30\nMon_Item20_Name=" +
          std::string(100, 'n') + "\nMon_Item20_Unit=0123456789AB\nMon_Item21_Addr=7\n");
    const TrialMonitorTable table = LoadTrialMonitorItems();
    EXPECT_EQ(table.items[0].address, 14);
    EXPECT_EQ(table.items[0].name, "DC bus voltage");
    EXPECT_EQ(table.items[0].format, 3);
    EXPECT_EQ(table.items[0].unit, "V");
    // No address asks for item 255; no format is type 5.
    EXPECT_EQ(table.items[1].address, 255);
    EXPECT_EQ(table.items[1].format, 5);
    EXPECT_EQ(table.items[1].unit, "");
    // A stored -1 ends up as 255, the same value a missing address gives, so the two can't be told
    // apart after loading.
    EXPECT_EQ(table.items[2].address, 255);
    // 300 - 256 leaves 44, so a format above 255 wraps round instead of being refused or replaced
    // by the default.
    EXPECT_EQ(table.items[2].format, 300 % 256); // kept as a byte
    // An item without keys keeps an empty name.
    EXPECT_EQ(table.items[3].name, "");
    EXPECT_EQ(table.items[19].address, 30);
    // Long texts are cut, not rejected: the 100-character name keeps 79 characters and the
    // 12-character unit keeps its first nine.
    EXPECT_EQ(table.items[19].name, std::string(79, 'n'));
    EXPECT_EQ(table.items[19].unit, "012345678");
}

TEST_F(TrialMonitorItemsTest, AnIndexOutsideTheTableShowsItemZeroAndIndexesAreWrittenBack) {
    // These values sit on both sides of the limits: 19 is the last usable index, 20 the first one
    // past the table, and -1 lies below it.
    Items("[TrialRunItem]\nMonitor_Index1=19\nMonitor_Index2=25\nMonitor_Index3=-1\nMonitor_Index4=20\n");
    TrialMonitorTable table = LoadTrialMonitorItems();
    EXPECT_EQ(table.shown[0].index, 19);
    EXPECT_EQ(table.shown[1].index, 0);
    EXPECT_EQ(table.shown[2].index, 0);
    EXPECT_EQ(table.shown[3].index, 0);
    table.shown[1].index = 7;
    StoreTrialMonitorIndexes(table);
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index2", 0, -9), 7);
    // The file held -1 here, and the test never touched this choice. Reading 0 now shows that an
    // index corrected on loading is also written back.
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index3", 0, -9), 0);
    EXPECT_EQ(LoadTrialMonitorItems().shown[1].index, 7);
}

TEST_F(TrialMonitorItemsTest, OnlyAChangedChoiceIsWrittenBack) {
    Items("[TrialRunItem]\nMonitor_Index1=3\nMonitor_Index2=4\n");
    TrialMonitorTable table = LoadTrialMonitorItems();
    // Another window stores its choice after this table was read.
    folder.WriteFile("Type0.ini", "[TrialRunItem]\nMonitor_Index1=5\nMonitor_Index2=6\n");
    // The table still holds 3 and 4 as it loaded them, while the file now says 5 and 6. Storing
    // compares with what was loaded, not with the file, so an untouched choice must not overwrite
    // the newer values.
    StoreTrialMonitorIndexes(table);
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index1", 0, -9), 5);
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index2", 0, -9), 6);
    // A choice this table makes is written, and once only.
    table.shown[1].index = 9;
    StoreTrialMonitorIndexes(table);
    // Only the second choice was changed to 9. The first stays 5 in the file although this table
    // still holds 3.
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index1", 0, -9), 5);
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index2", 0, -9), 9);
    folder.WriteFile("Type0.ini", "[TrialRunItem]\nMonitor_Index2=11\n");
    // The table still holds 9, but the earlier store already counted that choice as written. If
    // storing did not remember this, 9 would replace the 11 set since.
    StoreTrialMonitorIndexes(table);
    EXPECT_EQ(ReadModelIniInt("TrialRunItem", "Monitor_Index2", 0, -9), 11);
}

// Modes 0 to 10 choose the text of the same number, and modes outside that range fall back to text
// 0. Tuning changes only mode 8, which then takes text 11; mode 7 keeps its own text. Mode 11
// itself gives 0, so text 11 is not reached through the mode number.
TEST(TrialStateTexts, ModeAndStateIndexes) {
    struct Case {
        int mode;
        bool tuning;
        int text;
    };
    for (const Case& c : {Case{0, false, 0}, Case{8, false, 8}, Case{8, true, 11}, Case{7, true, 7},
                          Case{10, false, 10}, Case{11, false, 0}, Case{12, true, 0}, Case{255, false, 0}})
        EXPECT_EQ(TrialModeTextIndex(c.mode, c.tuning), c.text) << c.mode << " " << c.tuning;
    for (const auto& [state, text] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {255, 0}})
        EXPECT_EQ(TrialStateTextIndex(state), text) << state;
}
