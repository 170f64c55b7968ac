// The print descriptions: texts cut to their fields, and the channel
// captions built from the language pack.
#include "LanguagePack.h"
#include "Wavetap.h"

#include <gtest/gtest.h>

#include <QTranslator>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Each test changes a print description through the library's setters, then reads the whole block
// back by value with Block and compares it with expected texts or an earlier snapshot. The blocks
// live in the library and outlast a test, so a test sets the fields it looks at or takes a
// snapshot first. Kind 0 and kind 1 have separate blocks, and kind 7 reads the same one as kind 0.
// Caption texts depend on the resource pack in force, which CaptionPack installs for a scope and
// removes again.
SWaveInfForPrint Block(int16_t kind) {
    SWaveInfForPrint block;
    EXPECT_EQ(getWaveInfForPrint(kind, &block), 1);
    return block;
}

// A pack of the tests' own as the program's resource pack, for the life of
// the object; null for the build's English pack.
class CaptionPack {
public:
    // Loads the named test pack, or the English pack for null, and installs it. A failed load is
    // recorded, but the test goes on.
    explicit CaptionPack(const char* variant) {
        if (variant) {
            m_pack = std::make_unique<QTranslator>();
            EXPECT_TRUE(m_pack->load(QString(QUILLMARK_WAVETAP_TEST_PACKS "/%1.qm").arg(variant))) << variant;
        } else {
            m_pack = platform::loadLanguagePack("resENG.qm");
            EXPECT_TRUE(m_pack);
        }
        // Only a raw pointer is handed over; this object stays the owner, so it must outlive the
        // calls that build captions.
        platform::setResourcePack(m_pack.get());
    }
    // The body runs before m_pack is destroyed, so the program's pack is cleared while the
    // translator still exists.
    ~CaptionPack() { platform::setResourcePack(nullptr); }
    CaptionPack(const CaptionPack&) = delete;
    CaptionPack& operator=(const CaptionPack&) = delete;

private:
    std::unique_ptr<QTranslator> m_pack;
};

// Puts a known text into both captions of a slot, to see what a call keeps.
void Mark(int16_t kind, int channel) {
    // A digital trigger with edge 1 writes the rising-edge text; a function 2
    // of an analog channel writes its text. Both texts exist in every pack
    // used here, so the mark is a known state.
    ASSERT_EQ(setWaveInfForPrintTrgInf(kind, channel, 2, 1, 1, 0, 0, 0, 0, nullptr, nullptr), 1);
}

// One call and the captions it should leave. An empty string expects the caption to be emptied,
// while null expects it untouched.
struct CaptionCase {
    const char* what;
    const char* pack; // null: the build's English pack
    int16_t kind;
    int channelKind, triggerOn, edge, function, filterTime, level;
    const char* text1;
    const char* text2;
    const char* trigger;   // expected trigger caption; null: left as marked
    const char* function_; // expected function caption; null: left as it was
};

TEST(WavetapPrint, ChannelCaptionsFromThePack) {
    // The level is taken as a signed 16-bit number, so 65535 prints as -1. Filter time 9 has no
    // text of its own: kind 1 then shows 50ms and kind 0 shows 5ms. The rows with altered formats
    // expect an empty trigger caption, not a partly filled one.
    const CaptionCase cases[] = {
        {"analog rising trigger", nullptr, 1, 1, 1, 1, 0, 0, -100, "-1.00", "rpm",
         "Trigger Rising edge at -100 (-1.00 rpm)", nullptr},
        {"analog falling, level as 16 bits", nullptr, 0, 1, 1, 2, 0, 0, 65535, "x", "y",
         "Trigger Falling edge at -1 (x y)", nullptr},
        {"analog trigger off", nullptr, 1, 1, 0, 1, 0, 0, 5, "a", "b", nullptr, nullptr},
        {"analog level edge", nullptr, 1, 1, 1, 3, 0, 0, 5, "a", "b", nullptr, nullptr},
        {"filter in real time", nullptr, 1, 1, 0, 0, 1, 3, 0, nullptr, nullptr, nullptr, "Filter-10ms"},
        {"unknown filter, real time", nullptr, 1, 1, 0, 0, 1, 9, 0, nullptr, nullptr, nullptr, "Filter-50ms"},
        {"unknown filter, triggered", nullptr, 0, 1, 0, 0, 1, 9, 0, nullptr, nullptr, nullptr, "Filter-5ms"},
        {"negative filter, triggered", nullptr, 5, 1, 0, 0, 1, -1, 0, nullptr, nullptr, nullptr,
         "Filter-5ms"},
        {"function 2", nullptr, 1, 1, 0, 0, 2, 0, 0, nullptr, nullptr, nullptr, "Processing mode 2"},
        {"function 3", nullptr, 1, 1, 0, 0, 3, 0, 0, nullptr, nullptr, nullptr, "Processing mode 3"},
        {"digital low level", nullptr, 1, 2, 1, 3, 0, 0, 0, nullptr, nullptr, "Low level", nullptr},
        {"digital high level", nullptr, 1, 2, 1, 4, 0, 0, 0, nullptr, nullptr, "High level", nullptr},
        {"digital edge 5", nullptr, 1, 2, 1, 5, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {"digital trigger off", nullptr, 1, 2, 0, 4, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {"channel kind 0", nullptr, 1, 0, 1, 1, 1, 3, 0, nullptr, nullptr, "", nullptr},
        {"channel kind 3", nullptr, 0, 3, 1, 1, 1, 3, 0, nullptr, nullptr, "", nullptr},
        {"format in another order", "order", 1, 1, 1, 1, 0, 0, 5, "a", "b", "", nullptr},
        {"format with a fifth placeholder", "extra", 1, 1, 1, 1, 0, 0, 5, "a", "b", "", nullptr},
        {"format with a width", "width", 1, 1, 1, 1, 0, 0, 5, "a", "b", "", nullptr},
        {"format with three placeholders", "fewer", 1, 1, 1, 1, 0, 0, 5, "a", "b", "", nullptr},
        {"format ending in a lone percent", "lone", 1, 1, 1, 1, 0, 0, 5, "a", "b", "", nullptr},
        {"missing format", "missing", 1, 1, 1, 1, 0, 0, 5, "a", "b", "", nullptr},
        {"missing filter text", "missing", 0, 1, 0, 0, 1, 2, 0, nullptr, nullptr, nullptr, "-5ms"},
        {"missing function text", "missing", 0, 1, 0, 0, 2, 2, 0, nullptr, nullptr, nullptr, ""},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The pack has to be in force before Mark, which takes its text from it, and the snapshot
        // has to follow Mark so that it holds the marked state.
        CaptionPack pack(c.pack);
        const int channel = 5;
        Mark(c.kind, channel);
        const SWaveInfForPrint before = Block(c.kind);
        ASSERT_EQ(setWaveInfForPrintTrgInf(c.kind, channel, c.channelKind, c.triggerOn, c.edge, c.function,
                                           c.filterTime, 4242, c.level, c.text1, c.text2),
                  1);
        const SWaveInfForPrint after = Block(c.kind);
        EXPECT_STREQ(after.TriggerCaption[channel], c.trigger ? c.trigger : before.TriggerCaption[channel]);
        EXPECT_STREQ(after.FunctionCaption[channel],
                     c.function_ ? c.function_ : before.FunctionCaption[channel]);
        // The tag is stored even in rows where neither caption changes, such as digital edge 5.
        EXPECT_EQ(after.PrintTag, 4242);
        // Nothing else of the block changes.
        SWaveInfForPrint rest = after;
        // The fields the call may change are set back to the snapshot, so the comparison of the
        // whole block shows a write to another slot or field. All 80 bytes are copied because
        // bytes behind the terminating zero count in memcmp too.
        std::memcpy(rest.TriggerCaption[channel], before.TriggerCaption[channel], 80);
        std::memcpy(rest.FunctionCaption[channel], before.FunctionCaption[channel], 80);
        rest.PrintTag = before.PrintTag;
        EXPECT_EQ(std::memcmp(&rest, &before, sizeof rest), 0);
    }
}

// The slots are 0 to 7, so 8 is the first one past the end. The call must return 0 before storing
// anything, the tag 77 included.
TEST(WavetapPrint, ChannelOutsideTheEightSlotsChangesNothing) {
    CaptionPack pack(nullptr);
    for (int16_t kind : {0, 1}) {
        const SWaveInfForPrint before = Block(kind);
        for (int channel : {8, -1, 100})
            EXPECT_EQ(setWaveInfForPrintTrgInf(kind, channel, 0, 1, 1, 1, 1, 77, 0, "a", "b"), 0) << channel;
        const SWaveInfForPrint after = Block(kind);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof after), 0);
    }
}

TEST(WavetapPrint, LongCaptionIsCutOnACharacterBoundary) {
    CaptionPack pack(nullptr);
    // "Trigger Rising edge at 1 (" is 26 bytes; then 3-byte characters.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "触";
    ASSERT_EQ(setWaveInfForPrintTrgInf(1, 0, 1, 1, 1, 0, 0, 0, 1, text.c_str(), "z"), 1);
    // With at most 79 bytes of text, the 26-byte start leaves 53. Seventeen 3-byte characters take
    // 51, giving 77 bytes; an eighteenth would need 80.
    const std::string caption = Block(1).TriggerCaption[0];
    EXPECT_LE(caption.size(), 79u);
    EXPECT_GE(caption.size(), 77u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(caption.rfind("Trigger Rising edge at 1 (", 0), 0u);
    EXPECT_EQ((caption.size() - 26) % 3, 0u) << "a character was cut";
}

TEST(WavetapPrint, TextsAreCutToTheirFieldsOnACharacterBoundary) {
    const std::string ascii(300, 'f');
    ASSERT_EQ(setWaveInfForPrintFileName(1, ascii.c_str()), 1);
    EXPECT_EQ(std::string(Block(1).FileName), ascii.substr(0, 255));

    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "型"; // 3 bytes each: 60 bytes
    ASSERT_EQ(setWaveInfForPrintMcnType(0, wide.c_str()), 1);
    // The field takes 39 bytes of text, which is exactly 13 of the 3-byte characters.
    EXPECT_EQ(std::string(Block(0).MachineType), wide.substr(0, 39 / 3 * 3));
    ASSERT_EQ(setWaveInfForPrintTimeStamp(0, "2024/01/02 03:04:05 and more text"), 1);
    // The cut comes after 23 bytes: 19 for the date and time, and 4 for " and".
    EXPECT_EQ(std::string(Block(0).TimeStamp), "2024/01/02 03:04:05 and");
    // The other kind's block is another block.
    ASSERT_EQ(setWaveInfForPrintTimeStamp(1, "real"), 1);
    EXPECT_EQ(std::string(Block(0).TimeStamp), "2024/01/02 03:04:05 and");
    EXPECT_EQ(std::string(Block(7).TimeStamp), "2024/01/02 03:04:05 and");

    // A null text is refused and the stored name stays; a null destination for reading is refused
    // as well.
    EXPECT_EQ(setWaveInfForPrintFileName(1, nullptr), 0);
    EXPECT_EQ(std::string(Block(1).FileName), ascii.substr(0, 255));
    EXPECT_EQ(getWaveInfForPrint(1, nullptr), 0);
}

TEST(WavetapPrint, GraphReplacesOnlyWhatItIsGiven) {
    const int16_t edges[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const SWaveFilterSetting filter = {{1, 0, 2, 3}, {9, 8, 7, 6}};
    ASSERT_EQ(setWaveInfForPrintGraph(1, "100[ms]", "1[ms]", edges, &filter), 1);
    // Null arguments mean "keep": after this call only the first text is new, and the second text,
    // edges and filter still come from the call before.
    ASSERT_EQ(setWaveInfForPrintGraph(1, "5000[ms]", nullptr, nullptr, nullptr), 1);
    const SWaveInfForPrint block = Block(1);
    EXPECT_STREQ(block.GraphText1, "5000[ms]");
    EXPECT_STREQ(block.GraphText2, "1[ms]");
    EXPECT_EQ(std::memcmp(block.TriggerEdge, edges, sizeof edges), 0);
    EXPECT_EQ(std::memcmp(&block.FilterSetting, &filter, sizeof filter), 0);
    const std::string longText(40, 'g');
    ASSERT_EQ(setWaveInfForPrintGraph(1, longText.c_str(), longText.c_str(), nullptr, nullptr), 1);
    // The two texts have different limits, so the same 40 characters are cut to 29 in one and 23
    // in the other.
    EXPECT_EQ(std::string(Block(1).GraphText1), longText.substr(0, 29));
    EXPECT_EQ(std::string(Block(1).GraphText2), longText.substr(0, 23));
}

// The pack is cleared explicitly, so the result does not depend on which test ran before. Channel
// kind 2 with edge 2 is a digital falling edge, whose caption is the pack's plain text without
// level or units.
TEST(WavetapPrint, WithoutAProgramPackTheLibraryReadsTheEnglishPack) {
    platform::setResourcePack(nullptr);
    ASSERT_EQ(setWaveInfForPrintTrgInf(0, 2, 2, 1, 2, 0, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_STREQ(Block(0).TriggerCaption[2], "Falling edge");
}

} // namespace
