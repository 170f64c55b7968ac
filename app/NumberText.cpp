#include "NumberText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

std::optional<double> ReadTypedNumber(const QString& text, const NumberField& field) {
    const QString trimmed = text.trimmed();
    // Qt's readers take more than a person's number (an exponent, a group
    // separator, "inf", a sign before hexadecimal digits): the shape is
    // checked first.
    static const QRegularExpression hexShape(QStringLiteral("^(0[xX])?([0-9A-Fa-f]{1,8})$"));
    static const QRegularExpression decimalShape(QStringLiteral("^[+-]?(?=\\.?[0-9])[0-9]*(\\.([0-9]+))?$"));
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
