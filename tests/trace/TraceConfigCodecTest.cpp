// The trace configuration record's 1,390 bytes: every field at its offset,
// little-endian, and every byte kept through a decode and an encode.
#include "TraceConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Fixes the record's byte layout from both directions. A table pairs a setter for one field with
// the offset and bytes it must produce, and the encoder is checked against it. Decoding is checked
// against bytes placed by hand, then random records go through both, and the last tests cover
// encoding inside a larger buffer and the end of text fields. The offsets are plain numbers and
// not taken from the struct, so a change in the struct cannot move the expectation along with it.
struct Placement {
    const char* field;
    // Runs on a fresh record whose encoding is all zero, so whatever is not zero afterwards comes
    // from this one call.
    std::function<void(STraceConfig&)> set;
    std::size_t at;
    // Holds only the bytes the setter changes, which may be fewer than the field has; the rest of
    // the field is then expected to be zero.
    std::vector<std::uint8_t> bytes; // expected at `at`, little-endian
};

// The first and the last element of each array field, so that an element
// size or a stride that is off shows as a misplaced last element.
std::vector<Placement> Placements() {
    // The last elements follow from start plus stride: ChannelAux[7][64] is 682 + 7 * 65 + 64 =
    // 1201, and ConnectionUsed[31] is 1242 + 31 * 4 = 1366. Most multi-byte values have differing
    // bytes, such as 0x0102 stored as 02 01, so that a swapped byte order shows.
    return {
        {"AnalogCount", [](STraceConfig& r) { r.AnalogCount = 0x0102; }, 0, {0x02, 0x01}},
        {"DigitalCount", [](STraceConfig& r) { r.DigitalCount = -2; }, 2, {0xFE, 0xFF}},
        {"ChannelKind[7]", [](STraceConfig& r) { r.ChannelKind[7] = 0x0A0B; }, 18, {0x0B, 0x0A}},
        {"SourceIndex[0]", [](STraceConfig& r) { r.SourceIndex[0] = 0xC1; }, 20, {0xC1}},
        {"SourceIndex[7]", [](STraceConfig& r) { r.SourceIndex[7] = 0xC8; }, 27, {0xC8}},
        {"DigitalBlock[7]", [](STraceConfig& r) { r.DigitalBlock[7] = 0xD8; }, 35, {0xD8}},
        {"TriggerOn[0]", [](STraceConfig& r) { r.TriggerOn[0] = 0x01020304; }, 36, {4, 3, 2, 1}},
        {"TriggerOn[7]", [](STraceConfig& r) { r.TriggerOn[7] = -1; }, 64, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"ChannelFunction[3]", [](STraceConfig& r) { r.ChannelFunction[3] = 0x0304; }, 74, {4, 3}},
        {"FilterTime[0]", [](STraceConfig& r) { r.FilterTime[0] = 6; }, 76, {6, 0}},
        {"TriggerLevel[3]", [](STraceConfig& r) { r.TriggerLevel[3] = -100; }, 90, {0x9C, 0xFF}},
        {"TriggerEdge[7]", [](STraceConfig& r) { r.TriggerEdge[7] = 4; }, 106, {4, 0}},
        {"SamplingIndex", [](STraceConfig& r) { r.SamplingIndex = 7; }, 108, {7, 0}},
        {"PostTrigger", [](STraceConfig& r) { r.PostTrigger = 0x1234; }, 110, {0x34, 0x12}},
        {"SaveWindowOnly", [](STraceConfig& r) { r.SaveWindowOnly = 1; }, 112, {1, 0}},
        {"TimeDivIndex", [](STraceConfig& r) { r.TimeDivIndex = 13; }, 114, {13, 0}},
        {"GainIndex[7]", [](STraceConfig& r) { r.GainIndex[7] = 19; }, 130, {19, 0}},
        {"Offset[7]", [](STraceConfig& r) { r.Offset[7] = 800; }, 146, {0x20, 0x03}},
        {"Reserved148",
         [](STraceConfig& r) {
             r.Reserved148 = {0xAB, 0xCD};
         },
         148,
         {0xAB, 0xCD}},
        {"TriggerLevelValue", [](STraceConfig& r) { r.TriggerLevelValue = -3; }, 150, {0xFD, 0xFF}},
        {"TriggerLevelText",
         [](STraceConfig& r) { std::memcpy(r.TriggerLevelText.data(), "1.5A", 5); },
         152,
         {'1', '.', '5', 'A', 0}},
        {"TriggerLevelText[19]", [](STraceConfig& r) { r.TriggerLevelText[19] = 'z'; }, 171, {'z'}},
        {"ChannelName[1]",
         [](STraceConfig& r) { std::memcpy(r.ChannelName[1].data(), "Speed", 5); },
         232,
         {'S', 'p', 'e', 'e', 'd'}},
        {"ChannelName[7][59]", [](STraceConfig& r) { r.ChannelName[7][59] = 'q'; }, 651, {'q'}},
        {"Position[0]", [](STraceConfig& r) { r.Position[0] = 999; }, 652, {0xE7, 0x03}},
        {"ConversionBase", [](STraceConfig& r) { r.ConversionBase = 1500; }, 668, {0xDC, 0x05}},
        {"PrintTag", [](STraceConfig& r) { r.PrintTag = 0x7F01; }, 670, {0x01, 0x7F}},
        {"Reserved672[9]", [](STraceConfig& r) { r.Reserved672[9] = 0x5A; }, 681, {0x5A}},
        {"ChannelAux[0]",
         [](STraceConfig& r) { std::memcpy(r.ChannelAux[0].data(), "No. 1", 5); },
         682,
         {'N', 'o', '.', ' ', '1'}},
        {"ChannelAux[7][64]", [](STraceConfig& r) { r.ChannelAux[7][64] = 'x'; }, 1201, {'x'}},
        {"TriggerLevelPhys[0]",
         [](STraceConfig& r) { r.TriggerLevelPhys[0] = 1.5F; },
         1202,
         {0x00, 0x00, 0xC0, 0x3F}},
        {"TriggerLevelPhys[3]",
         [](STraceConfig& r) { r.TriggerLevelPhys[3] = -2.0F; },
         1214,
         {0x00, 0x00, 0x00, 0xC0}},
        {"TriggerReserved[3]", [](STraceConfig& r) { r.TriggerReserved[3] = 0x0201; }, 1224, {1, 2}},
        {"ConnectionNo[0]", [](STraceConfig& r) { r.ConnectionNo[0] = 32; }, 1226, {32, 0}},
        {"ConnectionNo[7]", [](STraceConfig& r) { r.ConnectionNo[7] = 5; }, 1240, {5, 0}},
        {"ConnectionUsed[0]", [](STraceConfig& r) { r.ConnectionUsed[0] = 1; }, 1242, {1, 0, 0, 0}},
        {"ConnectionUsed[31]",
         [](STraceConfig& r) { r.ConnectionUsed[31] = 0x11223344; },
         1366,
         {0x44, 0x33, 0x22, 0x11}},
        {"DriveType[0]", [](STraceConfig& r) { r.DriveType[0] = 8; }, 1370, {8, 0}},
        {"DriveType[7]", [](STraceConfig& r) { r.DriveType[7] = 3; }, 1384, {3, 0}},
        {"CaptureMode", [](STraceConfig& r) { r.CaptureMode = kCaptureTriggered; }, 1386, {1, 0, 0, 0}},
    };
}

TEST(TraceConfigCodec, EachFieldLandsAtItsOffsetAndNowhereElse) {
    for (const Placement& p : Placements()) {
        SCOPED_TRACE(p.field);
        STraceConfig record;
        p.set(record);
        const TraceConfigBytes bytes = EncodeTraceConfig(record);
        // Walks the whole record and not just the field, so a value written a second time
        // elsewhere fails as well. ASSERT leaves the test at the first wrong byte, and the rows
        // after it are not run.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const bool inField = i >= p.at && i < p.at + p.bytes.size();
            ASSERT_EQ(bytes[i], inField ? p.bytes[i - p.at] : 0) << "byte " << i;
        }
        // And read back from there alone.
        EXPECT_EQ(EncodeTraceConfig(DecodeTraceConfig(bytes)), bytes);
    }
}

// A round trip cannot show an offset that is wrong in the same way in both directions, so here the
// bytes are set without the encoder.
TEST(TraceConfigCodec, DecodeReadsEachFieldFromItsOffset) {
    TraceConfigBytes bytes{};
    bytes[0] = 4;                           // AnalogCount
    bytes[2] = 0xFF, bytes[3] = 0xFF;       // DigitalCount -1
    // Byte 1202 stays 0 from the initialization, which gives 00 00 C0 3F, or 0x3FC00000, the float
    // 1.5.
    bytes[1203] = 0x00, bytes[1204] = 0xC0; // TriggerLevelPhys[0] bytes 1-2
    bytes[1205] = 0x3F;                     // ... 1.5
    // The low byte of the last entry, at 1366; the entry before it is checked for 0 to catch a
    // shift by one element.
    bytes[1242 + 4 * 31] = 1;               // ConnectionUsed[31]
    bytes[1386] = 1;                        // CaptureMode
    bytes[1384] = 0x34, bytes[1385] = 0x12; // DriveType[7]
    const STraceConfig record = DecodeTraceConfig(bytes);
    EXPECT_EQ(record.AnalogCount, 4);
    EXPECT_EQ(record.DigitalCount, -1);
    EXPECT_EQ(record.TriggerLevelPhys[0], 1.5F);
    EXPECT_EQ(record.ConnectionUsed[31], 1);
    EXPECT_EQ(record.ConnectionUsed[30], 0);
    EXPECT_EQ(record.DriveType[7], 0x1234);
    EXPECT_EQ(record.CaptureMode, kCaptureTriggered);
}

// Any 1,390 bytes, NaN patterns in the floats and the reserved bytes
// included, come back unchanged: a field the codec forgets, or two that
// overlap, loses bytes here.
TEST(TraceConfigCodec, AnyBytesSurviveDecodeAndEncode) {
    // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
    std::mt19937 random(1390);
    for (int round = 0; round < 20; ++round) {
        TraceConfigBytes bytes;
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        // Little-endian 0x7FC00001. Random bytes seldom form a NaN, so one round is sure to have
        // one. The comparison is on bytes because a NaN is unequal to itself.
        if (round == 0) // a quiet NaN with a payload in TriggerLevelPhys[2]
            bytes[1210] = 0x01, bytes[1211] = 0x00, bytes[1212] = 0xC0, bytes[1213] = 0x7F;
        // Decoding must therefore take values of any range as they are; counts, kinds and
        // unterminated texts may not be corrected in the codec.
        EXPECT_EQ(EncodeTraceConfig(DecodeTraceConfig(bytes)), bytes) << "round " << round;
    }
}

TEST(TraceConfigCodec, EncodeWritesIntoABufferInPlace) {
    // The trace file header carries the record inside a larger block.
    std::vector<std::uint8_t> header(160 + kTraceConfigBytes + 10, 0xEE);
    STraceConfig record;
    record.AnalogCount = 3;
    record.CaptureMode = kCaptureTriggered;
    // A span of fixed size needs a count equal to that size; any other count is undefined
    // behaviour.
    EncodeTraceConfig(record,
                      std::span<std::uint8_t, kTraceConfigBytes>(header.data() + 160, kTraceConfigBytes));
    // The 0xEE bytes on both sides act as guards: 159 is the last before the record and 160 + 1390
    // = 1550 the first after it.
    EXPECT_EQ(header[159], 0xEE);
    EXPECT_EQ(header[160], 3);
    EXPECT_EQ(header[160 + 1386], 1);
    EXPECT_EQ(header[160 + kTraceConfigBytes], 0xEE);
}

TEST(TraceConfigCodec, TextFieldsStopAtTheirFirstNulOrTheirEnd) {
    STraceConfig record;
    // Seven bytes take the terminating NUL along with the six letters.
    std::memcpy(record.ChannelName[0].data(), "Torque", 7);
    // Fills all 20 bytes and leaves no NUL, so the reader has to stop at the field's size and not
    // run into the next field.
    record.TriggerLevelText.fill('7');
    EXPECT_EQ(TraceConfigText(record.ChannelName[0]), "Torque");
    EXPECT_EQ(TraceConfigText(record.ChannelName[1]), "");
    EXPECT_EQ(TraceConfigText(record.TriggerLevelText), std::string(20, '7'));
}

} // namespace
