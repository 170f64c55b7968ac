// The trace's drive selection: the enable flags of the main file within
// their ten places, and each entry's text and station, also for entries that
// cannot be read.
#include "InvSelect.h"
#include "ConnectionTable.h"
#include "TestFolder.h"
#include "TraceConfig.h"
#include "TraceDrives.h"
#include "TraceSourceFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace {

struct FlagCase {
    const char* name;
    std::string oscilloscope; // the main file's [Oscilloscope] keys
    std::array<bool, kScopeEnableFlags> expected;
};

void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

class EnableFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(EnableFlags, FollowTheMainFile) {
    const TraceSourceFiles files(GetParam().oscilloscope);
    EXPECT_EQ(CInvSelect().EnabledTypes(), GetParam().expected);
}

constexpr bool T = true, F = false;

INSTANTIATE_TEST_SUITE_P(
    Cases, EnableFlags,
    ::testing::Values(FlagCase{"NoCountNoType", "ScopeEnable_Inverter0=1\n", {F, F, F, F, F, F, F, F, F, F}},
                      FlagCase{"MissingKeysEnable", "ScopeEnableNum=2\n", {T, T, F, F, F, F, F, F, F, F}},
                      FlagCase{"ZeroDisables",
                               "ScopeEnableNum=3\nScopeEnable_Inverter1=0\nScopeEnable_Inverter2=7\n",
                               {T, F, T, F, F, F, F, F, F, F}},
                      FlagCase{"BeyondTheCountStaysOff",
                               "ScopeEnableNum=1\nScopeEnable_Inverter1=1\n",
                               {T, F, F, F, F, F, F, F, F, F}},
                      FlagCase{"AtMostTen",
                               "ScopeEnableNum=40\nScopeEnable_Inverter9=0\nScopeEnable_Inverter10=0\n",
                               {T, T, T, T, T, T, T, T, T, F}}),
    [](const ::testing::TestParamInfo<FlagCase>& param) { return std::string(param.param.name); });

class EntryNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{1, 5, "Left"}, {2, 256, "All"}, {32, 17, "Last"}}, 1));
    }
    testsupport::TempProgramFolder folder;
};

TEST_F(EntryNames, GiveTextAndStationOrNothing) {
    struct Case {
        int entry;
        const char* text; // null: the entry cannot be read or is not in use
        int station;
    };
    CInvSelect select;
    for (const Case& c :
         {Case{1, "No. 1[  5] Left", 5}, Case{2, "No. 2[BRD] All", 256}, Case{32, "No.32[ 17] Last", 17},
          Case{3, nullptr, 0}, Case{0, nullptr, 0}, Case{-1, nullptr, 0}, Case{33, nullptr, 0}}) {
        SCOPED_TRACE(c.entry);
        std::string text = "stale";
        EXPECT_EQ(select.EntryText(c.entry, text), c.text != nullptr);
        EXPECT_EQ(text, c.text ? c.text : "");
        EXPECT_EQ(select.StationOfEntry(c.entry), c.station);
    }
}

// Another window changes the table: the next question sees it.
TEST_F(EntryNames, FollowTheTableAsItStandsNow) {
    CInvSelect select;
    ASSERT_EQ(select.StationOfEntry(1), 5);
    ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{1, 6, "Moved"}}, 1));
    EXPECT_EQ(select.StationOfEntry(1), 6);
    std::string text;
    EXPECT_TRUE(select.EntryText(1, text));
    EXPECT_EQ(text, "No. 1[  6] Moved");
    EXPECT_EQ(select.StationOfEntry(2), 0);
}

TEST_F(EntryNames, ADamagedTableNamesNoStation) {
    folder.WriteFile("Tandel.CST", std::string(40, '\x7f'));
    CInvSelect select;
    std::string text;
    EXPECT_FALSE(select.EntryText(1, text));
    EXPECT_EQ(select.StationOfEntry(1), 0);
}

// A slot's text holds 64 bytes: a long Chinese name is cut before a
// character that would not fit whole.
TEST_F(EntryNames, ALongNameIsCutOnACharacterInTheSlot) {
    std::string name;
    for (int i = 0; i < 21; ++i)
        name += "\xE8\xBD\xB4"; // 3 bytes each
    ASSERT_NO_FATAL_FAILURE(WriteConnectionTable({{1, 5, name.c_str()}}, 1));
    STraceConfig config{};
    config.AnalogCount = 1;
    config.ConnectionNo[0] = 1;
    config.ConnectionUsed[0] = 1;
    TraceDriveTypes types{};
    int failing = -1;
    ASSERT_EQ(CheckTraceDrives(config, types, failing, true, {}), 0);
    const std::string aux = config.ChannelAux[0].data();
    EXPECT_EQ(aux, "No. 1[  5] " + name.substr(0, 51));
}

} // namespace
