#include "CheckedFormat.h"

#include <QByteArray>

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Wider fields than this are no text a person reads: a pack text asking for
// one is refused rather than allowed to build a huge string.
constexpr int kMaxFieldWidth = 999;

// One piece of a parsed format: literal text, or the conversion of argument
// `argument` with its checked flags, width and precision (a Qt marker has no
// conversion character).
struct Piece {
    QString literal;
    int argument = -1;
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

using Pieces = std::vector<Piece>;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads up to three digits at `i`; nullopt for a longer number.
std::optional<int> readNumber(const QString& format, qsizetype& i) {
    int value = 0;
    int digits = 0;
    while (i < format.size() && isDigit(format[i])) {
        if (++digits > 3)
            return std::nullopt;
        value = value * 10 + (format[i].unicode() - '0');
        ++i;
    }
    return value;
}

FormatArg::Kind kindOf(char conversion) {
    switch (conversion) {
    case 's':
        return FormatArg::Kind::Text;
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        return FormatArg::Kind::Integer;
    default:
        return FormatArg::Kind::Float;
    }
}

// Parses one printf conversion after its '%' at `i` (moved past it); nullopt
// for anything but a complete, well-defined conversion of the three kinds.
std::optional<Piece> parsePrintfConversion(const QString& format, qsizetype& i) {
    Piece piece;
    while (i < format.size() && QStringLiteral("-+ #0").contains(format[i])) {
        piece.flags += static_cast<char>(format[i].unicode());
        ++i;
    }
    if (i < format.size() && isDigit(format[i])) {
        const auto width = readNumber(format, i);
        if (!width || *width > kMaxFieldWidth)
            return std::nullopt;
        piece.width = *width;
    }
    if (i < format.size() && format[i] == QLatin1Char('.')) {
        ++i;
        const auto precision = readNumber(format, i);
        if (!precision || *precision > kMaxFieldWidth)
            return std::nullopt;
        piece.precision = *precision;
    }
    QString length;
    while (i < format.size() && QStringLiteral("hljztL").contains(format[i]) && length.size() < 2)
        length += format[i++];
    if (i >= format.size())
        return std::nullopt;
    const QChar conversion = format[i++];
    if (conversion.unicode() > 0x7f || !QByteArrayView("sdiouxXfFeEgGaA").contains(conversion.toLatin1()))
        return std::nullopt;
    piece.conversion = conversion.toLatin1();
    const bool alternate = piece.flags.find('#') != std::string::npos;
    switch (kindOf(piece.conversion)) {
    case FormatArg::Kind::Text:
        // Only '-' is defined for text, and wide strings are not ours.
        if (!length.isEmpty() || piece.flags.find_first_not_of('-') != std::string::npos)
            return std::nullopt;
        break;
    case FormatArg::Kind::Integer:
        if (length == QLatin1String("L") || (alternate && QByteArrayView("diu").contains(piece.conversion)))
            return std::nullopt;
        break;
    case FormatArg::Kind::Float:
        if (!length.isEmpty() && length != QLatin1String("l") && length != QLatin1String("L"))
            return std::nullopt;
        break;
    }
    return piece;
}

void addLiteral(Pieces& pieces, QChar c) {
    if (pieces.empty() || pieces.back().argument >= 0)
        pieces.emplace_back();
    pieces.back().literal += c;
}

// Walks the format: plain characters and "%%" become literal text; each other
// '%' is handed to `conversion` with the index after it, which it moves past
// the conversion; nullopt when `conversion` refuses one.
template <class Conversion> std::optional<Pieces> scan(const QString& format, Conversion conversion) {
    Pieces pieces;
    for (qsizetype i = 0; i < format.size();) {
        if (format[i] != QLatin1Char('%')) {
            addLiteral(pieces, format[i++]);
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == QLatin1Char('%')) {
            addLiteral(pieces, format[i++]);
            continue;
        }
        auto piece = conversion(i);
        if (!piece)
            return std::nullopt;
        pieces.push_back(std::move(*piece));
    }
    return pieces;
}

// The format read as printf would read it, checked against the argument kinds.
std::optional<Pieces> parsePrintf(const QString& format, std::initializer_list<FormatArg> args) {
    int next = 0;
    auto pieces = scan(format, [&](qsizetype& i) -> std::optional<Piece> {
        auto piece = parsePrintfConversion(format, i);
        if (!piece || next >= static_cast<int>(args.size()) ||
            kindOf(piece->conversion) != args.begin()[next].kind())
            return std::nullopt;
        piece->argument = next++;
        return piece;
    });
    if (next != static_cast<int>(args.size()))
        return std::nullopt;
    return pieces;
}

// The format read with Qt's markers %1..%99; "%%" is a percent sign here too.
std::optional<Pieces> parseQtMarkers(const QString& format, std::initializer_list<FormatArg> args) {
    std::vector<bool> used(args.size(), false);
    auto pieces = scan(format, [&](qsizetype& i) -> std::optional<Piece> {
        if (i >= format.size() || !isDigit(format[i]) || format[i] == QLatin1Char('0'))
            return std::nullopt;
        int number = format[i++].unicode() - '0';
        if (i < format.size() && isDigit(format[i]))
            number = number * 10 + (format[i++].unicode() - '0');
        // "%1$d" is printf's positional form, which this does not take.
        if (number > static_cast<int>(args.size()) || (i < format.size() && format[i] == QLatin1Char('$')))
            return std::nullopt;
        Piece piece;
        piece.argument = number - 1;
        used[static_cast<std::size_t>(number - 1)] = true;
        return piece;
    });
    for (const bool isUsed : used)
        if (!isUsed)
            return std::nullopt;
    return pieces;
}

// printf in the C locale, whatever locale the application set.
template <class T> QString cLocalePrintf(const std::string& spec, T value) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = uselocale(cLocale);
    const int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        std::snprintf(out.data(), out.size() + 1, spec.c_str(), value);
    uselocale(previous);
    return QString::fromStdString(out);
}

QString plainText(const FormatArg& arg) {
    switch (arg.kind()) {
    case FormatArg::Kind::Text:
        return arg.textValue();
    case FormatArg::Kind::Integer:
        return QString::number(arg.integerValue());
    case FormatArg::Kind::Float:
        return cLocalePrintf("%g", arg.floatValue());
    }
    return {};
}

QString convert(const Piece& piece, const FormatArg& arg) {
    if (piece.conversion == 0)
        return plainText(arg);
    if (piece.conversion == 's') {
        // Width and precision count characters, not the bytes of an encoding.
        QString text = arg.textValue();
        if (piece.precision >= 0)
            text.truncate(piece.precision);
        const qsizetype pad = piece.width - text.size();
        if (pad > 0)
            text = piece.flags.empty() ? QString(pad, QLatin1Char(' ')) + text
                                       : text + QString(pad, QLatin1Char(' '));
        return text;
    }
    std::string spec = "%" + piece.flags;
    if (piece.width >= 0)
        spec += std::to_string(piece.width);
    if (piece.precision >= 0)
        spec += "." + std::to_string(piece.precision);
    if (arg.kind() == FormatArg::Kind::Float)
        return cLocalePrintf(spec + piece.conversion, arg.floatValue());
    spec += "ll";
    spec += piece.conversion;
    if (piece.conversion == 'd' || piece.conversion == 'i')
        return cLocalePrintf(spec, arg.integerValue());
    return cLocalePrintf(spec, static_cast<unsigned long long>(arg.integerValue()));
}

} // namespace

QString checkedFormat(const QString& format, std::initializer_list<FormatArg> args) {
    auto pieces = parsePrintf(format, args);
    if (!pieces)
        pieces = parseQtMarkers(format, args);
    QString result;
    if (!pieces) {
        result = format;
        for (const FormatArg& arg : args) {
            if (&arg != args.begin())
                result += QLatin1Char(' ');
            result += plainText(arg);
        }
        return result;
    }
    for (const Piece& piece : *pieces)
        result += piece.argument < 0 ? piece.literal : convert(piece, args.begin()[piece.argument]);
    return result;
}

} // namespace platform
