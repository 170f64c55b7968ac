// Texts of the result codes in both languages.
#include "ErrorTexts.h"
#include "Drivecall.h"
#include "LanguagePack.h"
#include "ResultCodes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <iterator>

#include <QString>
#include <QTranslator>

#include <map>
#include <memory>
#include <set>
#include <string>

using namespace cindral;

namespace {

// Every code a window or the trace shows through the library: the drive's
// status codes, the link's results, the library's codes and the program's.
const int kNamedCodes[] = {
    // docs/link-protocol.md, sections 6 and 7
    0, -29, -43, -44, -45, -46, -47, -48, -72, -75, -79, -10, -11, -13, -73, -76, -77, -78,
    // Drivecall results
    kDcCorrupted, kDcNoReply, kDcRefused, kDcException, kDcPortGone, kDcNoCapture, kDcInvalid, kDcShortReply,
    // library
    kNoCurrentConnection, kPortLocked, kTraceLocked, kListFileUnreadable, kListFileDamaged,
    kListFileNotWritten, kSettingsNotWritten, kUnknownValueFormat, kValueNotConvertible, kNoConfigFolder,
    // the program's: cancel, restriction, partial read, open failure, script and position-file codes
    1, -14, -31, -41, -42, -74, -1024, -1, -2, -3, -103, -200, -201, -202, -222, -5, -7, -24, -4, -6, -20,
    -22};

// Switches the program's language for the life of the object.
class Language {
public:
    // The pack is chosen before loading because the same file name is loaded for both languages.
    // The second UseEnglishPack call puts the environment back, while the translator already
    // loaded stays in force through setResourcePack.
    explicit Language(bool chinese) {
        chinese ? testsupport::UseChinesePack() : testsupport::UseEnglishPack();
        m_pack = platform::loadLanguagePack("resENG.qm");
        testsupport::UseEnglishPack();
        EXPECT_TRUE(m_pack);
        platform::setResourcePack(m_pack.get());
        EXPECT_EQ(platform::isChineseLanguage(), chinese);
    }
    // Runs before m_pack is destroyed, so the resource pack is unset while the translator still
    // exists. It resets to null and not to an earlier pack, so two Language objects must not
    // overlap.
    ~Language() { platform::setResourcePack(nullptr); }

private:
    // Owns the translator; setResourcePack is given only the bare pointer, so this must live as
    // long as the language is in use.
    std::unique_ptr<QTranslator> m_pack;
};

// The buffer is filled with 0x7f so that a missing terminator is noticed and not hidden by zeros
// already there: find then returns npos, which is not below max. The result is copied only up to
// the terminator.
std::string Text(int code, int max = 600) {
    std::string buffer(static_cast<std::size_t>(max), '\x7f');
    EXPECT_EQ(getErrorText(code, max, buffer.data()), kOk);
    EXPECT_LT(buffer.find('\0'), static_cast<std::size_t>(max)) << "not terminated";
    return buffer.c_str();
}

std::string TraceText(int code) {
    char buffer[400];
    EXPECT_EQ(getTraceErrorText(code, sizeof buffer, buffer), kOk);
    return buffer;
}

// QString replaces invalid bytes with U+FFFD, so a string with a character cut in half does not
// come back the same.
bool IsValidUtf8(const std::string& text) {
    return QString::fromUtf8(text.c_str()).toStdString() == text;
}

// One character from the block of unified Chinese ideographs is enough; Chinese punctuation alone
// does not count.
bool HasChinese(const std::string& text) {
    for (QChar c : QString::fromUtf8(text.c_str()))
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

} // namespace

TEST(ErrorTexts, EveryNamedCodeHasItsOwnTextInBothLanguages) {
    // All texts are collected first, since only one language is active at a time. Each Language
    // lives in its own block, so the first is gone before the second is set up.
    std::map<int, std::string> english, chinese;
    {
        Language language(false);
        for (int code : kNamedCodes)
            english[code] = Text(code);
    }
    {
        Language language(true);
        for (int code : kNamedCodes)
            chinese[code] = Text(code);
    }
    std::set<std::string> seenEnglish, seenChinese;
    for (int code : std::set<int>(std::begin(kNamedCodes), std::end(kNamedCodes))) { // -1 is named twice
        const std::string number = std::to_string(code);
        EXPECT_EQ(english[code].find("Error code"), std::string::npos) << code << ": " << english[code];
        EXPECT_FALSE(HasChinese(english[code])) << code;
        EXPECT_TRUE(HasChinese(chinese[code])) << code << ": " << chinese[code];
        // Texts are not copies of one another.
        EXPECT_TRUE(seenEnglish.insert(english[code]).second) << code << ": " << english[code];
        EXPECT_TRUE(seenChinese.insert(chinese[code]).second) << code << ": " << chinese[code];
    }
    EXPECT_NE(english[-29].find("initialised"), std::string::npos);
    EXPECT_NE(english[-72].find("P2.74"), std::string::npos);
    EXPECT_NE(english[-78].find("does not answer"), std::string::npos);
    // The map yields an empty string for a code that was not collected, so this also fails if the
    // number of kShortReply is not among kNamedCodes.
    EXPECT_NE(english[kShortReply].find("shorter"), std::string::npos);
}

TEST(ErrorTexts, OtherCodesNameTheirNumber) {
    // The Language object is rebuilt on each pass and destroyed at its end, so the passes do not
    // overlap.
    for (bool chinese : {false, true}) {
        Language language(chinese);
        for (int code : {-9900, -9901, -32768, -49, -9899, 55, 32767}) {
            const std::string text = Text(code);
            EXPECT_NE(text.find(std::to_string(code)), std::string::npos) << code << ": " << text;
            // Checks both directions: Chinese characters must be present in one language and
            // absent in the other.
            EXPECT_EQ(HasChinese(text), chinese) << text;
        }
        // A code with a text of its own keeps it, at the edge of the range too.
        EXPECT_EQ(Text(-9899), ErrorText(-9899, chinese));
        // getErrorText follows the active language pack, while ErrorText is told the language;
        // both must agree.
        EXPECT_EQ(Text(-78), ErrorText(-78, chinese));
    }
}

// The size passed in includes the terminator, so max = 1 leaves room for an empty string only.
TEST(ErrorTexts, ShortBuffersAreCutOnACharacterBoundary) {
    Language language(true);
    const std::string whole = Text(kNoReply);
    for (int max : {1, 2, 3, 4, 5, 8, 13}) {
        const std::string cut = Text(kNoReply, max);
        EXPECT_LT(cut.size(), static_cast<std::size_t>(max));
        EXPECT_TRUE(IsValidUtf8(cut)) << max;
        // A shortened text must be a plain beginning of the whole one, with nothing added to mark
        // the cut.
        EXPECT_EQ(whole.compare(0, cut.size(), cut), 0);
        // Guards against cutting too much. With max = 8 there is room for 7 bytes; two three-byte
        // characters fill 6, and 6 + 3 reaches 7.
        EXPECT_GE(cut.size() + 3, static_cast<std::size_t>(max - 1)) << "cut more than one character";
    }
    // A size of zero has no room even for the terminator, so the call is refused, and the byte
    // below must stay untouched.
    EXPECT_EQ(getErrorText(kNoReply, 0, nullptr), kInvalidRequest);
    char one = 'x';
    EXPECT_EQ(getErrorText(kNoReply, 0, &one), kInvalidRequest);
    EXPECT_EQ(one, 'x');
}

TEST(TraceErrorTexts, TraceWordingWhereItHasOneElseTheGeneralText) {
    for (bool chinese : {false, true}) {
        Language language(chinese);
        // The trace library's own codes 101-104 included.
        for (int code : {1, 2, 3, 6, -1, int{kPortLocked}, int{kTraceLocked}, 101, 102, 103, 104}) {
            // The trace wording must differ from the general text, otherwise falling back to the
            // general text would go unnoticed here.
            EXPECT_NE(TraceText(code), Text(code)) << code;
            EXPECT_EQ(TraceText(code), TraceErrorText(code, chinese));
            EXPECT_EQ(HasChinese(TraceText(code)), chinese) << code;
        }
        // These codes have no trace wording of their own. The int{} conversions give all elements
        // one type, which the deduced list requires.
        for (int code : {int{kDcException}, int{kDcPortGone}, int{kDcInvalid}, int{kStationOutOfRange},
                         int{kPortUnavailable}, -14})
            EXPECT_EQ(TraceText(code), Text(code)) << code;
        // 100 lies just below the trace library's own codes, and its text has to name the number.
        EXPECT_NE(TraceText(100).find("100"), std::string::npos);
    }
    char buffer[4];
    // A negative size is refused like zero, even with a real buffer.
    EXPECT_EQ(getTraceErrorText(2, -5, buffer), kInvalidRequest);
}
