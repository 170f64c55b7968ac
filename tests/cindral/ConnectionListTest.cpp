// The list file's text format and the entry names.
#include "ConnectionList.h"

#include <gtest/gtest.h>

using namespace cindral;

namespace {

// Stops short of the end line, so each text built on it appends its own lines and its own "end".
// It names entry 1 as current without defining that entry, which the parser accepts.
const std::string kHeader = "format=quillmark-connections 1\nwrite=00000000000000aa\ncurrent=1\n";

// Positions in entries count from 0 while current counts from 1, so current = 8 means entries[7].
// The names hold ";" and "=", the separators of the file format, and multi-byte text. One entry is
// not in use but has a station and a name, which must survive the round trip as well.
ConnectionList Sample() {
    ConnectionList list;
    list.entries[0] = {true, 1, "Drive 1"};
    list.entries[4] = {true, 256, "All drives; broadcast"};
    list.entries[31] = {false, 17, "Spare = 17"};
    list.entries[7] = {true, 248, "进给轴 X"};
    list.current = 8;
    list.writeToken = 0x0123456789abcdefULL;
    return list;
}

} // namespace

TEST(ConnectionListFormat, RoundTrip) {
    const ConnectionList list = Sample();
    ConnectionList back;
    std::string error;
    ASSERT_TRUE(ParseConnectionList(FormatConnectionList(list), back, &error)) << error;
    EXPECT_EQ(back.entries, list.entries);
    EXPECT_EQ(back.current, 8);
    EXPECT_EQ(back.writeToken, list.writeToken);
}

TEST(ConnectionListFormat, DamagedAndHostileTextIsRefusedAndChangesNothing) {
    const std::string good = FormatConnectionList(Sample());
    const struct {
        // A std::string and not a C string, because one case carries a NUL byte: its explicit
        // length of 20 keeps the text after the NUL, where a plain literal would end.
        std::string text;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"[Connections]\ncount=1\n", "not a connection list"},
        {good.substr(0, good.size() - 4), "incomplete"},                // truncated: no end line
        {good.substr(0, good.size() / 2), ""},                          // cut inside an entry or before it
        {kHeader + std::string(70000, '#') + "\nend\n", "larger than"}, // oversized
        {kHeader + std::string("entry=1;1;1;A\0B\nend\n", 20), "NUL"},
        {kHeader + "entry=33;1;1;A\nend\n", "entry number"},
        {kHeader + "entry=0;1;1;A\nend\n", "entry number"},
        {kHeader + "entry=2;1;1;A\nentry=2;1;3;B\nend\n", "twice"},
        {kHeader + "entry=2;1;257;A\nend\n", "station"},
        {kHeader + "entry=2;1;0;A\nend\n", "station"}, // an entry in use names a drive
        {kHeader + "entry=2;2;5;A\nend\n", "in-use"},
        {kHeader + "entry=2;1;5\nend\n", "entry number"},
        {kHeader + "entry=2;1;5;" + std::string(65, 'n') + "\nend\n", "64 bytes"},
        {kHeader + "entry=2;1;5;bad \xff byte\nend\n", "UTF-8"},
        {kHeader + "entry=2;1;5;tab\there\nend\n", "UTF-8"},
        {kHeader + "entry=2;1;5;" + std::string(600, 'n') + "\nend\n", "too long"},
        {kHeader + "colour=red\nend\n", "unknown key"},
        {kHeader + "end\nentry=2;1;5;A\n", "after the end"},
        {kHeader + "current=2\nend\n", "current"},
        {"format=quillmark-connections 1\nwrite=zz\ncurrent=1\nend\n", "write token"},
        {"format=quillmark-connections 1\nwrite=00000000000000aa\ncurrent=33\nend\n", "current"},
        {"format=quillmark-connections 2\n", "not a connection list"},
    };
    for (const auto& c : cases) {
        // Starts from filled data, so a parser that stored entries before it had accepted the
        // whole text would show up in the comparisons below.
        ConnectionList list = Sample();
        std::string error;
        EXPECT_FALSE(ParseConnectionList(c.text, list, &error)) << c.text.substr(0, 200);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(list.entries, Sample().entries);
        EXPECT_EQ(list.current, 8);
    }
}

// Mixes LF lines from kHeader with CRLF lines, puts a comment ahead of the format line and leaves
// the final "end" without a line break.
TEST(ConnectionListFormat, ToleratesCommentsAndWindowsLineEnds) {
    ConnectionList list;
    std::string error;
    ASSERT_TRUE(ParseConnectionList(
        "# hand-edited\r\n" + kHeader + "\r\n# a drive\r\nentry=3;1;42;Press\r\nend", list, &error))
        << error;
    // Entry 3 of the file is entries[2].
    EXPECT_EQ(list.entries[2], (ConnectionEntry{true, 42, "Press"}));
    EXPECT_EQ(list.current, 1);
}

TEST(ConnectionListFormat, NamesAreCutOnACharacterBoundary) {
    const struct {
        std::string name;
        std::string kept;
    } cases[] = {
        {std::string(70, 'a'), std::string(64, 'a')},
        {std::string(64, 'a'), std::string(64, 'a')},
        {[] {
             // The character takes three bytes in UTF-8, so 30 of them make 90 bytes. 21 fill 63,
             // and a 22nd would end at byte 66, past the limit of 64.
             std::string s;
             for (int i = 0; i < 30; ++i)
                 s += "轴";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 21; ++i)
                 s += "轴";
             return s;
         }()}, // 63 bytes, not 64
        {std::string(63, 'a') + "é", std::string(63, 'a')},
        {"line\nbreak\ttab", "line break tab"},
        {"bad\xff", "bad\xef\xbf\xbd"}, // an invalid byte becomes U+FFFD
    };
    for (const auto& c : cases) {
        const std::string kept = CleanEntryName(c.name);
        EXPECT_EQ(kept, c.kept) << c.name;
        // The limit counts bytes, not characters, and holds after a replacement that makes the
        // name longer, such as one bad byte turning into three.
        EXPECT_LE(kept.size(), kMaxEntryNameBytes);
    }
}
