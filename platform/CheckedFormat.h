// Formatting of texts that come from a language pack or a dialog template.
// Such a text is data, not code: a translator may add, drop or change a
// conversion. The caller names the kind of each argument it passes, and the
// text is used as a format only when its conversions match them; otherwise
// the text comes back unchanged with the arguments appended, so a pack text
// can never make the formatting misbehave.
#pragma once

#include <QString>

#include <initializer_list>

namespace platform {

class FormatArg {
public:
    enum class Kind { Text, Integer, Float };

    static FormatArg text(const QString& value) { return FormatArg(Kind::Text, value, 0, 0.0); }
    static FormatArg integer(long long value) { return FormatArg(Kind::Integer, {}, value, 0.0); }
    static FormatArg floating(double value) { return FormatArg(Kind::Float, {}, 0, value); }

    Kind kind() const { return m_kind; }
    const QString& textValue() const { return m_text; }
    long long integerValue() const { return m_integer; }
    double floatValue() const { return m_float; }

private:
    FormatArg(Kind kind, const QString& text, long long integer, double floating)
        : m_kind(kind), m_text(text), m_integer(integer), m_float(floating) {}

    Kind m_kind;
    QString m_text;
    long long m_integer;
    double m_float;
};

// Fills `format` with `args`. Accepted are either printf conversions, one per
// argument in order (flags "-+ #0", width and precision as digits, length
// modifiers; d i o u x X for integers, f F e E g G a A for floating point, s
// for text) with "%%" for a percent sign, or Qt's markers %1..%99 that refer
// to the arguments by number, each argument used at least once. Numbers are
// written in the C locale. Any other conversion, a lone '%', a conversion of
// the wrong kind, or a count that differs from the arguments gives the text
// as it stands with the arguments appended (the first directly, the others
// after a blank; numbers as "%d" and "%g" write them).
QString checkedFormat(const QString& format, std::initializer_list<FormatArg> args);

} // namespace platform
