// Finding a channel's source: analog sources by their listed position (what
// the lists show, skipping empty names), digital signals by their pair, and
// the formats and channel sources handed to the trace library for analog
// slots only.
#include "TraceSourceLookup.h"
#include "TraceParamFields.h"
#include "TraceSlotSources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

void Name(char (&field)[128], const std::string& text) {
    std::snprintf(field, sizeof field, "%s", text.c_str());
}

// Type 1's sources: codes 10 + i named "S<i>", with an empty name at 1, an
// empty slot at 3, Listed 3 at 4, and a record past the listed 32.
std::unique_ptr<SAnalogCatalog> Catalog() {
    auto catalog = std::make_unique<SAnalogCatalog>();
    STraceSourceTable& table = (*catalog)[1];
    table.count = 40;
    for (int i = 0; i < 40; ++i) {
        STraceSource& s = table.records[static_cast<std::size_t>(i)];
        s.SrcIndex = static_cast<std::uint8_t>(10 + i);
        s.DataFormat = static_cast<std::int16_t>(i);
        s.Listed = 1;
        Name(s.Name, "S" + std::to_string(i));
    }
    table.records[1].Name[0] = '\0';
    table.records[3].Listed = 0;
    table.records[4].Listed = 3;
    return catalog;
}

TEST(TraceSourceLookup, ListedPositionsSkipEmptyNamesAndEmptySlots) {
    const auto catalog = Catalog();
    const STraceSourceTable& table = (*catalog)[1];
    struct Case {
        int k;
        const char* name;
    };
    for (const Case c : {Case{0, "S0"}, Case{1, "S2"}, Case{2, "S4"}, Case{3, "S5"}, Case{29, "S31"}}) {
        const STraceSource* source = ListedSource(table, c.k);
        ASSERT_NE(source, nullptr) << c.k;
        EXPECT_STREQ(source->Name, c.name);
    }
    EXPECT_EQ(ListedSource(table, 30), nullptr); // S32 lies past the first 32
    EXPECT_EQ(ListedSource(table, -1), nullptr);
    EXPECT_EQ(SourceCodeAt(table, 39), 49);
    EXPECT_EQ(SourceCodeAt(table, 50), 0);
    EXPECT_EQ(SourceByCode(table, 45)->DataFormat, 35);
    EXPECT_EQ(SourceByCode(table, 45, kListedSources), nullptr);
    EXPECT_EQ(SourceByCode(table, 13), nullptr); // the empty slot
}

TEST(TraceSourceLookup, AnalogSlotTakesTheListedSourceOfItsDriveType) {
    const auto catalog = Catalog();
    STraceConfig config;
    config.AnalogCount = 2;
    config.DigitalCount = 1;
    config.ChannelKind = {kChannelAnalog, kChannelAnalog, kChannelDigital};
    config.DriveType = {1, 1, 1};
    config.SourceIndex = {1, 3, 1};
    // Position 1 is S2 (S1 has no name): the code sent is 12, not 11.
    ASSERT_NE(AnalogSlotSource(config, *catalog, 0), nullptr);
    EXPECT_EQ(AnalogSlotSource(config, *catalog, 0)->SrcIndex, 12);
    EXPECT_EQ(AnalogSlotSource(config, *catalog, 2), nullptr); // digital

    STrgCommand command{};
    command.Format[2] = 77;
    WriteSourceFormats(config, *catalog, command);
    EXPECT_EQ(command.Format[0], 2);
    EXPECT_EQ(command.Format[1], 5);
    EXPECT_EQ(command.Format[2], 77);

    // The channel sources sent: the analog slots' codes; slot 3 is digital
    // and keeps what it had.
    namespace field = wavetap::trace_field;
    STraceParam param{};
    wavetap::SetField(param, field::chsel(3), 99);
    WriteChannelSources(config, *catalog, param);
    EXPECT_EQ(wavetap::GetField(param, field::chsel(1)), 12u);
    EXPECT_EQ(wavetap::GetField(param, field::chsel(2)), 15u);
    EXPECT_EQ(wavetap::GetField(param, field::chsel(3)), 99u);

    config.DriveType[0] = 9; // no such catalogue
    EXPECT_EQ(AnalogSlotSource(config, *catalog, 0), nullptr);
    WriteChannelSources(config, *catalog, param);
    EXPECT_EQ(wavetap::GetField(param, field::chsel(1)), 0u);
}

SDigitalTable DigitalTable() {
    SDigitalTable table;
    table.NumofBlock = 2;
    table.blocks[0].NumofData = 2;
    std::snprintf(table.blocks[0].BlockName, sizeof table.blocks[0].BlockName, "State");
    table.blocks[0].entries[0] = {"Ready", 0, 9, 0};
    table.blocks[0].entries[1] = {"Alarm", 0, 1, 0};
    table.blocks[1].NumofData = 1;
    std::snprintf(table.blocks[1].BlockName, sizeof table.blocks[1].BlockName, "Test");
    table.blocks[1].entries[0] = {"Bit 3", 3, 3, -1};
    table.blocks[1].entries[1] = {"Unread", 3, 4, 1}; // beyond NumofData
    return table;
}

TEST(TraceSourceLookup, DigitalSignalsAreFoundByTheirPair) {
    const SDigitalTable table = DigitalTable();
    EXPECT_EQ(FindDigitalSignal(table, 3, 3), (SDigitalPlace{1, 0}));
    EXPECT_EQ(FindDigitalSignal(table, 0, 1), (SDigitalPlace{0, 1}));
    EXPECT_FALSE(FindDigitalSignal(table, 3, 4)); // past the block's count
    std::string signal = "kept", block = "kept";
    EXPECT_FALSE(DigitalSignalNames(table, 1, 1, signal, block));
    EXPECT_EQ(signal, "kept");
    EXPECT_TRUE(DigitalSignalNames(table, 3, 3, signal, block));
    EXPECT_EQ(signal, "Bit 3");
    EXPECT_EQ(block, "Test");
    EXPECT_EQ(DigitalEntryAt(table, {1, 1}), nullptr);
    EXPECT_EQ(DigitalEntryAt(table, {-1, 0}), nullptr);
    EXPECT_EQ(DigitalEntryAt(table, {2, 0}), nullptr);
    EXPECT_STREQ(DigitalEntryAt(table, {0, 1})->Name, "Alarm");
}

TEST(TraceSourceLookup, DigitalSlotPairNeedsADigitalSlotAndABitOfAWord) {
    STraceConfig config;
    config.AnalogCount = 1;
    config.DigitalCount = 2;
    config.ChannelKind = {kChannelAnalog, kChannelDigital, kChannelDigital};
    config.DigitalBlock = {0, 3, 2};
    config.SourceIndex = {5, 15, 16};
    const std::optional<SDigitalPair> pair = DigitalSlotPair(config, 1);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->fileNo, 3);
    EXPECT_EQ(pair->bitPosi, 15);
    EXPECT_FALSE(DigitalSlotPair(config, 0));
    EXPECT_FALSE(DigitalSlotPair(config, 2));
    EXPECT_FALSE(DigitalSlotPair(config, 8));
}

} // namespace
