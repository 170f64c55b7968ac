#include "NumberText.h"

#include "Beep.h"

#include <QByteArray>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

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
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<long long> ParseWholeInteger(const QString& text) {
    return parseWhole<long long>(text);
}

std::optional<double> ReadTypedNumber(const QString& text, const NumberField& field) {
    const QString trimmed = text.trimmed();
    // Qt's readers take more than a person's number (an exponent, a group
    // separator, "inf", a sign before hexadecimal digits): the shape is
    // checked first.
    static const QRegularExpression hexShape(QStringLiteral("^(0[xX])?([0-9A-Fa-f]{1,8})$"));
    static const QRegularExpression decimalShape(QStringLiteral("^[+-]?[0-9]+(\\.([0-9]+))?$"));
    bool ok = false;
    double value = 0;
    if (field.hexadecimal) {
        const QRegularExpressionMatch match = hexShape.match(trimmed);
        if (!match.hasMatch())
            return std::nullopt;
        value = static_cast<double>(match.captured(2).toULongLong(&ok, 16));
    } else {
        const QRegularExpressionMatch match = decimalShape.match(trimmed);
        if (!match.hasMatch() || match.capturedLength(2) > field.decimals)
            return std::nullopt;
        value = QLocale::c().toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(value) || value < field.minimum || value > field.maximum)
        return std::nullopt;
    return value;
}

std::optional<double> TakeTypedNumber(QLineEdit* edit, const NumberField& field) {
    const std::optional<double> value = ReadTypedNumber(edit->text(), field);
    if (!value) {
        platform::beep();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    return value;
}
