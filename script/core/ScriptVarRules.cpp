/*
 * Converts script variables between table text and the codes, addresses and 32-bit values behind
 * it. Types are matched against one prefix table, and ranges are built on the single-address
 * parser, so both follow the same digit rules. Every value travels as an int32 whatever its code:
 * float and hexadecimal codes reinterpret the bits on the way in and out, so the code must go
 * along with the value.
 */
#include "ScriptVarRules.h"

#include "NumberText.h"

#include <bit>
#include <limits>

const char* const g_strVarAreaName[kScriptVarAreaNameCount] = {"M",  "DD", "DH", "DF", "GD",
                                                               "GH", "GF", "  ", "",   ""};

namespace {

bool IsDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The count keeps the search to the real codes. Going on to the end of the table would let two
// blanks match index 7 and an empty text index 8.
int TypeFromText(QStringView text, int count) {
    for (int code = 0; code < count; ++code)
        if (text == QLatin1StringView(g_strVarAreaName[code]))
            return code;
    return kScriptVarNone;
}

} // namespace

QString ScriptVarAreaName(int code) {
    if (code < 0 || code >= kScriptVarAreaNameCount)
        return {};
    return QString::fromLatin1(g_strVarAreaName[code]);
}

int ParseScriptVarAddress(QStringView text) {
    if (text.isEmpty())
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (!IsDecimalDigit(c))
            return -1;
        // The value is at most 127 before this step, so it reaches 1279 at most and cannot
        // overflow, however long the text is.
        value = value * 10 + (c.unicode() - u'0');
        if (value >= kScriptVarAddressCount)
            return -1; // leading zeros never reach here, so larger texts stop early
    }
    return value;
}

// The digit and letter tests are spelled out as ASCII ranges, so accented letters and other
// scripts' digits are refused.
bool IsValidScriptVarName(QStringView text) {
    if (text.isEmpty() || text.size() > kScriptVarNameMax || IsDecimalDigit(text.front()))
        return false;
    for (QChar c : text)
        if (!(IsDecimalDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'))
            return false;
    return true;
}

int ScriptVarTypeFromText(QStringView text) {
    return TypeFromText(text, kScriptVarTypeCount);
}

int ScriptInitVarTypeFromText(QStringView text) {
    return TypeFromText(text, kScriptInitVarTypeCount);
}

bool IsScriptVarRangeText(QStringView text) {
    return text.indexOf(u'-') >= 1;
}

std::optional<SScriptVarRange> ParseScriptVarRange(QStringView text, int maxSpan) {
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 1)
        return std::nullopt;
    const int first = ParseScriptVarAddress(text.left(dash));
    const int last = ParseScriptVarAddress(text.mid(dash + 1));
    // An invalid second part comes back as -1 and fails the test against the first. With a span of
    // 4, "5-8" passes (difference 3) and "5-9" does not; "1-2-3" fails because "2-3" is no
    // address.
    if (first < 0 || last <= first || last - first >= maxSpan)
        return std::nullopt;
    return SScriptVarRange{first, last};
}

QString ScriptVarValueText(int code, std::int32_t value, bool shortHex) {
    // QString::asprintf formats in the C locale whatever the user's locale.
    switch (code) {
    case kScriptVarM:
        return value != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
    case kScriptVarDD:
    case kScriptVarGD:
        return QString::asprintf("%d", value);
    case kScriptVarDH:
    case kScriptVarGH:
        // The short form applies to code 2 alone: 255 gives "0xFF" there and "0x000000FF"
        // otherwise. The unsigned cast shows -1 as 0xFFFFFFFF.
        return QString::asprintf(code == kScriptVarDH && shortHex ? "0x%X" : "0x%08X",
                                 static_cast<unsigned>(value));
    case kScriptVarDF:
    case kScriptVarGF:
        return QString::asprintf("%f", static_cast<double>(std::bit_cast<float>(value)));
    default:
        return {};
    }
}

QString ScriptGlobalValueText(int code, std::int32_t value, std::int32_t result) {
    if (result != 0)
        return QString::fromLatin1(kScriptVarErrorText);
    return ScriptVarValueText(code, value);
}

std::optional<std::int32_t> ReadScriptVarValue(int code, const QString& text) {
    constexpr NumberField kDecimal{.minimum = std::numeric_limits<std::int32_t>::min(),
                                   .maximum = std::numeric_limits<std::int32_t>::max()};
    constexpr NumberField kHexadecimal{.maximum = 0xFFFFFFFFu, .hexadecimal = true};
    constexpr NumberField kFloat{.minimum = std::numeric_limits<float>::lowest(),
                                 .maximum = std::numeric_limits<float>::max(),
                                 .decimals = NumberField::kAnyDecimals};
    switch (code) {
    case kScriptVarM: {
        const QString trimmed = text.trimmed();
        if (trimmed == QLatin1String("ON") || trimmed == QLatin1String("OFF"))
            return trimmed == QLatin1String("ON") ? 1 : 0;
        // Any whole number is folded to one bit, so "5" and "-1" both give 1.
        const auto value = ReadTypedNumber(text, kDecimal);
        return value ? std::optional<std::int32_t>(*value != 0 ? 1 : 0) : std::nullopt;
    }
    case kScriptVarDD:
    case kScriptVarGD:
        if (const auto value = ReadTypedNumber(text, kDecimal))
            return static_cast<std::int32_t>(*value);
        return std::nullopt;
    case kScriptVarDH:
    case kScriptVarGH:
        // Going through the unsigned type keeps the pattern of values above the int32 maximum:
        // 0x80000000 becomes -2147483648.
        if (const auto value = ReadTypedNumber(text, kHexadecimal))
            return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
        return std::nullopt;
    case kScriptVarDF:
    case kScriptVarGF:
        // The number is narrowed to float before its bits are taken, so "1" is stored as
        // 0x3F800000, not as the integer 1.
        if (const auto value = ReadTypedNumber(text, kFloat))
            return std::bit_cast<std::int32_t>(static_cast<float>(*value));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
