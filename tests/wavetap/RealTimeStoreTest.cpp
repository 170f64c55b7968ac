// RealDataToMem stores one reply as the acquisition thread does, in memory:
// which slots a station owns, when a round's indexes advance, and that no
// block is written past the buffers.
#include "TraceLine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using wavetap::LoadBank;
using wavetap::LoadCount;
using wavetap::LoadSample;

using Reply = std::array<std::uint8_t, 1000>;

// A reply whose 50 slots hold word(slot, channel).
template <typename Word> Reply Block(Word word) {
    Reply reply{};
    for (int g = 0; g < 50; ++g)
        for (int c = 0; c < 4; ++c) {
            const auto w = static_cast<std::uint16_t>(word(g, c));
            reply[static_cast<std::size_t>(2 + 8 * g + 2 * c)] = static_cast<std::uint8_t>(w);
            reply[static_cast<std::size_t>(3 + 8 * g + 2 * c)] = static_cast<std::uint8_t>(w >> 8);
        }
    return reply;
}

class RealTimeStore : public ::testing::Test {
protected:
    void Register(int bufferBytes) {
        area = STraceArea{};
        std::memcpy(area.Name, "R1", 3);
        ASSERT_EQ(GetTraceDataArea(1, &area, bufferBytes), 1);
        ASSERT_EQ(GetBnkStsArea(bufferBytes), 1);
        area.Capacity = bufferBytes / 4;
    }
    void TearDown() override {
        DeleteIDTraceArea(1, 2);
        DeleteBnkStsArea();
    }
    int Store(const Reply& reply, STrgCommand& command, int station) {
        int error = -7;
        RealDataToMem(reply.data(), &command, station, 1, 0, &error);
        return error;
    }

    STraceArea& area = tracetest::TestArea();
};

TEST_F(RealTimeStore, EachDriveOfARoundFillsItsOwnSlotsAndTheLastAdvancesTheArea) {
    Register(800);
    STrgCommand command{};
    command.AnalogCount = 3;
    command.Drive[0] = 1;
    command.Drive[1] = 2;
    command.Drive[2] = 1;
    command.DriveCount = 2;
    command.DriveIndex = 0;
    ASSERT_EQ(Store(Block([](int g, int c) { return 1000 + 10 * g + c; }), command, 1), 0);
    EXPECT_EQ(LoadCount(area), 0) << "the round is not complete";
    command.DriveIndex = 1;
    ASSERT_EQ(Store(Block([](int g, int c) { return -2000 - 10 * g - c; }), command, 2), 0);
    EXPECT_EQ(LoadCount(area), 50);
    EXPECT_EQ(area.Write, 49);
    for (int g = 0; g < 50; ++g) {
        EXPECT_EQ(LoadSample(area.Data[0], g), 1000 + 10 * g);
        EXPECT_EQ(LoadSample(area.Data[1], g), -2000 - 10 * g - 1) << "sign-extended";
        EXPECT_EQ(LoadSample(area.Data[2], g), 1000 + 10 * g + 2);
        EXPECT_EQ(LoadSample(area.Data[3], g), 0) << "no slot on channel 4";
        EXPECT_EQ(LoadBank(getBankBuff(), g), 0);
    }
    // The next round goes behind the first.
    command.DriveIndex = 0;
    ASSERT_EQ(Store(Block([](int, int) { return 7; }), command, 1), 0);
    EXPECT_EQ(LoadSample(area.Data[0], 50), 7);
    EXPECT_EQ(LoadSample(area.Data[0], 49), 1000 + 490);
}

struct DigitalCase {
    const char* name;
    std::vector<int> digitalDrives;
    int expected; // the word stored when station 1 sends 0xFFFF and station 2 sends 0x0000
};

class DigitalWord : public RealTimeStore, public ::testing::WithParamInterface<DigitalCase> {};

TEST_P(DigitalWord, BitKComesFromTheDriveOfDigitalSlotK) {
    const DigitalCase& digital = GetParam();
    Register(800);
    STrgCommand command{};
    command.AnalogCount = 1;
    command.Drive[0] = 1;
    command.DigitalCount = static_cast<std::int32_t>(digital.digitalDrives.size());
    for (std::size_t k = 0; k < digital.digitalDrives.size(); ++k)
        command.Drive[1 + k] = digital.digitalDrives[k];
    command.Format[3] = 11; // the digital word is never converted
    command.DriveCount = 2;
    // Either order of polling gives the same word.
    for (const auto& order : {std::array<int, 2>{1, 2}, std::array<int, 2>{2, 1}}) {
        for (int i = 0; i < 2; ++i) {
            command.DriveIndex = i;
            const int word = order[static_cast<std::size_t>(i)] == 1 ? 0xFFFF : 0x0000;
            ASSERT_EQ(
                Store(Block([word](int, int) { return word; }), command, order[static_cast<std::size_t>(i)]),
                0);
        }
        const int at = LoadCount(area) - 1;
        EXPECT_EQ(LoadSample(area.Data[3], at), digital.expected) << "polled " << order[0] << " first";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, DigitalWord,
    ::testing::Values(DigitalCase{"AllOnStation1", {1, 1, 1}, -1}, DigitalCase{"AllOnStation2", {2, 2}, 0},
                      // bits 0 and 2 and 8..15 from station 1 (the first digital slot), bit 1 from station 2
                      DigitalCase{"Mixed", {1, 2, 1}, static_cast<std::int16_t>(0xFFFD)},
                      // bit 0 from station 2, which also gives every bit above the slots
                      DigitalCase{"FirstOnStation2", {2, 1}, 0x0002}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RealTimeStore, ABlockThatDoesNotFitIsNotStored) {
    Register(1004); // 251 samples: the fifth block ends at 250, the sixth does not fit
    STrgCommand command{};
    command.AnalogCount = 1;
    command.Drive[0] = 1;
    command.DriveCount = 1;
    for (int b = 0; b < 5; ++b)
        ASSERT_EQ(Store(Block([b](int g, int) { return 50 * b + g; }), command, 1), 0) << b;
    ASSERT_EQ(LoadCount(area), 250);
    EXPECT_EQ(Store(Block([](int, int) { return -5; }), command, 1), WAVETAP_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(LoadCount(area), 250);
    EXPECT_EQ(LoadSample(area.Data[0], 249), 249);
    EXPECT_EQ(LoadSample(area.Data[0], 250), 0);
}

TEST_F(RealTimeStore, AnAreaTheLibraryDoesNotHoldTakesNothing) {
    Register(800);
    STrgCommand command{};
    command.AnalogCount = 1;
    command.Drive[0] = 1;
    command.DriveCount = 1;
    const Reply block = Block([](int, int) { return 9; });
    for (int id : {0, 2, 101}) {
        int error = 0;
        RealDataToMem(block.data(), &command, 1, id, 0, &error);
        EXPECT_EQ(error, WAVETAP_ERROR_BAD_ARGUMENT) << id;
    }
    command.AnalogCount = 5;
    EXPECT_EQ(Store(block, command, 1), WAVETAP_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(LoadCount(area), 0);
    RealDataToMem(nullptr, &command, 1, 1, 0, nullptr); // null pointers fail, never crash
}

} // namespace
