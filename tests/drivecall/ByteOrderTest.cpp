// Values in bytes of a stated order: each width and order reads the bytes
// the layouts hold, writes them back without touching a neighbour, and a
// reader refuses to run past the end.
#include "ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace drivecall;

// Four bytes at offset 1 of a guarded buffer and what they read as. High
// bits set in every position catch a sign extended or truncated byte.
struct Layout {
    // The 16-bit values cover only the first two of these bytes, the 32-bit ones all four.
    std::array<std::uint8_t, 4> bytes;
    std::uint16_t u16be, u16le;
    std::uint32_t u32be, u32le;
};

constexpr Layout kLayouts[] = {
    {{0x00, 0x00, 0x00, 0x00}, 0x0000, 0x0000, 0x00000000u, 0x00000000u},
    {{0x12, 0x34, 0x56, 0x78}, 0x1234, 0x3412, 0x12345678u, 0x78563412u},
    {{0x80, 0x01, 0x02, 0x03}, 0x8001, 0x0180, 0x80010203u, 0x03020180u},
    {{0x01, 0x80, 0x7F, 0xFE}, 0x0180, 0x8001, 0x01807FFEu, 0xFE7F8001u},
    {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF, 0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu},
};
// No layout contains this byte, so a read that slips by one position or a write that spills over
// changes the compared result.
constexpr std::uint8_t kGuard = 0xA5;

// The layout's bytes land at offsets 1 to 4, with a guard at 0 and at 5. The odd offset also shows
// that a read needs no aligned position.
std::array<std::uint8_t, 6> Guarded(const std::array<std::uint8_t, 4>& bytes) {
    return {kGuard, bytes[0], bytes[1], bytes[2], bytes[3], kGuard};
}

TEST(ByteOrder, ReadsEachWidthAndOrderAtAnOffset) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.u32be);
        const auto buffer = Guarded(layout.bytes);
        EXPECT_EQ(GetU16BE(buffer, 1), layout.u16be);
        EXPECT_EQ(GetU16LE(buffer, 1), layout.u16le);
        EXPECT_EQ(GetU32BE(buffer, 1), layout.u32be);
        EXPECT_EQ(GetU32LE(buffer, 1), layout.u32le);
    }
}

TEST(ByteOrder, WritesEachWidthAndOrderWithoutTouchingNeighbours) {
    struct Writer {
        const char* name;
        std::size_t width;
        // A plain function pointer is enough because the lambdas capture nothing; each one writes
        // its own column of the layout at offset 1.
        void (*put)(std::span<std::uint8_t>, const Layout&);
    };
    const Writer writers[] = {
        {"u16be", 2, [](std::span<std::uint8_t> out, const Layout& l) { PutU16BE(out, 1, l.u16be); }},
        {"u16le", 2, [](std::span<std::uint8_t> out, const Layout& l) { PutU16LE(out, 1, l.u16le); }},
        {"u32be", 4, [](std::span<std::uint8_t> out, const Layout& l) { PutU32BE(out, 1, l.u32be); }},
        {"u32le", 4, [](std::span<std::uint8_t> out, const Layout& l) { PutU32LE(out, 1, l.u32le); }},
    };
    for (const Layout& layout : kLayouts) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(std::string(writer.name) + " of " + std::to_string(layout.u32be));
            std::array<std::uint8_t, 6> expected;
            expected.fill(kGuard);
            // Only the writer's width is copied, so a 16-bit write must leave offsets 3 to 5 as
            // guards: 0x1234 high byte first gives A5 12 34 A5 A5 A5.
            std::copy_n(layout.bytes.begin(), writer.width, expected.begin() + 1);
            std::array<std::uint8_t, 6> buffer;
            buffer.fill(kGuard);
            writer.put(buffer, layout);
            EXPECT_EQ(buffer, expected);
        }
    }
}

TEST(ByteOrder, AppendsTheSameBytesToAByteVectorAndAText) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.u32be);
        // Both containers start with one byte, which shows that appending adds behind the existing
        // content and does not replace it.
        std::vector<std::uint8_t> frame{kGuard};
        std::string file(1, static_cast<char>(kGuard));
        AppendU16BE(frame, layout.u16be);
        AppendU16LE(frame, layout.u16le);
        AppendU32LE(frame, layout.u32le);
        AppendU16BE(file, layout.u16be);
        AppendU16LE(file, layout.u16le);
        AppendU32LE(file, layout.u32le);

        // The big and little endian values of a layout are two readings of the same bytes, so both
        // 16-bit appends yield bytes 0 and 1 again. With the guard and the four bytes of the
        // 32-bit value that makes nine.
        const std::vector<std::uint8_t> expected{kGuard,          layout.bytes[0], layout.bytes[1],
                                                 layout.bytes[0], layout.bytes[1], layout.bytes[0],
                                                 layout.bytes[1], layout.bytes[2], layout.bytes[3]};
        EXPECT_EQ(frame, expected);
        // Where char is signed, bytes from 0x80 up are negative in the string; converting them to
        // uint8_t brings back the original value, so the two can be compared.
        EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.end()), expected);
    }
}

TEST(ByteOrder, SignedValuesKeepTheirSign) {
    // The reads overlap. Offset 0 holds FE FF, which is 0xFFFE or -2, and offset 2 holds 00 80,
    // which is 0x8000 or -32768. The 32-bit read at 2 gives 0x00018000: the top bit of its lower
    // half must not spread into the upper half.
    const std::array<std::uint8_t, 6> bytes{0xFE, 0xFF, 0x00, 0x80, 0x01, 0x00};
    EXPECT_EQ(GetI16LE(bytes, 0), -2);
    EXPECT_EQ(GetI16LE(bytes, 2), -32768);
    EXPECT_EQ(GetI32LE(bytes, 0), static_cast<std::int32_t>(0x8000FFFEu));
    EXPECT_EQ(GetI32LE(bytes, 2), 0x00018000);
}

TEST(ByteOrder, TwoRegistersHoldAValueHighWordFirst) {
    EXPECT_EQ(JoinWords(0x8001, 0xFFFE), 0x8001FFFEu);
    // A low word with its top bit set must leave the high word at zero.
    EXPECT_EQ(JoinWords(0x0000, 0x8000), 0x00008000u);
    EXPECT_EQ(HighWord(0x8001FFFEu), 0x8001);
    EXPECT_EQ(LowWord(0x8001FFFEu), 0xFFFE);
    // A negative value survives the split: -123456 is 0xFFFE1DC0, so the words are 0xFFFE and
    // 0x1DC0, and joining them restores the same bits.
    EXPECT_EQ(static_cast<std::int32_t>(JoinWords(HighWord(static_cast<std::uint32_t>(-123456)),
                                                  LowWord(static_cast<std::uint32_t>(-123456)))),
              -123456);
}

TEST(ByteOrder, TextBuffersAreSeenAsTheirBytes) {
    std::string text("\x01\x80\xFF\x7F", 4);
    EXPECT_EQ(GetU32BE(AsBytes(text), 0), 0x0180FF7Fu);
    // The writable view refers to the string's own storage, so the write shows up in text. The low
    // byte EF goes to index 2 and BE to index 3, while the first two bytes stay.
    PutU16LE(AsWritableBytes(text), 2, 0xBEEF);
    EXPECT_EQ(text, std::string("\x01\x80\xEF\xBE", 4));
}

TEST(ByteReader, ReadsFieldsInTurn) {
    // The fields take 1, 2, 2, 4 and 4 bytes, 13 of the 16, which leaves three for Bytes.
    const std::array<std::uint8_t, 16> bytes{0x7E, 0x12, 0x34, 0x34, 0x12, 0x01, 0x02, 0x03,
                                             0x04, 0x04, 0x03, 0x02, 0x81, 0xAA, 0xBB, 0xCC};
    ByteReader in(bytes);
    EXPECT_EQ(in.U8(), 0x7E);
    EXPECT_EQ(in.U16BE(), 0x1234);
    EXPECT_EQ(in.U16LE(), 0x1234);
    EXPECT_EQ(in.U32BE(), 0x01020304u);
    EXPECT_EQ(in.I32LE(), static_cast<std::int32_t>(0x81020304u));
    EXPECT_EQ(in.Left(), 3u);
    const auto rest = in.Bytes(3);
    EXPECT_EQ(std::vector<std::uint8_t>(rest.begin(), rest.end()),
              (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC}));
    EXPECT_TRUE(in.Ok());
    // Consuming the last byte is no failure: the reader is at its end and still good.
    EXPECT_TRUE(in.AtEnd());
}

TEST(ByteReader, ARunPastTheEndFailsForGoodAndReadsNothing) {
    const std::array<std::uint8_t, 5> bytes{0x11, 0x22, 0x33, 0x44, 0x55};
    struct Case {
        const char* name;
        std::size_t start;
        std::uint32_t (*read)(ByteReader&);
    };
    // Each start leaves one byte less than the read needs: from 4 one byte remains for a 16-bit
    // value, from 2 three remain for a 32-bit one, and from 1 four remain for Bytes(5).
    const Case cases[] = {
        {"u8 at the end", 5, [](ByteReader& in) -> std::uint32_t { return in.U8(); }},
        {"u16be one byte short", 4, [](ByteReader& in) -> std::uint32_t { return in.U16BE(); }},
        {"u16le one byte short", 4, [](ByteReader& in) -> std::uint32_t { return in.U16LE(); }},
        {"u32be one byte short", 2, [](ByteReader& in) -> std::uint32_t { return in.U32BE(); }},
        {"u32le one byte short", 2, [](ByteReader& in) -> std::uint32_t { return in.U32LE(); }},
        {"i32le one byte short", 2, [](ByteReader& in) { return static_cast<std::uint32_t>(in.I32LE()); }},
        {"bytes one short", 1, [](ByteReader& in) { return static_cast<std::uint32_t>(in.Bytes(5).size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader in(bytes);
        // Skipping to the start must itself succeed, even when it takes all five bytes, so that
        // the failure checked below belongs to the read under test.
        in.Bytes(c.start);
        ASSERT_TRUE(in.Ok());
        // The data holds no zero byte, so a zero here cannot be a value read from it.
        EXPECT_EQ(c.read(in), 0u);
        EXPECT_FALSE(in.Ok());
        // Left drops to zero on failure even though bytes were still unread, such as the three
        // behind a failed 32-bit read.
        EXPECT_EQ(in.Left(), 0u);
        // What would still fit is refused too: the reader stays failed.
        EXPECT_EQ(in.U8(), 0);
        EXPECT_FALSE(in.Ok());
    }
}

TEST(ByteReader, AStartBeyondTheEndIsAFailedReader) {
    const std::array<std::uint8_t, 2> bytes{0x01, 0x02};
    // A start equal to the size is valid and leaves an empty reader; one past it fails at
    // construction, before anything is read.
    ByteReader exact(bytes, 2);
    EXPECT_TRUE(exact.Ok());
    EXPECT_TRUE(exact.AtEnd());
    ByteReader beyond(bytes, 3);
    EXPECT_FALSE(beyond.Ok());
    EXPECT_EQ(beyond.Left(), 0u);
    EXPECT_EQ(beyond.U8(), 0);
}

} // namespace
