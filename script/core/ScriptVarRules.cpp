#include "ScriptVarRules.h"

#include <QByteArray>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

const char* const g_strVarAreaName[kScriptVarAreaNameCount] = {"M",  "DD", "DH", "DF", "GD",
                                                               "GH", "GF", "  ", "",   ""};

namespace {

bool IsCSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int HexDigit(QChar c) {
    if (IsDecimalDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Skips leading white space and one sign; true for a minus.
bool SkipSpaceAndSign(QStringView text, qsizetype& at) {
    while (at < text.size() && IsCSpace(text[at]))
        ++at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        return text[at++] == u'-';
    return false;
}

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
        value = value * 10 + (c.unicode() - u'0');
        if (value >= kScriptVarAddressCount)
            return -1; // leading zeros never reach here, so larger texts stop early
    }
    return value;
}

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

std::int32_t ParseScriptVarDecimal(QStringView text) {
    qsizetype at = 0;
    const bool negative = SkipSpaceAndSign(text, at);
    // long is 64 bits here: the 32-bit range is held explicitly.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; at < text.size() && IsDecimalDigit(text[at]); ++at)
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[at].unicode() - u'0'), kLimit);
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t ParseScriptVarHex(QStringView text) {
    qsizetype at = 0;
    const bool negative = SkipSpaceAndSign(text, at);
    // "0x" counts only with a hexadecimal digit after it; "0xg" reads as 0.
    if (at + 2 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X') &&
        HexDigit(text[at + 2]) >= 0)
        at += 2;
    std::uint64_t pattern = 0;
    for (int digit; at < text.size() && (digit = HexDigit(text[at])) >= 0; ++at)
        pattern = std::min<std::uint64_t>(pattern * 16 + static_cast<unsigned>(digit), 0xFFFFFFFFu);
    auto bits = static_cast<std::uint32_t>(pattern);
    if (negative)
        bits = ~bits + 1u;
    return std::bit_cast<std::int32_t>(bits);
}

float ParseScriptVarFloat(QStringView text) {
    // strtod in the C locale: white space, sign, stop at the first character
    // that does not fit, 0 for no number, whatever the user's locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const QByteArray bytes = text.toUtf8();
    const double value = strtod_l(bytes.constData(), nullptr, cLocale);
    // Beyond the float range the conversion is undefined: say infinity, as
    // the drive's float would.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value > 0 ? 1 : -1));
    return static_cast<float>(value);
}

std::int32_t ScriptVarValueFromText(int code, QStringView text) {
    switch (code) {
    case kScriptVarM:
        return ParseScriptVarDecimal(text) != 0 ? 1 : 0;
    case kScriptVarDD:
    case kScriptVarGD:
        return ParseScriptVarDecimal(text);
    case kScriptVarDH:
    case kScriptVarGH:
        return ParseScriptVarHex(text);
    case kScriptVarDF:
    case kScriptVarGF:
        return std::bit_cast<std::int32_t>(ParseScriptVarFloat(text));
    default:
        return 0;
    }
}
