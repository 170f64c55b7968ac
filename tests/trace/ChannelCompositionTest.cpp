// The digital trigger bytes (3..6) and bit-source bytes (15..22) that the
// capture start derives from a configuration, and the trigger page's two
// setters: bit k and byte k belong to digital slot k.
#include "ChannelComposition.h"
#include "TraceParamFields.h"
#include "TraceSession.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The low nibbles of fileNo and bitPosi form the source byte: 1 and 2 give 0x12. With triggerOn
// set, edge 1 or 2 makes an edge condition with pattern bit 1 or 0, and edge 3 or 4 a level
// condition with pattern bit 0 or 1; 0 and 9 leave the bits alone. triggerOn 0 clears the slot's
// bit in all four trigger bytes.
struct DigitalSlot {
    int fileNo, bitPosi, triggerOn, edge;
};

// Puts the analog channels first and the digital ones right behind them. Both index the same
// arrays, so callers keep the two counts together at eight or less.
STraceConfig Config(int analog, const std::vector<DigitalSlot>& digital) {
    STraceConfig config;
    config.AnalogCount = static_cast<std::int16_t>(analog);
    config.DigitalCount = static_cast<std::int16_t>(digital.size());
    for (int i = 0; i < analog; ++i) {
        config.ChannelKind[static_cast<std::size_t>(i)] = kChannelAnalog;
        config.TriggerOn[static_cast<std::size_t>(i)] = 1; // never reaches the digital bytes
        config.TriggerEdge[static_cast<std::size_t>(i)] = 1;
        // No expected source byte holds a 7, so an analog source leaking into bytes 15..22 would
        // show.
        config.SourceIndex[static_cast<std::size_t>(i)] = 0x77;
    }
    for (std::size_t k = 0; k < digital.size(); ++k) {
        const auto i = static_cast<std::size_t>(analog) + k;
        config.ChannelKind[i] = kChannelDigital;
        config.DigitalBlock[i] = static_cast<std::uint8_t>(digital[k].fileNo);
        config.SourceIndex[i] = static_cast<std::uint8_t>(digital[k].bitPosi);
        config.TriggerOn[i] = digital[k].triggerOn;
        config.TriggerEdge[i] = static_cast<std::int16_t>(digital[k].edge);
    }
    return config;
}

// Bytes 3..6, then 15..22.
using DigitalBytes = std::array<std::uint8_t, 12>;

DigitalBytes Digital(const STraceParam& param) {
    DigitalBytes bytes{};
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = param.bytes[3 + i];
    for (int k = 0; k < 8; ++k)
        bytes[static_cast<std::size_t>(4 + k)] = param.bytes[15 + k];
    return bytes;
}

// A record whose digital bytes all hold 0xA5, so that what a routine leaves
// alone shows.
STraceParam Patterned() {
    STraceParam param = wavetap::DefaultTraceParam();
    // 0xA5 has bits 0, 2, 5 and 7 set and the others clear, so both kinds of stray change can
    // show.
    for (int i : {3, 4, 5, 6})
        param.bytes[i] = 0xA5;
    for (int k = 0; k < 8; ++k)
        param.bytes[15 + k] = 0xA5;
    return param;
}

struct CompositionCase {
    const char* name;
    STraceConfig config;
    DigitalBytes expected; // level mask, level pattern, edge mask, edge pattern, bit sources 0..7
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const CompositionCase& c, std::ostream* os) {
    *os << c.name;
}

class ChannelComposition : public ::testing::TestWithParam<CompositionCase> {};

// The capture start's order: sync, then clear the unused slots.
TEST_P(ChannelComposition, CaptureStartGivesTheDigitalBytes) {
    const CompositionCase& c = GetParam();
    STraceParam param = Patterned();
    const STraceParam before = param;
    // Sync leaves the unused slots at 0xA5 and the clear zeroes them: with one digital slot, bytes
    // 16..22 end as 0.
    SyncDigitalTrigger(c.config, param);
    ClearUnusedDigitalBits(c.config, param);
    EXPECT_EQ(Digital(param), c.expected);
    // Only the digital bytes are the routines' business.
    for (int i : {0, 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 23, 24, 25, 26})
        EXPECT_EQ(param.bytes[i], before.bytes[i]) << "byte " << i;
}

// In the eight-slot case, slots 3 and 4 give level mask bits 0x08 and 0x10 and slot 5 keeps 0x20,
// together 0x38; slot 3 wants a low level, so the pattern is 0x30. Slots 0 and 7 are off and lose
// the bits 0xA5 had set. In the nibble case the edge condition also clears the slot's level mask
// bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelComposition,
    ::testing::Values(
        CompositionCase{"NoDigitalSlotClearsEverything", Config(3, {}), DigitalBytes{}},
        CompositionCase{"EightDigitalSlotsEachConditionOnItsBit",
                        Config(0, {{0, 0, 0, 1},
                                   {0, 1, 1, 1},
                                   {1, 2, 1, 2},
                                   {1, 3, 1, 3},
                                   {2, 4, 1, 4},
                                   {2, 5, 1, 0},
                                   {3, 6, 1, 9},
                                   {3, 15, 0, 4}}),
                        // Slots 5 and 6 (edge 0 and 9) keep their 0xA5 bits (bit 5 set, bit 6 clear).
                        DigitalBytes{0x38, 0x30, 0x26, 0x22, 0x00, 0x01, 0x12, 0x13, 0x24, 0x25, 0x36, 0x3F}},
        CompositionCase{"FileNoAboveFifteenKeepsItsLowNibble", Config(1, {{0x13, 0x2A, 1, 1}}),
                        DigitalBytes{0x00, 0x00, 0x01, 0x01, 0x3A, 0, 0, 0, 0, 0, 0, 0}},
        CompositionCase{"DigitalSlotsAfterAnalogStartAtBitZero", Config(2, {{1, 4, 1, 4}, {3, 0, 0, 0}}),
                        DigitalBytes{0x01, 0x01, 0x00, 0x00, 0x14, 0x30, 0, 0, 0, 0, 0, 0}},
        CompositionCase{"EdgeZeroKeepsTheBitsBefore", Config(3, {{1, 1, 1, 0}}),
                        DigitalBytes{0x01, 0x01, 0x01, 0x01, 0x11, 0, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<CompositionCase>& param) { return std::string(param.param.name); });

// Clearing goes by the digital count, not by triggerOn: all eight slots are off here, yet their
// bytes stay.
TEST(ChannelComposition, EightDigitalSlotsLeaveNothingToClear) {
    const STraceConfig config = Config(0, std::vector<DigitalSlot>(8, {0, 0, 0, 0}));
    STraceParam param = Patterned();
    ClearUnusedDigitalBits(config, param);
    EXPECT_EQ(Digital(param), Digital(Patterned()));
}

TEST(ChannelComposition, SettersActOnDigitalSlotsOnly) {
    const STraceConfig config = Config(2, {{0, 0, 0, 0}, {0, 1, 0, 0}});
    STraceParam param = Patterned();
    // The setters count slots from 1, so the bit is slot - AnalogCount - 1, here 4 - 2 - 1 = 1.
    // The edge mask goes from 0xA5 to 0xA7.
    SetDigitalEdgeBits(config, param, 4, 1, 0); // slot 4 = digital bit 1
    EXPECT_EQ(Digital(param)[0], 0xA5 & ~0x02);
    EXPECT_EQ(Digital(param)[1], 0xA5 & ~0x02);
    EXPECT_EQ(Digital(param)[2], 0xA5 | 0x02);
    EXPECT_EQ(Digital(param)[3], 0xA5 & ~0x02);
    // A level condition takes the bit away from the edge mask, which goes from 0xA7 to 0xA6.
    SetDigitalLevelBits(config, param, 3, 1, 1); // slot 3 = digital bit 0
    EXPECT_EQ(Digital(param)[0], (0xA5 & ~0x02) | 0x01);
    EXPECT_EQ(Digital(param)[2], (0xA5 | 0x02) & ~0x01);
    SetBitSource(config, param, 3, 0x1F, 0x2E);
    EXPECT_EQ(param.bytes[15], 0xFE);

    // Analog slots, slots past the eighth and a configuration without digital slots.
    const DigitalBytes now = Digital(param);
    // Slot 0 precedes the first channel, 1 and 2 are analog, and 11 would be bit 8.
    for (int slot : {0, 1, 2, 11}) {
        SetDigitalEdgeBits(config, param, slot, 1, 1);
        SetDigitalLevelBits(config, param, slot, 1, 1);
        SetBitSource(config, param, slot, 1, 1);
    }
    // By position slot 3 would be bit 0; the digital count of 0 rules it out.
    SetDigitalEdgeBits(Config(2, {}), param, 3, 1, 1);
    EXPECT_EQ(Digital(param), now);
}

TEST(ChannelComposition, WorksOnTheRecordItIsGivenNotTheWorkingCopy) {
    STraceSession session;
    // Read from this working copy, the level bytes would be 0xFF and the sources 0x33 instead of
    // 0.
    session.edit = Config(0, std::vector<DigitalSlot>(8, {3, 3, 1, 4}));
    const STraceConfig live = Config(4, {});
    STraceParam param = Patterned();
    SyncDigitalTrigger(live, param);
    ClearUnusedDigitalBits(live, param);
    EXPECT_EQ(Digital(param), DigitalBytes{});
    session.Reset();
}

TEST(ChannelComposition, CountsBeyondTheSlotsReachNoSlotPastTheEighth) {
    STraceConfig config = Config(4, {{1, 1, 1, 1}, {1, 2, 1, 1}, {1, 3, 1, 1}, {1, 4, 1, 1}});
    // The four real digital slots are channels 4..7 and fill bytes 15..18. Byte 19 would need a
    // ninth channel, so sync does not write it, and a count of nine leaves no slot for the clear
    // to zero.
    config.DigitalCount = 9; // a damaged record
    STraceParam param = Patterned();
    SyncDigitalTrigger(config, param);
    ClearUnusedDigitalBits(config, param);
    EXPECT_EQ(param.bytes[15], 0x11);
    EXPECT_EQ(param.bytes[18], 0x14);
    EXPECT_EQ(param.bytes[19], 0xA5);
}

} // namespace
