// The rules over the trace configuration record: which edits count as a
// change, the trigger choice a triggered capture starts from, the sampling
// periods, and the reset of the shared trace objects.
#include "LanguagePack.h"
#include "SamplingPeriod.h"
#include "TraceConfigCompare.h"
#include "TraceConfigFile.h"
#include "TraceParamFields.h"
#include "TraceSession.h"
#include "TriggerSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Every field holds something other than zero, so that an edit to any of
// them is a real difference.
STraceConfig Filled() {
    STraceConfig r;
    r.AnalogCount = 2;
    r.DigitalCount = 2;
    // Two analog and two digital channels leave slots 5 to 8 unused, yet the edits to slot 8 below
    // must still count as a change. The comparison therefore has to cover all eight slots, not
    // just the slots the counts put in use.
    r.ChannelKind = {1, 1, 2, 2, 0, 0, 0, 0};
    r.SourceIndex.fill(3);
    r.DigitalBlock.fill(1);
    r.TriggerOn[0] = 1;
    r.ChannelFunction.fill(1);
    r.FilterTime.fill(2);
    r.TriggerLevel.fill(50);
    r.TriggerEdge.fill(1);
    r.SamplingIndex = 3;
    r.PostTrigger = 99;
    r.SaveWindowOnly = 1;
    r.TimeDivIndex = 4;
    r.GainIndex.fill(2);
    r.Offset.fill(100);
    r.TriggerLevelValue = 12;
    // Seven bytes are the six characters and the closing NUL. The comparison of texts stops at
    // that NUL, so it has to be inside the copied length.
    std::memcpy(r.TriggerLevelText.data(), "12 rpm", 7);
    for (auto& name : r.ChannelName)
        std::memcpy(name.data(), "Speed", 6);
    r.Position.fill(250);
    r.ConversionBase = 1500;
    for (auto& aux : r.ChannelAux)
        std::memcpy(aux.data(), "No. 1[ A1] Axis", 16);
    // The first level is a plain +0 on purpose: the case that edits it to -0 needs a zero to
    // compare with.
    r.TriggerLevelPhys = {0.0F, 0.5F, 0.5F, 0.5F};
    r.ConnectionNo.fill(1);
    r.ConnectionUsed[0] = 1;
    r.DriveType.fill(1);
    return r;
}

// One edit to a copy of the filled record, with the verdict the comparison must give. The text
// only labels a failure.
struct EditCase {
    const char* edit;
    std::function<void(STraceConfig&)> apply;
    bool changed;
};

// Edits named for slot 8 or slot 4 hit the last element of their array, so a loop that ends one
// slot early fails here. A new field of the record needs a row in the group it belongs to, because
// nothing else in this table would notice it.
std::vector<EditCase> EditCases() {
    // The lambda that uses this takes it by value, since the lambdas are run after this function
    // has returned.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        // What a capture records.
        {"AnalogCount", [](STraceConfig& r) { r.AnalogCount = 3; }, true},
        {"DigitalCount", [](STraceConfig& r) { r.DigitalCount = 1; }, true},
        {"SamplingIndex", [](STraceConfig& r) { r.SamplingIndex = 4; }, true},
        {"PostTrigger", [](STraceConfig& r) { r.PostTrigger = 100; }, true},
        {"SaveWindowOnly", [](STraceConfig& r) { r.SaveWindowOnly = 0; }, true},
        {"CaptureMode", [](STraceConfig& r) { r.CaptureMode = kCaptureTriggered; }, true},
        {"TriggerLevelText", [](STraceConfig& r) { r.TriggerLevelText[1] = '3'; }, true},
        {"ChannelKind of slot 8", [](STraceConfig& r) { r.ChannelKind[7] = 1; }, true},
        {"SourceIndex of slot 8", [](STraceConfig& r) { r.SourceIndex[7] = 4; }, true},
        {"DigitalBlock of slot 8", [](STraceConfig& r) { r.DigitalBlock[7] = 2; }, true},
        {"TriggerOn of slot 8", [](STraceConfig& r) { r.TriggerOn[7] = 1; }, true},
        {"TriggerEdge of slot 8", [](STraceConfig& r) { r.TriggerEdge[7] = 2; }, true},
        {"ConnectionNo of slot 8", [](STraceConfig& r) { r.ConnectionNo[7] = 2; }, true},
        {"DriveType of slot 8", [](STraceConfig& r) { r.DriveType[7] = 2; }, true},
        {"ChannelAux of slot 8", [](STraceConfig& r) { r.ChannelAux[7][3] = '2'; }, true},
        {"ChannelName of slot 8", [](STraceConfig& r) { r.ChannelName[7][0] = 's'; }, true},
        {"ChannelFunction of slot 4", [](STraceConfig& r) { r.ChannelFunction[3] = 0; }, true},
        {"FilterTime of slot 4", [](STraceConfig& r) { r.FilterTime[3] = 3; }, true},
        {"TriggerLevel of slot 4", [](STraceConfig& r) { r.TriggerLevel[3] = -50; }, true},
        {"TriggerLevelPhys of slot 4", [](STraceConfig& r) { r.TriggerLevelPhys[3] = 0.25F; }, true},
        {"TriggerLevelPhys NaN", [=](STraceConfig& r) { r.TriggerLevelPhys[3] = nan; }, true},
        {"TriggerReserved of slot 4", [](STraceConfig& r) { r.TriggerReserved[3] = 1; }, true},
        // Display fields, the capture end's value, and what nobody compares.
        {"TimeDivIndex", [](STraceConfig& r) { r.TimeDivIndex = 5; }, false},
        {"GainIndex", [](STraceConfig& r) { r.GainIndex[7] = 19; }, false},
        {"Offset", [](STraceConfig& r) { r.Offset[0] = 800; }, false},
        {"Position", [](STraceConfig& r) { r.Position[7] = 0; }, false},
        {"TriggerLevelValue", [](STraceConfig& r) { r.TriggerLevelValue = 13; }, false},
        {"ConversionBase", [](STraceConfig& r) { r.ConversionBase = 1000; }, false},
        {"ConnectionUsed", [](STraceConfig& r) { r.ConnectionUsed[5] = 1; }, false},
        {"reserved bytes", [](STraceConfig& r) { r.Reserved672[0] = 9, r.Reserved148[1] = 9; }, false},
        {"a name's bytes after its NUL", [](STraceConfig& r) { r.ChannelName[2][40] = 'x'; }, false},
        {"a level text's bytes after its NUL", [](STraceConfig& r) { r.TriggerLevelText[19] = 'x'; }, false},
        {"TriggerLevelPhys -0 against +0", [](STraceConfig& r) { r.TriggerLevelPhys[0] = -0.0F; }, false},
    };
}

TEST(TraceConfigChangeTest, ComparesExactlyTheFieldsACaptureDependsOn) {
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.edit);
        // Each case starts again from a fresh record, so one edit can't hide or cause the result
        // of the next.
        const STraceConfig live = Filled();
        STraceConfig edit = live;
        // The untouched copy must compare equal first. Otherwise a difference reported after the
        // edit would prove nothing about the edit.
        EXPECT_TRUE(IsTraceConfigUnchanged(edit, live));
        c.apply(edit);
        // Both argument orders are asked, because a comparison that takes a text's length from one
        // side only could answer differently when the sides are swapped.
        EXPECT_EQ(IsTraceConfigUnchanged(edit, live), !c.changed);
        EXPECT_EQ(IsTraceConfigUnchanged(live, edit), !c.changed);
    }
}

// The levels are compared as numbers, not as bytes. The two records here are exact copies and a
// byte comparison would call them equal, but NaN is unequal to itself. The -0 case above shows the
// other side: different bytes, equal numbers.
TEST(TraceConfigChangeTest, ANaNLevelDiffersEvenFromItself) {
    STraceConfig live = Filled();
    live.TriggerLevelPhys[2] = std::numeric_limits<float>::quiet_NaN();
    const STraceConfig edit = live;
    EXPECT_FALSE(IsTraceConfigUnchanged(edit, live));
}

// One configuration and the second parameter byte before and after the check. A rejected choice
// has an expected byte too, because the check may already have marked it.
struct TriggerCase {
    const char* name;
    int analog;
    int digital;
    std::vector<int> triggerSlots; // 1-based
    std::uint8_t byte2Before;
    int result;
    std::uint8_t byte2After;
};

// Byte 2 holds the source in bits 0-1, the analog channel in bits 2-3 and
// the edge and combination above.
std::vector<TriggerCase> TriggerCases() {
    // For a digital source the low four bits are rewritten: 0xFF becomes 0xF2, source 2 with the
    // channel bits cleared. For an analog source only bits 0-1 change: 0xFE becomes 0xFD, and the
    // channel bits stay at 3 although slot 2 triggers. With no trigger the byte is left alone,
    // while a mixed choice is refused but still marked as analog, 0x02 to 0x01. Counts are limited
    // before use: 9 analog and 100 digital still make slot 8 digital, and a negative count acts as
    // 0.
    return {
        {"no trigger", 3, 2, {}, 0xB7, kTriggerSourceMissing, 0xB7},
        {"analog slot 2", 3, 0, {2}, 0xFE, kTriggerSourceOk, 0xFD},
        {"analog slot 4 of 4", 4, 0, {4}, 0x00, kTriggerSourceOk, 0x01},
        {"digital slot 4 after 3 analog", 3, 2, {4}, 0xFF, kTriggerSourceOk, 0xF2},
        {"two digital slots", 1, 3, {3, 4}, 0x0D, kTriggerSourceOk, 0x02},
        {"only digital channels", 0, 8, {8}, 0x11, kTriggerSourceOk, 0x12},
        {"analog and digital", 2, 2, {1, 3}, 0x02, kTriggerSourceMixed, 0x01},
        {"a flag on an unused slot", 3, 2, {6}, 0x20, kTriggerSourceMissing, 0x20},
        {"a flag on slot 4 when it is digital", 3, 1, {4}, 0x00, kTriggerSourceOk, 0x02},
        {"counts past the slots", 9, 100, {8}, 0x00, kTriggerSourceOk, 0x02},
        {"a negative analog count", -3, 2, {1}, 0x00, kTriggerSourceOk, 0x02},
        {"a negative digital count", 2, -5, {3}, 0x00, kTriggerSourceMissing, 0x00},
    };
}

TEST(TriggerSourceCheck, AcceptsOneAnalogSourceOrDigitalConditionsAndMarksTheChoice) {
    for (const TriggerCase& c : TriggerCases()) {
        SCOPED_TRACE(c.name);
        STraceConfig config;
        config.AnalogCount = static_cast<std::int16_t>(c.analog);
        config.DigitalCount = static_cast<std::int16_t>(c.digital);
        // The table numbers the slots from 1, the array from 0.
        for (const int slot : c.triggerSlots)
            config.TriggerOn[static_cast<std::size_t>(slot - 1)] = 1;
        STraceParam param{};
        // The filler is a non-zero pattern so that a stray write shows up, even one that clears a
        // byte. The expected block is copied from it after byte 2 is set and differs at most in
        // that byte.
        std::memset(param.bytes, 0x5A, sizeof param.bytes);
        param.bytes[2] = c.byte2Before;
        STraceParam expected = param;
        expected.bytes[2] = c.byte2After;

        const int result = CheckTriggerSource(config, param);
        EXPECT_EQ(result, c.result);
        // The message numbers are spelled out here, so renumbering them breaks this test. An
        // accepted choice maps to 0.
        EXPECT_EQ(TriggerSourceMessage(result), result == kTriggerSourceMissing ? 14141U
                                                : result == kTriggerSourceMixed ? 14142U
                                                                                : 0U);
        EXPECT_EQ(param.bytes[2], c.byte2After);
        // This covers the whole block, byte 2 included. The check before it is there to print the
        // two values when that byte is the wrong one.
        EXPECT_EQ(0, std::memcmp(param.bytes, expected.bytes, sizeof param.bytes)) << "another byte changed";
    }
}

// Every message the record's load, save and trigger check raise has its
// text in the program's pack.
TEST(TraceConfigMessages, EachHasATextInTheLanguagePack) {
    // The list is kept by hand, so a new message is covered only once its id is added. Only the
    // presence of a text is checked, not its wording.
    for (const unsigned id : {kMsgTraceConfigUnreadable, kMsgTraceConfigRepaired, kMsgTraceConfigNotSaved,
                              kMsgNoTriggerSource, kMsgMixedTriggerSources})
        EXPECT_FALSE(platform::loadedResString(id).isEmpty()) << id;
}

TEST(SamplingPeriod, OneTableWithTenMillisecondsForAnythingElse) {
    // Indexes 0 to 7 have their own period. Outside that range the answer is 10 ms, the same as
    // index 3, tried just past both ends and at the limits of a 16-bit value.
    const std::vector<std::pair<int, int>> periods = {{0, 1},  {1, 2},   {2, 5},       {3, 10},
                                                      {4, 20}, {5, 50},  {6, 100},     {7, 200},
                                                      {8, 10}, {-1, 10}, {-32768, 10}, {32767, 10}};
    for (const auto& [index, ms] : periods)
        EXPECT_EQ(SamplingPeriodMs(index), ms) << "index " << index;
    // Codes run from 3 to 10 for indexes 0 to 7, so both ends fit index = code - 3. Unlike the
    // period lookup, a code outside the range gives no index instead of a default.
    EXPECT_EQ(SamplingIndexOfCode(2), std::nullopt);
    EXPECT_EQ(SamplingIndexOfCode(3), 0);
    EXPECT_EQ(SamplingIndexOfCode(10), 7);
    EXPECT_EQ(SamplingIndexOfCode(11), std::nullopt);
}

TEST(TraceSession, ResetReturnsEveryPartToTheStartState) {
    // This array only lends non-null addresses. It lives on the stack, so Reset must drop the
    // pointers to it and must not free them.
    std::int16_t bank[4] = {};
    STraceSession session;
    session.config = Filled();
    session.edit = Filled();
    std::memset(session.param.bytes, 0xE3, sizeof session.param.bytes);
    session.header.SampleCount = 9;
    session.header.TraceConfig = Filled();
    session.area.Count = 5;
    std::memcpy(session.area.Name, "R1", 3);
    session.digitalLow.Write = 4;
    // The cast is only about the pointer type. Nothing is read or written through this address.
    session.digitalHigh.Bits[7] = reinterpret_cast<std::uint8_t*>(bank);
    session.bankBuffCache = bank;
    session.state = kTraceRunning;

    session.Reset();

    // This looks at the raw bytes of an object, so padding and pointers have to be zero as well.
    // It suits the plain blocks below; the configuration records are compared in their encoded
    // form instead.
    const auto allZero = [](const auto& object) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
        return std::all_of(bytes, bytes + sizeof object, [](unsigned char b) { return b == 0; });
    };
    EXPECT_EQ(EncodeTraceConfig(session.config), TraceConfigBytes{});
    EXPECT_EQ(EncodeTraceConfig(session.edit), TraceConfigBytes{});
    EXPECT_TRUE(allZero(session.param));
    EXPECT_EQ(session.header.SampleCount, 0);
    // The header carries its own copy of the configuration, which has to be cleared along with the
    // session's two.
    EXPECT_EQ(EncodeTraceConfig(session.header.TraceConfig), TraceConfigBytes{});
    EXPECT_TRUE(allZero(session.area));
    EXPECT_TRUE(allZero(session.digitalLow));
    EXPECT_TRUE(allZero(session.digitalHigh));
    EXPECT_EQ(session.bankBuffCache, nullptr);
    EXPECT_EQ(session.state, kTraceIdle);
}

} // namespace
