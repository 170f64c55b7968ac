/*
 * Converts text to CP936 bytes and back, and pins down what happens to input that has no valid
 * conversion. The strict functions return false, report the index of the first failure and leave
 * the output as it was. The lenient decoder puts a replacement character there and continues.
 */
#include "Cp936Codec.h"

#include <gtest/gtest.h>

using platform::SCp936Failure;

TEST(Cp936Codec, ChineseTextRoundTripsThroughGbkBytes) {
    const QString text = QStringLiteral("--初始化处理 abc\r\n");
    QByteArray bytes;
    ASSERT_TRUE(platform::EncodeCp936(text, bytes));
    // 初 is B3 F5 in GBK; ASCII stays single bytes.
    EXPECT_EQ(bytes.mid(2, 2), QByteArray("\xB3\xF5"));
    // Two hyphens, five Chinese characters of two bytes each, then the blank, "abc", CR and LF: 18
    // bytes.
    EXPECT_EQ(bytes.size(), 2 + 5 * 2 + 6);
    QString back;
    ASSERT_TRUE(platform::DecodeCp936(bytes, back));
    EXPECT_EQ(back, text);
}

TEST(Cp936Codec, StrictConversionsStopAtTheFirstFailure) {
    // The index counts bytes and names the lead byte, not the trail byte that failed to fit: in
    // "ab", 81, 7F it is 2.
    const struct {
        const char* what;
        QByteArray bytes;
        qsizetype index;
    } decodes[] = {
        {"7F is no trail byte",
         QByteArray("ab\x81\x7F"
                    "cd"),
         2},
        {"lead byte at the end", QByteArray("abc\x81"), 3},
        {"lead byte before a control", QByteArray("\xB3\xF5\x81\x0A"), 2},
    };
    for (const auto& c : decodes) {
        SCOPED_TRACE(c.what);
        // A preset value shows that a failed call leaves the output untouched.
        QString text = QStringLiteral("kept");
        SCp936Failure where;
        EXPECT_FALSE(platform::DecodeCp936(c.bytes, text, &where));
        EXPECT_EQ(where.index, c.index);
        EXPECT_EQ(text, QStringLiteral("kept"));
    }
    // Here the index counts UTF-16 units, so the emoji's surrogate pair after one Chinese
    // character starts at 1.
    const struct {
        const char* what;
        QString text;
        qsizetype index;
    } encodes[] = {
        {"Thai letter", QStringLiteral("ab") + QChar(0x0E01), 2},
        {"emoji after Chinese", QStringLiteral("中") + QString::fromUcs4(U"\U0001F600"), 1},
        {"lone surrogate", QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"), 1},
    };
    for (const auto& c : encodes) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = "kept";
        SCp936Failure where;
        EXPECT_FALSE(platform::EncodeCp936(c.text, bytes, &where));
        EXPECT_EQ(where.index, c.index);
        EXPECT_EQ(bytes, QByteArray("kept"));
    }
}

TEST(Cp936Codec, LenientDecodeMarksBadBytesAndGoesOn) {
    // Only the lead byte 81 is replaced. Decoding resumes at the very next byte, so 7F comes out
    // as itself.
    EXPECT_EQ(platform::DecodeCp936Lenient(QByteArray("a\x81\x7F"
                                                      "b\xB3\xF5")),
              QStringLiteral("a") + QChar(QChar::ReplacementCharacter) + QChar(0x7F) + QStringLiteral("b初"));
    EXPECT_EQ(platform::DecodeCp936Lenient(QByteArray("end\x81")),
              QStringLiteral("end") + QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(platform::DecodeCp936Lenient(QByteArray()), QString());
}
