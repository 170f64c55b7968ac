/*
 * Reads a typed text as one number or as none. Both public functions go through parseWhole, which
 * takes its bytes from plainDigits and demands that the conversion use them all up.
 */
#include "NumberText.h"

#include <QByteArray>

#include <charconv>
#include <cmath>

namespace {

// The trimmed text as ASCII without a leading '+' (which from_chars does not
// take but a person may type); nullopt for any other character.
std::optional<QByteArray> plainDigits(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed)
        if (c.unicode() > 0x7f)
            return std::nullopt;
    QByteArray bytes = trimmed.toLatin1();
    // The '+' stays before another sign, so that "+-5" is refused and not read as -5.
    if (bytes.startsWith('+') && !bytes.startsWith("+-") && !bytes.startsWith("++"))
        bytes.remove(0, 1);
    return bytes;
}

template <class T> std::optional<T> parseWhole(const QString& text) {
    const auto bytes = plainDigits(text);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    T value{};
    const char* end = bytes->constData() + bytes->size();
    const auto [rest, error] = std::from_chars(bytes->constData(), end, value);
    if (error != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> ParseWholeNumber(const QString& text) {
    const auto value = parseWhole<double>(text);
    // from_chars also takes "inf" and "nan", which are no numbers to a caller.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<long long> ParseWholeInteger(const QString& text) {
    // "2.5" and "1e3" are refused here, because the integer conversion stops at the point or the
    // 'e' and leaves a rest; ParseWholeNumber takes both.
    return parseWhole<long long>(text);
}
