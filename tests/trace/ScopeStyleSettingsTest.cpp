// The oscilloscope settings of the main file: the style set read with its
// defaults and written back in one replacement, and the capture sizes held to
// what the trace library takes.
#include "ScopeStyleSettings.h"
#include "TestFolder.h"
#include "TraceSourceFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

namespace {

TEST(ScopeStyleSettings, MissingKeysGiveTheDefaults) {
    const TraceSourceFiles files("Scope_Color2=255\nScope_Kind2=\nScope_Vert_Grid_Thickness=3\n");
    SScopeStyles expected = DefaultScopeStyles();
    EXPECT_EQ(expected[0].color, 0x00FF00u);
    EXPECT_EQ(expected[7].color, 0x0080FFu);
    EXPECT_EQ(expected[kScopeHorizontalGrid].color, 0xFFFFFFu);
    expected[1].color = 255;
    expected[kScopeVerticalGrid].width = 3;
    EXPECT_EQ(ReadScopeStyles(), expected);
}

TEST(ScopeStyleSettings, StylesRoundTripInOneReplacementKeepingTheRest) {
    const TraceSourceFiles files("ScopeEnableNum=2\n");
    SScopeStyles styles;
    for (int i = 0; i < static_cast<int>(styles.size()); ++i)
        styles[static_cast<std::size_t>(i)] = {static_cast<std::uint32_t>(0x010203 * (i + 1)), i % 5,
                                               1 + i % 6};
    styles[2].color = 0xFFFFFF;
    const std::string path = files.Folder().FilePath("BrenloSRV.ini");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    ASSERT_TRUE(WriteScopeStyles(styles));
    EXPECT_EQ(ReadScopeStyles(), styles);
    const std::string text = testsupport::ReadFile(path);
    EXPECT_NE(text.find("ScopeEnableNum=2"), std::string::npos);
    EXPECT_NE(text.find("Scope_Color3=16777215"), std::string::npos);
    EXPECT_NE(text.find("IniFile1_ENG=T1.ini"), std::string::npos);
    // The file was replaced once, by a complete copy: a new inode, not
    // thirty rewrites of the old one.
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
}

TEST(ScopeStyleSettings, BackColorRoundTrips) {
    const TraceSourceFiles files("");
    EXPECT_EQ(ReadScopeBackColor(), 0u);
    ASSERT_TRUE(WriteScopeBackColor(0x123456));
    EXPECT_EQ(ReadScopeBackColor(), 0x123456u);
}

TEST(ScopeStyleSettings, AMainFileThatIsNotTextIsLeftAndTheWriteFails) {
    const TraceSourceFiles files("");
    files.Folder().WriteFile("BrenloSRV.ini", std::string("[Oscilloscope]\n\0bad", 19)); // not text
    EXPECT_FALSE(WriteScopeStyles(DefaultScopeStyles()));
}

struct SizeCase {
    const char* keys;
    int triggerSamples, bufferBytes;
};

TEST(ScopeStyleSettings, CaptureSizesAreHeldToWhatTheLibraryTakes) {
    for (const SizeCase c :
         {SizeCase{"", 500, 4000000},
          SizeCase{"Scope_Trig_DataNum=300\nScope_Max_ByteSize=51200\n", 300, 51200},
          SizeCase{"Scope_Trig_DataNum=0\nScope_Max_ByteSize=-5\n", 10, 800},
          SizeCase{"Scope_Trig_DataNum=70000\nScope_Max_ByteSize=2000000000\n", 32767, 67108864}}) {
        SCOPED_TRACE(c.keys);
        const TraceSourceFiles files(c.keys);
        EXPECT_EQ(ReadTriggerSamples(), c.triggerSamples);
        EXPECT_EQ(ReadBufferBytes(), c.bufferBytes);
    }
}

// A real-time capture at 1 ms keeps its start for at least ten minutes with
// the configuration the program ships, before the ring drops its oldest half.
TEST(ScopeStyleSettings, TheShippedBufferHoldsTenMinutesAtOneMillisecond) {
    const testsupport::TempProgramFolder shipped;
    EXPECT_GE(ReadBufferBytes() / 4, 10 * 60 * 1000);
}

TEST(ScopeStyleSettings, TriggerPermissionAndTypeLength) {
    const TraceSourceFiles files("TrigEnable_Inverter1=0\nTrigEnable_Inverter2=-1\n");
    files.Folder().WriteFile("T1.ini", "[Oscilloscope]\nTrig_Max_Data=300\n");
    EXPECT_TRUE(IsTriggerAllowed(0));
    EXPECT_FALSE(IsTriggerAllowed(1));
    EXPECT_FALSE(IsTriggerAllowed(2));
    EXPECT_EQ(ReadTypeTriggerMaxData(0), 500);
    EXPECT_EQ(ReadTypeTriggerMaxData(1), 300);
}

} // namespace
