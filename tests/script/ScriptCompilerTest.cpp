// The compiler's image is exactly what the drive loads: the header of the
// drive's 32-bit machine, 4-byte string lengths, the chunk name, and the
// limits and messages of a compile.
#include "ScriptCompiler.h"
#include "EnglishPack.h"
#include "ScriptCompileLimits.h"
#include "ScriptRunning.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The result of one compile with everything it wrote. The status starts at -99 so that a value
// never set is not taken for success, and the image lives on the heap, so returning the struct
// moves a pointer and not the image's bytes.
struct Compiled {
    int status = -99;
    std::unique_ptr<SScriptImage> image = std::make_unique<SScriptImage>();
    SCompileError error{};

    // The length is passed explicitly because bytecode contains zero bytes, at which a plain C
    // string would end.
    std::string Bytes() const {
        return std::string(reinterpret_cast<const char*>(image->bytes), image->length);
    }
};

// Each call starts with a fresh image and error. Tests about what an earlier compile leaves behind
// call CompileLuaScript directly with shared ones.
Compiled Compile(const QByteArray& text) {
    Compiled result;
    result.status = CompileLuaScript(text, *result.image, result.error);
    return result;
}

TEST(ScriptCompiler, ImageStartsWithTheDrivesHeaderAndTheChunkName) {
    const Compiled compiled = Compile("local a = 1 + 2\nreturn a * 3.5\n");
    ASSERT_EQ(compiled.status, 0) << compiled.error.text;
    // Makes sure the image has the 33 bytes that the comparison reads.
    ASSERT_GE(compiled.image->length, 33u);
    // The check values are little-endian: 370.5 as a single float is 0x43B94000, stored as 00 40
    // B9 43. The name's size byte is 6 + 1 = 7.
    const unsigned char golden[33] = {0x1B, 'L',  'u',  'a',  0x53, 0x00, // signature, version 5.3, format 0
                                      0x19, 0x93, '\r', '\n', 0x1A, '\n', // the format's check bytes
                                      4,    4,    4,    4,    4, // int, size_t, instruction, integer, number
                                      0x78, 0x56, 0x00, 0x00,    // check integer 0x5678 in 4 bytes
                                      0x00, 0x40, 0xB9, 0x43,    // check number 370.5 as a single float
                                      0x01,                      // upvalues of the main function (_ENV)
                                      0x07, 'S',  'r',  'v',  'L',  'u',
                                      'a'}; // source name, its size + 1 in one byte
    EXPECT_EQ(std::memcmp(compiled.image->bytes, golden, sizeof golden), 0)
        << ::testing::PrintToString(compiled.Bytes().substr(0, 33));
}

TEST(ScriptCompiler, StringOfMoreThan254BytesCarriesAFourByteLength) {
    const std::string literal(300, 'x');
    const Compiled compiled = Compile(QByteArray::fromStdString("return '" + literal + "'"));
    ASSERT_EQ(compiled.status, 0) << compiled.error.text;
    const std::string code = compiled.Bytes();
    const auto at = code.find(literal);
    ASSERT_NE(at, std::string::npos);
    // `at` is unsigned, so without this check `at - 5` could wrap round and index far outside the
    // string.
    ASSERT_GE(at, 5u);
    // 0xFF marks a long size, then the size + 1 in exactly 4 bytes: an 8-byte
    // size_t would put 4 more bytes before the string.
    EXPECT_EQ(static_cast<unsigned char>(code[at - 5]), 0xFF);
    // 300 characters + 1 = 301 = 0x12D, low byte first.
    const unsigned char size[4] = {0x2D, 0x01, 0x00, 0x00}; // 301
    EXPECT_EQ(std::memcmp(code.data() + at - 4, size, 4), 0);
}

TEST(ScriptCompiler, PrecompiledChunkIsAcceptedAndDumpsToTheSameImage) {
    const Compiled source = Compile("local t = {1, 2}\nprint(#t)\n");
    ASSERT_EQ(source.status, 0) << source.error.text;
    // The image just made is fed back as if it were a script. Equal bytes at the end show that the
    // chunk name and the debug information survive loading and dumping.
    const Compiled again = Compile(QByteArray::fromStdString(source.Bytes()));
    ASSERT_EQ(again.status, 0) << again.error.text;
    EXPECT_EQ(again.Bytes(), source.Bytes());
}

TEST(ScriptCompiler, EmptyAndBlankTextsCompileToChunksThatRun) {
    for (const QByteArray& text : {QByteArray(), QByteArray("  \r\n\t \r\n")}) {
        const Compiled compiled = Compile(text);
        ASSERT_EQ(compiled.status, 0) << compiled.error.text;
        EXPECT_EQ(compiled.error.text[0], '\0');
        // Running the chunk yields an empty output, neither a printed line nor an error text.
        EXPECT_EQ(scripttest::RunImage(*compiled.image), QString());
    }
}

TEST(ScriptCompiler, SyntaxErrorGivesLuasStatusAndMessageWithItsLine) {
    const Compiled compiled = Compile("local a = 1\nlocal b = = 2\n");
    EXPECT_EQ(compiled.status, 3); // LUA_ERRSYNTAX
    EXPECT_STREQ(compiled.error.text, "[string \"SrvLua\"]:2: unexpected symbol near '='");
}

TEST(ScriptCompiler, LongErrorMessageIsCutTo511Bytes) {
    // The string is never closed, so Lua quotes it in its message, and its 700 characters make the
    // message longer than the error buffer holds.
    const Compiled compiled = Compile(QByteArray::fromStdString("x = \"" + std::string(700, 'a') + "\n"));
    EXPECT_EQ(compiled.status, 3);
    EXPECT_EQ(std::strlen(compiled.error.text), 511u);
    // rfind with position 0 tests for a prefix: the cut takes the end of the message and leaves
    // the line number readable.
    EXPECT_EQ(std::string(compiled.error.text).rfind("[string \"SrvLua\"]:1: unfinished string", 0), 0u);
}

TEST(ScriptCompiler, SuccessEmptiesTheErrorOfAnEarlierCompile) {
    auto image = std::make_unique<SScriptImage>();
    SCompileError error{};
    // The same error object serves both compiles, so the text of the first would still be there if
    // success did not empty it.
    ASSERT_NE(CompileLuaScript("x = = 1", *image, error), 0);
    ASSERT_NE(error.text[0], '\0');
    ASSERT_EQ(CompileLuaScript("x = 1", *image, error), 0);
    EXPECT_EQ(error.text[0], '\0');
}

TEST(ScriptCompiler, BytecodeBeyondTheImageFailsWithItsOwnMessageNotAStaleOne) {
    // The message is built from a string resource, so a language pack has to be loaded.
    testsupport::EnglishPack pack;
    auto image = std::make_unique<SScriptImage>();
    SCompileError error{};
    ASSERT_NE(CompileLuaScript("local a = 1\nlocal b = = 2\n", *image, error), 0);

    // One 70,000-byte constant: the text and its bytecode are both too long.
    // The same script with 10,000 bytes less fits, and its dump is exactly
    // 10,000 bytes shorter than the whole dump the message names.
    const auto script = [](int size) { return "return '" + QByteArray(size, 'z') + "'\n"; };
    // Both constants are long enough for the 4-byte length form, so the two dumps differ by just
    // the 10000 characters. That gives the length of a dump which is itself never stored whole.
    const Compiled smaller = Compile(script(60000));
    ASSERT_EQ(smaller.status, 0) << smaller.error.text;
    const QByteArray text = script(70000);
    EXPECT_EQ(CompileLuaScript(text, *image, error), kCompileDumpFailed);
    // Even a failed dump must not report more bytes than the image can hold.
    EXPECT_LE(image->length, kScriptImageCapacity);
    const std::string message = error.text;
    // Lua's own messages carry the chunk name, so its absence shows that this text is not the
    // earlier syntax error.
    EXPECT_EQ(message.find("SrvLua"), std::string::npos) << message;
    EXPECT_EQ(QString::fromLatin1(error.text),
              FormatCompileSizeMessage(kBytecodeTooLongId, smaller.image->length + 10000,
                                       static_cast<std::uint32_t>(text.size())));
    EXPECT_NE(message.find(std::to_string(text.size())), std::string::npos) << message;
}

TEST(ScriptCompiler, LongTextWhoseBytecodeFitsCompiles) {
    const QByteArray text = "-- " + QByteArray(70000, '#') + "\nreturn 1\n";
    const Compiled compiled = Compile(text);
    ASSERT_EQ(compiled.status, 0) << compiled.error.text;
    EXPECT_LT(compiled.image->length, 200u);
    const SCompileSizeCheck check =
        CheckCompileSizes(compiled.image->length, static_cast<std::uint32_t>(text.size()));
    // A message together with result 0 is a warning: the text is too long to send as source, but
    // the bytecode can be used.
    EXPECT_EQ(check.messageId, kTextTooLongId);
    EXPECT_EQ(check.result, 0);
}

TEST(ScriptCompileSizes, EachLengthIsCheckedAgainst65535) {
    struct Case {
        std::uint32_t bytecode, text;
        unsigned messageId;
        int result;
    };
    // 65535 itself already counts as too long and 65534 is the last length that passes. One length
    // beyond gives a warning with result 0; both beyond give 29024 and -1.
    const Case cases[] = {
        {0, 0, 0, 0},
        {65534, 65534, 0, 0},
        {65534, 65535, 29052, 0},
        {100, 70000, 29052, 0},
        {65535, 65534, 29065, 0},
        {65536, 10, 29065, 0},
        {65535, 65535, 29024, -1},
        {70000, 70000, 29024, -1},
    };
    for (const Case& c : cases) {
        const SCompileSizeCheck check = CheckCompileSizes(c.bytecode, c.text);
        EXPECT_EQ(check.messageId, c.messageId) << c.bytecode << " " << c.text;
        EXPECT_EQ(check.result, c.result) << c.bytecode << " " << c.text;
    }
}

} // namespace
